// The contract picker: the list of a customer's active contracts, the choice, the open-amount and balance checks
// and the terms that a document or a collection takes from the chosen contract.
#include "documents/lines/contract_picker.h"
#include "documents/lines/rules_fixture.h"

#include "core/messages.h"
#include "documents/lines/document.h"
#include "forms/string_grid.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Seeds one set of contracts for the tests and drives the real picker window through Sec.
// BaglantiSec's answers are read from three places: the header or record it fills, the information
// forms collected in items, and the message boxes collected in boxes.
class ContractPicker : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the statements below need the database and tables it
        // prepares. The open amount of a contract is TUTAR less PALSOKAP: 101 has 1000 - 1000 = 0
        // left, and 102 has 12500.25 - 500 = 12000.25. K2 is a sub-code of K1 through
        // TBLCARIALTKOD, which is why its contract 103 belongs in K1's list. Contract 104 is
        // closed by STATUS 'K', and 105 belongs to the unrelated K3.
        RulesFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CM_BORCT, CM_ALACT) VALUES
                ('K1', 'Birinci', 500, 100), ('K2', 'İkinci', 0, 0), ('K3', 'Üçüncü', 0, 0);
            INSERT INTO TBLCARIALTKOD (CARI_KOD, CALTKOD, TIP) VALUES ('K2', 'K1', 3);
            INSERT INTO TBLBAGLANTI (BAGLANTINO, CARI_KOD, TIPI, STATUS, TUTAR, PALSOKAP, ACIKLAMA, KOSUL_KOD,
                                     KOSULTARIHI, FIYATTARIHI, ChBakKontrol1, ChBakKontrol2, ALISHESAPKODU,
                                     BORCHESAPKODU, LISTEFIATI, ISKORANI, PROJE_KODU, PLASIYER_KODU, KASAANACARIISLE)
            VALUES (101, 'K1', 'A', 'A', 1000, 1000, 'Biten', 'KOS1', NULL, '2024-03-01', NULL, NULL, NULL, NULL,
                    2, 5, 'P1', 'PL1', NULL),
                   (102, 'K1', 'G', 'A', 12500.25, 500, 'Açık', 'KOS2', '2024-02-01', '2024-03-01', 'E', 'H',
                    '120.01', '320.01', 3, 7.5, 'P2', 'PL2', 'E'),
                   (103, 'K2', 'A', 'A', 800, 0, 'Bağlı cari', NULL, NULL, NULL, 'H', 'H', NULL, NULL, 0, 0,
                    NULL, NULL, NULL),
                   (104, 'K1', 'A', 'K', 900, 0, 'Kapalı', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL,
                    NULL, NULL),
                   (105, 'K3', 'G', 'A', 900, 0, 'Başkası', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, NULL,
                    NULL, NULL),
                   (106, 'K1', 'G', 'A', 2000, 0, 'Ana cari', NULL, NULL, NULL, 'E', 'H', NULL, NULL, 0, 0, NULL,
                    NULL, NULL))"_s);
    }

    // Runs the picker, acting on its window once it is shown, and closing every information form that opens
    // after it, whose items it keeps.
    bool Sec(TGnlFat* fat, bool satis, TBaglantiYapi& yapi, const std::function<void(TBaglantiFrm&)>& act)
    {
        // BaglantiSec returns only after its windows have closed, so the test cannot act after
        // calling it. The timer ticks inside the event loop of the open window and does the user's
        // part from there.
        QTimer timer;
        bool acted = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible())
                    continue;
                // The flag is set before act runs, so a tick that arrives while act has opened
                // another window does not act a second time. The picker is tried first; once it
                // has been acted on, only information forms are handled.
                if (auto* frm = qobject_cast<TBaglantiFrm*>(top); frm && !acted) {
                    acted = true;
                    Grab(*frm);
                    act(*frm);
                } else if (auto* hata = qobject_cast<THataForm*>(top)) {
                    // Texts are added and never cleared here, so a test that makes several choices
                    // must clear items itself or look at the last entry.
                    for (const THataKayit& item : hata->Hatalar())
                        items << item.Aciklama;
                    hata->accept();
                }
            }
        });
        timer.start(5);
        // The customer is fixed to K1; a test varies only the document, the direction flag, the
        // record and the action.
        return BaglantiSec(fat, u"K1"_s, satis, yapi);
    }
    static void Choose(TBaglantiFrm& frm, int number)
    {
        // Row 0 is the title row, so the search starts at 1. VrnCells takes the column first,
        // while setCurrentCell takes the row first. The number must be in the list: otherwise the
        // current row stays where it was and the double click applies to that row.
        for (int row = 1; row < frm.BaglantiListesi->RowCount(); ++row)
            if (frm.BaglantiListesi->VrnCells(TBaglantiFrm::scBaglantiNo, row) == QString::number(number))
                frm.BaglantiListesi->setCurrentCell(row, 1);
        frm.BaglantiListesiDblClick();
    }
    // Saves the window as a picture when the environment names a folder, for a look at it.
    static void Grab(QWidget& window)
    {
        // The width is part of the name, so the wide and the narrow window are saved side by side,
        // while a later window of the same width replaces the earlier picture.
        if (const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER"); !folder.isEmpty())
            window.grab().save(folder + u"/contract_picker_"_s + QString::number(window.width()) + u".png"_s);
    }
    std::unique_ptr<TGnlFat> Belge(TAltFat kind)
    {
        auto fat = Make(kind, u"F1"_s, u"K1"_s);
        fat->Ust.Tarih = platform::TDateTime::FromDate(2024, 6, 15);
        return fat;
    }

    QStringList items;
    testing_support::MessageBox boxes;
};

// Fills the window directly through Doldur, without BaglantiSec, so list, selection and layout are
// checked apart from the amount and balance rules.
TEST_F(ContractPicker, ListsTheActiveContractsOfTheCustomerAndOfItsSubCodes)
{
    std::unique_ptr<TBaglantiFrm> frm(forms::TBasisVrnForm::Create<TBaglantiFrm>(nullptr, -1, -1));
    frm->Doldur(u"K1"_s, true);
    auto& grid = *frm->BaglantiListesi;
    QStringList rows;
    for (int row = 1; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < TBaglantiFrm::SutunSayisi; ++col)
            cells << grid.VrnCells(col, row);
        rows << cells.join(u'|');
    }
    // Each text begins with its row number, so sorting keeps the order of these four rows and the
    // expected list still fixes which contract stands in which row.
    rows.sort();
    // The expected texts also fix the NULL handling: the missing check flags of 101 read as 'H',
    // while missing dates, codes and accounts are empty cells. Amounts have Turkish separators and
    // drop zero decimals, giving 12.000,25 but 800.
    EXPECT_EQ(rows.join(u'\n').toStdString(),
              (QStringList{
                   u"1|101|K1|A|Biten|0|KOS1||01.03.2024|H|H||"_s,
                   u"2|102|K1|G|Açık|12.000,25|KOS2|01.02.2024|01.03.2024|E|H|120.01|320.01"_s,
                   u"3|103|K2|A|Bağlı cari|800||||H|H||"_s,
                   u"4|106|K1|G|Ana cari|2.000||||E|H||"_s,
               })
                  .join(u'\n')
                  .toStdString())
        << "the closed contract and another customer's are not listed";

    // OK on the title row chooses nothing: it says so and keeps the window open.
    frm->BaglantiListesi->setCurrentCell(0, 1);
    frm->TamamClick();
    EXPECT_EQ(frm->Row(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{core::MesajGetir({core::Module::Fatura, 2005})});

    // A chosen contract without a condition date takes the empty date.
    Choose(*frm, 101);
    EXPECT_EQ(frm->Secilen(), 101);
    EXPECT_EQ(frm->BaglantiTipi(), u'A');
    EXPECT_EQ(frm->KosulKodu(), u"KOS1"_s);
    EXPECT_TRUE(frm->KosulTarihi().IsEmpty());
    EXPECT_EQ(frm->FiyatTarihi(), platform::TDateTime::FromDate(2024, 3, 1));

    // Without conditions the window is narrow and shows the contract alone.
    std::unique_ptr<TBaglantiFrm> narrow(forms::TBasisVrnForm::Create<TBaglantiFrm>(nullptr, -1, -1));
    // With false the condition columns are not filled: the cell checked below is empty, although
    // contract 101 has KOS1. StrColumn counts columns from one lower than VrnCells, hence the - 1
    // in the two visibility checks.
    narrow->Doldur(u"K1"_s, false);
    narrow->show();
    Grab(*narrow);
    EXPECT_EQ(narrow->width(), 320);
    EXPECT_TRUE(narrow->BaglantiListesi->StrColumn(TBaglantiFrm::scAciklama - 1).ColVisible());
    EXPECT_FALSE(narrow->BaglantiListesi->StrColumn(TBaglantiFrm::scKalan - 1).ColVisible());
    EXPECT_TRUE(narrow->BaglantiListesi->VrnCells(TBaglantiFrm::scKosulKod, 1).isEmpty());
}

TEST_F(ContractPicker, AnExhaustedContractIsRefusedForItsDirectionAndAcceptedForTheOther)
{
    prm.Kosul_Uygula = u'E';
    TBaglantiYapi yapi;
    auto sale = Belge(TAltFat::afSFat);
    // A number left from an earlier choice; the refusal must reset it to 0 and not leave the
    // header on contract 55.
    sale->Ust.BaglantiNo = 55;
    EXPECT_FALSE(Sec(sale.get(), true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 101); }));
    EXPECT_EQ(sale->Ust.BaglantiNo, 0);
    ASSERT_EQ(items.size(), 1);
    // The text ends with the open amount, 1000 - 1000 = 0, after the two catalogue messages.
    EXPECT_EQ(items[0], core::MesajGetir({core::Module::Fatura, 1997}) + u"\r\n"_s +
                            core::MesajGetir({core::Module::Fatura, 2009}) + u"0"_s);

    // A purchase document may return goods under the sales contract; it takes the contract's terms.
    items.clear();
    auto purchase = Belge(TAltFat::afAFat);
    // Same contract and same direction flag as the refused sale; only the kind of document
    // differs. The information form that appears does not stop the choice, so the call still
    // returns true.
    EXPECT_TRUE(Sec(purchase.get(), true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 101); }));
    EXPECT_EQ(items, QStringList{u"İade Girişi Yapılabilir !.."_s});
    // A reference and not a copy: the checks after the cancelled choice must see the header as it
    // was changed.
    const TUstBilgiler& U = purchase->Ust;
    EXPECT_EQ(U.BaglantiNo, 101);
    EXPECT_EQ(U.KosulKodu, u"KOS1"_s);
    EXPECT_TRUE(U.KosulTarihi.IsEmpty());
    EXPECT_EQ(U.FiyatTarihi, platform::TDateTime::FromDate(2024, 3, 1));
    EXPECT_EQ(U.Cari.LISTE_FIATI, 2);
    EXPECT_EQ(U.Cari.ISKONTO_ORANI, 5);
    EXPECT_EQ(U.Proje_Kodu, u"P1"_s);
    EXPECT_EQ(U.Pla_Kodu, u"PL1"_s);
    // The bits hold a character code, so '0' is 48 and not an empty set. The cancelled choice
    // below must clear them completely, which none() tells apart from '0'.
    EXPECT_EQ(U.BaglantiTipi.to_ulong(), u'0') << "a contract of type 'A' fits a purchase document";

    // Cancelled, the header loses its contract.
    items.clear();
    EXPECT_FALSE(Sec(purchase.get(), true, yapi, [](TBaglantiFrm& frm) { frm.IptalClick(); }));
    EXPECT_EQ(U.BaglantiNo, 0);
    EXPECT_TRUE(U.Proje_Kodu.isEmpty());
    EXPECT_TRUE(U.Pla_Kodu.isEmpty());
    EXPECT_TRUE(U.BaglantiTipi.none());
}

// Contracts 102 and 106 are of type 'G' and are chosen with the sales flag, so the customer's
// balance decides. The first two choices have no document and fill the record, the last two fill a
// header.
TEST_F(ContractPicker, TheBalanceChecksOfAContractThatDoesNotFitTheDirection)
{
    // With its own credit account: the customer's movements of the contract or of none.
    Exec(Ornek, uR"(
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK, BAGLANTI_NO) VALUES
            ('K1', '2024-01-05', 300, 0, 102), ('K1', '2024-01-06', 0, 100, 0), ('K1', '2024-01-07', 0, 900, 77))"_s);
    TBaglantiYapi yapi;
    yapi.CariKod = u"ESKI"_s;
    // Counted are 300 debit on contract 102 and 100 credit on no contract, which leaves 200 owed,
    // so the choice is refused. The 900 credit belongs to contract 77 and is left out; counted, it
    // would have turned the balance to credit.
    EXPECT_FALSE(Sec(nullptr, true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 102); }));
    EXPECT_EQ(boxes.Texts().last(), core::MesajGetir({core::Module::Fatura, 2006}));
    // The message shows the open amount without decimals, 12.000 for 12000.25.
    EXPECT_EQ(boxes.Texts().first(), u"Açık Bağlantı Tutarı :12.000"_s);

    // Once the customer owes nothing the record takes the contract; the check flags 'H' run no check.
    Exec(Ornek, u"UPDATE TBLCAHAR SET ALACAK = 300 WHERE ALACAK = 100"_s);
    // Now 300 debit stands against 300 credit, so nothing is owed and the same choice succeeds.
    EXPECT_TRUE(Sec(nullptr, true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 102); }));
    EXPECT_EQ(yapi.CariKod, u"K1"_s);
    EXPECT_EQ(yapi.BaglantiNo, 102);
    EXPECT_EQ(yapi.ProjeKodu, u"P2"_s);
    EXPECT_EQ(yapi.AlisHesapKodu, u"120.01"_s);
    EXPECT_EQ(yapi.BorcHesapKodu, u"320.01"_s);
    EXPECT_TRUE(yapi.YeniYon);
    EXPECT_TRUE(yapi.KasaAnaCariIsle);

    // Without a credit account, on a document: the header customer's totals; 500 debit against 100 credit.
    auto sale = Belge(TAltFat::afSFat);
    // The totals are set on the header's copy of the customer. Only that copy is changed to 500
    // against 500 further down, while the customer's card still says 100 credit, so the second
    // result shows that the check reads the header.
    sale->Ust.Cari.CM_BORCT = 500;
    sale->Ust.Cari.CM_ALACT = 100;
    EXPECT_FALSE(Sec(sale.get(), true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 106); }));
    // With a document the refusal comes in an information form, not in a message box. The last
    // entry is read because items is not cleared in this test.
    EXPECT_EQ(items.last(), core::MesajGetir({core::Module::Fatura, 2008}));
    EXPECT_EQ(sale->Ust.BaglantiNo, 0);
    sale->Ust.Cari.CM_ALACT = 500;
    EXPECT_TRUE(Sec(sale.get(), true, yapi, [](TBaglantiFrm& frm) { Choose(frm, 106); }));
    EXPECT_EQ(sale->Ust.BaglantiNo, 106);
    EXPECT_EQ(sale->Ust.Cari.Kod, u"K1"_s);
}

} // namespace
