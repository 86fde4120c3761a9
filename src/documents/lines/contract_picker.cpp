/*
 * Shows a customer's active contracts in a modal grid and carries the chosen contract's terms into
 * a document header or a result record. BaglantiSec drives it: it fills the form through Doldur,
 * runs it, and reads the choice back through the form's getters. The choice is taken from the grid
 * cells, so the cell order written in Doldur and the column constants read on a double click must
 * agree. After the choice come the open amount, the balance checks and a second read of the
 * contract, in that order, and the first refusal ends the call. All these statements run one after
 * another on the form's own query.
 */
#include "documents/lines/contract_picker.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "costing/contract_amount.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "forms/string_grid.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message BaglantiAsildi{Module::Fatura, 1997};
constexpr Message AcikTutar{Module::Fatura, 2009};
constexpr Message SecimYok{Module::Fatura, 2005};
constexpr Message SatisBakiye{Module::Fatura, 2006};
constexpr Message AlisBakiye{Module::Fatura, 2007};
constexpr Message AnaCariBakiye{Module::Fatura, 2008};
constexpr Message TamamCaption{Module::Fatura, 1015};
constexpr Message IptalCaption{Module::Vorelk, 24};

// The titles of the columns after the row number, in their order.
constexpr int Basliklar[] = {1999, 943, 530, 509, 1998, 1907, 1908, 1909, 4057, 4058, 4059, 4060};

// Shown instead of the open amount when that amount is used up but the contract's direction does
// not refuse the document.
const QString IadeGirisi = QStringLiteral("İade Girişi Yapılabilir !..");
const QString CrLf = QStringLiteral("\r\n");
const QChar Evet = QLatin1Char('E');
const QChar Hayir = QLatin1Char('H');

// Only an empty text takes the fallback; a text that starts with a space gives that space. With
// Hayir as fallback, "" gives 'H' and "E" gives 'E'.
QChar FirstChar(const QString& text, QChar empty)
{
    return text.isEmpty() ? empty : text.at(0);
}

QString Mesaj(Message message)
{
    return core::MesajGetir(message);
}

// The empty date becomes an empty cell, which TarihOku turns back into the empty date when the row
// is chosen.
QString TarihMetni(platform::TDateTime date)
{
    return date.IsEmpty() ? QString() : platform::DateToStr(date);
}

// A cell's date; a text that is no date is the framework's empty date.
platform::TDateTime TarihOku(const QString& text)
{
    try {
        return platform::StrToDate(text.trimmed());
    } catch (const std::exception&) {
        return platform::TDateTime::Empty();
    }
}

// Where the picker's reasons go: with a document its information form, without one a message box each.
class Bildirici {
public:
    explicit Bildirici(THataForm* Hata) : FHata(Hata) {}
    void Bildir(THataTip Tip, const QString& Metin) const
    {
        // Every reason passes through here, so the callers need not know whether a document is
        // present. In a message box htIkaz and htAcik both appear as warnings and the other kinds
        // as information.
        if (FHata)
            FHata->Ekle(false, 0, 0, Tip, Metin);
        else
            core::ShowVorelkMesaj(Metin, Tip == THataTip::htIkaz   ? core::MessageKind::Warning
                                         : Tip == THataTip::htAcik ? core::MessageKind::Warning
                                                                   : core::MessageKind::Information);
    }

private:
    THataForm* FHata;
};

// Debit less credit (a sale) or credit less debit (a purchase) above 0 refuses the contract.
bool BakiyeAsildi(bool Satis, double Borc, double Alacak)
{
    // An even balance passes. For a sale, debit 500 and credit 300 leave 200 and refuse; for a
    // purchase the same figures give -200 and pass.
    return Satis ? Borc - Alacak > 0 : Alacak - Borc > 0;
}

// The first two columns of the statement's first row judged as debit and credit; no row passes.
bool BakiyeKontrol(data::TXQuery& Q, const QString& Sql, bool Satis)
{
    // Q is shared by the steps of BaglantiSec, so it is closed before and after use. The result is
    // true when the balance passes, the reverse of BakiyeAsildi.
    Q.Close();
    Q.RecSQL(data::SQLWithNoLock(Sql));
    const bool asildi = !Q.Eof() && BakiyeAsildi(Satis, Q.Fields(0).AsFloat(), Q.Fields(1).AsFloat());
    Q.Close();
    return !asildi;
}

QString CasabitSQL(const QString& CariKod)
{
    // The column order matters: BakiyeKontrol takes the first column as debit and the second as
    // credit.
    return core::Sql("Select CM_BORCT,CM_ALACT From Casabit Where Cari_Kod = {customer}",
                     {{"customer", core::Trnk(CariKod)}});
}

// The header keeps whether the contract's type fits the document as that character's code in its set.
TFatTipler BaglantiTipiDegeri(QChar Tip)
{
    // The cast stores the character's code, not a digit's value: '0' is stored as 48 and 'N' as
    // 78.
    return TFatTipler(Tip.unicode());
}

} // namespace

// Members are initialised in the order the class declares them, so ButtonGrp exists before the two
// buttons take it as parent. The widgets belong to the Qt parent tree, the two queries to the form
// itself.
TBaglantiFrm::TBaglantiFrm()
    : ButtonGrp(new QWidget(this)), BaglantiListesi(new forms::TStrGrid(this)), Iptal(new QPushButton(ButtonGrp)),
      Tamam(new QPushButton(ButtonGrp)), FQuery(std::make_unique<data::TXQuery>()),
      FBaglantiQ(std::make_unique<data::TXQuery>())
{
    setObjectName(QStringLiteral("BaglantiFrm"));
    setWindowTitle(QStringLiteral("Bağlantı Rehberi"));
    resize(760, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    BaglantiListesi->setObjectName(QStringLiteral("BaglantiListesi"));
    BaglantiListesi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BaglantiListesi->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(BaglantiListesi, 1);
    ButtonGrp->setObjectName(QStringLiteral("ButtonGrp"));
    auto* buttons = new QHBoxLayout(ButtonGrp);
    buttons->addStretch(1);
    Tamam->setObjectName(QStringLiteral("Tamam"));
    Tamam->setText(Mesaj(TamamCaption));
    Iptal->setObjectName(QStringLiteral("Iptal"));
    Iptal->setText(Mesaj(IptalCaption));
    buttons->addWidget(Tamam);
    buttons->addWidget(Iptal);
    layout->addWidget(ButtonGrp);

    // SutunSayisi is 13: the row number in column 0 and the twelve titled columns. A new column
    // needs an entry in the enumeration, in Basliklar and in the cells of Doldur, at the same
    // position in each.
    BaglantiListesi->SetColCount(SutunSayisi);
    BaglantiListesi->SetRowCount(2);
    for (const int baslik : Basliklar)
        BaglantiListesi->AddColumn().SetTitle(Mesaj({Module::Fatura, baslik}));
    // StrColumn counts without the fixed columns while the sc constants count with them, hence the
    // subtraction: with one fixed column scKalan, 5, becomes 4.
    BaglantiListesi->StrColumn(scKalan - BaglantiListesi->FixedCols()).SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BaglantiListesi->SetVrnCells(0, 0, QStringLiteral(" # "));
    BaglantiListesi->SetFixedColWidth(QStringLiteral("99"));

    connect(Tamam, &QPushButton::clicked, this, [this] { VrnBitButton2Click(); });
    connect(Iptal, &QPushButton::clicked, this, [this] { VrnBitButton1Click(); });
    connect(BaglantiListesi, &forms::TStrGrid::CellDoubleClicked, this, [this] { BaglantiListesiDblClick(); });
}

TBaglantiFrm::~TBaglantiFrm() = default;

// Must run before the form is shown, because FormShow and the double click both depend on the
// FKosulUyg stored here.
void TBaglantiFrm::Doldur(const QString& CariKod, bool KosulUyg)
{
    FKosulUyg = KosulUyg;
    const QString cari = core::Trnk(CariKod);
    FBaglantiQ->Close();
    // The inner select finds customers whose CARIALTKOD rows carry the code on either side, as
    // main code or as sub-code. The outer condition on CARI_KOD also covers a customer without any
    // such row.
    FBaglantiQ->RecSQL(core::Sql("SELECT * FROM BAGLANTI WHERE (CARI_KOD = {customer} OR CARI_KOD IN (SELECT "
                                 "DISTINCT(CARI_KOD) FROM CARIALTKOD WHERE (CARI_KOD={customer} OR "
                                 "CALTKOD={customer}))) And Status = 'A'",
                                 {{"customer", cari}}));
    int row = BaglantiListesi->DataRowStart();
    for (; !FBaglantiQ->Eof(); FBaglantiQ->Next(), ++row) {
        const auto metin = [this](const char* column) {
            return FBaglantiQ->FieldByName(QLatin1String(column)).AsString();
        };
        const auto tarih = [this](const char* column) {
            return TarihMetni(FBaglantiQ->FieldByName(QLatin1String(column)).AsDateTime());
        };
        // The grid grows by one row when the records outrun it, so the row count need not be known
        // beforehand.
        if (row >= BaglantiListesi->RowCount())
            BaglantiListesi->SetRowCount(row + 1);
        // This amount is for display: 1000 less 250 used shows 750. BaglantiSec works out the open
        // amount anew before it accepts the contract.
        const double kalan = FBaglantiQ->FieldByName(QStringLiteral("TUTAR")).AsFloat() -
                             FBaglantiQ->FieldByName(QStringLiteral("PALSOKAP")).AsFloat();
        // One entry for each column from 0 to SutunSayisi - 1, in the order of the sc constants.
        // The three condition cells stay empty without KosulUyg, and an empty check mark is
        // written as 'H', so that the check is off.
        const QString cells[] = {
            QString::number(row - BaglantiListesi->DataRowStart() + 1),
            metin("BAGLANTINO"),
            metin("CARI_KOD"),
            metin("TIPI"),
            metin("ACIKLAMA"),
            core::FormatFloatMask(2, false, false, kalan),
            KosulUyg ? metin("KOSUL_KOD") : QString(),
            KosulUyg ? tarih("KOSULTARIHI") : QString(),
            KosulUyg ? tarih("FIYATTARIHI") : QString(),
            QString(FirstChar(metin("ChBakKontrol1"), Hayir)),
            QString(FirstChar(metin("ChBakKontrol2"), Hayir)),
            metin("ALISHESAPKODU"),
            metin("BORCHESAPKODU"),
        };
        for (int col = 0; col < SutunSayisi; ++col)
            BaglantiListesi->SetVrnCells(col, row, cells[col]);
    }
    FBaglantiQ->Close();
}

void TBaglantiFrm::FormShow()
{
    BaglantiListesi->ApplyBestFit();
    if (FKosulUyg) {
        // The form is only widened or heightened here, so a larger size is kept; the short list
        // below is set to a width of 320 whatever it was.
        resize(std::max(width(), 960), std::max(height(), 360));
        return;
    }
    // Without conditions the list shows the contract alone; the hidden cells still hold the contract's checks.
    for (int col = scKalan; col < SutunSayisi; ++col)
        BaglantiListesi->StrColumn(col - BaglantiListesi->FixedCols()).SetColVisible(false);
    resize(320, std::max(height(), 360));
}

void TBaglantiFrm::showEvent(QShowEvent* event)
{
    // FormShow follows the base class's handling and runs at each show event, after Doldur has
    // filled the cells that ApplyBestFit measures.
    TBasisVrnForm::showEvent(event);
    FormShow();
}

void TBaglantiFrm::BaglantiListesiDblClick()
{
    const int row = BaglantiListesi->Row();
    // A heading row or a row without a contract number is no choice. Returning before FRow is set
    // lets TamamClick see that nothing was chosen.
    if (row < BaglantiListesi->DataRowStart() || BaglantiListesi->VrnCells(scBaglantiNo, row).trimmed().isEmpty())
        return;
    const auto cell = [this, row](int col) { return BaglantiListesi->VrnCells(col, row); };
    BaglantiListesi->SetRowColor(row, forms::TColorParam::cpCheck);
    FRow = row;
    SecilenBaglanti = cell(scBaglantiNo).trimmed().toInt();
    // A contract without a type counts as type 'A'.
    FBaglantiTipi = FirstChar(cell(scTipi), QLatin1Char('A'));
    // Without conditions the cells are empty by design, so the code and both dates keep their
    // initial values.
    if (FKosulUyg) {
        FKosulKodu = cell(scKosulKod).left(8);
        FKosulTarihi = TarihOku(cell(scKosulTarihi));
        FFiyatTarihi = TarihOku(cell(scFiyatTarihi));
    }
    FChBakKontrol1 = FirstChar(cell(scChBakKontrol1), Hayir);
    FChBakKontrol2 = FirstChar(cell(scChBakKontrol2), Hayir);
    FAlisHesKodu = cell(scAlisHesapKodu);
    SetModalResult(ModalOk);
    close();
}

void TBaglantiFrm::TamamClick()
{
    BaglantiListesiDblClick();
    // FRow is still 0 only when the call above found no contract in the current row; the form then
    // stays open for another try.
    if (FRow == 0)
        core::ShowVorelkMesaj(Mesaj(SecimYok), core::MessageKind::Warning);
}

void TBaglantiFrm::IptalClick()
{
    // Any result other than ModalOk makes BaglantiSec take its cancel path.
    SetModalResult(0);
    close();
}

bool BaglantiSec(TGnlFat* Fat, const QString& CariKod, bool Satis, TBaglantiYapi& Yapi)
{
    const std::unique_ptr<TBaglantiFrm> Frm(forms::TBasisVrnForm::Create<TBaglantiFrm>(nullptr, -1, -1));
    THataForm Hata;
    // bildir keeps a pointer to Hata, so Hata must be declared first and live as long.
    const Bildirici bildir(Fat ? &Hata : nullptr);
    // The information form opens on a notice or warning before the picker returns.
    const auto bitir = [&Hata](bool sonuc) {
        // Each return below goes through bitir; a plain return would drop the reasons collected
        // for a document.
        Hata.Kontrol();
        return sonuc;
    };
    // A document's own kind overrides the Satis argument, which counts only when Fat is null.
    const bool satis = Fat ? Fat->Satismi() : Satis;

    Frm->Doldur(CariKod, Fat && Fat->Prm.Kosul_Uygula == Evet);
    // A cancelled choice clears the contract fields of the header or of the record. The two flags
    // of Yapi are cleared in both cases.
    if (Frm->ShowModal() != TBaglantiFrm::ModalOk || Frm->Row() == 0) {
        if (Fat) {
            Fat->Ust.BaglantiNo = 0;
            Fat->Ust.BaglantiTipi.reset();
            Fat->Ust.Proje_Kodu.clear();
            Fat->Ust.Pla_Kodu.clear();
        } else {
            Yapi.CariKod.clear();
            Yapi.BaglantiNo = 0;
            Yapi.ProjeKodu.clear();
        }
        Yapi.YeniYon = false;
        Yapi.KasaAnaCariIsle = false;
        return bitir(false);
    }
    const std::int32_t no = Frm->Secilen();
    data::TXQuery& Q = Frm->Query();

    // The open amount: a contract of type 'A' is used up by exits, any other by entries.
    const QChar yon = Frm->BaglantiTipi() == QLatin1Char('A') ? QLatin1Char('C') : QLatin1Char('G');
    // With a document, a used-up contract refuses only when its direction matches: a sale with a
    // type 'A' contract and 0 open is refused, the same sale with type 'S' goes on. Without a
    // document Satis alone decides.
    const bool yonUyar = Fat ? (satis ? yon == QLatin1Char('C') : yon == QLatin1Char('G')) : Satis;
    const double kalan = Fat ? Fat->BaglantiSecimKalanTutar(Q, yon, no)
                             : costing::BaglantiCariKalanTutar(Q, no, true, platform::TDateTime(costing::NoDateLimit));
    if (kalan <= 0 && yonUyar) {
        if (Fat) {
            bildir.Bildir(THataTip::htIkaz,
                          Mesaj(BaglantiAsildi) + CrLf + Mesaj(AcikTutar) + platform::FloatToStr(kalan));
            Fat->Ust.BaglantiNo = 0;
        } else {
            bildir.Bildir(THataTip::htIkaz, QStringLiteral("Dikkat !... BAĞLANTI TUTARI AŞILDI.\r\nAçık Bağlantı "
                                                           "Tutarı :") +
                                                platform::FloatToStr(kalan));
        }
        return bitir(false);
    }
    // An amount of 0 or less reaches this point only when yonUyar is false, so the user is told
    // that returns can be entered.
    if (kalan <= 0)
        bildir.Bildir(THataTip::htAcik, IadeGirisi);
    else
        bildir.Bildir(THataTip::htBilgi, (Fat ? Mesaj(AcikTutar) : QStringLiteral("Açık Bağlantı Tutarı :")) +
                                             core::FormatFloatMask(0, true, false, kalan));

    // The balance checks, for a contract whose type does not fit the document's direction.
    const QChar tip = Frm->BaglantiTipi();
    // A fitting type, 'S' for a sale or 'A' for a purchase, skips the whole balance block and
    // leaves YeniYon and the customer as they were.
    const bool tipUyar = satis ? tip == QLatin1Char('S') : tip == QLatin1Char('A');
    const Message bakiyeMesaji = satis ? SatisBakiye : AlisBakiye;
    const bool kontrol1 = Frm->ChBakKontrol1() == Evet;
    const bool kontrol2 = Frm->ChBakKontrol2() == Evet;
    if (!tipUyar) {
        // A contract with its own account is judged on the customer's movements under this
        // contract or under none, and either check mark is enough to ask for it. The customer and
        // YeniYon are set only once that has passed.
        if (!Frm->AlisHesKodu().trimmed().isEmpty()) {
            // A movement without a contract is stored with the number 0.
            if ((kontrol1 || kontrol2) &&
                !BakiyeKontrol(Q,
                               core::Sql("SELECT SUM(BORC),SUM(ALACAK) FROM CAHAR WHERE CARI_KOD = {customer} AND "
                                         "((BAGLANTI_NO = {number}) OR (BAGLANTI_NO IS NULL) OR (BAGLANTI_NO = 0))",
                                         {{"customer", core::Trnk(CariKod)}, {"number", QString::number(no)}}),
                               satis)) {
                bildir.Bildir(THataTip::htIkaz, Mesaj(bakiyeMesaji));
                return bitir(false);
            }
            Yapi.CariKod = CariKod;
            if (Fat)
                Fat->Ust.Cari.Kod = CariKod;
            Yapi.YeniYon = true;
        } else {
            // The main customer of the sub-code, and the customer's own code of kind 2.
            QString birinci;
            QString ikinci;
            Q.Close();
            Q.RecSQL(core::Sql("Select CAltKod,Cari_Kod From CariAltKod Where ((Cari_Kod = {customer}) or "
                               "(CAltKod = {customer})) And Tip = 1",
                               {{"customer", core::Trnk(CariKod)}}));
            // The kind 2 code is looked up only when a kind 1 row exists; otherwise both codes
            // stay empty.
            const bool anaVar = !Q.Eof();
            if (anaVar) {
                birinci = Q.Fields(0).AsString();
                Q.Close();
                Q.RecSQL(core::Sql("Select CAltKod From CariAltKod Where Cari_Kod = {customer} And Tip = 2",
                                   {{"customer", core::Trnk(CariKod)}}));
                if (!Q.Eof())
                    ikinci = Q.Fields(0).AsString();
            }
            Q.Close();
            Yapi.YeniYon = false;
            // CariOku replaces the header's whole customer card, and the kontrol1 check below
            // reads its debit and credit from that fresh card.
            if (Fat) {
                // An empty code would read no customer and leave the header without one.
                if (!birinci.isEmpty())
                    CariOku(birinci, Fat->Ust.Cari, &Q, false, false, false, false, false);
            } else {
                Yapi.CariKod = ikinci;
            }
            // The kind 2 customer is checked before the main one, so when both fail only this
            // message appears. A code without a Casabit row passes.
            if (kontrol2 && !BakiyeKontrol(Q, CasabitSQL(ikinci), satis)) {
                bildir.Bildir(THataTip::htIkaz, Mesaj(bakiyeMesaji));
                return bitir(false);
            }
            if (kontrol1) {
                const bool gecti = Fat ? !BakiyeAsildi(satis, Fat->Ust.Cari.CM_BORCT, Fat->Ust.Cari.CM_ALACT)
                                       : BakiyeKontrol(Q, CasabitSQL(birinci), satis);
                if (!gecti) {
                    bildir.Bildir(THataTip::htIkaz, Mesaj(AnaCariBakiye));
                    return bitir(false);
                }
            }
        }
    }

    // The contract's terms.
    Q.Close();
    // The contract is read again by number, since the grid holds only part of its terms. If it is
    // no longer active, the call returns false without adding a reason.
    Q.RecSQL(core::Sql("SELECT * FROM BAGLANTI WHERE BaglantiNo = {number} And Status = 'A'",
                       {{"number", QString::number(no)}}));
    if (Q.Eof()) {
        Q.Close();
        return bitir(false);
    }
    const auto metin = [&Q](const char* column) { return Q.FieldByName(QLatin1String(column)).AsString(); };
    if (Fat) {
        // These values must be set after the balance block, where CariOku may have reset the card
        // and with it LISTE_FIATI and ISKONTO_ORANI.
        TUstBilgiler& U = Fat->Ust;
        if (Frm->KosulUyg()) {
            U.KosulKodu = Frm->KosulKodu().left(8);
            U.KosulTarihi = Frm->KosulTarihi();
        }
        U.FiyatTarihi = Frm->FiyatTarihi();
        U.Cari.LISTE_FIATI = static_cast<std::uint8_t>(Q.FieldByName(QStringLiteral("LISTEFIATI")).AsInteger());
        U.Cari.ISKONTO_ORANI = Q.FieldByName(QStringLiteral("ISKORANI")).AsFloat();
        U.Proje_Kodu = metin("PROJE_KODU").left(15);
        U.Pla_Kodu = metin("PLASIYER_KODU").left(8);
        U.BaglantiNo = no;
        // The header gets '0' when the contract's type fits the document and 'N' when it does not.
        U.BaglantiTipi = BaglantiTipiDegeri(tipUyar ? QLatin1Char('0') : QLatin1Char('N'));
    } else {
        Yapi.BaglantiNo = no;
        Yapi.ProjeKodu = metin("PROJE_KODU").left(15);
        Yapi.AlisHesapKodu = metin("ALISHESAPKODU").left(35);
        Yapi.BorcHesapKodu = metin("BORCHESAPKODU").left(35);
        // Only a text starting with 'E' sets the flag; an empty one falls back to 'H' and leaves
        // it off.
        Yapi.KasaAnaCariIsle = FirstChar(metin("KASAANACARIISLE"), Hayir) == Evet;
    }
    Q.Close();
    return bitir(true);
}

} // namespace documents
