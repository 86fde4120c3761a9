// The work-order transfer: open work orders with what is left to produce, their trees, recipes, reservations
// and operation records; a second run only reports.
#include "transfer/accounts/work_order_transfer.h"
#include "transfer/base/transfer_date.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session.h"
#include "data/session_link.h"
#include "platform/date_text.h"
#include "support/qt_printers.h"

namespace {

using namespace transfer;

// W1 makes 100 of M, 30 produced up to the base date and 10 after it; W2 is produced in full; W3 is closed. M's
// tree has two lines. W1's recipe has a parent row and a child of it; W1 reserves 20 of H1 in depot 1 and has
// two operation records, each with a detail and an extra; the child recipe row has an extra.
const char* const WorkOrders = R"(
    DELETE FROM TBLISEMRI DELETE FROM TBLSTOKURM DELETE FROM TBLISEMRIREC DELETE FROM TBLISEMRIREZERVESTOK
    DELETE FROM TBLUAKMAS
    INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, MIKTAR, KAPALI)
    VALUES ('W1', 'M', 100, 'H'), ('W2', 'M', 10, 'H'), ('W3', 'M', 10, 'E')
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_SIPNUM)
    VALUES ('M', '20240601', 'G', 30, 'C', 'W1'), ('M', '20250110', 'G', 10, 'C', 'W1'),
           ('M', '20240601', 'G', 10, 'C', 'W2'), ('M', '20240601', 'C', 10, 'C', 'W1')
    INSERT INTO TBLSTOKURM (MAMUL_KODU, HAM_KODU, MIKTAR, OPNO) VALUES ('M', 'H1', 2, 1), ('M', 'H2', 1, 2)
    SET IDENTITY_INSERT TBLISEMRIREC ON
    INSERT INTO TBLISEMRIREC (INCKEYNO, ISEMRINO, HAM_KODU, MIKTAR, UST_RECETE_ID)
    VALUES (501, 'W1', 'H1', 2, NULL), (502, 'W1', 'H2', 1, 501)
    SET IDENTITY_INSERT TBLISEMRIREC OFF
    INSERT INTO TBLISEMRIRECEK (INCKEYNOEK, ACIKLAMA) VALUES (502, 'child')
    INSERT INTO TBLISEMRIREZERVESTOK (ISEMRINO, STOK_KODU, MIKTAR, GIR_DEPO) VALUES ('W1', 'H1', 20, 1)
    INSERT INTO TBLUAKMAS (ISEMRINO, CONFSIRANO, MIKTAR) VALUES ('W1', 1, 11), ('W1', 2, 22)
    INSERT INTO TBLUAKTOUSKDETAIL (UAKMAS_ID, MIKTAR) SELECT INCKEYNO, MIKTAR FROM TBLUAKMAS
    INSERT INTO TBLUAKMASEK (UAKMAS_ID, ACIKLAMA) SELECT INCKEYNO, CAST(CONFSIRANO AS VARCHAR(5)) FROM TBLUAKMAS)";

const char* const Written = R"(
    SELECT 'W', ISEMRINO, CAST(CAST(MIKTAR AS INT) AS VARCHAR(20)) FROM TBLISEMRI
    UNION ALL SELECT 'T', HAM_KODU, CAST(CAST(MIKTAR AS INT) AS VARCHAR(20)) FROM TBLSTOKURM
    UNION ALL SELECT 'R', C.HAM_KODU, ISNULL(P.HAM_KODU, '-') FROM TBLISEMRIREC C
              LEFT JOIN TBLISEMRIREC P ON P.INCKEYNO = C.UST_RECETE_ID
    UNION ALL SELECT 'X', R.HAM_KODU, E.ACIKLAMA FROM TBLISEMRIRECEK E INNER JOIN TBLISEMRIREC R ON R.INCKEYNO = E.INCKEYNOEK
    UNION ALL SELECT 'Z', ISNULL(ISEMRINO, '-'), CAST(CAST(MIKTAR AS INT) AS VARCHAR(20)) FROM TBLISEMRIREZERVESTOK
    UNION ALL SELECT 'U', CAST(U.CONFSIRANO AS VARCHAR(5)), CAST(CAST(D.MIKTAR AS INT) AS VARCHAR(20)) FROM TBLUAKMAS U
              INNER JOIN TBLUAKTOUSKDETAIL D ON D.UAKMAS_ID = U.INCKEYNO
    UNION ALL SELECT 'E', CAST(U.CONFSIRANO AS VARCHAR(5)), CAST(CAST(E.ACIKLAMA AS INT) AS VARCHAR(20)) FROM TBLUAKMAS U
              INNER JOIN TBLUAKMASEK E ON E.UAKMAS_ID = U.INCKEYNO
    ORDER BY 1, 2, 3)";

class WorkOrderTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        Exec(QStringLiteral("ORNEK"), QLatin1String(WorkOrders));
        // The target has an order reservation, and an operation record and a recipe row of its own, so that new
        // keys differ from the source's; the recipe row's parent key equals the source parent's key.
        Exec(QStringLiteral("HEDEF"), QStringLiteral(R"(
            INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, STOK_KODU, MIKTAR) VALUES ('S1', 'H1', 4)
            INSERT INTO TBLUAKMAS (ISEMRINO, CONFSIRANO) VALUES ('OLD', 9)
            INSERT INTO TBLISEMRIREC (ISEMRINO, HAM_KODU, UST_RECETE_ID) VALUES ('OLD', 'H9', 501))"));
    }
    void Run()
    {
        errors.clear();
        accounts::WorkOrderTransfer(platform::TDateTime::FromDate(2024, 12, 31), *target, {}, [&](const QString& text) {
            errors << text;
        }).Run();
    }
    QStringList Target() { return TextRows(QStringLiteral("HEDEF"), QLatin1String(Written)); }
    std::optional<TargetCompany> target;
    QStringList errors;
};

TEST_F(WorkOrderTransferTest, OpenWorkOrdersArriveWithWhatIsLeftToProduce)
{
    Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QStringList carried{"E 1 1",  "E 2 2",  "R H1 -",  "R H2 H1",    "R H9 -", "T H1 2", "T H2 1",
                              "U 1 11", "U 2 22", "W W1 70", "X H2 child", "Z - 4",  "Z W1 20"};
    EXPECT_EQ(Target(), carried);
    // The reservation is dated the day after the transfer date.
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT TARIH FROM TBLISEMRIREZERVESTOK WHERE ISEMRINO ="
                                                            " 'W1'"))
                  .left(10),
              platform::FormatDateTime(QStringLiteral("yyyy-mm-dd"),
                                       platform::TDateTime(platform::StrToDateTime(PalsoTarihi()).Value() + 1)));
    // The source keeps the mark of its parent recipe row.
    EXPECT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT I_YEDEK1 FROM TBLISEMRIREC WHERE INCKEYNO = 501")),
              QStringLiteral("501"));

    // A rerun lists the work order and writes nothing.
    Run();
    EXPECT_EQ(errors, (QStringList{"W1", core::MesajGetir(733, 24)}));
    EXPECT_EQ(Target(), carried);
}

// Work orders without a parent (a null parent key) leave the other parents be: a parent that no work order names
// goes, one that a work order names stays.
TEST_F(WorkOrderTransferTest, ParentWorkOrdersThatNoWorkOrderNamesGo)
{
    Exec(QStringLiteral("HEDEF"), QStringLiteral(R"(
        INSERT INTO TBLUSTISEMRI (ACIKLAMA) VALUES ('orphan'), ('named')
        INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, MIKTAR, KAPALI, USTISEMRI_ID)
        SELECT 'OLD', 'M', 1, 'E', INCKEYNO FROM TBLUSTISEMRI WHERE ACIKLAMA = 'named')"));
    Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"), QStringLiteral("SELECT ACIKLAMA FROM TBLUSTISEMRI")),
              QStringList{"named"});
}

// With variants each work order counts what was produced of its own variant, a blank variant what was produced
// without one; each product variant the target lacks a tree of brings its tree once. The rows are stamped as the
// row query stamps a row, and a missing value of a column with a default takes the default.
TEST_F(WorkOrderTransferTest, VariantsTreesStampsAndDefaults)
{
    session->SetEsnekYapVarMi(true);
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLISEMRI DELETE FROM TBLSTOKURM DELETE FROM TBLSTHAR
        INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, YAPKOD, MIKTAR, KAPALI, REWORK)
        VALUES ('V1', 'M', 'A', 50, 'H', NULL), ('V2', 'M', NULL, 40, 'H', 'E'), ('V3', 'M', 'A', 5, 'H', NULL)
        INSERT INTO TBLSTHAR (STOK_KODU, YAPKOD, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_SIPNUM)
        VALUES ('M', 'A', '20240601', 'G', 20, 'C', 'V1'), ('M', NULL, '20240601', 'G', 7, 'C', 'V1'),
               ('M', NULL, '20240601', 'G', 15, 'C', 'V2')
        INSERT INTO TBLSTOKURM (MAMUL_KODU, MAMYAPKOD, HAM_KODU, MIKTAR, OPNO)
        VALUES ('M', 'A', 'HA1', 2, 1), ('M', 'A', 'HA2', 1, 2), ('M', NULL, 'H0', 3, 1), ('M', 'B', 'HB', 1, 1))"));
    Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        TextRows(QStringLiteral("HEDEF"),
                 QStringLiteral("SELECT ISEMRINO, CAST(CAST(MIKTAR AS INT) AS VARCHAR(20)), REWORK, KAYITYAPANKUL,"
                                " CASE WHEN KAYITTARIHI IS NULL THEN 'none' ELSE 'stamped' END"
                                " FROM TBLISEMRI ORDER BY ISEMRINO")),
        (QStringList{QStringLiteral("V1 30 H %1 stamped").arg(data::Session()->VorelkUserName()),
                     QStringLiteral("V2 25 E %1 stamped").arg(data::Session()->VorelkUserName()),
                     QStringLiteral("V3 5 H %1 stamped").arg(data::Session()->VorelkUserName())}));
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"),
                       QStringLiteral("SELECT ISNULL(MAMYAPKOD, '-'), HAM_KODU FROM TBLSTOKURM ORDER BY INCKEYNO")),
              (QStringList{"A HA1", "A HA2", "- H0"}));
}

} // namespace
