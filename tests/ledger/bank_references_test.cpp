// Reference numbers of bank log rows and the condition on the transfer marker.
#include "ledger/bank_references.h"
#include "transfer/accounts/bank_loans.h"
#include "transfer/company_fixture.h"

#include "core/sql_dialect.h"
#include "platform/exceptions.h"

namespace {

using namespace ledger;

TEST(BankReferences, RaiseTheTrailingNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BNK0099", "BNK0100"}, {"A999", "A1000"}, {"ABC", "ABC"}, {"0009", "0010"}, {"99", "100"}};
    for (const auto& [code, next] : cases)
        EXPECT_EQ(HesapNoArttir(code), next) << code;
    EXPECT_EQ(HarfOneki("KRD00012"), "KRD");
    EXPECT_EQ(HarfOneki("KRD"), "KRD");
    EXPECT_EQ(transfer::TaksitListesi(3, 2), "0");
    EXPECT_EQ(transfer::TaksitListesi(2, 4), "2,3,4");
}

TEST(BankReferences, BuildTheMarkerCondition)
{
    QString condition = QStringLiteral("X = 1");
    Yedek3Filtre(false, 2, condition);
    EXPECT_TRUE(condition.isEmpty());
    condition = QStringLiteral("X = 1");
    Yedek3Filtre(true, -1, condition);
    const QString column = core::DBIsNullExpr(QStringLiteral("YEDEK3"), core::TFieldType::ftInteger);
    EXPECT_EQ(condition, QStringLiteral(" AND ") + column + QStringLiteral(" <> 1"));
    condition = QStringLiteral("X = 1");
    Yedek3Filtre(false, 1, condition);
    EXPECT_EQ(condition, QStringLiteral("X = 1") + column + QStringLiteral(" = 1"));
}

class BankReferenceNumbers : public transfer_test::CompanyFixture {};

TEST_F(BankReferenceNumbers, FollowTheLargestOfTheirPrefix)
{
    Exec("ORNEK", "DELETE FROM TBLBNKLOGTRA");
    EXPECT_EQ(SonrakiReferansNo("REF00012", {}), "REF000000000001");
    Exec("ORNEK", "INSERT INTO TBLBNKLOGTRA (REFERANSNO, VRNHESKODU, BA) VALUES ('REF000000000041', 'A', 'B'), "
                  "('XYZ000000000900', 'A', 'B')");
    EXPECT_EQ(SonrakiReferansNo("REF00012", {}), "REF000000000042");
    EXPECT_EQ(SonrakiReferansNo("REF00012", "HEDEF"), "REF000000000001");
    EXPECT_THROW(SonrakiReferansNo("REF0000000000001", {}), platform::Exception);
}

} // namespace
