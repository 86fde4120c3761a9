/*
 * Asks for a currency, a conversion kind and a date, and returns the currency with its rate for
 * one unit. DovizOku fills the dialog's fields before showing it; the first show copies them into
 * the controls, and Ok or Cancel writes the results that DovizOku reads afterwards. Leaving the
 * currency or the date reads the rate again when MustReadRate finds that the currency, date or old
 * rate calls for it. CheckCurrency takes the unit from KUR before ReadRate divides the rate from
 * DOVIZ by it.
 */
#include "forms/exchange_rate_dialog.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "forms/buttons.h"
#include "forms/control_session.h"
#include "forms/exchange_rates.h"
#include "forms/form_session.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/radio_group.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_label.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace forms {

namespace {

// The dialog built last, not owned here. The constructor sets it and the destructor clears it.
TDoviz_oku_b* openDialog = nullptr;

// Captions of the dialog in the general menu module's messages.
enum Tags {
    FormTag = 363,
    CurrencyTag = 365,
    ConversionTag = 366,
    DateTag = 376,
    RateTag = 377,
    OkTag = 352,
    CancelTag = 354
};
constexpr core::Message Buying{Module::AMenu, 368};
constexpr core::Message Selling{Module::AMenu, 370};
constexpr core::Message EffectiveBuying{Module::AMenu, 372};
constexpr core::Message EffectiveSelling{Module::AMenu, 374};
// The kinds' texts follow the group's tag, two apart.
constexpr core::Message ConversionKinds[] = {Buying, Selling, EffectiveBuying, EffectiveSelling};
// The lookup of the currency table.
constexpr core::Message NumberTitle{Module::Vorelk, 200};
constexpr core::Message NameTitle{Module::Vorelk, 201};
constexpr core::Message UnitTitle{Module::Vorelk, 202};
constexpr core::Message CurrenciesCaption{Module::Vorelk, 203};
constexpr int LookupColumns = 3;
constexpr int RateLength = 16;
// A conversion type with this value takes the kind from the company's setting when the dialog is
// first shown.
constexpr std::int16_t CompanyConversion = -99;
constexpr int ModalOk = 1;
constexpr int ModalCancel = 2;

// The currency number edit, which checks the currency when it is left.
class CurrencyEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    using QLineEdit::QLineEdit;
    // Both may stay empty; calling an empty std::function would throw, so they are tested first.
    std::function<void()> onEnter;
    std::function<void()> onLeave;
    void EnterControl() override
    {
        if (onEnter)
            onEnter();
    }
    void LeaveControl() override
    {
        if (onLeave)
            onLeave();
    }
};

// The parent owns the new control and deletes it. A tag of 0 leaves the property unset.
template <class Control>
Control* Named(QWidget* parent, const char* name, int tag = 0)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    if (tag != 0)
        control->setProperty("tag", tag);
    return control;
}

QString RateText(double rate)
{
    return rate == 0 ? QStringLiteral("0") : platform::FloatToStr(rate);
}

} // namespace

TDoviz_oku_b::TDoviz_oku_b() : query_(std::make_unique<data::TXQuery>())
{
    setObjectName(QStringLiteral("Doviz_oku_b"));
    setProperty("tag", FormTag);
    setWindowTitle(QStringLiteral("Döviz Kuru"));
    // Kept under its concrete type, because the enter and leave handlers set below belong to
    // CurrencyEdit.
    auto* currency = Named<CurrencyEdit>(this, "doviz_tipi");
    doviz_tipi = currency;
    doviz_tipi_rehber = Named<TRehberBtn>(this, "doviz_tipi_rehber");
    scr_doviz_tipi = Named<QLineEdit>(this, "scr_doviz_tipi");
    scr_doviz_tipi->setEnabled(false);
    cevrim_tipi = Named<TRadioGroup>(this, "cevrim_tipi", ConversionTag);
    cevrim_tipi->setTitle(QStringLiteral("Çevrim Tipi"));
    cevrim_tipi->SetColumns(4);
    // The order is fixed: the item's index selects its text in ConversionKinds, and index + 1
    // selects the rate column in ReadRate.
    cevrim_tipi->SetItems({QStringLiteral("Alış"), QStringLiteral("Satış"), QStringLiteral("Efektif Alış"),
                           QStringLiteral("Efektif Satış")});
    Tarih = Named<TVrnMaskEdit>(this, "Tarih");
    // In the mask 9 is an optional digit and 0 a required one, so day and month may have one digit
    // while the year needs four. The 1 keeps the slashes in the text, which EnteredDate parses.
    Tarih->SetEditMask(QStringLiteral("!90/90/0000;1;_"));
    kur = Named<TVrnEdit>(this, "kur");
    kur->setAlignment(Qt::AlignRight);
    kur->SetTypeOfField(TTypeOfField::taDouble);
    kur->SetComma(true);
    kur->SetMaxLength(RateLength);
    kur->SetQJDType(TQJDType::ndstKur);
    tamam = Named<TVrnBitButton>(this, "tamam", OkTag);
    tamam->setText(QStringLiteral("Tamam"));
    tamam->SetVrnButtonType(TVrnButtonType::nbtnOk);
    iptal = Named<TVrnBitButton>(this, "iptal", CancelTag);
    iptal->setText(QStringLiteral("İptal"));
    iptal->SetVrnButtonType(TVrnButtonType::nbtnCancel);

    const auto label = [this](const char* name, int tag, const char* caption) {
        auto* text = Named<TVrnLabel>(this, name, tag);
        text->SetCaption(QString::fromUtf8(caption));
        return text;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(label("Doviz_tipi_L", CurrencyTag, "Döviz Tipi"), 0, 0);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(doviz_tipi);
    currencyRow->addWidget(doviz_tipi_rehber);
    currencyRow->addWidget(scr_doviz_tipi, 1);
    grid->addLayout(currencyRow, 0, 1);
    grid->addWidget(cevrim_tipi, 1, 0, 1, 2);
    grid->addWidget(label("Tarih_L", DateTag, "Tarih"), 2, 0);
    grid->addWidget(Tarih, 2, 1, Qt::AlignLeft);
    grid->addWidget(label("kur_L", RateTag, "Kur"), 3, 0);
    grid->addWidget(kur, 3, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tamam);
    buttons->addWidget(iptal);
    grid->addLayout(buttons, 4, 0, 1, 2);

    currency->onEnter = [this] { EnterCurrency(); };
    currency->onLeave = [this] { CheckCurrency(); };
    connect(Tarih, &TVrnMaskEdit::Exited, this, [this] { LeaveDate(); });
    // Qt does not support exceptions that leave a slot, so the click handlers run inside Guarded.
    connect(doviz_tipi_rehber, &TRehberBtn::Clicked, this,
            [this] { platform::ui::Guarded([this] { LookUpCurrency(); }); });
    connect(tamam, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { Ok(); }); });
    connect(iptal, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { Cancel(); }); });
    // Leaving the conversion kind asks for the rate again.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Moving between the buttons of the group does not count as leaving it. A zero EskiKur
        // makes MustReadRate true; the read itself waits until the currency or the date is left.
        if (old && cevrim_tipi->isAncestorOf(old) && !(now && cevrim_tipi->isAncestorOf(now)))
            EskiKur = 0;
    });
    openDialog = this;
}

TDoviz_oku_b::~TDoviz_oku_b()
{
    // A newer dialog may have registered itself in the meantime, and its entry must survive the
    // end of this one.
    if (openDialog == this)
        openDialog = nullptr;
}

TDoviz_oku_b* TDoviz_oku_b::Current()
{
    return openDialog;
}

void TDoviz_oku_b::FormCreate()
{
    const FormSession& session = CurrentFormSession();
    QStringList kinds = cevrim_tipi->Items();
    // A message without text keeps the built-in caption. There must not be more items than entries
    // in ConversionKinds.
    for (int index = 0; index < kinds.size(); ++index)
        if (const QString text = session.Text(ConversionKinds[index]); !text.isEmpty())
            kinds[index] = text;
    cevrim_tipi->SetItems(kinds);
    doviz_tipi_rehber->Loaded();
}

void TDoviz_oku_b::showEvent(QShowEvent* event)
{
    TVrnForm::showEvent(event);
    // Only the first show fills the controls, so a dialog shown again keeps what the user entered.
    if (std::exchange(shown_, true))
        return;
    platform::ui::Guarded([this] {
        if (doviztip != 0) {
            doviz_tipi->setText(QString::number(doviztip));
            CheckCurrency();
        } else {
            // CheckCurrency is not called for 0, since it would end the dialog through Ok before
            // the user sees it.
            doviz_tipi->setText(QStringLiteral("0"));
        }
    });
    // Written after CheckCurrency, so the caller's rate replaces one the check may have read.
    kur->SetText(RateText(dovizkur));
    // Conversion types count from 1 and items from 0: type 2 selects item 1. For the company's
    // setting, 3 gives item 2, and both 0 and 1 give item 0. A result outside the items, such as
    // -1 for type 0, leaves the selection alone.
    int kind = Fcevrimtip - 1;
    if (Fcevrimtip == CompanyConversion) {
        const int company = CurrentFormSession().CurrencyConversion();
        kind = company == 0 ? 0 : company - 1;
    }
    if (kind >= 0 && kind < cevrim_tipi->Items().size())
        cevrim_tipi->SetItemIndex(kind);
    Tarih->setText(platform::DateToStr(EskiTarih));
}

bool TDoviz_oku_b::KeyDown(QKeyEvent& event)
{
    // Escape presses Cancel.
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) {
        // Goes through the button's own handler, so Escape clears the results just as a click
        // does.
        iptal->click();
        return true;
    }
    return TVrnForm::KeyDown(event);
}

void TDoviz_oku_b::EnterCurrency()
{
    if (doviz_tipi->text().trimmed().isEmpty())
        doviz_tipi->setText(QStringLiteral("0"));
}

void TDoviz_oku_b::CheckCurrency()
{
    const QString text = doviz_tipi->text().trimmed();
    // Zero means no currency, so there is no rate to look for and leaving the edit closes the
    // dialog with currency 0.
    if (text.isEmpty() || text == QLatin1String("0")) {
        doviz_tipi->setText(QStringLiteral("0"));
        Ok();
        return;
    }
    query_->Close();
    // Only the parsed number enters the statement, not the text as typed.
    query_->SetSQL(QStringLiteral("SELECT ISIM,BIRIM FROM KUR WHERE SIRA = %1").arg(core::VrnStrToInt(text)));
    query_->Open();
    if (query_->Eof()) {
        core::ShowVorelkMesaj(CurrentFormSession().Text(UnknownCurrencyMessage), core::MessageKind::Error);
        // Leaves before the name and unit are changed, so those of the last known currency remain.
        platform::Abort();
    }
    scr_doviz_tipi->setText(query_->FieldByName(QStringLiteral("ISIM")).AsString());
    birim = static_cast<int>(query_->FieldByName(QStringLiteral("BIRIM")).AsInteger());
    if (MustReadRate())
        ReadRate();
}

std::optional<platform::TDateTime> TDoviz_oku_b::EnteredDate() const
{
    const auto date = platform::TryStrToDate(Tarih->text(), platform::FormatSettings());
    // Text that is no date and a date value of zero or less both count as no date; callers then
    // fall back on EskiTarih.
    if (!date || date->Value() <= 0)
        return std::nullopt;
    return date;
}

void TDoviz_oku_b::LeaveDate()
{
    if (!EnteredDate())
        Tarih->setText(platform::DateToStr(EskiTarih));
    if (MustReadRate())
        ReadRate();
}

bool TDoviz_oku_b::MustReadRate() const
{
    const platform::TDateTime date = EnteredDate().value_or(platform::TDateTime());
    // Keeps a typed rate from being overwritten: with an old rate of 32.5 and the same currency
    // and date nothing is read, while going from currency 1 to 2 asks for a read. Without a valid
    // date an empty one is compared.
    return EskiKur <= 0 || core::VrnStrToInt(doviz_tipi->text().trimmed()) != EskiDovTip || date != EskiTarih;
}

void TDoviz_oku_b::ReadRate()
{
    if (!EnteredDate())
        Tarih->setText(platform::DateToStr(EskiTarih));
    const platform::TDateTime date = EnteredDate().value_or(EskiTarih);
    const QString text = doviz_tipi->text().trimmed();
    const int kind = cevrim_tipi->ItemIndex();
    if (text.isEmpty() || kind < 0)
        return;
    // A unit of 0 would make the division below fail, so it counts as 1.
    if (birim == 0)
        birim = 1;
    const std::int32_t currency = core::VrnStrToInt(text);
    query_->Close();
    query_->SetSQL(QStringLiteral("SELECT %1 FROM DOVIZ WHERE SIRA = %2 AND TARIH = %3")
                       .arg(RateColumn(kind + 1))
                       .arg(currency)
                       .arg(core::Trnk(core::DBDateStr(date))));
    query_->Open();
    // No row for that currency and date gives a rate of 0, shown as "0".
    const double rate = query_->Eof() ? 0 : query_->Fields(0).AsFloat();
    // The stored rate is for the whole unit: 25 for a unit of 100 is shown as 0.25.
    kur->SetText(RateText(rate / birim));
    // The rate now belongs to this currency and date: coming back to the one before must read its rate again.
    EskiDovTip = currency;
    EskiTarih = date;
}

void TDoviz_oku_b::LookUpCurrency()
{
    ControlSession& session = CurrentControlSession();
    const FormSession& messages = CurrentFormSession();
    LookupRequest request;
    request.key = objectName() + QStringLiteral("_doviz_tipi_rehber");
    request.table = QStringLiteral("KUR");
    request.fields = {QStringLiteral("Sira"), QStringLiteral("Isim"), QStringLiteral("Birim"), QString(), QString()};
    request.titles = {messages.Text(NumberTitle), messages.Text(NameTitle), messages.Text(UnitTitle), QString(),
                      QString()};
    request.fieldTypes = {1, 1, 0, 0, 0};
    request.caption = messages.Text(CurrenciesCaption);
    request.returnFieldId = LookupColumns;
    QString masterFields;
    // The request points at this local, which must therefore live until Lookup has returned.
    request.masterFields = &masterFields;
    session.SetLookupResult(session.Lookup(request));
    const QString result = session.LookupResult();
    // An empty result leaves the currency, name and unit as they were.
    if (result.isEmpty())
        return;
    // The result holds number, name and unit: "3;Yen;100" sets currency 3, the name Yen and birim
    // 100. A missing part reads as empty, so the number falls back to 0 and the unit to 1. No rate
    // is read here.
    const QStringList values = result.split(QLatin1Char(';'));
    bool number = false;
    const int currency = values.value(0).trimmed().toInt(&number);
    doviz_tipi->setText(number ? QString::number(currency) : QStringLiteral("0"));
    scr_doviz_tipi->setText(values.value(1).trimmed());
    const int unit = values.value(2).trimmed().toInt(&number);
    birim = number ? unit : 1;
}

void TDoviz_oku_b::Ok()
{
    doviztip = static_cast<std::int16_t>(core::VrnStrToInt(doviz_tipi->text().trimmed()));
    // The rate is taken from the edit, so one typed by the user counts as much as one read from
    // the table.
    dovizkur = core::VrnStrToFloat(kur->Text());
    SetModalResult(ModalOk);
    close();
}

void TDoviz_oku_b::Cancel()
{
    // Cancelling returns zeros, not the values the caller passed in.
    doviztip = 0;
    dovizkur = 0;
    SetModalResult(ModalCancel);
    close();
}

void DovizOku(std::int16_t& DovizTipi, double& Kur, bool DovizTipiDegisir, std::int16_t CevrimTipi,
              std::int16_t ModulNo, platform::TDateTime Tarih)
{
    FormSession& session = CurrentFormSession();
    // -1 stands for the module that is running now.
    const int module = ModulNo == -1 ? session.RunningModule() : ModulNo;
    std::unique_ptr<TDoviz_oku_b> dialog(
        TBasisVrnForm::DilCreate<TDoviz_oku_b>(nullptr, core::TVorelkModul::nmAMenu, session.RunningProgram(), module));
    dialog->SetCanDoSaveFormLayout(false);
    // These must be set before ShowModal, whose first show copies them into the controls. The old
    // values start equal to the given ones, so a positive rate from the caller is not read again
    // until something changes.
    dialog->doviztip = DovizTipi;
    dialog->EskiDovTip = DovizTipi;
    dialog->dovizkur = Kur;
    dialog->EskiKur = Kur;
    dialog->EskiTarih = Tarih;
    dialog->Fcevrimtip = CevrimTipi;
    dialog->doviz_tipi->setEnabled(DovizTipiDegisir);
    dialog->doviz_tipi_rehber->setEnabled(DovizTipiDegisir);
    dialog->ShowModal();
    // Copied back whatever the modal result is. A close that passes through neither Ok nor Cancel
    // returns the caller's own values.
    DovizTipi = dialog->doviztip;
    Kur = dialog->dovizkur;
}

} // namespace forms
