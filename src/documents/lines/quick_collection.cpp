/*
 * Takes the payments of one document, in cash or by card contract, and stores them as rows of
 * TAHSILAT under a key built from cash box, date, document number and customer.
 * HizliTahsilatGoster opens the window modally and, after OK, gives back the rows stored under
 * that key. Leaving the header runs pnlUstExit, which fixes the key and locks the header; rows can
 * be saved or deleted only after that. A row is checked by BeforePost and written by SatirKaydet,
 * and SatirDegisti then reloads the grid, the totals and an empty row. The totals FKart and FNakit
 * decide in CloseQuery whether OK may close the window.
 */
#include "documents/lines/quick_collection.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "costing/contract_amount.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "documents/lines/invoice_helpers.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "forms/buttons.h"
#include "forms/exchange_rate_dialog.h"
#include "forms/exchange_rates.h"
#include "forms/form_data_module.h"
#include "forms/form_session.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/status_bar.h"
#include "forms/string_grid.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_label.h"
#include "ledger/form_integration.h"
#include "messaging/receipt_print.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace documents {

namespace {

constexpr core::Module Kasa = core::Module::Kasa;
// The window's module and program while it is open.
constexpr std::int16_t KasaModulu = 6;
constexpr std::int16_t HizliTahsilatProgrami = 15;
// The language module of the window's components.
constexpr auto FormDili = static_cast<core::TVorelkModul>(54);

constexpr core::Message SozlesmeKoduBasligi{Kasa, 2001};
constexpr core::Message TaksitBasligi{Kasa, 2012};
constexpr core::Message DovizTipiBasligi{Kasa, 182};
constexpr core::Message DovizTutariBasligi{Kasa, 183};
constexpr core::Message TutarBasligi{Kasa, 259};
constexpr core::Message RaporKodu1Basligi{Kasa, 2019};
constexpr core::Message RaporKodu2Basligi{Kasa, 2020};
constexpr core::Message ProjeBasligi{Kasa, 261};
constexpr core::Message PlasiyerBasligi{Kasa, 260};
constexpr core::Message ReferansBasligi{Kasa, 292};
constexpr core::Message AciklamaBasligi{Kasa, 85};
constexpr core::Message CariDovizTipiBasligi{Kasa, 2421};
constexpr core::Message CariDovizTutariBasligi{Kasa, 2422};
constexpr core::Message KasaEtiketi{Kasa, 2078};
constexpr core::Message TarihEtiketi{Kasa, 2079};
constexpr core::Message CariKoduEtiketi{Kasa, 290};
constexpr core::Message BelgeNoEtiketi{Kasa, 2060};
constexpr core::Message TamamEtiketi{Kasa, 106};
constexpr core::Message IptalEtiketi{Kasa, 107};
constexpr core::Message CariKilitli{Kasa, 1369};
constexpr core::Message DegisiklikVar{Kasa, 2054};
constexpr core::Message TutarTutmuyor{Kasa, 2061};
constexpr core::Message TutarEksi{Kasa, 2062};
constexpr core::Message TahsilEdilecek{Kasa, 3663};
constexpr core::Message SozlesmeRehberi{Kasa, 1994};
constexpr core::Message BankaHesabiBasligi{Kasa, 332};
constexpr core::Message BaslangicBasligi{Kasa, 2076};
constexpr core::Message BitisBasligi{Kasa, 210};
constexpr core::Message DovizRehberi{Kasa, 590};
constexpr core::Message SiraBasligi{Kasa, 1046};
constexpr core::Message DovizAdiBasligi{Kasa, 499};
constexpr core::Message CariRehberi{Kasa, 305};
constexpr core::Message CariKoduBasligi{Kasa, 306};
constexpr core::Message CariIsmiBasligi{Kasa, 307};
constexpr core::Message TarihBasligi{Kasa, 251};
constexpr core::Message TahsilatBelgeleri{Kasa, 298};
// The customer is a sub-code of another one: the contracts' message.
constexpr core::Message AltKodCari{core::Module::Fatura, 2020};

// The rights a row asks for: a new row is an insert, a changed one an update, a removed one a delete; OK asks
// for the view right.
constexpr std::uint8_t HakEkle = 0;
constexpr std::uint8_t HakDuzelt = 1;
constexpr std::uint8_t HakSil = 2;
constexpr std::uint8_t HakGoruntule = 4;
// The receipt's print kind and copies.
constexpr int MakbuzIslemTipi = 16;

constexpr int ModalOk = 1;
constexpr int ModalCancel = 2;

const QString PaidText = QStringLiteral("belge ile ilgili tahsilat işlemi yapıldığı için değişiklik yapamazsınız.");
const QString PaidDeleteText = QStringLiteral("belge ile ilgili tahsilat işlemi yapıldığı için silemezsiniz.");

// The parent given here owns the control by Qt's rule, so the members that keep these pointers
// must not delete them. The object name is the same as the member's name.
template <class Control>
Control* Named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

forms::TVrnLabel* Label(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = Named<forms::TVrnLabel>(parent, name);
    label->SetCaption(caption);
    return label;
}

forms::TRehberBtn* Lookup(QWidget* parent, const char* name, forms::TVrnEdit* edit)
{
    auto* button = Named<forms::TRehberBtn>(parent, name);
    button->LUCustomEdit = edit;
    return button;
}

bool KasaPrm(const char* key)
{
    return core::PrgParamBool(QStringLiteral("KASA"), QLatin1String(key));
}

bool Yes(QChar value)
{
    return value == QLatin1Char('E');
}

// The session's settings for the window's fields.
struct SessionSettings {
    bool currency = false;
    bool reportCodes = false;
    bool projects = false;
    bool salesmen = false;
    bool references = false;
};

// Without a session each setting stays off. Currency tracking is on for anything but 'H', while
// the report codes, projects and salesmen need an explicit 'E'; an unset value therefore turns
// currency on and the other three off.
SessionSettings Settings()
{
    SessionSettings settings;
    if (const erp::TG_VClass* session = erp::CurrentGV()) {
        settings.currency = session->Doviz_Takibi() != QLatin1Char('H');
        settings.reportCodes = Yes(session->CRapKod());
        settings.projects = Yes(session->Proje_Uygulamasi());
        settings.salesmen = Yes(session->Plasiyer_Var());
        settings.references = session->RefKullanim();
    }
    return settings;
}

// An empty kind counts as cash just as NakitSozKodu does, with blanks around it ignored.
// SatirKaydet stores both as NakitSozKodu, which is the value Toplamlar looks for when it splits
// cash from card.
bool Nakit(const QString& kind)
{
    return kind.trimmed().isEmpty() || kind.trimmed() == NakitSozKodu;
}

QString Trimmed(const forms::TVrnEdit* edit)
{
    return edit->Text().trimmed();
}

// Answers whether the statement finds at least one record; the callers use it for codes, currency
// types and the paid mark.
bool Exists(const QString& sql)
{
    data::TXQuery query;
    query.RecSQL(sql);
    return !query.Eof();
}

} // namespace

// The key is the module number, the program number, cash box and date padded with zeros to 16, the
// document number padded to 15, and the customer as it is. Cash box "01" with its eight date
// digits has 10 characters and gets six zeros in front; document "42" gets thirteen. Padding does
// not cut, so longer parts lengthen the key. Stored rows are found by this text alone, so a change
// of its format would lose them.
QString TahsilatEntegrefKeyOlustur(const QString& KsKodu, platform::TDateTime KsTarihi, const QString& BelgeNo,
                                   const QString& CariKod)
{
    QString key;
    ModulNoYaz(key, KasaModulu);
    key += QString::number(HizliTahsilatProgrami);
    key +=
        (KsKodu + platform::FormatDateTime(QStringLiteral("yyyymmdd"), KsTarihi)).rightJustified(16, QLatin1Char('0'));
    key += BelgeNo.rightJustified(15, QLatin1Char('0'));
    return key + CariKod;
}

// Raises the digits at the end of the last number by one and keeps their width and the text before
// them: "A-099" gives "A-100". No last number gives fourteen zeros and a 1. A text without digits
// at its end, an empty one included, comes back unchanged.
QString SonrakiKasaBelgeNo(const std::optional<QString>& Son)
{
    if (!Son)
        return QStringLiteral("1").rightJustified(15, QLatin1Char('0'));
    const QString& last = *Son;
    // Walks back from the end over ASCII digits. The test against 128 is needed because isDigit
    // also accepts digits of other scripts, which the addition below could not carry.
    int start = static_cast<int>(last.size());
    while (start > 0 && last[start - 1].isDigit() && last[start - 1].unicode() < 128)
        --start;
    if (start == last.size())
        return last;
    const QString digits = last.mid(start);
    // The digits as a decimal text plus one, so that no width overflows.
    QString next = digits;
    int i = static_cast<int>(next.size()) - 1;
    for (; i >= 0; --i) {
        // A 9 turns to 0 and carries to the digit on its left; the first other digit takes the
        // carry and ends the loop. "199" becomes "190", then "100", then "200" from right to left.
        if (next[i] == QLatin1Char('9')) {
            next[i] = QLatin1Char('0');
            continue;
        }
        next[i] = QChar(next[i].unicode() + 1);
        break;
    }
    // The index falls below zero only when each digit was a 9, so the carry needs a new place:
    // "999" has become "000" and ends as "1000", one character longer.
    if (i < 0)
        next.prepend(QLatin1Char('1'));
    return last.left(start) + next;
}

// Takes the first FISNO in descending order among the valid KASA records of source 1 and counts on
// from it; with no such record the numbering starts at 1. A failure is thrown on with a heading in
// front of its own message, so the caller gets no number at all.
QString KasaBelgeNoAl()
{
    try {
        data::TXQuery query;
        query.RecSQL(
            core::Sql("SELECT  FISNO FROM   KASA WHERE (KAYNAK = 1 AND GECERLI = {valid} ) ORDER BY FISNO DESC",
                      {{"valid", core::Trnk(QStringLiteral("E"))}}));
        if (query.Eof())
            return SonrakiKasaBelgeNo(std::nullopt);
        return SonrakiKasaBelgeNo(query.FieldByName(QStringLiteral("FISNO")).AsString());
    } catch (const platform::Exception& error) {
        throw platform::Exception(QStringLiteral("Belge No Oluşturulamadı!...\r\n") + error.Message());
    }
}

// Reads " 2 " as 2, while an empty text, "2a" and "1.5" give no value. Zero and negative numbers
// are accepted here, so the callers test the range themselves.
std::optional<std::int32_t> DovizTipiNumarasi(const QString& Text)
{
    bool number = false;
    const std::int32_t value = Text.trimmed().toInt(&number);
    if (!number)
        return std::nullopt;
    return value;
}

// The currency list is read from the table KUR of the database named Vorelk, hence the
// cross-database table name. The type goes into the statement as a number, which is why callers
// convert the typed text first.
bool DovizTipiTanimli(std::int32_t DovizTipi)
{
    return Exists(core::Sql("SELECT SIRA,ISIM FROM {table} WHERE SIRA = {type}",
                            {{"table", core::CrossDBTableName(QStringLiteral("Vorelk"), QStringLiteral("KUR"))},
                             {"type", QString::number(DovizTipi)}}));
}

// Creates the controls, lays them out and connects the handlers; the document's rows are read
// later, in FormShow. The order of creation matters, as Qt's default tab order follows it.
TfrmHizliTahsilat::TfrmHizliTahsilat(const TTahsilatFormInput& Input, bool KalanTutarGoster, bool TutarKontrol,
                                     bool TarihGuncelle)
    : FTahsilatFormInput(Input), FxqTahsilat(std::make_unique<data::TXQuery>()),
      FTmpQ(std::make_unique<data::TXQuery>()), FTutarKontrol(TutarKontrol), FKalanTutarGoster(KalanTutarGoster),
      FTarihGuncelle(TarihGuncelle)
{
    setObjectName(QStringLiteral("frmHizliTahsilat"));
    setWindowTitle(QStringLiteral("Hızlı Tahsilat Kayıtları"));
    FxqTahsilat->SetTableName(QStringLiteral("TBLTAHSILAT"));
    for (std::function<void()>* event : {&FxqTahsilat->OnActivated, &FxqTahsilat->AfterInsert, &FxqTahsilat->AfterPost,
                                         &FxqTahsilat->AfterCancel, &FxqTahsilat->AfterDelete})
        *event = [this] { dsTahsilatStateChange(); };

    pnlUst = Named<QFrame>(this, "pnlUst");
    pnlUst->setFrameShape(QFrame::StyledPanel);
    BelgeNo_L = Label(pnlUst, "BelgeNo_L", QStringLiteral("Belge No"));
    BelgeNo = Named<forms::TVrnEdit>(pnlUst, "BelgeNo");
    BelgeNo->SetMaxLength(15);
    BelgeNoRhb = Lookup(pnlUst, "BelgeNoRhb", BelgeNo);
    CariKodu_L = Label(pnlUst, "CariKodu_L", QStringLiteral("Cari Kodu"));
    CariKodu = Named<forms::TVrnEdit>(pnlUst, "CariKodu");
    CariKodu->SetMaxLength(15);
    CariKoduRhb = Lookup(pnlUst, "CariKoduRhb", CariKodu);
    CariKoduAck = Named<QLabel>(pnlUst, "CariKoduAck");
    IsTarih_L = Label(pnlUst, "IsTarih_L", QStringLiteral("Tarih"));
    IsTarih = Named<forms::TVrnMaskEdit>(pnlUst, "IsTarih");
    IsTarih->SetEditMask(QStringLiteral("!90/90/0000;1;_"));
    forms::UseSessionDateMask(*IsTarih);
    hesap_bakiyesi_L = Label(pnlUst, "hesap_bakiyesi_L", QStringLiteral("Hesap Bak."));
    hesap_bakiyesi = Named<forms::TVrnEdit>(pnlUst, "hesap_bakiyesi");
    hesap_bakiyesi->SetTypeOfField(forms::TTypeOfField::taDouble);
    hesap_bakiyesi->SetComma(true);
    hesap_bakiyesi->SetReadOnly(true);

    pnlInfo = Named<QFrame>(this, "pnlInfo");
    lblInfo1 = Named<QLabel>(pnlInfo, "lblInfo1");
    lblInfo1->setText(
        QStringLiteral("{ Nakit olarak yapılacak ödeme işlemlerinde tahsilat şekli sahasını boş geçmelisiniz }"));
    lblInfo2 = Named<QLabel>(pnlInfo, "lblInfo2");

    pnlTahsilat = Named<QFrame>(this, "pnlTahsilat");
    pnlTahsilat->setFrameShape(QFrame::StyledPanel);
    auto edit = [this](const char* name, forms::TTypeOfField kind, int length) {
        auto* e = Named<forms::TVrnEdit>(pnlTahsilat, name);
        e->SetTypeOfField(kind);
        if (length > 0)
            e->SetMaxLength(length);
        return e;
    };
    TahsilatTipi = edit("TahsilatTipi", forms::TTypeOfField::taString, 35);
    TahsilatTipiRhb = Lookup(pnlTahsilat, "TahsilatTipiRhb", TahsilatTipi);
    TahsilatTipiAck = Named<QLabel>(pnlTahsilat, "TahsilatTipiAck");
    TaksitSayisi = edit("TaksitSayisi", forms::TTypeOfField::taInteger, 0);
    DovizTipi = edit("DovizTipi", forms::TTypeOfField::taString, 5);
    DovizTipiRhb = Lookup(pnlTahsilat, "DovizTipiRhb", DovizTipi);
    DovizTutari = edit("DovizTutari", forms::TTypeOfField::taDouble, 0);
    DovizTutari->SetQJDType(forms::TQJDType::ndstDovTutar);
    Kur = edit("Kur", forms::TTypeOfField::taDouble, 0);
    Kur->SetQJDType(forms::TQJDType::ndstKur);
    Tutar = edit("Tutar", forms::TTypeOfField::taDouble, 0);
    Tutar->SetQJDType(forms::TQJDType::ndstTutar);
    KartNo = edit("KartNo", forms::TTypeOfField::taString, 16);
    CRapKod1 = edit("CRapKod1", forms::TTypeOfField::taString, 8);
    CRapKod2 = edit("CRapKod2", forms::TTypeOfField::taString, 8);
    ProjeKodu = edit("ProjeKodu", forms::TTypeOfField::taString, 15);
    ProjeKoduRhb = Lookup(pnlTahsilat, "ProjeKoduRhb", ProjeKodu);
    PlasiyerKodu = edit("PlasiyerKodu", forms::TTypeOfField::taString, 8);
    PlasiyerKoduRhb = Lookup(pnlTahsilat, "PlasiyerKoduRhb", PlasiyerKodu);
    ReferansKodu = edit("ReferansKodu", forms::TTypeOfField::taString, 15);
    ReferansKoduRhb = Lookup(pnlTahsilat, "ReferansKoduRhb", ReferansKodu);
    // These three lookups get table and columns here, the others in Rehberler. Index 0 is the code
    // and index 1 its description.
    for (auto [button, table, key, name] :
         {std::tuple{ProjeKoduRhb, "PROJE", "PROJE_KODU", "PROJE_ACIKLAMA"},
          std::tuple{PlasiyerKoduRhb, "CARIPLASIYER", "PLASIYER_KODU", "PLASIYER_ACIKLAMA"},
          std::tuple{ReferansKoduRhb, "MUHAREF", "GRUP_KOD", "GRUP_ISIM"}}) {
        button->LUTableName = QLatin1String(table);
        button->LUFieldName[0] = QLatin1String(key);
        button->LUFieldName[1] = QLatin1String(name);
    }
    // The same restriction on TUR is in KodSorgusu. The two must agree, or the lookup would offer
    // projects that the check on leaving the field refuses.
    ProjeKoduRhb->LURestriction = QStringLiteral("Tur='M'");

    pnlacik = Named<QFrame>(this, "pnlacik");
    neaciklama = Named<forms::TVrnEdit>(pnlacik, "neaciklama");
    neaciklama->SetMaxLength(100);
    golge_text = Named<forms::TVrnEdit>(this, "golge_text");
    // A field of one pixel that follows the note in the tab order. When the focus reaches it,
    // FocusChanged saves the row, so moving it or creating it earlier would change when rows are
    // posted.
    golge_text->setFixedSize(1, 1);

    xgTahsilat = Named<forms::TStrGrid>(this, "xgTahsilat");
    xgTahsilat->SetFixedRows(1);
    xgTahsilat->SetFixedCols(1);
    xgTahsilat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    xgTahsilat->setSelectionBehavior(QAbstractItemView::SelectRows);

    pnlAlt = Named<QFrame>(this, "pnlAlt");
    pnlFark = Named<QFrame>(pnlAlt, "pnlFark");
    sbInfo = Named<forms::TVrnStatusBar>(pnlAlt, "sbInfo");
    sbInfo->setSizeGripEnabled(false);
    auto* captions = new QHBoxLayout;
    for (const char* caption : {"Kart", "Nakit", "Toplam"}) {
        auto* label = new QLabel(QString::fromUtf8(caption), pnlAlt);
        captions->addWidget(label, 1);
    }
    auto* farkCaption = new QLabel(QStringLiteral("Kalan Tutar"), pnlFark);
    (new QHBoxLayout(pnlFark))->addWidget(farkCaption);
    pnlFark->layout()->setContentsMargins(0, 0, 0, 0);
    captions->addWidget(pnlFark, 1);
    // Four panels of equal width under their four captions.
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = sbInfo->AddPanel(0);
        // The panel is taken out and put back to get a stretch of 1, in line with the captions
        // above. QStatusBar hides a widget it removes, so show() is needed afterwards.
        sbInfo->removeWidget(panel);
        sbInfo->addWidget(panel, 1);
        panel->show();
    }

    pnlMenu = Named<QFrame>(this, "pnlMenu");
    chkBasim = Named<QCheckBox>(pnlMenu, "chkBasim");
    chkBasim->setText(QStringLiteral("Basım Yap"));
    btnTamam = Named<forms::TVrnBitButton>(pnlMenu, "btnTamam");
    btnTamam->setText(QStringLiteral("&Tamam"));
    btnTamam->SetVrnButtonType(forms::TVrnButtonType::nbtnOk);
    btnIptal = Named<forms::TVrnBitButton>(pnlMenu, "btnIptal");
    btnIptal->setText(QStringLiteral("İ&ptal"));
    btnIptal->SetVrnButtonType(forms::TVrnButtonType::nbtnCancel);
    platform::ui::FormGuard::SetAbandons(*btnIptal);
    pmTahsilat = new QMenu(this);
    pmTahsilat->setObjectName(QStringLiteral("pmTahsilat"));
    QAction* basim = pmTahsilat->addAction(QStringLiteral("Basım"));
    xgTahsilat->setContextMenuPolicy(Qt::CustomContextMenu);

    // Layout.
    auto* upper = new QGridLayout(pnlUst);
    upper->addWidget(BelgeNo_L, 0, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(BelgeNo, 1);
    numberRow->addWidget(BelgeNoRhb);
    upper->addLayout(numberRow, 0, 1);
    upper->addWidget(IsTarih_L, 0, 2);
    upper->addWidget(IsTarih, 0, 3);
    upper->addWidget(CariKodu_L, 1, 0);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(CariKodu, 1);
    customerRow->addWidget(CariKoduRhb);
    upper->addLayout(customerRow, 1, 1);
    upper->addWidget(CariKoduAck, 1, 2, 1, 2);
    upper->addWidget(hesap_bakiyesi_L, 2, 0);
    upper->addWidget(hesap_bakiyesi, 2, 1);
    upper->setColumnStretch(1, 1);
    upper->setColumnStretch(3, 1);
    auto* info = new QVBoxLayout(pnlInfo);
    info->setContentsMargins(4, 0, 4, 0);
    info->addWidget(lblInfo1);
    info->addWidget(lblInfo2);

    auto* rows = new QGridLayout(pnlTahsilat);
    auto place = [rows, this](int row, int col, const QString& caption, QWidget* control, QWidget* button = nullptr,
                              QWidget* after = nullptr) {
        rows->addWidget(new QLabel(caption, pnlTahsilat), row, col);
        auto* line = new QHBoxLayout;
        line->addWidget(control, 1);
        if (button)
            line->addWidget(button);
        if (after)
            line->addWidget(after, 1);
        rows->addLayout(line, row, col + 1);
    };
    place(0, 0, QStringLiteral("Tahsilat Şekli"), TahsilatTipi, TahsilatTipiRhb);
    rows->addWidget(TahsilatTipiAck, 0, 2, 1, 2);
    place(1, 0, QStringLiteral("Taksit Sayısı"), TaksitSayisi);
    place(1, 2, QStringLiteral("Kart No"), KartNo);
    place(2, 0, QStringLiteral("Döviz Tipi"), DovizTipi, DovizTipiRhb);
    place(2, 2, QStringLiteral("Döviz Tutarı"), DovizTutari);
    place(3, 0, QStringLiteral("Kur"), Kur);
    place(3, 2, QStringLiteral("Tutar"), Tutar);
    place(4, 0, QStringLiteral("Rapor Kodu 1 / 2"), CRapKod1, nullptr, CRapKod2);
    place(4, 2, QStringLiteral("Proje Kodu"), ProjeKodu, ProjeKoduRhb);
    place(5, 0, QStringLiteral("Plasiyer Kodu"), PlasiyerKodu, PlasiyerKoduRhb);
    place(5, 2, QStringLiteral("Referans Kodu"), ReferansKodu, ReferansKoduRhb);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);
    auto* note = new QHBoxLayout(pnlacik);
    note->setContentsMargins(9, 0, 9, 0);
    note->addWidget(new QLabel(QStringLiteral("Açıklama"), pnlacik));
    note->addWidget(neaciklama, 1);

    auto* bottom = new QVBoxLayout(pnlAlt);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addLayout(captions);
    bottom->addWidget(sbInfo);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->addWidget(chkBasim);
    menu->addStretch();
    menu->addWidget(btnTamam);
    menu->addWidget(btnIptal);

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(pnlUst);
    whole->addWidget(pnlInfo);
    whole->addWidget(pnlTahsilat);
    whole->addWidget(pnlacik);
    whole->addWidget(golge_text);
    whole->addWidget(xgTahsilat, 1);
    whole->addWidget(pnlAlt);
    whole->addWidget(pnlMenu);
    setMinimumSize(780, 600);
    resize(860, 640);

    // Handlers.
    auto guarded = [](auto handler) { return [handler] { platform::ui::Guarded(handler); }; };
    // The handlers for leaving a field are connected without the guard, so their Abort goes back
    // to the code that raised the signal. The guarded ones end their exceptions in the handler
    // itself.
    connect(CariKodu, &forms::TVrnEdit::Exited, this, [this] { CariKoduExit(); });
    connect(TahsilatTipi, &QLineEdit::textChanged, this, guarded([this] { TahsilatTipiChange(); }));
    connect(TahsilatTipi, &forms::TVrnEdit::Exited, this, [this] { TahsilatTipiExit(); });
    connect(DovizTipi, &forms::TVrnEdit::Exited, this, [this] { DovizTipiExit(); });
    connect(KartNo, &forms::TVrnEdit::Exited, this, [this] { KartNoExit(); });
    for (forms::TVrnEdit* code : {ProjeKodu, PlasiyerKodu, ReferansKodu})
        connect(code, &forms::TVrnEdit::Exited, this, [this, code] { KodExit(code); });
    Rehberler();
    connect(TahsilatTipiRhb, &forms::TRehberBtn::Clicked, this,
            guarded([this] { SozlesmeAciklamasi(Trimmed(TahsilatTipi)); }));
    connect(BelgeNoRhb, &forms::TRehberBtn::pressed, this, guarded([this] { BelgeNoRhbPressed(); }));
    connect(BelgeNoRhb, &forms::TRehberBtn::Clicked, this, guarded([this] { BelgeNoRhbClick(); }));
    connect(btnTamam, &QPushButton::clicked, this, guarded([this] { btnTamamClick(); }));
    connect(btnIptal, &QPushButton::clicked, this, guarded([this] { btnIptalClick(); }));
    connect(basim, &QAction::triggered, this, guarded([this] { basimClick(); }));
    connect(xgTahsilat, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTahsilat->popup(xgTahsilat->viewport()->mapToGlobal(at)); });
    // Row 0 holds the titles, and a move within the same row must not load it again, since that
    // would overwrite what the user has typed into the fields.
    connect(xgTahsilat, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous && row >= 1)
            platform::ui::Guarded([this, row] { SatirSec(row); });
    });
    // The signal comes from the application and reports focus changes in other windows too;
    // FocusChanged sorts those out. With this window as context, Qt drops the connection when the
    // window is destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { platform::ui::Guarded([this, now] { FocusChanged(now); }); });
}

// The main form may still point to FxqTahsilat, which dies with this object. The member is still
// alive in the destructor's body, so BoundModule can compare it here.
TfrmHizliTahsilat::~TfrmHizliTahsilat()
{
    if (forms::TBasGFrmDM* module = BoundModule())
        module->ResetDS();
}

// Gives the main form's module only while that module works on this window's query. Without the
// comparison, closing this window would release a query that another window has bound since.
forms::TBasGFrmDM* TfrmHizliTahsilat::BoundModule() const
{
    forms::TBasGFrmDM* module = GetMainForm();
    return module && module->GlobInQ() == FxqTahsilat.get() ? module : nullptr;
}

// Binds the query again each time the window becomes the active one, because another window may
// have bound its own in the meantime. BoundModule answers with a module only after this has run.
void TfrmHizliTahsilat::changeEvent(QEvent* event)
{
    forms::TVrnForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (forms::TBasGFrmDM* module = GetMainForm())
            module->SetDS(FxqTahsilat.get(), this);
}

forms::TBasisVrnForm::CloseAction TfrmHizliTahsilat::FormClose()
{
    if (forms::TBasGFrmDM* module = BoundModule())
        module->ResetDS();
    return forms::TVrnForm::FormClose();
}

// Called after the query is opened, inserted into, posted, cancelled or deleted from, so that the
// main form's buttons follow its state. While another window's query is bound it does nothing.
void TfrmHizliTahsilat::dsTahsilatStateChange()
{
    if (forms::TBasGFrmDM* module = BoundModule())
        module->VrnButonSet();
}

// The form is created without a parent: Owner only makes it window-modal, and the caller must
// delete it. What depends on the arguments is set here, before the window is shown. TarihGuncelle
// decides whether the date field is seen, KalanTutarGoster whether the remaining amount is.
TfrmHizliTahsilat* TfrmHizliTahsilat::AlterCreate(const TTahsilatFormInput& Input, bool KalanTutarGoster,
                                                  QWidget* Owner, bool TutarKontrol, bool TarihGuncelle)
{
    const forms::FormSession& session = forms::CurrentFormSession();
    auto* form = forms::TBasisVrnForm::DilCreate<TfrmHizliTahsilat>(nullptr, FormDili, session.RunningProgram(),
                                                                    session.RunningModule(), Input, KalanTutarGoster,
                                                                    TutarKontrol, TarihGuncelle);
    if (Owner)
        form->setWindowModality(Qt::WindowModal);
    form->SetCanDoSaveFormLayout(false);
    form->IsTarih->setVisible(TarihGuncelle);
    form->IsTarih_L->setVisible(TarihGuncelle);
    form->SozlesmeKisitiYap();
    // A total to collect means that the caller has filled the header. The panel is disabled, which
    // FormShow takes as the sign to fix the key at once; with a total of 0 the user fills the
    // header first.
    if (form->FTahsilatFormInput.TopTutar > 0) {
        form->pnlUst->setEnabled(false);
        form->lblInfo2->setText(core::MesajGetir(TahsilEdilecek) + QLatin1Char(' ') +
                                core::FloatToStrN(2, false, form->FTahsilatFormInput.TopTutar));
    } else {
        form->lblInfo2->clear();
        form->lblInfo2->hide();
    }
    if (!KalanTutarGoster) {
        // Toplamlar leaves panel 3 unfilled under the same condition, so the caption and the panel
        // have to be hidden together.
        form->pnlFark->hide();
        form->sbInfo->Panel(3)->hide();
    }
    return form;
}

// Works on both panels in both directions, so a call with false would also lift the lock that
// KilitYenile sets for a paid document. There, the disabling comes last.
void TfrmHizliTahsilat::SetKayitKilitli(bool Locked)
{
    pnlTahsilat->setEnabled(!Locked);
    pnlMenu->setEnabled(!Locked);
}

// Runs before the window is shown. FCokluDovizliCariMi must be read by then, because AlanDurumlari
// and KurEnter depend on it.
void TfrmHizliTahsilat::FormCreate()
{
    pnlacik->setVisible(KasaPrm("HIZLIKASAACIK"));
    FCokluDovizliCariMi = core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("COKLUDOVIZLICARI"));
    for (forms::TVrnEdit* e : {hesap_bakiyesi, TaksitSayisi, DovizTutari, Kur, Tutar})
        e->Loaded();
    for (forms::TRehberBtn* button :
         {BelgeNoRhb, CariKoduRhb, TahsilatTipiRhb, DovizTipiRhb, ProjeKoduRhb, PlasiyerKoduRhb, ReferansKoduRhb})
        button->Loaded();
    Toplamlar();
}

// Qt sends a show event every time the window appears, for example after it was hidden. The
// property keeps FormShow to the first one; a second run would extend the title again and clear a
// row being typed.
void TfrmHizliTahsilat::showEvent(QShowEvent* event)
{
    const bool first = !property("palsoShown").toBool();
    TVrnForm::showEvent(event);
    if (!first)
        return;
    setProperty("palsoShown", true);
    platform::ui::Guarded([this] { FormShow(); });
}

// Fills the header fields from the input, then either fixes the key at once or leaves the header
// to the user, and ends with an empty row.
void TfrmHizliTahsilat::FormShow()
{
    const TTahsilatFormInput& in = FTahsilatFormInput;
    setWindowTitle(windowTitle() + QStringLiteral(" { ") + core::MesajGetir(KasaEtiketi) + QLatin1Char(' ') +
                   in.KsKodu + QStringLiteral(" - ") + core::MesajGetir(TarihEtiketi) + QLatin1Char(' ') +
                   platform::DateToStr(in.KsTarihi) + QStringLiteral(" } "));
    SatirlariAc();
    YeniBelgeMiBul();
    AlanDurumlari();
    GridKolonlari();
    CariKodu->SetText(in.CariKod);
    if (!in.CariKod.isEmpty())
        hesap_bakiyesi->SetText(core::FloatToStrN(2, false, in.HesapBak));
    // With this parameter the document number cannot be typed: a number from the caller is kept,
    // an empty one is replaced by the next free count. It has to be settled before the field is
    // filled below, as pnlUstExit reads the number back from the field.
    if (KasaPrm("HIZLITAHSILATFISNO")) {
        if (in.BelgeNo.isEmpty())
            FTahsilatFormInput.BelgeNo = KasaBelgeNoAl();
        BelgeNo->setEnabled(false);
        BelgeNo_L->setEnabled(false);
    }
    BelgeNo->SetText(FTahsilatFormInput.BelgeNo);
    IsTarih->setText(platform::DateToStr(in.KsTarihi));
    CariKodu_L->SetCaption(core::MesajGetir(CariKoduEtiketi));
    BelgeNo_L->SetCaption(core::MesajGetir(BelgeNoEtiketi));
    btnTamam->setText(core::MesajGetir(TamamEtiketi));
    btnIptal->setText(core::MesajGetir(IptalEtiketi));
    // A header the caller filled and locked is taken at once: the rows can only belong to its key.
    if (!pnlUst->isEnabled())
        pnlUstExit();
    YeniSatir();
}

// The document counts as new while no row under its key has an empty UPDATE_KODU. The answer
// depends on the key, so it must be asked again whenever the key changes, as pnlUstExit does.
void TfrmHizliTahsilat::YeniBelgeMiBul()
{
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT * FROM TAHSILAT WHERE {key} AND UPDATE_KODU IS NULL", {{"key", KeyCondition()}}));
    FTahsilatFormInput.YeniBelgeMi = query.Eof();
}

void TfrmHizliTahsilat::AlanDurumlari()
{
    const SessionSettings settings = Settings();
    const bool noDefault = FTahsilatFormInput.DovTip == 0;
    // Currency fields need currency tracking in the session and, besides that, a currency type in
    // the input or customers with several currencies. With type 0 and single-currency customers
    // they stay disabled, even though tracking is on.
    const bool currency = settings.currency && !(noDefault && !FCokluDovizliCariMi);
    for (QWidget* field : std::initializer_list<QWidget*>{DovizTipi, DovizTipiRhb, DovizTutari, Kur}) {
        field->setEnabled(currency);
        field->setBackgroundRole(currency ? QPalette::Base : QPalette::Button);
    }
    for (QWidget* field : {CRapKod1, CRapKod2})
        field->setEnabled(settings.reportCodes);
    for (QWidget* field : std::initializer_list<QWidget*>{ProjeKodu, ProjeKoduRhb})
        field->setEnabled(settings.projects);
    for (QWidget* field : std::initializer_list<QWidget*>{PlasiyerKodu, PlasiyerKoduRhb})
        field->setEnabled(settings.salesmen);
    for (QWidget* field : std::initializer_list<QWidget*>{ReferansKodu, ReferansKoduRhb})
        field->setEnabled(settings.references);
}

void TfrmHizliTahsilat::GridKolonlari()
{
    static const core::Message titles[] = {
        SozlesmeKoduBasligi, TaksitBasligi,        DovizTipiBasligi,      DovizTutariBasligi, TutarBasligi,
        RaporKodu1Basligi,   RaporKodu2Basligi,    ProjeBasligi,          PlasiyerBasligi,    ReferansBasligi,
        AciklamaBasligi,     CariDovizTipiBasligi, CariDovizTutariBasligi};
    // Column 0 holds the row's key, so 11 columns show the first ten titles. The note adds one and
    // the customer's currency two: with both parameters on there are 14 columns, and the thirteen
    // titles are used up. The order of the titles must match the list of columns in SatirlariAc.
    int count = 11;
    if (KasaPrm("HIZLIKASAACIK"))
        count += 1;
    if (KasaPrm("CARIDOVIZ"))
        count += 2;
    xgTahsilat->SetColCount(count);
    for (int col = 1; col < count; ++col)
        xgTahsilat->SetVrnCells(col, 0, core::MesajGetir(titles[col - 1]));
    xgTahsilat->resizeColumnsToContents();
}

QString TfrmHizliTahsilat::KeyCondition() const
{
    return QStringLiteral("ENTEGREFKEY = ") + core::Trnk(FTahsilatFormInput.Entegrefkey);
}

// Reads the rows of the key again in the order of their INCKEYNO and rebuilds the grid from them.
// With no rows only the title row is left.
void TfrmHizliTahsilat::SatirlariAc()
{
    static const char* columns[] = {"SOZKODU",  "TAKSITSAY",  "DOVTIP",      "DOVTUTAR",      "TUTAR",
                                    "CRAPKOD1", "CRAPKOD2",   "PROJE_KODU",  "PLASIYER_KODU", "REFERANS_KODU",
                                    "ACIKLAMA", "CARIDOVTIP", "CARIDOVTUTAR"};
    FxqTahsilat->RecSQL(core::Sql("SELECT * FROM TAHSILAT WHERE {key} ORDER BY INCKEYNO", {{"key", KeyCondition()}}));
    const core::TQJDVal counts = forms::CurrentControlSession().DecimalCounts(this).value_or(core::TQJDVal{});
    const std::int16_t decimals = counts[core::QJDIndex(core::TQJDType::ndstTutar)];
    int row = 1;
    // The first call comes before GridKolonlari has set the column count; the minimum of 11 makes
    // sure that the ten basic columns are filled then as well.
    const int colCount = std::max(xgTahsilat->ColCount(), 11);
    xgTahsilat->SetRowCount(1);
    for (FxqTahsilat->First(); !FxqTahsilat->Eof(); FxqTahsilat->Next(), ++row) {
        xgTahsilat->SetRowCount(row + 1);
        // The row's key is the link back to the table: SeciliSatir and SatirSec read it from
        // column 0, so nothing else may be put there.
        xgTahsilat->SetVrnCells(0, row, FxqTahsilat->FieldByName(QStringLiteral("INCKEYNO")).AsString());
        for (int col = 1; col < colCount && col <= 13; ++col) {
            const data::TXField& field = FxqTahsilat->FieldByName(QLatin1String(columns[col - 1]));
            // Columns 4, 5 and 13 are DOVTUTAR, TUTAR and CARIDOVTUTAR, shown with the decimals
            // set for amounts; the others are shown as stored. The numbers follow the list above
            // and must change with it.
            const bool amount = col == 4 || col == 5 || col == 13;
            xgTahsilat->SetVrnCells(col, row,
                                    amount ? core::FloatToStrN(decimals, false, field.AsFloat()) : field.AsString());
        }
    }
    xgTahsilat->resizeColumnsToContents();
}

// Gives the key of the current row, or 0 when no row or the title row is current. Callers treat 0
// as nothing selected.
std::int32_t TfrmHizliTahsilat::SeciliSatir() const
{
    const int row = xgTahsilat->Row();
    if (row < 1 || row >= xgTahsilat->RowCount())
        return 0;
    return xgTahsilat->VrnCells(0, row).toInt();
}

// Builds the condition that a contract is valid on the document's date, with both end days
// included. The lookup, the description and the check in BeforePost share it, so it must be built
// again after each change of the date. It names KRTSOZMAS, so a statement using it must have that
// table in its FROM.
void TfrmHizliTahsilat::SozlesmeKisitiYap()
{
    const QString date = core::DBDateLiteral(false, FTahsilatFormInput.KsTarihi);
    FSozlesmeKisit = QStringLiteral(" ((KRTSOZMAS.BASTAR <= ") + date + QStringLiteral(") AND (KRTSOZMAS.BITTAR >= ") +
                     date + QStringLiteral(")) ");
    TahsilatTipiRhb->LURestriction = FSozlesmeKisit;
}

// Takes the header over into the input, builds the key from it and locks the header for good. An
// empty document number or an unreadable date puts the focus on that field and returns false; the
// number is checked before anything is taken over.
bool TfrmHizliTahsilat::pnlUstExit()
{
    if (Trimmed(BelgeNo).isEmpty()) {
        BelgeNo->setFocus();
        return false;
    }
    TTahsilatFormInput& in = FTahsilatFormInput;
    in.CariKod = Trimmed(CariKodu);
    in.BelgeNo = Trimmed(BelgeNo);
    if (FTarihGuncelle) {
        const std::optional<platform::TDateTime> date =
            platform::TryStrToDate(IsTarih->text().trimmed(), platform::FormatSettings());
        if (!date) {
            IsTarih->setFocus();
            return false;
        }
        in.KsTarihi = *date;
    }
    // The contract limit and the key both use the date, so they come after it has been taken over.
    // The rows are loaded after the key, since they are searched by it.
    SozlesmeKisitiYap();
    in.Entegrefkey = TahsilatEntegrefKeyOlustur(in.KsKodu, in.KsTarihi, in.BelgeNo, in.CariKod);
    // A salesman typed or brought by the customer wins; an empty field keeps the one from the
    // caller. YeniSatir fills this value into each new row.
    in.PlasiyerKodu = Trimmed(PlasiyerKodu).isEmpty() ? in.PlasiyerKodu : Trimmed(PlasiyerKodu);
    in.BagNo = BagYapi.BaglantiNo;
    // Whether the key was posted before is known only now that the key is.
    YeniBelgeMiBul();
    SatirlariAc();
    FGlbKartNo.clear();
    for (QWidget* field : std::initializer_list<QWidget*>{BelgeNo, BelgeNo_L, BelgeNoRhb, CariKodu, CariKodu_L,
                                                          CariKoduRhb, hesap_bakiyesi, IsTarih})
        field->setEnabled(false);
    // From here on SatirKaydet and SatirSil accept work, and FocusChanged no longer tries to leave
    // the header. No method here sets the flag back, so a window stays with one document.
    FUstKilitli = true;
    KilitYenile();
    return true;
}

// Runs after the header is fixed and after each change of rows, as both can change the totals and
// the document's state. A bank movement of the key with YEDEK1 'E' marks the document as paid.
void TfrmHizliTahsilat::KilitYenile()
{
    Toplamlar();
    ledger::MuhasebelesmisIsaretle(*this);
    FBelgeOdenmis = Exists(core::Sql(" SELECT YEDEK1 FROM BNKHESTRA WHERE {key} AND YEDEK1={paid}",
                                     {{"key", KeyCondition()}, {"paid", core::Trnk(QStringLiteral("E"))}}));
    // The panels are only disabled here and not enabled again, so a lock set by the call above
    // survives for an unpaid document. FBelgeOdenmis also stops SatirKaydet and SatirSil, which
    // can be reached by keyboard.
    if (FBelgeOdenmis) {
        pnlTahsilat->setEnabled(false);
        pnlMenu->setEnabled(false);
        core::ShowVorelkMesaj(PaidText, core::MessageKind::Warning);
    }
}

// Adds up the stored rows of the key rather than the grid's texts, which are already rounded for
// display. Without a key no statement runs and both sums are 0. The sums stay unrounded;
// CloseQuery uses them as they are and rounds the difference.
void TfrmHizliTahsilat::Toplamlar()
{
    FKart = 0;
    FNakit = 0;
    if (!FTahsilatFormInput.Entegrefkey.isEmpty()) {
        data::TXQuery query;
        for (query.RecSQL(core::Sql(" SELECT * FROM TAHSILAT WHERE {key}", {{"key", KeyCondition()}})); !query.Eof();
             query.Next()) {
            const double amount = query.FieldByName(QStringLiteral("TUTAR")).AsFloat();
            if (query.FieldByName(QStringLiteral("SOZKODU")).AsString().trimmed() == NakitSozKodu)
                FNakit += amount;
            else
                FKart += amount;
        }
    }
    const core::TQJDVal counts = forms::CurrentControlSession().DecimalCounts(this).value_or(core::TQJDVal{});
    const std::int16_t decimals = counts[core::QJDIndex(core::TQJDType::ndstTutar)];
    const bool trim = forms::CurrentControlSession().DecimalDisplay(this) == core::TQJDOndalikTipi::notSifirGosterme;
    auto show = [&](int panel, double value) {
        sbInfo->Panel(panel)->setText(core::FloatToStrN(decimals, trim, value));
    };
    show(0, FKart);
    show(1, FNakit);
    show(2, FKart + FNakit);
    // For a total of 1000 with 600 by card and 300 in cash the remaining amount is 100. It turns
    // negative when more has been entered than is due.
    if (FKalanTutarGoster)
        show(3, FTahsilatFormInput.TopTutar - (FKart + FNakit));
}

// FEditKey 0 tells SatirKaydet to insert. Project, salesman, reference and currency come from the
// input, where SatirKaydet leaves the values of the row saved last, so that similar rows need less
// typing.
void TfrmHizliTahsilat::YeniSatir()
{
    FEditKey = 0;
    FRowKartNo.clear();
    for (forms::TVrnEdit* e : {TahsilatTipi, TaksitSayisi, DovizTutari, Kur, Tutar, CRapKod1, CRapKod2, neaciklama})
        e->SetText(QString());
    TahsilatTipiAck->clear();
    KartNo->SetText(FGlbKartNo);
    ProjeKodu->SetText(FTahsilatFormInput.ProjeKodu);
    PlasiyerKodu->SetText(FTahsilatFormInput.PlasiyerKodu);
    ReferansKodu->SetText(FTahsilatFormInput.ReferansKodu);
    DovizTipi->SetText(FTahsilatFormInput.DovTip > 0 ? QString::number(FTahsilatFormInput.DovTip) : QString());
    // An empty kind counts as cash, so the card field stays disabled until a card contract is
    // entered.
    TahsilatTipiChange();
}

// Loads the row from the table, not from the grid, because the grid lacks the rate and the card
// number. A row without a key or one that is gone leaves the fields and FEditKey as they were.
void TfrmHizliTahsilat::SatirSec(int Row)
{
    const std::int32_t key = xgTahsilat->VrnCells(0, Row).toInt();
    if (key <= 0)
        return;
    data::TXQuery row;
    row.RecSQL(core::Sql("SELECT * FROM TAHSILAT WHERE INCKEYNO = {key}", {{"key", QString::number(key)}}));
    if (row.Eof())
        return;
    // Set only once the row has been found: from now on SatirKaydet changes this row instead of
    // inserting one, until YeniSatir sets the key back to 0.
    FEditKey = key;
    auto text = [&row](const char* column) { return row.FieldByName(QLatin1String(column)).AsString(); };
    TahsilatTipi->SetText(text("SOZKODU"));
    TaksitSayisi->SetText(text("TAKSITSAY"));
    DovizTipi->SetText(text("DOVTIP"));
    DovizTutari->SetText(text("DOVTUTAR"));
    Kur->SetText(text("KUR"));
    Tutar->SetText(text("TUTAR"));
    CRapKod1->SetText(text("CRAPKOD1"));
    CRapKod2->SetText(text("CRAPKOD2"));
    ProjeKodu->SetText(text("PROJE_KODU"));
    PlasiyerKodu->SetText(text("PLASIYER_KODU"));
    ReferansKodu->SetText(text("REFERANS_KODU"));
    neaciklama->SetText(text("ACIKLAMA"));
    SozlesmeAciklamasi(text("SOZKODU"));
    FRowKartNo = text("KARTNO");
    // Emptied first, so that a failure while reading the stored number does not leave the card of
    // the row selected before in the field.
    KartNo->SetText(QString());
    // A stored number that the installation's key cannot read shows as empty, with the reason.
    try {
        KartNo->SetText(KartNoKodla(FRowKartNo, false));
    } catch (const platform::EAbort&) {
        throw;
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), core::MessageKind::Error);
    }
}

// Shows the description of a contract valid on the document's date. Cash has none, and an unknown
// or expired contract leaves the label empty without a message.
void TfrmHizliTahsilat::SozlesmeAciklamasi(const QString& Kod)
{
    TahsilatTipiAck->clear();
    if (Nakit(Kod))
        return;
    data::TXQuery query;
    query.RecSQL(core::Sql(" SELECT * FROM KRTSOZMAS WHERE  SOZKOD = {code} AND {limit}",
                           {{"code", core::Trnk(Kod.trimmed())}, {"limit", FSozlesmeKisit}}));
    if (!query.Eof())
        TahsilatTipiAck->setText(query.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}

// Puts the focus on the field at fault and ends the whole check by an abort, which SatirKaydet
// catches. The calling code relies on not being continued. A disabled field cannot take the focus,
// so it is tested first.
void TfrmHizliTahsilat::Refuse(QWidget* Control)
{
    if (Control->isEnabled())
        Control->setFocus();
    platform::Abort();
}

bool TfrmHizliTahsilat::KartSatiri() const
{
    return !Nakit(TahsilatTipi->Text());
}

// Checks the typed row before it is written and aborts at the first thing it refuses. On the way
// it finds the contract and its instalment record, whose keys SatirKaydet stores.
void TfrmHizliTahsilat::BeforePost(bool Yeni)
{
    const platform::TDateTime date = IslemTarihi();
    if (!erp::HakKontrol(KasaModulu, HizliTahsilatProgrami, Yeni ? HakEkle : HakDuzelt, date, true, false, QString()))
        platform::Abort();
    const QString card = Trimmed(KartNo);
    const int installments = TaksitSayisi->AsInteger();
    // Cleared for each row, so that a cash row is stored with 0 and does not inherit the contract
    // of the card row before it. The 0 also shows below that no instalment range matched.
    FKrtSozMas = 0;
    FKrtSozTra = 0;
    if (KartSatiri()) {
        data::TXQuery query;
        // Joins the contract with its instalment ranges and its bank account. With the latest
        // start date first, the newest contract wins when several valid ones share a code.
        query.RecSQL(core::Sql(
            " SELECT KRTSOZTRA.*, KRTSOZMAS.INCKEYNO MASINCKEYNO, DOVIZTIPI FROM KRTSOZMAS, "
            "KRTSOZTRA, BNKHESSABIT{nolock} WHERE  KRTSOZMASINCKEYNO = KRTSOZMAS.INCKEYNO AND "
            "BANKAVRNHESKODU = VRNHESKODU AND SOZKOD = {code} AND {limit} ORDER BY BASTAR DESC",
            {{"nolock", data::NoLockHint()}, {"code", core::Trnk(Trimmed(TahsilatTipi))}, {"limit", FSozlesmeKisit}}));
        if (query.Eof())
            Refuse(TahsilatTipi);
        // The currency of the contract must be that of its bank account; otherwise the kind is
        // refused before the instalments are looked at.
        if (query.FieldByName(QStringLiteral("DOVTIP")).AsInteger() !=
            query.FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger())
            Refuse(TahsilatTipi);
        // Takes the first range that holds the number of instalments, both ends included. With
        // ranges 1 to 3 and 4 to 6, five instalments pass over the first and take the second;
        // seven match none and the instalment field is refused.
        for (; !query.Eof(); query.Next()) {
            if (query.FieldByName(QStringLiteral("TAKSITBAS")).AsInteger() <= installments &&
                installments <= query.FieldByName(QStringLiteral("TAKSITBIT")).AsInteger()) {
                FKrtSozMas = static_cast<std::int32_t>(query.FieldByName(QStringLiteral("MASINCKEYNO")).AsInteger());
                FKrtSozTra = static_cast<std::int32_t>(query.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
                break;
            }
        }
        if (FKrtSozTra == 0)
            Refuse(TaksitSayisi);
        if (!core::KrediKartNoKontrol(card))
            Refuse(KartNo);
    } else {
        // A cash row may have neither instalments nor a card number.
        if (installments > 0)
            Refuse(TaksitSayisi);
        if (!card.isEmpty())
            Refuse(KartNo);
    }
    // An empty type stands for 0, the local currency without a further check. A text that is no
    // number, a negative number or a type missing from the currency list is refused.
    const std::optional<std::int32_t> currency =
        DovizTipiNumarasi(DovizTipi->Text().isEmpty() ? QStringLiteral("0") : DovizTipi->Text());
    if (!currency || *currency < 0 || (*currency > 0 && !DovizTipiTanimli(*currency)))
        Refuse(DovizTipi);
    if (Tutar->AsFloat() == 0)
        Refuse(Tutar);
    // A negative row would go into the cash box as its absolute amount, against a customer credit of its signed one.
    if (Tutar->AsFloat() < 0) {
        core::ShowVorelkMesaj(core::MesajGetir(TutarEksi), core::MessageKind::Warning);
        Refuse(Tutar);
    }
    if (*currency > 0 && DovizTutari->AsFloat() == 0)
        Refuse(DovizTutari);
    const SessionSettings settings = Settings();
    // The flag says whether the code may be left empty. A code that is filled in must exist,
    // whatever the setting says.
    for (auto [edit, required] : {std::pair{ProjeKodu, settings.projects}, std::pair{PlasiyerKodu, settings.salesmen},
                                  std::pair{ReferansKodu, false}}) {
        const QString code = Trimmed(edit);
        if (code.isEmpty() ? required : !Exists(KodSorgusu(edit, code)))
            Refuse(edit);
    }
}

// Writes the typed row, as a new one or over the one SatirSec loaded. It returns false and writes
// nothing when the header is still open, the document is paid, a check refuses or the row to
// change is gone; true means that the row is stored and the fields are empty again.
bool TfrmHizliTahsilat::SatirKaydet()
{
    if (!FUstKilitli || FBelgeOdenmis)
        return false;
    // Decides between the insert and the update right as well as between Append and Edit, so both
    // follow from the same value.
    const bool yeni = FEditKey == 0;
    try {
        BeforePost(yeni);
    } catch (const platform::EAbort&) {
        return false;
    }
    TTahsilatFormInput& in = FTahsilatFormInput;
    const QString card = Trimmed(KartNo);
    data::TXQuery row;
    row.SetTableName(QStringLiteral("TBLTAHSILAT"));
    if (yeni) {
        // The condition is false for any record: the query opens with the table's columns but no
        // rows, ready for the append.
        row.RecSQL(QStringLiteral("SELECT * FROM TAHSILAT WHERE 1 = 2"));
        row.Append();
    } else {
        row.RecSQL(core::Sql("SELECT * FROM TAHSILAT WHERE INCKEYNO = {key}", {{"key", QString::number(FEditKey)}}));
        if (row.Eof())
            return false;
        row.Edit();
    }
    auto set = [&row](const char* column, const platform::Variant& value) {
        row.FieldByName(QLatin1String(column)).SetAsVariant(value);
    };
    const QString kind = Nakit(TahsilatTipi->Text()) ? NakitSozKodu : Trimmed(TahsilatTipi);
    const std::int32_t currency = DovizTipiNumarasi(DovizTipi->Text()).value_or(0);
    set("SOZKODU", kind);
    set("TAKSITSAY", static_cast<long long>(TaksitSayisi->AsInteger()));
    set("DOVTIP", static_cast<long long>(currency));
    set("DOVTUTAR", DovizTutari->AsFloat());
    set("KUR", Kur->AsFloat());
    set("TUTAR", Tutar->AsFloat());
    set("CRAPKOD1", Trimmed(CRapKod1));
    set("CRAPKOD2", Trimmed(CRapKod2));
    set("PROJE_KODU", Trimmed(ProjeKodu));
    set("PLASIYER_KODU", Trimmed(PlasiyerKodu));
    set("REFERANS_KODU", Trimmed(ReferansKodu));
    set("ACIKLAMA", Trimmed(neaciklama));
    set("ENTEGREFKEY", in.Entegrefkey);
    set("KRTSOZMASINCKEYNO", static_cast<long long>(FKrtSozMas));
    set("KRTSOZTRAINCKEYNO", static_cast<long long>(FKrtSozTra));
    FGlbKartNo = card;
    set("KARTNO", KartNoKodla(card, true));
    // Kept as the defaults of the next row, empty codes included. YeniSatir reads them when
    // SatirDegisti calls it at the end.
    in.ProjeKodu = Trimmed(ProjeKodu);
    in.PlasiyerKodu = Trimmed(PlasiyerKodu);
    in.ReferansKodu = Trimmed(ReferansKodu);
    in.DovTip = currency;
    // With this parameter the row also keeps its amount in the customer's own currency: 3250 at a
    // rate of 32.5 gives 100. A rate of 0 gives 0 in place of a division by zero.
    if (KasaPrm("CARIDOVIZ")) {
        data::TXQuery customer;
        customer.RecSQL(
            core::Sql(" SELECT DOVIZ_TIPI FROM CASABIT WHERE CARI_KOD = {code}", {{"code", core::Trnk(in.CariKod)}}));
        std::int16_t type = 0;
        if (!customer.Eof()) {
            type = static_cast<std::int16_t>(customer.FieldByName(QStringLiteral("DOVIZ_TIPI")).AsInteger());
            double rate = 0;
            forms::DovizOku(type, rate, true, -99, KasaModulu, platform::TDateTime::Today());
            in.CariDovizTutar = rate == 0 ? 0 : Tutar->AsFloat() / rate;
        }
        set("CARIDOVTUTAR", in.CariDovizTutar);
        set("CARIDOVTIP", static_cast<long long>(customer.Eof() ? 0 : type));
    }
    row.Post();
    SatirDegisti();
    return true;
}

// Common end of saving and deleting. Filling the grid can move its current row and so load a row
// through SatirSec; YeniSatir comes last so that the fields end empty and the next save inserts.
void TfrmHizliTahsilat::SatirDegisti()
{
    FBelgeDegistimi = true;
    SatirlariAc();
    KilitYenile();
    YeniSatir();
}

// Takes the date in the field, and the input's date while the field cannot be read. Rights and
// exchange rates are asked for this date, also before the header is fixed.
platform::TDateTime TfrmHizliTahsilat::IslemTarihi() const
{
    const std::optional<platform::TDateTime> typed =
        platform::TryStrToDate(IsTarih->text().trimmed(), platform::FormatSettings());
    return typed ? *typed : FTahsilatFormInput.KsTarihi;
}

// Deletes the selected row after the header check, the delete right and the paid check, in that
// order. Returns false when nothing was deleted.
bool TfrmHizliTahsilat::SatirSil()
{
    const std::int32_t key = SeciliSatir();
    if (key == 0 || !FUstKilitli)
        return false;
    const platform::TDateTime date = IslemTarihi();
    if (!erp::HakKontrol(KasaModulu, HizliTahsilatProgrami, HakSil, date, true, false, QString()))
        return false;
    if (FBelgeOdenmis) {
        core::ShowVorelkMesaj(PaidDeleteText, core::MessageKind::Warning);
        return false;
    }
    // The row and its bank postings go together: a failure leaves both as they were.
    const QString rowKey = core::Trnk(QString::number(key));
    const QString entegrefkey = core::Trnk(FTahsilatFormInput.Entegrefkey);
    // Inside a transaction the caller holds, only the deletion itself is undone.
    data::TXQuery query;
    QString error;
    const bool deleted = data::WriteAllOrNone(
        query,
        [&] {
            query.Execute(core::Sql("DELETE FROM TAHSILAT WHERE INCKEYNO = {row}", {{"row", QString::number(key)}}));
            // The bank movements hold the row's key as text in YEDEK6, so it is compared as a
            // quoted text here, while TAHSILAT above takes the plain number. The document's key is
            // added to both bank statements to keep them to this document.
            query.Execute(core::Sql("DELETE FROM BNKHESTRA WHERE YEDEK6 = {row} AND ENTEGREFKEY = {key}",
                                    {{"row", rowKey}, {"key", entegrefkey}}));
            query.Execute(core::Sql("DELETE FROM BNKHESKSTDETAY WHERE TAHSILATINCKEYNO = {row} AND ENTEGREFKEY = {key}",
                                    {{"row", rowKey}, {"key", entegrefkey}}));
        },
        &error);
    if (!deleted) {
        core::ShowVorelkMesaj(error, core::MessageKind::Error);
        return false;
    }
    SatirDegisti();
    return true;
}

// Checks the customer and fills in name, salesman and balance. An unknown customer, a locked one
// or one that is a sub-code gives false; the last two with a message. A contract chosen on the way
// may replace the customer by its own.
bool TfrmHizliTahsilat::CariKontrol()
{
    const QString code = Trimmed(CariKodu);
    // Leaves the customer's record in FTmpQ for the code below. A 'C' in C_YEDEK1 marks a locked
    // customer, who is refused even though the record exists.
    auto read = [this](const QString& customer) {
        FTmpQ->RecSQL(core::Sql("SELECT * FROM CASABIT{nolock} WHERE CARI_KOD = {code}",
                                {{"nolock", data::NoLockHint()}, {"code", core::Trnk(customer)}}));
        if (FTmpQ->Eof()) {
            CariKoduAck->clear();
            PlasiyerKodu->SetText(QString());
            return false;
        }
        if (FTmpQ->FieldByName(QStringLiteral("C_YEDEK1")).AsString() == QLatin1String("C")) {
            core::ShowVorelkMesaj(core::MesajGetir(CariKilitli), core::MessageKind::Warning);
            return false;
        }
        return true;
    };
    if (!read(code))
        return false;
    if (costing::CariAltKodBul(*FTmpQ, code)) {
        core::ShowVorelkMesaj(core::MesajGetir(AltKodCari), core::MessageKind::Warning);
        return false;
    }
    // FTmpQ was handed to the sub-code search in between, so the customer is read again on either
    // path before the fields below are used. If the contract belongs to another customer, that one
    // is put into the header and has to pass the same check.
    if (BaglantiSec(nullptr, code, true, BagYapi) && !BagYapi.CariKod.isEmpty() && BagYapi.CariKod != code) {
        CariKodu->SetText(BagYapi.CariKod);
        if (!read(BagYapi.CariKod))
            return false;
    } else if (!read(code)) {
        return false;
    }
    CariKoduAck->setText(FTmpQ->FieldByName(QStringLiteral("CARI_ISIM")).AsString());
    if (Settings().salesmen)
        PlasiyerKodu->SetText(FTmpQ->FieldByName(QStringLiteral("PLASIYER_KODU")).AsString());
    // Debit minus credit, so 500 against 200 shows 300.00 and a customer in credit shows a
    // negative amount. The code is taken from the field again because the contract may have
    // replaced it.
    data::TXQuery balance;
    balance.RecSQL(core::Sql("SELECT (SUM(BORC) - SUM(ALACAK)) FROM CAHAR{nolock} WHERE CARI_KOD = {code}",
                             {{"nolock", data::NoLockHint()}, {"code", core::Trnk(Trimmed(CariKodu))}}));
    hesap_bakiyesi->SetText(core::FloatToStrN(2, false, balance.Eof() ? 0.0 : balance.Fields(0).AsFloat()));
    return true;
}

// An empty customer may be left, so that the header can be filled in any order. A refused one
// aborts the exit.
void TfrmHizliTahsilat::CariKoduExit()
{
    if (Trimmed(CariKodu).isEmpty())
        return;
    if (!CariKontrol())
        platform::Abort();
}

// Follows the kind while it is being typed. The card number is dropped for cash because BeforePost
// refuses a cash row that has one.
void TfrmHizliTahsilat::TahsilatTipiChange()
{
    if (Nakit(TahsilatTipi->Text())) {
        KartNo->SetText(QString());
        KartNo->setEnabled(false);
        TahsilatTipiAck->clear();
    } else {
        KartNo->setEnabled(true);
    }
}

void TfrmHizliTahsilat::TahsilatTipiExit()
{
    // On the way to the grid or the buttons the kind is not checked; otherwise a half-typed one
    // would keep the user from cancelling or choosing another row.
    QWidget* next = focusWidget();
    if (next && (next == xgTahsilat || pnlMenu->isAncestorOf(next)))
        return;
    if (Nakit(TahsilatTipi->Text())) {
        // Writes the cash code out and sets the instalments to 0, the only count BeforePost
        // accepts for cash.
        TahsilatTipi->SetText(NakitSozKodu);
        TaksitSayisi->SetText(QStringLiteral("0"));
        return;
    }
    data::TXQuery query;
    query.RecSQL(core::Sql(" SELECT * FROM KRTSOZMAS WHERE  SOZKOD = {code} AND {limit}",
                           {{"code", core::Trnk(Trimmed(TahsilatTipi))}, {"limit", FSozlesmeKisit}}));
    if (query.Eof()) {
        TahsilatTipiAck->clear();
        platform::Abort();
    }
    TahsilatTipiAck->setText(query.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}

// Opens the currency amount and the rate only for a type other than none. Their state is set
// before the type is checked, so it also holds when an unknown type aborts the exit.
void TfrmHizliTahsilat::DovizTipiExit()
{
    const QString text = DovizTipi->Text().trimmed();
    const bool none = text.isEmpty() || text == QLatin1String("0");
    DovizTutari->setEnabled(!none);
    Kur->setEnabled(!none);
    if (none)
        return;
    // Only a whole number reaches the statement; anything else is an unknown type.
    const std::optional<std::int32_t> type = DovizTipiNumarasi(text);
    if (!type || !DovizTipiTanimli(*type))
        platform::Abort();
}

// Offers the rate of the day on entering the field. A rate already there is kept, except with
// customers of several currencies, where it is fetched again each time. Without a currency type
// the field is left alone.
void TfrmHizliTahsilat::KurEnter()
{
    if (!FCokluDovizliCariMi && Kur->AsFloat() != 0)
        return;
    const std::int32_t type = DovizTipiNumarasi(DovizTipi->Text()).value_or(0);
    if (type <= 0)
        return;
    const platform::TDateTime date = IslemTarihi();
    const core::TQJDVal counts = forms::CurrentControlSession().DecimalCounts(this).value_or(core::TQJDVal{});
    Kur->SetText(
        QString::number(core::Yuvarla(static_cast<std::uint8_t>(counts[core::QJDIndex(core::TQJDType::ndstKur)]),
                                      forms::KurBul(static_cast<std::int16_t>(type), date)),
                        'f', counts[core::QJDIndex(core::TQJDType::ndstKur)]));
}

// Works the amount out on entering the field: 100 in currency at a rate of 32.5 gives 3250.00 with
// two decimals. For a currency row this replaces what stood there, so a corrected amount is
// calculated anew on the next entry.
void TfrmHizliTahsilat::TutarEnter()
{
    if (DovizTipiNumarasi(DovizTipi->Text()).value_or(0) <= 0)
        return;
    const core::TQJDVal counts = forms::CurrentControlSession().DecimalCounts(this).value_or(core::TQJDVal{});
    const int decimals = counts[core::QJDIndex(core::TQJDType::ndstTutar)];
    Tutar->SetText(QString::number(
        core::Yuvarla(static_cast<std::uint8_t>(decimals), DovizTutari->AsFloat() * Kur->AsFloat()), 'f', decimals));
}

// An empty number may be left here, as the kind may still change. Card rows are checked once more
// in BeforePost.
void TfrmHizliTahsilat::KartNoExit()
{
    const QString card = Trimmed(KartNo);
    if (!card.isEmpty() && !core::KrediKartNoKontrol(card))
        platform::Abort();
}

// Serves the three code fields. An empty code is accepted except for the reference when the
// session uses references; a filled one must exist.
void TfrmHizliTahsilat::KodExit(forms::TVrnEdit* Edit)
{
    const QString code = Trimmed(Edit);
    if (Edit == ReferansKodu && code.isEmpty() && Settings().references)
        platform::Abort();
    if (code.isEmpty())
        return;
    if (!Exists(KodSorgusu(Edit, code)))
        platform::Abort();
}

// One statement per field, used both on leaving the field and in BeforePost, so the two checks
// cannot differ. Any field other than project and salesman is looked up as a reference.
QString TfrmHizliTahsilat::KodSorgusu(const forms::TVrnEdit* Edit, const QString& Code) const
{
    if (Edit == ProjeKodu)
        return core::Sql(" SELECT * FROM PROJE WHERE TUR = {kind} AND PROJE_KODU = {code}",
                         {{"kind", core::Trnk(QStringLiteral("M"))}, {"code", core::Trnk(Code)}});
    if (Edit == PlasiyerKodu)
        return core::Sql(" SELECT * FROM CARIPLASIYER WHERE  PLASIYER_KODU = {code}", {{"code", core::Trnk(Code)}});
    return core::Sql(" SELECT * FROM MUHAREF WHERE GRUP_KOD = {code}", {{"code", core::Trnk(Code)}});
}

// Field names and titles are stored under the same index, in the order in which the pairs are
// listed.
void TfrmHizliTahsilat::Rehberler()
{
    auto set = [](forms::TRehberBtn* button, const char* table, core::Message caption,
                  std::initializer_list<std::pair<const char*, core::Message>> columns) {
        button->LUTableName = QLatin1String(table);
        button->SetLUFormCaption(core::MesajGetir(caption));
        int i = 0;
        for (const auto& [field, title] : columns) {
            button->LUFieldName[i] = QLatin1String(field);
            button->LUDisStr[i] = core::MesajGetir(title);
            ++i;
        }
    };
    set(TahsilatTipiRhb, "KRTSOZMAS", SozlesmeRehberi,
        {{"SOZKOD", SozlesmeKoduBasligi},
         {"ACIKLAMA", AciklamaBasligi},
         {"BANKAVRNHESKODU", BankaHesabiBasligi},
         {"BASTAR", BaslangicBasligi},
         {"BITTAR", BitisBasligi}});
    set(DovizTipiRhb, "KUR", DovizRehberi, {{"SIRA", SiraBasligi}, {"ISIM", DovizAdiBasligi}});
    set(CariKoduRhb, "CASABIT", CariRehberi, {{"CARI_KOD", CariKoduBasligi}, {"CARI_ISIM", CariIsmiBasligi}});
    set(BelgeNoRhb, "CAHAR", TahsilatBelgeleri,
        {{"DISTINCT BELGE_NO", BelgeNoEtiketi}, {"CARI_KOD", CariKoduEtiketi}, {"TARIH", TarihBasligi}});
}

// Runs when the button is pressed, before its click, so that the list follows the customer in the
// field at that moment. In LIKE the underscore stands for any single character, so the word is
// found with either form of its letter I.
void TfrmHizliTahsilat::BelgeNoRhbPressed()
{
    QString restriction = QStringLiteral(" HAREKET_TURU=") + core::Trnk(QStringLiteral("D")) +
                          QStringLiteral(" AND ACIKLAMA LIKE ") + core::Trnk(QStringLiteral("%TAHS_LAT%"));
    if (const QString customer = Trimmed(CariKodu); !customer.isEmpty())
        restriction += QStringLiteral(" AND CARI_KOD = ") + core::Trnk(customer);
    BelgeNoRhb->LURestriction = restriction;
}

// An empty answer leaves the header as it was, and a part missing from the answer leaves its field
// unchanged.
void TfrmHizliTahsilat::BelgeNoRhbClick()
{
    // The answer holds the number, the date and the customer.
    const QStringList parts = BelgeNoRhb->ResultStr.split(QLatin1Char(';'));
    if (parts.value(0).trimmed().isEmpty())
        return;
    BelgeNo->SetText(parts.value(0).trimmed());
    if (parts.size() > 1)
        IsTarih->setText(parts.value(1).trimmed());
    if (parts.size() > 2)
        CariKodu->SetText(parts.value(2).trimmed());
}

// Drives the window by the focus: leaving the header fixes the key, entering the rate or the
// amount fills it, and reaching golge_text saves the row.
void TfrmHizliTahsilat::FocusChanged(QWidget* Now)
{
    if (!Now || window() != Now->window())
        return;
    // The header is left when the focus reaches the rows (from the header, or back from a window the header
    // opened); Cancel stays reachable.
    if (!FUstKilitli && pnlUst->isEnabled() && !pnlUst->isAncestorOf(Now) && !pnlMenu->isAncestorOf(Now)) {
        // Once the header field's own exit had its say: a refused customer brings the focus back first.
        QTimer::singleShot(0, this, [this] {
            // Asked again, because the focus may have moved since the event was queued. Several
            // such events can be waiting, so the lock is tested again as well and pnlUstExit does
            // not run twice.
            QWidget* focused = focusWidget();
            if (!FUstKilitli && focused && !pnlUst->isAncestorOf(focused) && !pnlMenu->isAncestorOf(focused))
                platform::ui::Guarded([this] { pnlUstExit(); });
        });
        return;
    }
    // After a save the focus goes to the kind for the next row. When a check refused the row,
    // Refuse has already chosen the field, and the focus must stay there.
    if (Now == Kur)
        KurEnter();
    else if (Now == Tutar)
        TutarEnter();
    else if (Now == golge_text && SatirKaydet())
        TahsilatTipi->setFocus();
}

void TfrmHizliTahsilat::basimClick()
{
    messaging::TTahsilatBasimObj receipt(nullptr, false, static_cast<messaging::TIcIslemTipi>(MakbuzIslemTipi));
    receipt.NushaSayisi = 1;
    receipt.SetParams(FTahsilatFormInput.BelgeNo, FTahsilatFormInput.CariKod, FTahsilatFormInput.KsTarihi,
                      FTahsilatFormInput.Entegrefkey);
    if (!receipt.Print() && !receipt.LastError().isEmpty())
        core::ShowVorelkMesaj(receipt.LastError(), core::MessageKind::Warning);
}

// The flag and the result are set before close(), as CloseQuery reads the flag and sets both back
// when it refuses.
void TfrmHizliTahsilat::btnTamamClick()
{
    frombtntamam = true;
    FTahsilatFormInput.Basim = chkBasim->isChecked();
    SetModalResult(ModalOk);
    close();
}

void TfrmHizliTahsilat::btnIptalClick()
{
    frombtntamam = false;
    SetModalResult(ModalCancel);
    close();
}

// Cancel, or closing by other means, is allowed only while no row was saved or deleted, since
// those changes are already in the table. OK is allowed unless the amount check is on, a total is
// given and the rows do not add up to it.
bool TfrmHizliTahsilat::CloseQuery()
{
    double difference = 0;
    if (FTutarKontrol) {
        const core::TQJDVal counts = forms::CurrentControlSession().DecimalCounts(this).value_or(core::TQJDVal{});
        // Rounded to the decimals of amounts, because sums of fractions rarely meet exactly: 0.1 +
        // 0.2 minus 0.3 leaves a tiny remainder that would block OK without the rounding.
        difference = core::Yuvarla(static_cast<std::uint8_t>(counts[core::QJDIndex(core::TQJDType::ndstTutar)]),
                                   (FKart + FNakit) - FTahsilatFormInput.TopTutar);
    }
    bool allowed = false;
    if (!frombtntamam && !FBelgeDegistimi)
        allowed = true;
    else if (frombtntamam)
        allowed = !(FTutarKontrol && FTahsilatFormInput.TopTutar != 0 && difference != 0);
    if (allowed)
        return true;
    if (frombtntamam && difference != 0)
        core::ShowVorelkMesaj(core::MesajGetir(TutarTutmuyor), core::MessageKind::Warning);
    else if (FBelgeDegistimi)
        core::ShowVorelkMesaj(core::MesajGetir(DegisiklikVar), core::MessageKind::Warning);
    // The window stays open, so the next attempt must start clean: a flag left at true would make
    // a later cancel count as OK.
    frombtntamam = false;
    SetModalResult(0);
    return false;
}

// Ctrl+Delete removes the selected row, and Insert drops what is typed and starts an empty row.
// True tells that the key has been used up; other keys go to the base form.
bool TfrmHizliTahsilat::KeyDown(QKeyEvent& event)
{
    if (event.modifiers() == Qt::ControlModifier && event.key() == Qt::Key_Delete) {
        platform::ui::Guarded([this] { SatirSil(); });
        return true;
    }
    if (event.modifiers() == Qt::NoModifier && event.key() == Qt::Key_Insert) {
        YeniSatir();
        TahsilatTipi->setFocus();
        return true;
    }
    return TVrnForm::KeyDown(event);
}

// Shows the window under the cash module and gives back the stored rows after OK. After a cancel
// there is no list and Input is unchanged. When the view right is missing the call ends in an
// abort, also before Input is touched.
std::optional<TTahsilatListesi> HizliTahsilatGoster(TTahsilatFormInput& Input, bool TutarKontrol, QWidget* Owner)
{
    core::TBasisClass* session = core::CurrentSession();
    const std::int16_t module = session ? session->Vorelk_Modul() : 0;
    const std::int16_t program = session ? session->Vorelk_Program() : 0;
    // Sets the caller's module and program back on each way out, the abort included. It is
    // declared before the form, so the form is destroyed first, still under the cash module's
    // numbers.
    struct Restore {
        core::TBasisClass* session;
        std::int16_t module;
        std::int16_t program;
        ~Restore()
        {
            if (session) {
                session->SetVorelk_Modul(module);
                session->SetVorelk_Program(program);
            }
        }
    } restore{session, module, program};
    if (session) {
        session->SetVorelk_Modul(KasaModulu);
        session->SetVorelk_Program(HizliTahsilatProgrami);
    }
    // Opened from the cash module, the window lets the date be changed, always checks the amounts
    // and hides the remaining amount. For other callers the date is fixed, the remaining amount is
    // shown and TutarKontrol decides about the check.
    const bool fromCash = module == KasaModulu;
    std::unique_ptr<TfrmHizliTahsilat> form(
        TfrmHizliTahsilat::AlterCreate(Input, !fromCash, Owner, fromCash ? true : TutarKontrol, fromCash));
    if (form->ShowModal() != ModalOk)
        return std::nullopt;
    if (!erp::HakKontrol(KasaModulu, HizliTahsilatProgrami, HakGoruntule, form->IslemTarihi(), true, false, QString()))
        platform::Abort();
    // The input now carries the key, number, date and customer fixed in the window, as well as the
    // print choice. The list is read by this key, so the copy must come first.
    Input = form->TahsilatFormInput();
    data::TXQuery query;
    return TahsilatListesiOku(query, Input.Entegrefkey);
}

} // namespace documents
