// The order and offer transfers: open lines arrive with what was open on the base date, with their rows, and a
// rerun leaves the target as it was.
#include "transfer/accounts/order_transfer.h"
#include "transfer/accounts/order_transfer_form.h"
#include "transfer/base/company_context.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "core/messages.h"
#include "erp/erp_session.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "platform/date_text.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace transfer;
using namespace transfer::accounts;

// Order S1 of 2024-06-01: line 1 ordered 10, delivered 4 (and 1 of them after the base date, on 2025-01-05);
// line 2 delivered in full; line 3 delivered in full but kept (L_YEDEK9 -1). Order S2 of 2024-03-01 is
// delivered in full. Supplier order A1 of 2025-01-10 has one line. Line 1 has an explanation, a configuration
// document, a detail and a relation to line 3; every line's BAGLANTI_NO is 0 but line 3's, which is 77. The stock
// card of line 3 is kept apart (B_YEDEK7 1). The lines state their deliveries themselves, so the movements'
// trigger is off.
const char* const Orders = R"(
    ALTER TABLE TBLSTHAR DISABLE TRIGGER ZQT_STHARIU
    DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA DELETE FROM TBLTEKLIFMAS DELETE FROM TBLTEKLIFTRA
    SET IDENTITY_INSERT TBLSIPATRA ON
    INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, BRUTTUTAR)
    VALUES (0, '6', 'S1', 'C1', '20240601', 0, 999), (0, '6', 'S2', 'C1', '20240301', 0, 50),
           (0, '7', 'A1', 'V1', '20250110', 0, 40)
    INSERT INTO TBLSIPATRA (INCKEYNO, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK,
                            STHAR_GCKOD, STHAR_TARIH, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_HTUR, FIRMA_DOVTUT,
                            L_YEDEK9, BAGLANTI_NO, SUBE_KODU)
    VALUES (101, 'X', 'S1', '6', 'C1', 1, 10, 'C', '20240601', 5, 5, 18, 'H', 4, 103, 0, 0),
           (102, 'X', 'S1', '6', 'C1', 2, 10, 'C', '20240601', 5, 5, 18, 'H', 10, 0, 0, 0),
           (103, 'Y', 'S1', '6', 'C1', 3, 2, 'C', '20240601', 5, 5, 18, 'H', 2, -1, 77, 0),
           (104, 'X', 'S2', '6', 'C1', 1, 10, 'C', '20240301', 5, 5, 18, 'H', 10, 0, 0, 0),
           (105, 'X', 'A1', '7', 'V1', 1, 8, 'G', '20250110', 5, 5, 18, 'H', 0, 0, 0, 0)
    SET IDENTITY_INSERT TBLSIPATRA OFF
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_SIPNUM, STRA_SIPKONT,
                          STHAR_ACIKLAMA, STHAR_FTIRSIP, SUBE_KODU)
    VALUES ('X', '20250105', 'C', 1, 'J', 'S1', 1, 'C1', '1', 0)
    INSERT INTO TBLSSATIRAC (INCKEYNO, BGTIP, FATNO, CKOD, ACIKLAMA1) VALUES (101, '6', 'S1', 'C1', 'red')
    INSERT INTO TBLCONFIGBELGELER (BELGE_ID, BELGE_TIPI, CONFIGKOD) VALUES (101, '6', 'K1')
    INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD) VALUES (2, 101, 'D1'), (3, 101, 'OFFER')
    INSERT INTO TBLFATKALEMILISKI (SATIRINCKEYNO, RELINCKEYNO, ANAHTAR) VALUES (101, 103, '0000000000000006')
    INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1) VALUES (0, '6', 'S1', 'C1', 'ek')
    INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, VADETARIHI, TUTAR) VALUES (0, '6', 'S1', 'C1', '20240701', 30)
    INSERT INTO TBLSTSABIT (STOK_KODU, B_YEDEK7) VALUES ('Y', 1))";

// Offer T1 of 2024-05-01 ('H'): line 1 of 10 with 4 processed, line 2 processed in full; request R1 ('C') of
// 2025-02-01 with one line. Line 1 has an explanation and a detail of type 3.
const char* const Offers = R"(
    DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA DELETE FROM TBLTEKLIFMAS DELETE FROM TBLTEKLIFTRA
    SET IDENTITY_INSERT TBLTEKLIFTRA ON
    INSERT INTO TBLTEKLIFMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
    VALUES (0, 'H', 'T1', 'C1', '20240501', 0), (0, 'C', 'R1', 'C1', '20250201', 0)
    INSERT INTO TBLTEKLIFTRA (INCKEYNO, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK,
                              STHAR_TARIH, STHAR_BF, STHAR_NF, STHAR_KDV, STHAR_HTUR, FIRMA_DOVTUT, SUBE_KODU)
    VALUES (201, 'X', 'T1', 'H', 'C1', 1, 10, '20240501', 2, 2, 10, 'H', 4, 0),
           (202, 'X', 'T1', 'H', 'C1', 2, 5, '20240501', 2, 2, 10, 'H', 5, 0),
           (203, 'X', 'R1', 'C', 'C1', 1, 3, '20250201', 2, 2, 10, 'H', 0, 0)
    SET IDENTITY_INSERT TBLTEKLIFTRA OFF
    INSERT INTO TBLSSATIRAC (INCKEYNO, BGTIP, FATNO, CKOD, ACIKLAMA1) VALUES (201, 'H', 'T1', 'C1', 'blue')
    INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD) VALUES (3, 201, 'D3'), (2, 201, 'ORDER'))";

// Everything the transfers write into the target, one text row per row; a line key is shown as the line it
// names (order line / offer line), so that the rows read the same whichever keys the lines got.
#define LINE(key)                                                                                                      \
    "(ISNULL((SELECT L.FISNO + '-' + CAST(L.STRA_SIPKONT AS VARCHAR(5)) FROM TBLSIPATRA L WHERE L.INCKEYNO = " key     \
    "), '') + '/' + ISNULL((SELECT L.FISNO + '-' + CAST(L.STRA_SIPKONT AS VARCHAR(5)) FROM TBLTEKLIFTRA L "            \
    "WHERE L.INCKEYNO = " key "), ''))"
const char* const Written =
    "SELECT 'H', FTIRSIP, FATIRS_NO, CAST(FATKALEM_ADEDI AS VARCHAR(9)), BRUTTUTAR,"
    " CAST(KDV AS VARCHAR(40)), GENELTOPLAM FROM TBLSIPAMAS"
    " UNION ALL SELECT 'L', STHAR_FTIRSIP, FISNO + '-' + CAST(STRA_SIPKONT AS VARCHAR(5)),"
    " CAST(STHAR_GCMIK AS VARCHAR(40)), FIRMA_DOVTUT,"
    " CASE WHEN L_YEDEK9 > 0 THEN " LINE(
        "TBLSIPATRA.L_YEDEK9") " ELSE CAST(L_YEDEK9 AS VARCHAR(9)) END,"
                               " BAGLANTI_NO FROM TBLSIPATRA"
                               " UNION ALL SELECT 'O', FTIRSIP, FATIRS_NO, CAST(FATKALEM_ADEDI AS VARCHAR(9)),"
                               " BRUTTUTAR, CAST(KDV AS VARCHAR(40)), GENELTOPLAM FROM TBLTEKLIFMAS"
                               " UNION ALL SELECT 'P', STHAR_FTIRSIP, FISNO + '-' + CAST(STRA_SIPKONT AS VARCHAR(5)),"
                               " CAST(STHAR_GCMIK AS VARCHAR(40)), FIRMA_DOVTUT,"
                               " CAST(L_YEDEK9 AS VARCHAR(9)), BAGLANTI_NO FROM TBLTEKLIFTRA"
                               " UNION ALL SELECT 'E', BGTIP, FATNO, " LINE(
                                   "TBLSSATIRAC.INCKEYNO") ", 0, '', 0 FROM TBLSSATIRAC"
                                                           " UNION ALL SELECT 'C', BELGE_TIPI, CONFIGKOD, " LINE(
                                                               "BELGE_ID") ", 0, '', 0 FROM TBLCONFIGBELGELER"
                                                                           " UNION ALL SELECT 'D', CAST(TABLOTIPI AS VARCHAR(2)), DETAYKOD, " LINE(
                                                                               "REFINCKEYNO") ", 0, '', 0"
                                                                                              " FROM TBLKALEMDETAY"
                                                                                              " UNION ALL SELECT 'R', ANAHTAR, " LINE("SATIRINCKEYNO") ", " LINE(
                                                                                                  "RELINCKEYNO") ", 0, '', 0"
                                                                                                                 " FROM TBLFATKALEMILISKI"
                                                                                                                 " UNION ALL SELECT 'X', FKOD, FATIRSNO, '', 0, '', 0 FROM TBLFATUEK"
                                                                                                                 " UNION ALL SELECT 'V', FKOD, FATIRSNO, '', TUTAR, '', 0 FROM TBLFATUVADE"
                                                                                                                 " ORDER BY 1, 2, 3, 4";
#undef LINE

class OrderTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
    }
    void TearDown() override
    {
        SetRedenominationOn(false);
        CompanyFixture::TearDown();
    }

    // Runs the transfer with the base date 2024-12-31; the question, when asked, is answered by Answer.
    void Run(OrderTransferOptions options, bool answer = true)
    {
        options.baseDate = platform::TDateTime::FromDate(2024, 12, 31);
        asked.clear();
        OrderTransfer(options, *target, {}, [&](const QString& text) {
            asked << text;
            return answer;
        }).Run();
    }
    void RunOrders(OrderKinds kinds = OrderKinds::All, bool answer = true)
    {
        Run({OrderDocuments::Orders, {}, kinds}, answer);
    }

    // The target's rows, numbers without trailing zeros.
    QStringList Target(const char* sql = Written)
    {
        QStringList rows;
        for (const QStringList& row : Rows(QStringLiteral("HEDEF"), QLatin1String(sql))) {
            QStringList fields;
            for (const QString& value : row) {
                bool number = false;
                const double amount = value.toDouble(&number);
                fields << (number ? QString::number(amount) : value);
            }
            rows << fields.join(QLatin1Char(' '));
        }
        return rows;
    }

    std::optional<TargetCompany> target;
    QStringList asked;
};

TEST_F(OrderTransferTest, OpenLinesArriveWithWhatWasOpenOnTheBaseDate)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    RunOrders();
    EXPECT_TRUE(asked.isEmpty());
    // Line 1: 10 - 4 delivered + 1 delivered after the base date = 7, of which 1 counts as delivered; line 3 is
    // kept at 2 with nothing delivered; the supplier order's line is dated after the base date and stays as it is.
    // Line 1 links to line 3's new key; line 3 takes back its own BAGLANTI_NO. S1's totals are worked out again.
    EXPECT_EQ(Target(),
              (QStringList{"C 6 K1 S1-1/ 0  0", "D 2 D1 S1-1/ 0  0", "E 6 S1 S1-1/ 0  0", "H 6 S1 2 45 8.1 53.1",
                           "H 7 A1 0 40 0 0", "L 6 S1-1 7 1 S1-3/ 0", "L 6 S1-3 2 0 -1 77", "L 7 A1-1 8 0 0 0",
                           "R 6 S1-1/ S1-3/ 0  0", "V 6 S1  30  0", "X 6 S1  0  0"}));
}

TEST_F(OrderTransferTest, ARerunChangesNothingAndLeavesOtherLinesAlone)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    RunOrders();
    // A line entered by hand in the target whose BAGLANTI_NO happens to be a source key, with its own link, and a
    // header up to the base date without lines, whose totals are 0.
    Exec(QStringLiteral("HEDEF"), QStringLiteral(R"(
        INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, BRUTTUTAR)
        VALUES (0, '6', 'N1', 'C2', '20250301', 0), (0, '6', 'N0', 'C2', '20241101', 0)
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_TARIH, STHAR_HTUR,
                                FIRMA_DOVTUT, L_YEDEK9, BAGLANTI_NO)
        VALUES ('X', 'N1', '6', 'C2', 3, '20250301', 'H', -1, 55, 101))"));
    const QStringList first = Target();
    RunOrders(OrderKinds::All, true);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Target(), first);

    // Answered No, the run writes nothing.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("DELETE FROM TBLSIPATRA WHERE FISNO = 'S1'"));
    RunOrders(OrderKinds::All, false);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Target("SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = 'S1'"), QStringList{"0"});
}

TEST_F(OrderTransferTest, TheChosenKindAloneIsCarried)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    for (const auto& [kinds, expected] :
         {std::pair{OrderKinds::Customer, QStringList{"6 S1"}}, std::pair{OrderKinds::Supplier, QStringList{"7 A1"}}}) {
        Exec(QStringLiteral("HEDEF"), QStringLiteral("DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA"));
        RunOrders(kinds);
        EXPECT_EQ(Target("SELECT DISTINCT STHAR_FTIRSIP, FISNO FROM TBLSIPATRA"), expected);
    }
}

TEST_F(OrderTransferTest, SeparateDepotTransferDeliveriesKeepTheSourceQuantities)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("UPDATE TBLSIPATRA SET F_YEDEK3 = 1 WHERE INCKEYNO = 101"
                        " DELETE FROM TBLSFATUPRM INSERT INTO TBLSFATUPRM (SUBE_KODU, DAT_TESAYRI) VALUES (0, 'E')"));
    RunOrders(OrderKinds::Customer);
    EXPECT_EQ(Target("SELECT STHAR_GCMIK, FIRMA_DOVTUT, F_YEDEK3 FROM TBLSIPATRA WHERE STRA_SIPKONT = 1"),
              QStringList{"10 4 1"});
}

TEST_F(OrderTransferTest, DepotTransferBalancesAreWrittenWhenAskedFor)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    // Line 1 received 3 by depot transfers, 1 of them after the base date.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        UPDATE TBLSIPATRA SET F_YEDEK3 = 3 WHERE INCKEYNO = 101
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_SIPNUM, STRA_SIPKONT,
                              STHAR_ACIKLAMA, STHAR_FTIRSIP, SUBE_KODU)
        VALUES ('X', '20250106', 'C', 1, 'B', 'S1', 1, 'C1', '8', 0))"));
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("SIPDEPTESAYRI"), QStringLiteral("E"));
    RunOrders();
    // Delivered after the base date: 1 by the sale and 1 by the depot transfer.
    EXPECT_EQ(Target("SELECT FISNO, STRA_SIPKONT, FIRMA_DOVTUT, F_YEDEK3 FROM TBLDEPTESAYRIBAKIYE"),
              QStringList{"S1 1 2 2"});
}

// A discount below 0.001 stays as it is under the Azerbaijani conversion of an old year; larger ones are divided.
TEST_F(OrderTransferTest, SmallDiscountsStayUnderTheAzerbaijaniConversion)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSIPATRA SET STHAR_SATISK = 0.0005 WHERE INCKEYNO = 101"
                                                 " UPDATE TBLSIPATRA SET STHAR_SATISK = 50 WHERE INCKEYNO = 103"));
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("AZERBAYCAN"), QStringLiteral("E"));
    session->SetSirketYili(2005);
    ASSERT_TRUE(AzerbaycanEskiYil());
    SetRedenominationOn(true);
    RunOrders();
    EXPECT_EQ(Target("SELECT STHAR_SATISK FROM TBLSIPATRA WHERE FISNO = 'S1' ORDER BY STRA_SIPKONT"),
              (QStringList{"0.0005", "0.01"}));
}

TEST_F(OrderTransferTest, OffersArriveWithWhatWasOpenAndARerunChangesNothing)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Offers));
    Run({OrderDocuments::Offers});
    EXPECT_EQ(Target(), (QStringList{"D 3 D3 /T1-1 0  0", "E H T1 /T1-1 0  0", "O C R1 0 0 0 0", "O H T1 1 12 1.2 13.2",
                                     "P C R1-1 3 0 0 0", "P H T1-1 6 0 0 0"}));
    const QStringList first = Target();
    Run({OrderDocuments::Offers});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(Target(), first);
}

// The windows run the same transfer with what their controls say: the customer orders alone, the offers all.
TEST_F(OrderTransferTest, TheWindowsRunTheTransferWithTheirOptions)
{
    Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLTEKLIFMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU,"
                                                 " TARIH) VALUES (0, 'H', 'T9', 'C1', '20250301')"
                                                 " INSERT INTO TBLTEKLIFTRA (STOK_KODU, FISNO, STHAR_FTIRSIP,"
                                                 " STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_TARIH, STHAR_HTUR)"
                                                 " VALUES ('X', 'T9', 'H', 'C1', 3, '20250301', 'H')"));
    family::SetDialogAnswerer([](const QString&, int) { return core::AnswerYes; });
    const auto run = [](OrderTransferForm* form, int kind) {
        form->show();
        form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(QStringLiteral("HEDEF"));
        form->findChild<QLineEdit*>(QStringLiteral("PzvTar"))
            ->setText(platform::DateToStr(platform::TDateTime::FromDate(2024, 12, 31)));
        if (auto* kinds = form->findChild<QComboBox*>(QStringLiteral("cmbSiparisTip")))
            kinds->setCurrentIndex(kind);
        QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
        EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
        delete form;
    };
    run(forms::TBasisVrnForm::Create<TSipPzvFrm>(nullptr, 24, 3), 1);
    run(forms::TBasisVrnForm::Create<TFrmTeklifPzv>(nullptr, 24, 14), 0);
    family::SetDialogAnswerer(nullptr);
    EXPECT_EQ(Target("SELECT DISTINCT FISNO FROM TBLSIPATRA UNION ALL SELECT FISNO FROM TBLTEKLIFTRA ORDER BY 1"),
              (QStringList{"S1", "T9"}));
}

} // namespace
