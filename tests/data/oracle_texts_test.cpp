// The check that finds SQL Server-only constructs in a batch meant for Oracle.
#include "support/oracle_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(OracleTexts, FindsWhatOnlySqlServerAcceptsOutsideLiterals)
{
    // Each pair holds a statement and the name of the construct to be found in it; an empty name
    // means nothing is found. The first two rows carry a plus sign, brackets, TOP and ISNULL
    // inside quoted text, where they must not count. The row that starts with --x shows that EXEC
    // is still found after a comment line.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT NVL(A, 0) FROM HEDEF.TBLSTHAR WHERE B = 'x + y' || C", ""},
        {"SELECT SUBSTR(A, 1, 2), LENGTH(B), TO_CHAR(C) FROM DUAL WHERE D = '[TOP 1] ISNULL(..)'", ""},
        {"SELECT TOP 1 A FROM T", "TOP"},
        {"SELECT [A] FROM T", "square brackets"},
        {"SELECT ISNULL(A,0) FROM T", "ISNULL"},
        {"SELECT A + 'x' FROM T", "+ on texts"},
        {"SELECT A FROM T WITH (NOLOCK)", "WITH (NOLOCK)"},
        {"UPDATE T SET D = GETDATE()", "GETDATE"},
        {"SELECT A FROM HEDEF..T", "db..table"},
        {"SELECT DBO.F(1) FROM DUAL", "DBO. owner"},
        {"--x\nEXEC P 1", "EXEC"},
        {"SELECT SCOPE_IDENTITY()", "identity"},
        {"SELECT CONVERT(VARCHAR(10), A) FROM T", "CONVERT"},
        {"SELECT SUBSTRING(A, 1, 2) FROM T", "SUBSTRING"},
        {"SELECT S.A FROM HEDEF.T AS S", "AS before a table alias"},
    };
    for (const auto& [sql, construct] : cases)
        EXPECT_EQ(testing_support::SqlServerOnly(QLatin1String(sql)), QLatin1String(construct)) << sql;
}

} // namespace
