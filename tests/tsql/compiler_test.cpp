// The compiler over a small two-database company: queries and changes give the server's answers.
#include "compiler_fixture.h"

#include <gtest/gtest.h>

namespace tsql::test {
namespace {

using Rows = std::vector<std::string>;

// Gives each test a freshly filled pair of databases, since GoogleTest builds a new fixture object
// and calls SetUp for each one. Most tests pass T-SQL through Expect, which compares the rows,
// written as text, with the expected ones. An empty expectation also proves that no error
// occurred, because an error would add a "Msg N" row. Statements within a test share the data, so
// those after a change depend on it; the last tests also look into the compiled statement itself.
class Compiler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both databases get the same columns in the same order, which lets SELECT * be inserted
        // from one into the other.
        for (const char* database : {"SRC", "DST"}) {
            db.AddTable(database, "TBLITEM",
                        {{"CODE", "VARCHAR(35)", false, "", "PRIMARY KEY"},
                         {"NAME", "VARCHAR(50)"},
                         {"KIND", "CHAR(1)", true, "'H'"},
                         {"TIP", "SMALLINT"},
                         {"TOTAL", "DECIMAL(28,8)", false, "0"}});
            db.AddTable(database, "TBLENTRY",
                        {{"ID", "INT"},
                         {"CODE", "VARCHAR(35)"},
                         {"TARIH", "DATETIME"},
                         {"IO", "CHAR(1)"},
                         {"QTY", "DECIMAL(28,8)", true, "0"},
                         {"PRICE", "DECIMAL(28,8)"},
                         {"BRANCH", "SMALLINT", true, "0"},
                         {"LINK", "INT"},
                         {"NOTE", "VARCHAR(50)"}},
                        true);
            db.AddView(database, "ENTRY", "CREATE VIEW ENTRY AS SELECT * FROM TBLENTRY");
        }
        // A exists in both databases and D only in DST, so joins across them meet a match as well
        // as a miss on either side.
        Expect(
            "INSERT INTO DST..TBLITEM (CODE, NAME, TIP, TOTAL) VALUES ('A', 'old a', 1, 1), ('D', 'only here', 4, 4)",
            {});
        // Item C carries the NULLs, and B has a blank KIND and a zero TOTAL. The totals add up to
        // 10.5 + 0 - 3 = 7.5.
        Expect("INSERT INTO TBLITEM VALUES ('A', 'Apple', 'E', 2, 10.5), ('B', 'bolt', ' ', 6, 0), "
               "('C', NULL, NULL, NULL, -3)",
               {});
        // The rows get IDs 1 to 5 in this order. A's quantities cancel exactly as decimals, 0.1 +
        // 0.2 - 0.3 = 0, which binary floating point would miss. LINK is left out and has no
        // default, so it is NULL throughout.
        Expect("INSERT INTO TBLENTRY (CODE, TARIH, IO, QTY, PRICE, BRANCH, NOTE) VALUES "
               "('A', '01/15/2026', 'G', 0.1, 5, 0, 'first'), ('A', '02/28/2026', 'G', 0.2, 7.25, 0, NULL), "
               "('A', '12/31/2026', 'C', 0.3, 9, 1, 'x_y'), ('B', '12/31/2026 10:30', 'G', 12, 1.005, 1, ''), "
               "('B', '01/02/2027', 'C', 5, NULL, 0, '7')",
               {});
    }

    void Expect(const std::string& sql, const Rows& rows) { EXPECT_EQ(db.Run(sql), rows) << sql; }

    // Each case: statements, then the rows they give.
    void ExpectAll(const std::vector<std::pair<std::string, Rows>>& cases)
    {
        // Cases run in order on the same database, so a case that changes rows affects those after
        // it.
        for (const auto& [sql, rows] : cases)
            Expect(sql, rows);
    }

    CompilerDatabase db;
};

TEST_F(Compiler, ComparesTextWithoutCaseOrTrailingBlanks)
{
    // KIND = '' finds B, whose KIND is a single blank, but not C, whose KIND is NULL. NULL forms
    // its own group and sorts first. In LIKE, 'B_L%' matches bolt because the underscore stands
    // for any one character and case is ignored.
    ExpectAll({
        {"SELECT CODE FROM TBLITEM WHERE NAME = 'APPLE  '", {"A"}},
        {"SELECT CODE FROM TBLITEM WHERE KIND = ''", {"B"}},
        {"SELECT CODE FROM TBLITEM WHERE NAME IN ('BOLT', 'x')", {"B"}},
        {"SELECT UPPER(NAME), COUNT(*) FROM TBLITEM GROUP BY NAME ORDER BY NAME",
         {"NULL | 1", "APPLE | 1", "BOLT | 1"}},
        {"SELECT MAX(NAME), MIN(CODE) FROM TBLITEM", {"bolt | A"}},
        // Accented letters sort after their plain ones, dotless i between h and i, as in the Turkish alphabet.
        {"SELECT X FROM (SELECT N'Demir' X UNION ALL SELECT N'Çelik' UNION ALL SELECT N'Cem' UNION ALL "
         "SELECT N'ısık' UNION ALL SELECT N'inci' UNION ALL SELECT N'hasan' UNION ALL SELECT N'Öz' "
         "UNION ALL SELECT N'Pelin') T ORDER BY X",
         {"Cem", "Çelik", "Demir", "hasan", "ısık", "inci", "Öz", "Pelin"}},
        {"SELECT COUNT(*) WHERE N'Çelik' = N'çELİK' AND N'Çelik' <> N'Celik'", {"1"}},
        {"SELECT COUNT(*) WHERE N'Çelik' LIKE N'[A-D]%' AND N'ıtır' LIKE N'[h-i]%' AND 'x' NOT LIKE '[a-w]'", {"1"}},
        {"SELECT CODE FROM TBLITEM WHERE NAME LIKE 'ap%' OR NAME LIKE 'B_L%'", {"A", "B"}},
    });
}

TEST_F(Compiler, TextFunctions)
{
    // SUBSTRING asks for 12 characters but gets the 6 that are left, and LEN ignores trailing
    // blanks. Adding a number to text converts the text, so NOTE + ID is 7 + 5 = 12, while a NULL
    // operand makes the whole concatenation NULL. With ESCAPE '*', the underscore after the star
    // is literal, so only 'x_y' matches.
    ExpectAll({
        {"SELECT SUBSTRING('A26000012', 4, 12), LEN('ab  '), LEN(1234), REPLACE('x_Src_y', '_SRC_', '_DST_'), "
         "'[' + LTRIM(RTRIM(' a ')) + ']'",
         {"000012 | 2 | 4 | x_DST_y | [a]"}},
        {"SELECT LEFT('abcdef', 2), RIGHT('000' + '7', 3), CHARINDEX('c', 'abcabc'), CHARINDEX('z', 'abc'), "
         "CONVERT(NVARCHAR, 42)",
         {"ab | 007 | 3 | 0 | 42"}},
        {"SELECT CODE + '-' + NAME, TIP + 1, '011' + CODE FROM TBLITEM ORDER BY CODE",
         {"A-Apple | 3 | 011A", "B-bolt | 7 | 011B", "NULL | NULL | 011C"}},
        {"SELECT CODE + '-' + CAST(ID AS VARCHAR(10)), NOTE + ID FROM TBLENTRY WHERE ID = 5", {"B-5 | 12"}},
        {"SELECT ID FROM TBLENTRY WHERE NOTE LIKE '%*_%' ESCAPE '*'", {"3"}},
        {"SELECT ID FROM TBLENTRY WHERE NOTE LIKE '[0-9]'", {"5"}},
    });
}

// Covers rounding directions, calendar boundaries and arguments at the limits of their types.
TEST_F(Compiler, BuiltInFunctions)
{
    // Integer division cuts toward zero, -7 / 2 = -3, whereas FLOOR goes down, -2.5 to -3.
    // DATEDIFF counts boundaries crossed: Saturday to Sunday is already one week. DATALENGTH
    // counts bytes, including trailing blanks and two per Unicode character. The decimal cast
    // shows as 12.5 because Show trims it, but 12.500 is text and keeps its zeros. The last case
    // spans 46,021 days, about 3.98 trillion milliseconds, far beyond a 32-bit result.
    ExpectAll({
        {"SELECT CHARINDEX('B', 'abcB'), CHARINDEX('c', 'abcabc', 4), PATINDEX('%[0-9]%', 'ab3d'), "
         "STUFF('abcdef', 2, 3, 'X'), REPLICATE('0', 5 - LEN('12')) + '12', REVERSE('abc')",
         {"2 | 6 | 3 | aXef | 00012 | cba"}},
        {"SELECT LEN(N'Şığ'), UPPER(N'şığ i'), SUBSTRING(N'ŞığİX', 2, 2), RIGHT(N'ÇÖÜ', 1), UNICODE(N'Ş'), NCHAR(350)",
         {"3 | ŞIĞ I | ığ | Ü | 350 | Ş"}},
        {"SELECT ROUND(123.456, -1), FLOOR(-2.5), CEILING(2.1), SIGN(-3.2), POWER(2, 10), 10 % 3, -7 / 2, 5.5 % 2",
         {"120 | -3 | 3 | -1 | 1024 | 1 | -3 | 1.5"}},
        {"SELECT CAST(12.99 AS INT), CAST(-12.99 AS INT), CAST(' 42 ' AS INT), CAST('12.50' AS DECIMAL(10,2)), "
         "CONVERT(VARCHAR, CAST(12.5 AS DECIMAL(10,3))), CAST(TARIH AS VARCHAR(20)) FROM TBLENTRY WHERE ID = 4",
         {"12 | -12 | 42 | 12.5 | 12.500 | Dec 31 2026 10:30AM"}},
        {"SELECT DATEADD(year, -1, '02/29/2028'), DATEDIFF(week, '2026-12-26', '2026-12-27'), "
         "DATEPART(week, '2026-01-04'), TARIH + 1, TARIH - 0.5 FROM TBLENTRY WHERE ID = 1",
         {"2027-02-28 00:00:00 | 1 | 2 | 2026-01-16 00:00:00 | 2026-01-14 12:00:00"}},
        {"SELECT COALESCE(NAME, KIND, 'none'), NULLIF(TIP, 2), ISNULL(TIP, 0) * 2, IIF(TIP > 2, 'big', 'small') "
         "FROM TBLITEM ORDER BY CODE",
         {"Apple | NULL | 4 | small", "bolt | 6 | 12 | big", "none | NULL | 0 | small"}},
        {"SELECT ISNUMERIC('12.5'), ISNUMERIC('x'), ISDATE('2026-02-30'), DATALENGTH('abc '), DATALENGTH(N'ab')",
         {"1 | 0 | 0 | 4 | 4"}},
        // Lengths and counts at the ends of their ranges give answers or errors, never garbage.
        {"SELECT ROUND(CAST(1234.5678 AS FLOAT), -2), ROUND(CAST(1 AS FLOAT), 2147483647), "
         "SUBSTRING('abc', 2, 2147483647), RIGHT('abc', 2147483647)",
         {"1200 | 1 | bc | abc"}},
        {"SELECT DATEADD(year, 2147483647, TARIH) FROM TBLENTRY WHERE ID = 1", {"Msg 517"}},
        {"SELECT EOMONTH(TARIH, -2147483647) FROM TBLENTRY WHERE ID = 1", {"Msg 517"}},
        {"SELECT DATEDIFF(millisecond, '1900-01-01', '2026-01-01')", {"Msg 535"}},
    });
}

TEST_F(Compiler, DecimalsStayExact)
{
    // HAVING drops A, whose signed quantities sum to 0, and keeps B with 12 - 5 = 7. ROUND takes
    // halves away from zero, so 1.005 gives 1.01 and -1.005 gives -1.01, while a third argument of
    // 1 cuts instead. 1/1000 is integer division and gives 0; one decimal operand makes it exact.
    // Aggregates over no rows still return one row, with COUNT 0 and the others NULL.
    ExpectAll({
        {"SELECT CODE FROM TBLENTRY GROUP BY CODE HAVING SUM(CASE WHEN IO = 'G' THEN QTY ELSE (-1) * QTY END) <> 0",
         {"B"}},
        {"SELECT COUNT(*) FROM TBLENTRY WHERE ID = 1 AND QTY + 0.2 = 0.3", {"1"}},
        {"SELECT ROUND(PRICE, 2), ROUND(-PRICE, 2), ROUND(PRICE, 2, 1) FROM TBLENTRY WHERE ID = 4",
         {"1.01 | -1.01 | 1"}},
        {"SELECT ROUND(2.5, 0), ROUND(1.15, 2, 1), ROUND(-7.999, 2, 1), ABS(-2.5)", {"3 | 1.15 | -7.99 | 2.5"}},
        {"SELECT 1/1000, 1/1000.0, 7/2, 100./8", {"0 | 0.001 | 3 | 12.5"}},
        {"SELECT QTY/8, BRANCH/2 FROM TBLENTRY WHERE ID = 4", {"1.5 | 0"}},
        {"SELECT SUM(QTY), MAX(CODE), COUNT(*), ISNULL(SUM(QTY), 0) FROM TBLENTRY WHERE 1 = 2",
         {"NULL | NULL | 0 | 0"}},
        {"SELECT QTY * PRICE FROM TBLENTRY WHERE ID = 4", {"12.06"}},
    });
}

TEST_F(Compiler, RunningTotalsByUpdateStayExact)
{
    // B starts at 0, and 100.10 + 18.02 - 118.12 = 0. Each update works on what the previous one
    // stored, so any residue in the stored form would make the final TOTAL = 0 miss the row.
    Expect("UPDATE TBLITEM SET TOTAL = TOTAL + 100.10 WHERE CODE = 'B'", {});
    Expect("UPDATE TBLITEM SET TOTAL = TOTAL + 18.02 WHERE CODE = 'B'", {});
    Expect("UPDATE TBLITEM SET TOTAL = TOTAL - 118.12 WHERE CODE = 'B'", {});
    Expect("SELECT CODE FROM TBLITEM WHERE TOTAL = 0", {"B"});
}

TEST_F(Compiler, RefusesWhatWouldGiveAWrongAnswer)
{
    // B's TOTAL is 0, hence the division error. 'EH' is too long for CHAR(1), and A has three
    // entries where a scalar subquery may give one value. CODE is in both joined tables, so it is
    // ambiguous. ISNULL(TIP, 'x') succeeds because the filter removes the NULL that would have
    // called for converting 'x'.
    ExpectAll({
        {"SELECT TIP / TOTAL FROM TBLITEM WHERE CODE = 'B'", {"Msg 8134"}},
        {"SELECT 1 / 0", {"Msg 8134"}},
        {"INSERT INTO TBLITEM (CODE, KIND) VALUES ('Z', 'EH')", {"Msg 8152"}},
        {"INSERT INTO TBLENTRY (CODE, TARIH) VALUES ('Z', '02/30/2026')", {"Msg 242"}},
        {"UPDATE TBLITEM SET TOTAL = (SELECT QTY FROM TBLENTRY WHERE CODE = 'A')", {"Msg 512"}},
        {"SELECT CODE FROM TBLITEM, TBLENTRY", {"Msg 209"}},
        {"SELECT CODE, QTY FROM TBLENTRY GROUP BY CODE", {"Msg 8120"}},
        {"SELECT CODE FROM TBLENTRY ORDER BY COUNT(*)", {"Msg 8120"}},
        {"SELECT NO_SUCH FROM TBLITEM", {"Msg 207"}},
        {"SELECT 1 FROM TBLNOSUCH", {"Msg 208"}},
        {"INSERT INTO TBLENTRY (ID, CODE) VALUES (77, 'N')", {"Msg 544"}},
        {"SELECT CAST('x' AS INT)", {"Msg 245"}},
        // A constant that cannot be converted fails where it is evaluated, not before.
        {"SELECT CODE FROM TBLITEM WHERE TIP = 'abc' AND 1 = 0", {}},
        {"SELECT ISNULL(TIP, 'x') FROM TBLITEM WHERE TIP IS NOT NULL ORDER BY 1", {"2", "6"}},
        {"SELECT @NOPE", {"Msg 137"}},
        {"SELECT CODE FROM OTHER.SRC.dbo.TBLITEM", {"Msg 7202"}},
        {"SELECT CODE FROM NODB..TBLITEM", {"Msg 208"}},
    });
    // Still three items totalling 7.5, so the refused INSERT and UPDATE left TBLITEM as it was.
    Expect("SELECT COUNT(*), SUM(TOTAL) FROM TBLITEM", {"3 | 7.5"});
}

TEST_F(Compiler, ConvertsQuotedNumbersAndDates)
{
    // TIP <= '10' must compare as numbers: as text, '2' would sort after '10'. The BETWEEN starts
    // a minute past midnight, which leaves out entry 3 and keeps entry 4 at 10:30. Adding a month
    // to January 31 lands on the last day of February, and DATEDIFF(month) gives 1 for
    // neighbouring days because a month boundary lies between them. Weekdays count from Sunday as
    // 1, so Monday is 2.
    ExpectAll({
        {"SELECT CODE FROM TBLITEM WHERE TIP = '6'", {"B"}},
        {"SELECT CODE FROM TBLITEM WHERE TIP <= '10' AND TIP <> '6'", {"A"}},
        {"SELECT ID FROM TBLENTRY WHERE ID = 5 AND ISNULL(PRICE, '0') = 0", {"5"}},
        {"SELECT ID FROM TBLENTRY WHERE TARIH BETWEEN '12/31/2026 00:01' AND '2027-01-02' ORDER BY ID", {"4", "5"}},
        {"SELECT MAX(TARIH) FROM TBLENTRY", {"2027-01-02 00:00:00"}},
        {"SELECT YEAR(TARIH), MONTH(TARIH), DAY(TARIH), DATEDIFF(day, '01/01/2026', TARIH), DATEADD(day, 1, TARIH), "
         "CONVERT(VARCHAR(12), TARIH, 101) FROM TBLENTRY WHERE ID = 2",
         {"2026 | 2 | 28 | 58 | 2026-03-01 00:00:00 | 02/28/2026"}},
        {"SELECT CONVERT(DATETIME, '31/12/2026', 103), CONVERT(DATETIME, '31.12.2026', 104), "
         "CAST('2026-12-31T10:11:12' AS DATETIME), CONVERT(VARCHAR(10), CAST('20261231' AS DATETIME), 104)",
         {"2026-12-31 00:00:00 | 2026-12-31 00:00:00 | 2026-12-31 10:11:12 | 31.12.2026"}},
        {"SELECT DATEADD(month, 1, '01/31/2026'), DATEDIFF(month, '2026-01-31', '2026-02-01'), "
         "DATEPART(dw, '2026-12-28'), DATENAME(month, '2026-12-28')",
         {"2026-02-28 00:00:00 | 1 | 2 | December"}},
    });
    // An empty string becomes the base date 1900-01-01, while NULL stays NULL. The next query
    // shows the same conversion for the '' inside ISNULL.
    Expect("INSERT INTO TBLENTRY (CODE, TARIH) VALUES ('Y', ''), ('Z', NULL)", {});
    Expect("SELECT TARIH, ISNULL(TARIH, '') FROM TBLENTRY WHERE CODE >= 'Y' ORDER BY CODE",
           {"1900-01-01 00:00:00 | 1900-01-01 00:00:00", "NULL | 1900-01-01 00:00:00"});
}

TEST_F(Compiler, StoresValuesAtTheirColumnsTypes)
{
    db.AddTable("SRC", "T", {{"X", "DECIMAL(10,2)"}, {"N", "INT"}, {"F", "CHAR(3)"}});
    // Decimals are rounded to the column's scale, 1.005 to 1.01, but a decimal stored in an INT is
    // cut, 3.9 to 3. The number 2 becomes text padded to CHAR(3), which the '|' appended in the
    // next query makes visible.
    Expect("INSERT INTO T VALUES (1.005, 12.0, 2), (2.344, 3.9, '3')", {});
    Expect("SELECT X, N, F + '|' FROM T ORDER BY N DESC", {"1.01 | 12 | 2  |", "2.34 | 3 | 3  |"});
    // Text meets a number here, so the padded '2  ' is converted and still equals 2.
    Expect("SELECT COUNT(*) FROM T WHERE F = 2", {"1"});
}

// Many cases here hang on how NULL and missing matches pass through joins, NOT IN, ANY and ALL.
TEST_F(Compiler, JoinsSubqueriesAndSetOperations)
{
    // UNION removes duplicates, so five entries give two rows. NOT IN finds nothing because entry
    // 2's NOTE is NULL. LINK is NULL throughout, so the ANY test is unknown and its NOT stays
    // unknown; ALL over an empty set is true even for C's NULL TIP, hence 3. In the nested join, E
    // and D are joined first: B has entries but no DST item, so it shows NULL. The last two cases
    // check that tokens separate without blanks, as in 02And, and that blanks around dots are
    // allowed.
    ExpectAll({
        {"SELECT E.ID, D.NAME FROM TBLITEM I, TBLENTRY E LEFT OUTER JOIN DST..TBLITEM D ON (D.CODE = E.CODE) "
         "WHERE I.CODE = E.CODE AND E.BRANCH = 1 ORDER BY E.ID",
         {"3 | old a", "4 | NULL"}},
        {"SELECT 'b' K, CODE FROM TBLITEM WHERE TIP = 2 UNION SELECT 'a' K, CODE FROM TBLENTRY ORDER BY K, CODE DESC",
         {"a | B", "a | A", "b | A"}},
        {"SELECT COUNT(*) FROM TBLITEM WHERE CODE NOT IN (SELECT NOTE FROM TBLENTRY)", {"0"}},
        // ANY and ALL answer unknown, not false, where a NULL leaves them undecided.
        {"SELECT CODE FROM TBLITEM WHERE TIP > ALL (SELECT BRANCH FROM TBLENTRY) ORDER BY CODE", {"A", "B"}},
        {"SELECT CODE FROM TBLITEM WHERE NOT (TIP < ANY (SELECT LINK FROM TBLENTRY)) ORDER BY CODE", {}},
        {"SELECT CODE FROM TBLITEM WHERE TIP = SOME (SELECT BRANCH + 5 FROM TBLENTRY) ORDER BY CODE", {"B"}},
        {"SELECT COUNT(*) FROM TBLITEM WHERE TIP > ALL (SELECT BRANCH FROM TBLENTRY WHERE 1 = 0)", {"3"}},
        {"SELECT ID, SUM(CASE IO WHEN 'G' THEN QTY ELSE -QTY END) OVER (PARTITION BY CODE ORDER BY TARIH, ID) "
         "FROM TBLENTRY ORDER BY ID",
         {"1 | 0.1", "2 | 0.3", "3 | 0", "4 | 12", "5 | 7"}},
        {"SELECT TOP 1 ID FROM TBLENTRY ORDER BY ID DESC", {"5"}},
        {"SELECT COUNT(*) FROM (SELECT * FROM TBLENTRY) T1", {"5"}},
        {"SELECT COUNT(*) FROM TBLITEM I WITH (NOLOCK) INNER JOIN TBLENTRY E ON E.CODE = I.CODE WITH (NOLOCK)", {"5"}},
        {"SELECT CODE, (SELECT COUNT(*) FROM TBLENTRY E WHERE E.CODE = I.CODE) FROM TBLITEM I ORDER BY 1",
         {"A | 3", "B | 2", "C | 0"}},
        {"SELECT I.CODE, E.ID FROM TBLITEM I LEFT JOIN TBLENTRY E INNER JOIN DST..TBLITEM D ON D.CODE = E.CODE "
         "ON E.CODE = I.CODE ORDER BY 1, 2",
         {"A | 1", "A | 2", "A | 3", "B | NULL", "C | NULL"}},
        {"SELECT I.CODE, D.CODE FROM TBLITEM I FULL OUTER JOIN DST..TBLITEM D ON D.CODE = I.CODE ORDER BY 1, 2",
         {"NULL | D", "A | A", "B | NULL", "C | NULL"}},
        {"select Code From tblitem where(tip=2)OR(kind='E'AND tip=02And 1=1)", {"A"}},
        {"SELECT I .CODE FROM SRC.. TBLITEM I WHERE I.CODE='B'order by 1", {"B"}},
    });
}

TEST_F(Compiler, WritesAcrossDatabasesAndThroughViews)
{
    // The plain TBLITEM is the one in SRC, the current database. D has no counterpart there, so
    // the subquery is empty and its NAME becomes NULL.
    Expect("UPDATE DST..TBLITEM SET NAME = (SELECT NAME FROM TBLITEM WHERE CODE = DST..TBLITEM.CODE)", {});
    Expect("SELECT CODE, NAME FROM DST..TBLITEM ORDER BY CODE", {"A | Apple", "D | NULL"});
    // With FROM, a target row without a match is left alone, so D keeps its total of 4.
    Expect("UPDATE DST..TBLITEM SET TOTAL = ISNULL(A.TOTAL, DST..TBLITEM.TOTAL) FROM SRC..TBLITEM A "
           "WHERE A.CODE = DST..TBLITEM.CODE",
           {});
    Expect("SELECT CODE, TOTAL FROM DST..TBLITEM ORDER BY CODE", {"A | 10.5", "D | 4"});
    Expect("INSERT INTO DST..TBLITEM SELECT * FROM SRC..TBLITEM WHERE CODE NOT IN (SELECT CODE FROM DST..TBLITEM)", {});
    Expect("SELECT CODE, TOTAL FROM DST..TBLITEM ORDER BY CODE", {"A | 10.5", "B | 0", "C | -3", "D | 4"});
    // DST's entries are empty, so IDs are handed out from 1 in the order of the SELECT. Descending
    // order puts B's quantities 5 and 12 first, and they remain as IDs 1 and 2 once A's rows are
    // deleted.
    Expect("INSERT INTO DST..ENTRY (CODE, QTY) SELECT CODE, QTY FROM ENTRY ORDER BY ID DESC", {});
    Expect("DELETE FROM DST..ENTRY WHERE CODE = 'A'", {});
    Expect("SELECT ID, QTY FROM DST..TBLENTRY ORDER BY ID", {"1 | 5", "2 | 12"});
    // The omitted QTY and BRANCH take their defaults of 0, and the omitted ID takes the next
    // number, 6.
    Expect("INSERT INTO ENTRY (CODE) VALUES ('N')", {});
    Expect("SELECT ID, QTY, BRANCH FROM TBLENTRY WHERE CODE = 'N'", {"6 | 0 | 0"});
}

TEST_F(Compiler, WritesThroughAViewOnlyTheRowsItShows)
{
    // One view filters rows, and the next also renames its columns, so writes have to carry over
    // the view's condition as well as map K and N back to CODE and NAME.
    db.AddView("SRC", "BENTRY", "CREATE VIEW BENTRY AS SELECT * FROM TBLENTRY WHERE CODE = 'B'");
    db.AddView("SRC", "SIXES", "CREATE VIEW SIXES (K, N) AS SELECT CODE, NAME FROM TBLITEM T WHERE T.TIP = 6");
    Expect("UPDATE BENTRY SET NOTE = 'b'", {});
    // Entry 4, with quantity 12, is the one B row above 6; entry 5 has 5 and stays.
    Expect("DELETE BENTRY WHERE QTY > 6", {});
    // The view does not show a row with CODE 'A', yet the insert is accepted: the view's condition
    // limits updates and deletes, not inserts.
    Expect("INSERT INTO BENTRY (CODE, QTY) VALUES ('A', 1)", {});
    Expect("SELECT ID, CODE, ISNULL(NOTE, '-') FROM TBLENTRY ORDER BY ID",
           {"1 | A | first", "2 | A | -", "3 | A | x_y", "5 | B | b", "6 | A | -"});
    // K > '' holds for all three items, so it is the view's own TIP = 6 that confines the change
    // to bolt.
    Expect("UPDATE SIXES SET N = N + '!' WHERE K > ''", {});
    Expect("SELECT CODE, NAME FROM TBLITEM WHERE NAME LIKE '%!'", {"B | bolt!"});
}

TEST_F(Compiler, ReadsAndUpdatesPlainViewsAsTheirTables)
{
    db.AddView("SRC", "ITEM", "CREATE VIEW ITEM AS SELECT * FROM TBLITEM");
    db.AddView("SRC", "PRICED", "CREATE VIEW PRICED AS SELECT ID, QTY * PRICE AS AMOUNT FROM TBLENTRY");
    // The target A is an alias, declared in FROM, of a view, so it has to be followed through both
    // to TBLITEM.
    Expect("UPDATE A SET NAME = E.NOTE FROM ITEM A INNER JOIN TBLENTRY E ON E.CODE = A.CODE WHERE E.ID = 1", {});
    Expect("SELECT ITEM.CODE, ITEM.NAME FROM ITEM WHERE ITEM.CODE = 'A'", {"A | first"});
    Expect("SELECT ID, AMOUNT FROM PRICED WHERE ID = 4", {"4 | 12.06"});
    const CompiledStatement compiled = db.CompileOne("SELECT * FROM ITEM");
    // The rows alone could not show this: a view that just selects everything must be read as its
    // table, without a subquery in the generated SQL.
    EXPECT_EQ(compiled.steps[0].sql.find("(SELECT"), std::string::npos) << compiled.steps[0].sql;
}

TEST_F(Compiler, InsertsEachRowOfASetOperation)
{
    // The omitted KIND must get its default 'H' in both branches of the UNION ALL, not just in the
    // first.
    Expect("INSERT INTO TBLITEM (CODE, NAME) SELECT 'X', 'a' UNION ALL SELECT 'Y', 'b'", {});
    Expect("SELECT CODE, NAME, KIND FROM TBLITEM WHERE CODE > 'W' ORDER BY CODE", {"X | a | H", "Y | b | H"});
}

TEST_F(Compiler, ChangesAtMostTheTopRows)
{
    // Which rows TOP picks is unspecified without an order, so the checks count rows: two of A's
    // three entries are marked, one of those is deleted, and two more deletions leave 2 of the
    // original 5.
    Expect("UPDATE TOP (2) TBLENTRY SET NOTE = 'top' WHERE CODE = 'A'", {});
    Expect("SELECT COUNT(*) FROM TBLENTRY WHERE NOTE = 'top'", {"2"});
    Expect("DELETE TOP (1) FROM TBLENTRY WHERE NOTE = 'top'", {});
    Expect("DELETE TOP (2) TBLENTRY", {});
    Expect("SELECT COUNT(*) FROM TBLENTRY", {"2"});

    // SET ROWCOUNT limits changes the same way.
    CompileContext limited = db.Context({});
    // Run builds its own contexts, so a row limit needs a context made here and RunCompiled. One
    // row per statement leaves 2 - 1 = 1 entry and 3 + 1 = 4 items.
    limited.rowCount = 1;
    for (const char* sql : {"DELETE FROM TBLENTRY", "INSERT INTO TBLITEM (CODE) SELECT 'X' + CODE FROM TBLITEM"})
        db.RunCompiled(Compile(*Parse(sql).statements[0], limited), {});
    Expect("SELECT (SELECT COUNT(*) FROM TBLENTRY), (SELECT COUNT(*) FROM TBLITEM)", {"1 | 4"});
}

TEST_F(Compiler, UpdatesSeeTheOldRows)
{
    // All right-hand sides must read the rows as they were before the statement. LINK gets the old
    // BRANCH, not 9, and all three A rows get 0.1 + 0.2 + 0.3 = 0.6; if the second row saw the
    // first one's new value, it would get 1.1.
    Expect("UPDATE TBLENTRY SET BRANCH = 9, LINK = BRANCH, QTY = (SELECT SUM(QTY) FROM TBLENTRY E WHERE E.CODE = "
           "TBLENTRY.CODE)",
           {});
    Expect("SELECT BRANCH, LINK, QTY FROM TBLENTRY ORDER BY ID",
           {"9 | 0 | 0.6", "9 | 0 | 0.6", "9 | 1 | 0.6", "9 | 1 | 17", "9 | 0 | 17"});
    // The target is named by its table although FROM gives it the alias TMP; both must mean the
    // same row. Only item A has KIND 'E', so entries 1 to 3 get its TIP of 2.
    Expect("UPDATE TBLENTRY SET LINK = TBLITEM.TIP FROM TBLENTRY TMP INNER JOIN TBLITEM ON (TBLITEM.CODE = TMP.CODE) "
           "WHERE TBLITEM.KIND = 'E'",
           {});
    // Here the target is named by its alias. B is the item with TIP 6, and entry 5 is its one 'C'
    // row.
    Expect("UPDATE T1 SET NOTE = 'z' FROM TBLENTRY T1 INNER JOIN TBLITEM T2 ON T1.CODE = T2.CODE WHERE T2.TIP = 6 "
           "AND T1.IO = 'C'",
           {});
    // The appended dot tells entry 4's empty note, shown as ".", from entry 2's NULL, shown as
    // "-.".
    Expect("SELECT ID, LINK, ISNULL(NOTE, '-') + '.' FROM TBLENTRY ORDER BY ID",
           {"1 | 2 | first.", "2 | 2 | -.", "3 | 2 | x_y.", "4 | 1 | .", "5 | 0 | z."});
}

TEST_F(Compiler, TakesLongListsOfValuesAndConditions)
{
    std::string in = "SELECT COUNT(*) FROM TBLENTRY WHERE ID IN (0";
    std::string ors = "SELECT COUNT(*) FROM TBLENTRY WHERE ID = 0";
    // Builds 10,000 values and as many OR terms. A chain nested one level deeper per OR would
    // exceed SQLite's default expression depth of 1000. IDs 1 to 5 exist, so both counts are 5.
    for (int i = 1; i < 10000; ++i) {
        in += "," + std::to_string(i);
        ors += " OR ID = " + std::to_string(i);
    }
    Expect(in + ")", {"5"});
    Expect(ors, {"5"});
}

TEST_F(Compiler, DescribesResultColumns)
{
    // CODE is selected twice on purpose: columns are described by position, and repeated names are
    // kept.
    const CompiledStatement compiled = db.CompileOne("SELECT ID, QTY * 2 AS Q, CODE, CODE, 1.50 FROM TBLENTRY");
    ASSERT_EQ(compiled.columns.size(), 5u);
    EXPECT_EQ(compiled.columns[0].name, "ID");
    EXPECT_TRUE(compiled.columns[0].identity);
    EXPECT_EQ(compiled.columns[1].name, "Q");
    // An INT counts as ten digits, so the product would need 28 + 10 + 1 = 39 digits; the one too
    // many is taken from the scale, 8 - 1 = 7.
    EXPECT_EQ(compiled.columns[1].type, DecimalType(38, 7)); // (28,8) * int keeps 7 decimals within 38 digits
    EXPECT_EQ(compiled.columns[2].name, "CODE");
    EXPECT_EQ(compiled.columns[3].name, "CODE");
    EXPECT_EQ(compiled.columns[3].type, VarCharType(35));
    EXPECT_EQ(compiled.columns[4].name, "");
    // A literal's type comes from its digits as written, so the trailing zero of 1.50 counts.
    EXPECT_EQ(compiled.columns[4].type, DecimalType(3, 2));

    const CompiledStatement into = db.CompileOne("SELECT CODE, ID INTO #COPY FROM ENTRY");
    EXPECT_EQ(into.intoTable, "#COPY");
    // The identity property of ID has to survive the view ENTRY, through which it is read. Without
    // ID in the list, as in the next check, there is none.
    EXPECT_EQ(into.intoIdentity, (std::pair<std::int64_t, std::int64_t>{1, 1}));
    EXPECT_FALSE(db.CompileOne("SELECT CODE INTO #COPY FROM ENTRY").intoIdentity);
}

TEST_F(Compiler, BindsVariablesByTheirTypes)
{
    // The decimal is 15 units at scale 2, that is 0.15, so A's 0.1 drops out. The lower-case "a"
    // still matches CODE 'A', because a bound value follows the same text comparison as a literal.
    EXPECT_EQ(db.Run("SELECT QTY FROM TBLENTRY WHERE CODE = @C AND QTY > @Q ORDER BY ID",
                     {{"@C", std::string("a")}, {"@Q", DecimalValue{15, 2}}}),
              (Rows{"0.2", "0.3"}));
}

TEST_F(Compiler, CompilesTheBatchsConditionsValuesAndAssignments)
{
    // @@ROWCOUNT is supplied like any other variable, and @N holds an empty value, which stands
    // for NULL.
    const std::map<std::string, Value> variables{
        {"@@ROWCOUNT", std::int64_t{3}}, {"@S", std::string("<")}, {"@I", std::int64_t{12}}, {"@N", Value{}}};
    const auto refused = [](const Error& error) { return Rows{"Msg " + std::to_string(error.Number())}; };
    const auto condition = [&](const std::string& text) {
        try {
            // Compiling happens before RunCompiled is entered, so its errors have to be caught
            // here to become a "Msg" row too.
            return db.RunCompiled(CompileCondition(*ParseExpression(text), db.Context(variables)), variables);
        } catch (const Error& error) {
            return refused(error);
        }
    };
    EXPECT_EQ(condition("@@ROWCOUNT = 3 AND EXISTS (SELECT 1 FROM TBLITEM)"), Rows{"1"});
    // NULL = NULL is unknown and NOT EXISTS is false; unknown OR false stays unknown, which a
    // condition reports as 0.
    EXPECT_EQ(condition("@N = @N OR NOT EXISTS (SELECT 1 FROM TBLITEM)"), Rows{"0"});
    // A bare number is no condition in T-SQL, and a few lines below a comparison is refused as a
    // value with the same number.
    EXPECT_EQ(condition("@I"), Rows{"Msg 4145"});
    const auto value = [&](const std::string& text) {
        try {
            return db.RunCompiled(CompileExpression(*ParseExpression(text), db.Context(variables)), variables);
        } catch (const Error& error) {
            return refused(error);
        }
    };
    EXPECT_EQ(value("@S + CAST(@I AS VARCHAR(2))"), Rows{"<12"});
    EXPECT_EQ(value("(SELECT SUM(QTY) FROM TBLENTRY WHERE CODE = 'B')"), Rows{"17"});
    EXPECT_EQ(value("@I = 1"), Rows{"Msg 4145"});

    const ast::Batch batch = Parse("SELECT @Q = SUM(QTY), @C += CODE FROM TBLENTRY WHERE CODE = 'B' GROUP BY CODE");
    // The values given here serve just for the types of @Q and @C; compiling does not read their
    // contents into the result.
    const CompiledStatement assign =
        Compile(*batch.statements[0], db.Context({{"@Q", DecimalValue{0, 8}}, {"@C", std::string("x")}}));
    EXPECT_EQ(assign.assignments, (std::vector<std::pair<std::string, std::string>>{{"@Q", "="}, {"@C", "+="}}));
    // The row holds the right-hand sides as they are, "B" rather than "xB": applying += to the old
    // value is left to whoever runs the statement, guided by the operators in assignments.
    EXPECT_EQ(db.RunCompiled(assign, {}), Rows{"17 | B"});
}

} // namespace
} // namespace tsql::test
