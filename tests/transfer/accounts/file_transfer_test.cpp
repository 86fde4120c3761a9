// The import and export file transfer: invoices, their movements with their details, and the IT/IH vouchers, in
// one transaction; a rerun adds only what the target lacks.
#include "transfer/accounts/file_transfer.h"
#include "transfer/company_fixture.h"

#include "support/qt_printers.h"

namespace {

using namespace transfer;

// Import invoice I1 (file R1) and export invoice E1 (file X1, 5 left to export), each with a movement, and an
// ordinary invoice N1; import invoices I2 and I3 of files R1/2 and R1/3. Vouchers: IT-1 of file X1 with an extra
// row and an expense row, IH-2 of file R1, IT-3 of file ZZ and IT-4 of file X, which X1 does not match.
const char* const Files = R"(
    DELETE FROM TBLFATUIRS DELETE FROM TBLDEKOMAS DELETE FROM TBLDEKOTRA
    INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TIPI, EXPORTREFNO, KDV_TENZIL, BRUTTUTAR)
    VALUES (0, '3', 'I1', 'V1', 6, 'R1', 0, 100), (0, '4', 'E1', 'C1', 6, 'X1', 0, 200),
           (0, '1', 'N1', 'C1', 1, NULL, 0, 300), (0, '3', 'I2', 'V1', 6, 'R1/2', 0, 1), (0, '3', 'I3', 'V1', 6, 'R1/3', 0, 1)
    INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1) VALUES (0, '3', 'I1', 'V1', 'ek')
    INSERT INTO TBLFATUIRSEK (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, KDVDONEMI) VALUES (0, '4', 'E1', 'C1', 7)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_BGTIP, FISNO,
                          STHAR_FTIRSIP, STHAR_ACIKLAMA, EXPORTMIK, BAGLANTI_NO, SUBE_KODU)
    VALUES ('X', '20240301', 'G', 5, 10, 'A', 'I', 'I1', '3', 'V1', 0, 0, 0),
           ('X', '20240401', 'C', 5, 20, 'A', 'I', 'E1', '4', 'C1', 5, 33, 0)
    INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD)
    SELECT 1, INCKEYNO, 'D-' + FISNO FROM TBLSTHAR WHERE FISNO IN ('I1', 'E1')
    INSERT INTO TBLDEKOMAS (SUBE_KODU, SERI_NO, DEKONT_NO) VALUES (0, 'IT', 1), (0, 'IH', 2), (0, 'IT', 3), (0, 'IT', 4)
    INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, DEKONT_NO, SIRA_NO, C_M, TUTAR, EXPORTREFNO)
    VALUES (0, 'IT', 1, 1, 'C', 50, 'X1'), (0, 'IH', 2, 1, 'C', 60, 'R1'), (0, 'IT', 3, 1, 'C', 70, 'ZZ'),
           (0, 'IT', 4, 1, 'C', 80, 'X')
    INSERT INTO TBLDEKOTRAEK (SUBE_KODU, DEKSERI_NO, DEKDEKONT_NO, DEKSIRA_NO, KDVDONEMI) VALUES (0, 'IT', 1, 1, 9)
    INSERT INTO TBLIHRMASRAFDEKONT (SUBE_KODU, SERI_NO, DEKONT_NO, CARI_KODU, TUTAR) VALUES (0, 'IT', 1, 'C1', 100))";

const char* const Written = R"(
    SELECT 'F', FATIRS_NO, CAST(KDV_TENZIL AS INT) FROM TBLFATUIRS
    UNION ALL SELECT 'EK', FATIRSNO, 0 FROM TBLFATUEK UNION ALL SELECT 'IEK', FATIRS_NO, KDVDONEMI FROM TBLFATUIRSEK
    UNION ALL SELECT 'S', FISNO, BAGLANTI_NO FROM TBLSTHAR WHERE STHAR_BGTIP = 'I'
    UNION ALL SELECT 'KD', K.DETAYKOD, CASE WHEN S.FISNO = SUBSTRING(K.DETAYKOD, 3, 9) THEN 1 ELSE 0 END
              FROM TBLKALEMDETAY K LEFT JOIN TBLSTHAR S ON S.INCKEYNO = K.REFINCKEYNO
    UNION ALL SELECT 'DM', SERI_NO + '-' + CAST(DEKONT_NO AS VARCHAR(9)), 0 FROM TBLDEKOMAS
    UNION ALL SELECT 'DT', SERI_NO + '-' + CAST(DEKONT_NO AS VARCHAR(9)), CAST(TUTAR AS INT) FROM TBLDEKOTRA
    UNION ALL SELECT 'DEK', DEKSERI_NO, KDVDONEMI FROM TBLDEKOTRAEK
    UNION ALL SELECT 'MS', SERI_NO, CAST(TUTAR AS INT) FROM TBLIHRMASRAFDEKONT
    ORDER BY 1, 2)";

class FileTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        Exec(QStringLiteral("ORNEK"), QLatin1String(Files));
    }
    void Run(bool keepClosedBehind)
    {
        errors.clear();
        accounts::FileTransfer(keepClosedBehind, *target, {}, [&](const QString& text) { errors << text; }).Run();
    }
    QStringList Target() { return TextRows(QStringLiteral("HEDEF"), QLatin1String(Written)); }
    std::optional<TargetCompany> target;
    QStringList errors;
};

const QStringList Invoices{"EK I1 0",  "F E1 1",    "F I1 1",    "F I2 1",  "F I3 1",
                           "IEK E1 7", "KD D-E1 1", "KD D-I1 1", "S E1 33", "S I1 0"};

TEST_F(FileTransferTest, CarriesTheFilesOnceAndListsTheVouchersAlreadyThere)
{
    Run(false);
    EXPECT_TRUE(errors.isEmpty());
    QStringList expected = Invoices;
    expected << "DEK IT 9"
             << "DM IH-2 0"
             << "DM IT-1 0"
             << "DM IT-3 0"
             << "DM IT-4 0"
             << "DT IH-2 60"
             << "DT IT-1 50"
             << "DT IT-3 70"
             << "DT IT-4 80"
             << "MS IT 100";
    expected.sort();
    QStringList first = Target();
    first.sort();
    EXPECT_EQ(first, expected);

    Run(false);
    EXPECT_EQ(errors.size(), 5);
    QStringList again = Target();
    again.sort();
    EXPECT_EQ(again, expected);
}

// After the head office's run, a branch's run finds none of its own vouchers in the target and lists none.
TEST_F(FileTransferTest, AnotherBranchsVouchersAreNotListedAsAlreadyThere)
{
    Run(false);
    session->SetVorelk_Sube(1);
    Run(false);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Only the vouchers of an export file with a quantity left, or of an import file, are carried; a line of file R1
// matches both R1/2 and R1/3 and arrives once.
TEST_F(FileTransferTest, ClosedFilesCanStayBehind)
{
    Run(true);
    QStringList expected = Invoices;
    expected << "DEK IT 9"
             << "DM IH-2 0"
             << "DM IT-1 0"
             << "DT IH-2 60"
             << "DT IT-1 50"
             << "MS IT 100";
    expected.sort();
    QStringList carried = Target();
    carried.sort();
    EXPECT_EQ(carried, expected);
}

TEST_F(FileTransferTest, AFailingStatementLeavesTheTargetUnchanged)
{
    Exec(QStringLiteral("HEDEF"), QStringLiteral("DROP TABLE TBLIHRMASRAFDEKONT"));
    EXPECT_ANY_THROW(Run(false));
    EXPECT_EQ(
        Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLFATUIRS) + (SELECT COUNT(*)"
                                                      " FROM TBLDEKOTRA) + (SELECT COUNT(*) FROM TBLSTHAR)")),
        QStringLiteral("0"));
}

} // namespace
