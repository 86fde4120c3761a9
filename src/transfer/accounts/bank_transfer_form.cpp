/*
 * Collects the dates, account range and project choice for the bank-account transfer and starts
 * the transfer with them. The constructor builds the controls, and FormCreate then asks for
 * confirmation, fills in the dates and shows the project controls if the session tracks projects.
 * The project checkbox and the project edit exclude each other: either each balance keeps its own
 * project or one typed code applies. On OK the base form's handler runs first; ProcessBody later
 * turns the controls into BankTransferOptions and runs a BankTransfer, which reports through the
 * form's progress and error callbacks.
 */
#include "transfer/accounts/bank_transfer_form.h"

#include "transfer/accounts/account_controls.h"
#include "transfer/base/transfer_date.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "forms/buttons.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_label.h"
#include "ledger/bank_references.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr int ProgramNumber = 13;
constexpr Message GoOnQuestion{Module::Palso, 439};
constexpr Message FormNote{Module::Palso, 582};
constexpr Message ProjectBreakdownHint{Module::Palso, 707};
constexpr Message ProjectHint{Module::Palso, 710};
constexpr Message RevaluationHint{Module::Banka, 2414};

// An edit of the account range that runs a handler when it is left.
class RangeEdit : public forms::TVrnEdit {
public:
    // The handler may be empty, as it is for the second edit of the range.
    RangeEdit(QWidget* parent, std::function<void()> left) : forms::TVrnEdit(parent), left_(std::move(left)) {}
    // The base class finishes its own leave handling first, so the handler sees the text as the
    // base class left it.
    void LeaveControl() override
    {
        forms::TVrnEdit::LeaveControl();
        if (left_)
            left_();
    }

private:
    std::function<void()> left_;
};

constexpr int CaptionTag = 913;
// The names must match the object names given in the constructor, since the tags are assigned by
// name.
constexpr platform::ui::NamedTag ControlTags[] = {{"PzvBazTar_L", 915},   {"PzvTar_L", 917}, {"DovTar_L", 919},
                                                  {"Kod_L", 921},         {"cbProje", 923},  {"cbEskiTarNe", 925},
                                                  {"cbKurFarkiIsle", 927}};

} // namespace

TBnkPzvFrm::TBnkPzvFrm()
{
    setWindowTitle(QStringLiteral("Banka Palso"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QWidget* area = KisitGrp();
    auto* layout = new QFormLayout;
    pzvBazTar_ = TransferDateEdit(area, "PzvBazTar");
    layout->addRow(NamedLabel(area, "PzvBazTar_L", QStringLiteral("Palso Baz Tarihi")), pzvBazTar_);
    pzvTar_ = TransferDateEdit(area, "PzvTar");
    layout->addRow(NamedLabel(area, "PzvTar_L", QStringLiteral("Palso Tarihi")), pzvTar_);
    dovTar_ = TransferDateEdit(area, "DovTar");
    layout->addRow(NamedLabel(area, "DovTar_L", QStringLiteral("Döviz Tarihi")), dovTar_);

    auto* range = new QHBoxLayout;
    // Leaving the first code copies it into an empty second one, so typing 100 selects 100 to 100,
    // a single account. For an open end, the second edit has to be cleared after the first was
    // left. The handler reads kod2_ only when it runs, so creating that edit afterwards is fine.
    kod1_ = new RangeEdit(area, [this] {
        if (kod2_->text().isEmpty())
            kod2_->setText(kod1_->text());
    });
    kod1_->setObjectName(QStringLiteral("Kod__1"));
    kod2_ = new RangeEdit(area, {});
    kod2_->setObjectName(QStringLiteral("Kod__2"));
    nrKod1_ = new forms::TVrnSpeedButton(area);
    nrKod1_->setObjectName(QStringLiteral("NRKod1"));
    nrKod1_->setText(QStringLiteral("NR"));
    nrKod2_ = new forms::TVrnSpeedButton(area);
    nrKod2_->setObjectName(QStringLiteral("NRKod2"));
    nrKod2_->setText(QStringLiteral("NR"));
    for (QWidget* widget : {static_cast<QWidget*>(kod1_), static_cast<QWidget*>(nrKod1_), static_cast<QWidget*>(kod2_),
                            static_cast<QWidget*>(nrKod2_)})
        range->addWidget(widget);
    auto* rangeLabel = new forms::TVrnLabel(area);
    rangeLabel->setObjectName(QStringLiteral("Kod_L"));
    rangeLabel->SetCaption(QStringLiteral("Banka Hes.Kod Aralığı"));
    // The label looks like a link to the bank accounts; nothing is opened from it.
    rangeLabel->SetVrnFormLinkEnabled(true);
    layout->addRow(rangeLabel, range);

    auto* project = new QHBoxLayout;
    cbProje_ = new QCheckBox(QStringLiteral("Proje Kırılımlı Palso"), area);
    cbProje_->setObjectName(QStringLiteral("cbProje"));
    cbProje_->hide();
    proje_ = new CheckedEdit(area, [this] { return ProjeExit(); });
    proje_->setObjectName(QStringLiteral("Proje"));
    proje_->hide();
    // The edit starts disabled to match the checked breakdown box that FormCreate sets when
    // projects are tracked.
    proje_->setEnabled(false);
    projeRehBtn_ = new forms::TRehberBtn(area);
    projeRehBtn_->setObjectName(QStringLiteral("ProjeRehBtn"));
    projeRehBtn_->LUTableName = QStringLiteral("Proje");
    projeRehBtn_->LUFieldName[0] = QStringLiteral("Proje_Kodu");
    projeRehBtn_->LUFieldName[1] = QStringLiteral("Proje_Aciklama");
    projeRehBtn_->LUCustomEdit = proje_;
    projeRehBtn_->hide();
    projeRehBtn_->setEnabled(false);
    project->addWidget(cbProje_);
    project->addWidget(proje_);
    project->addWidget(projeRehBtn_);
    layout->addRow(project);
    cbEskiTarNe_ = new QCheckBox(QStringLiteral("Eski kayıtlara palso tarihi atılsın"), area);
    cbEskiTarNe_->setObjectName(QStringLiteral("cbEskiTarNe"));
    layout->addRow(cbEskiTarNe_);
    cbKurFarkiIsle_ = new QCheckBox(QStringLiteral("Palso sonunda kur farkı kapatma yapılsın"), area);
    cbKurFarkiIsle_->setObjectName(QStringLiteral("cbKurFarkiIsle"));
    cbKurFarkiIsle_->setChecked(true);
    layout->addRow(cbKurFarkiIsle_);
    OptionsLayout()->addLayout(layout);
    // A short window must not squeeze the small controls below their own height.
    for (QWidget* widget : std::initializer_list<QWidget*>{nrKod1_, nrKod2_, cbProje_, projeRehBtn_, cbEskiTarNe_})
        widget->setMinimumHeight(widget->sizeHint().height());
    // The tags come last because the controls they name have to exist by then.
    platform::ui::SetComponentTags(*this, ControlTags);

    // The slot bodies run through Guarded because Qt does not support exceptions that leave a
    // slot.
    connect(nrKod1_, &QAbstractButton::clicked, this, [this] { platform::ui::Guarded([this] { NRKodClick(kod1_); }); });
    connect(nrKod2_, &QAbstractButton::clicked, this, [this] { platform::ui::Guarded([this] { NRKodClick(kod2_); }); });
    connect(cbProje_, &QCheckBox::clicked, this, [this] { platform::ui::Guarded([this] { cbProjeClick(); }); });
}

// Any answer but yes closes the form before the dates are filled in or the form is shown.
void TBnkPzvFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    if (core::ShowVorelkMesaj(core::MesajGetir(GoOnQuestion), core::MessageKind::Question) != core::AnswerYes) {
        close();
        return;
    }
    // The round trip through a date-time drops a time of day from the text, so that StrToDate can
    // read the result again below.
    const QString baseDate = platform::DateToStr(platform::StrToDateTime(PalsoTarihi()));
    pzvBazTar_->setText(baseDate);
    dovTar_->setText(baseDate);
    // The transfer is dated one day after the base date: a base date of 31 December gives 1
    // January.
    pzvTar_->setText(platform::DateToStr(platform::StrToDate(baseDate).AddDays(1)));
    show();
    InfoYaz(core::MesajGetir(FormNote));
    const auto* session = core::CurrentSession();
    if (session && session->Proje_Uygulamasi() == QLatin1Char('E')) {
        cbProje_->show();
        // setChecked emits no clicked signal, so cbProjeClick does not run here; the project edit
        // simply stays disabled as the constructor left it.
        cbProje_->setChecked(true);
        proje_->show();
        projeRehBtn_->show();
        cbProje_->setToolTip(core::MesajGetir(ProjectBreakdownHint));
    }
    proje_->setToolTip(core::MesajGetir(ProjectHint));
    cbKurFarkiIsle_->setToolTip(core::MesajGetir(RevaluationHint));
}

// The program number is set again at each activation, because the session is shared and another
// window may have put its own number there meanwhile.
void TBnkPzvFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto* session = core::CurrentSession())
            session->SetVorelk_Program(ProgramNumber);
}

// The lookup returns its choice through the shared RehberSonucu. It is emptied first, so that a
// lookup closed without a choice leaves the edit as it was instead of taking over an older result.
void TBnkPzvFrm::NRKodClick(forms::TVrnEdit* edit)
{
    core::SetRehberSonucu(QString());
    ledger::BankaHesapRehberi(QString(), true);
    if (!core::RehberSonucu().isEmpty())
        edit->setText(core::RehberSonucu());
    edit->setFocus();
}

// The typed code is open for entry only without the breakdown; the grey base colour shows the
// disabled state. The text is not cleared on disabling, but WriteOpeningBalances ignores it while
// the breakdown is on.
void TBnkPzvFrm::cbProjeClick()
{
    const bool typed = !cbProje_->isChecked();
    proje_->setEnabled(typed);
    QPalette palette = proje_->palette();
    palette.setColor(QPalette::Base, typed ? QColor(Qt::white) : palette.color(QPalette::Button));
    proje_->setPalette(palette);
    projeRehBtn_->setEnabled(typed);
}

// An empty code is accepted and means no fixed project. Any other code is looked up in the Proje
// table, and the result of that query decides.
bool TBnkPzvFrm::ProjeExit()
{
    const QString code = proje_->text().trimmed();
    if (code.isEmpty())
        return true;
    data::TXQuery query;
    return query.RecSQL(
        data::SQLWithNoLock(QStringLiteral("Select Proje_Kodu From Proje\nWhere Proje_Kodu = ") + core::Trnk(code)));
}

bool TBnkPzvFrm::OptionsKontrol()
{
    return BaseDateKontrol(*pzvBazTar_, pzvTar_);
}

void TBnkPzvFrm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

// StrToDate raises on text that is not a date, so this is called from ProcessBody and not earlier.
// The codes are passed as typed; BankTransfer trims them where it uses them.
BankTransferOptions TBnkPzvFrm::Options() const
{
    BankTransferOptions options;
    options.baseDate = platform::StrToDate(pzvBazTar_->text());
    options.transferDate = platform::StrToDate(pzvTar_->text());
    options.rateDate = platform::StrToDate(dovTar_->text());
    options.codeFrom = kod1_->text();
    options.codeTo = kod2_->text();
    options.byProject = cbProje_->isChecked();
    options.projectCode = proje_->text();
    options.oldRowsOnTransferDate = cbEskiTarNe_->isChecked();
    options.closeExchangeDifferences = cbKurFarkiIsle_->isChecked();
    return options;
}

// BankTransfer keeps a reference to Target(), which is enough here because Run finishes within the
// same expression.
void TBnkPzvFrm::ProcessBody()
{
    // Invalid dates raise here, inside the run, which logs them.
    BankTransfer(Target(), Options(), ProgressCallback(), ErrorCallback()).Run();
}

forms::TVrnForm* OpenBankTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TBnkPzvFrm>(owner, 24, prgNo);
}

} // namespace transfer
