// The sales-contract transfer carries each open contract with what was used of it up to the base date.
#include "transfer/accounts/contract_transfer.h"
#include "transfer/base/company_context.h"
#include "transfer/company_fixture.h"

#include "support/qt_printers.h"

namespace {

using namespace transfer;

// Contract 100 ('A', 1000 with 200 used before) had a delivery of 10 at 20 and a return of 1 at 20, both with
// 18 % VAT, before the base date, and a delivery of 5 at 20 after it; contract 200 (kind 'S', used by incoming
// movements) is closed.
const char* const ContractRows = R"(
    ALTER TABLE TBLSTHAR DISABLE TRIGGER ZQT_STHARIU
    DELETE FROM TBLBAGLANTI
    INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, STATUS, TUTAR, PALSOKAP)
    VALUES (100, 'A', NULL, 1000, 200), (200, 'S', 'K', 500, 0), (300, 'S', 'A', 400, 0)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_KDV, STHAR_HTUR, BAGLANTI_NO)
    VALUES ('X', '20240301', 'C', 10, 20, 18, 'H', 100), ('X', '20240401', 'G', 1, 20, 18, 'M', 100),
           ('X', '20250110', 'C', 5, 20, 18, 'K', 100), ('X', '20240301', 'G', 2, 50, 0, 'I', 300),
           ('X', '20240301', 'C', 2, 50, 0, 'I', 300))";

class ContractTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        Exec(QStringLiteral("ORNEK"), QLatin1String(ContractRows));
    }
    void TearDown() override
    {
        SetRedenominationOn(false);
        CompanyFixture::TearDown();
    }
    void Run()
    {
        accounts::ContractTransfer(platform::TDateTime::FromDate(2024, 12, 31), *target, {}, [&](const QString& text) {
            errors << text;
        }).Run();
    }
    QStringList Contracts(const QString& database)
    {
        return TextRows(database, QStringLiteral("SELECT BAGLANTINO, CAST(TUTAR AS FLOAT),"
                                                 " CAST(PALSOKAP AS FLOAT) FROM TBLBAGLANTI"
                                                 " ORDER BY BAGLANTINO"));
    }
    std::optional<TargetCompany> target;
    QStringList errors;
};

TEST_F(ContractTransferTest, CarriesWhatWasUsedUpToTheBaseDate)
{
    // An older copy of contract 100 in the target is overwritten; the closed contract 200 stays behind.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLBAGLANTI (BAGLANTINO, TUTAR, PALSOKAP) VALUES (100,"
                                                 " 7, 7)"));
    Run();
    EXPECT_TRUE(errors.isEmpty());
    // 800 - 236 + 23.6 = 587.6 open, so 412.4 used; contract 300 is used by its incoming delivery of 100 only.
    const QStringList carried{"100 1000 412.4", "300 400 100"};
    EXPECT_EQ(Contracts(QStringLiteral("HEDEF")), carried);
    EXPECT_EQ(Contracts(QStringLiteral("ORNEK")), (QStringList{"100 1000 200", "200 500 0", "300 400 0"}));
    // A rerun, and a delivery after the base date, change nothing.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD,"
                                                 " STHAR_GCMIK, STHAR_NF, STHAR_HTUR, BAGLANTI_NO)"
                                                 " VALUES ('X', '20250201', 'C', 3, 20, 'H', 100)"));
    Run();
    EXPECT_EQ(Contracts(QStringLiteral("HEDEF")), carried);
}

TEST_F(ContractTransferTest, RedenominationDividesBothAmounts)
{
    SetRedenominationOn(true);
    Run();
    EXPECT_EQ(Contracts(QStringLiteral("HEDEF")), (QStringList{"100 0 0", "300 0 0"}));
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLBAGLANTI SET TUTAR = 12345678, PALSOKAP = 0 WHERE"
                                                 " BAGLANTINO = 300"));
    Run();
    EXPECT_EQ(Contracts(QStringLiteral("HEDEF")).last(), QStringLiteral("300 12.35 0"));
}

} // namespace
