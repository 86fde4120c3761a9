/*
 * Gathers the choices for the new-year copy and hands them over when OK is pressed. The
 * constructor builds the controls, FormCreate fills them from the session, the company list and
 * the program parameters, and the click handlers keep dependent edits enabled or cleared to match
 * their check boxes. OkBtnClick turns the state into NewYearOptions plus callbacks and lets
 * NewYearCopy do the checking and the work. Each run comes back through the processProc callback:
 * the body is parked in runBody_, ProcessProc is started, and ProcessBody executes what was
 * parked.
 */
#include "yearend/new_year_form.h"

#include "yearend/form_helpers.h"
#include "yearend/yearend_forms.h"

#include "core/custom_params.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "forms/radio_group.h"
#include "platform/number_text.h"
#include "platform/text_format.h"
#include "platform/ui/control_properties.h"
#include "transfer/base/company_context.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace yearend {

using core::Message;
using core::Module;

namespace {

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {{"Yil_L", 1720},       {"cbPalsoSonrasiAyniSirket", 1722},
                                                  {"cbStokFiyat", 1724}, {"chbBaskaDizin", 1726},
                                                  {"chbMaliAy", 1728},   {"edtYedekSir_L", 1730},
                                                  {"PzvSir_L", 122},     {"grpBaskaDizin", 1792}};
// The message of the window title.
constexpr int CaptionTag = 1;
constexpr int ProgramNo = 1;
constexpr Message Introduction{Module::Palso, 129};
// The order is the meaning: the index of the chosen item is passed on as the rounding code, so the
// captions must stay in the order normal, down, up, none (0 to 3).
constexpr int RoundingItems[] = {355, 356, 357, 361};
constexpr Message NewCompanyYear{Module::Palso, 1904};
constexpr Message YearNotInteger{Module::Palso, 884};

// Gives 0 without a session, which NewYearOptions::sourceYear reads as "not known, not checked"
// and FormCreate as "leave the year empty".
int SessionYear()
{
    const auto* session = core::CurrentSession();
    return session ? session->SirketYili() : 0;
}

} // namespace

THazirlikFrm::THazirlikFrm()
{
    setWindowTitle(QStringLiteral("Yeni Yıl Kopyalama"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QVBoxLayout& options = *OptionsLayout();
    QWidget* area = KisitGrp();
    PzvSir = new CheckedEdit(area, QStringLiteral("PzvSir"), [this] { return PzvSirExit(*PzvSir); });
    // No length cut: a name too long is refused with its reason.
    PzvSir->setMaxLength(core::CompanyNameLength + 1);
    AddLabelled(area, options, QStringLiteral("Palso Şirketi"), PzvSir);
    Yil = new CheckedEdit(area, QStringLiteral("Yil"), [this] { return YilExit(); });
    Yil->setMaxLength(4);
    AddLabelled(area, options, QStringLiteral("Kapanan Yıl"), Yil);
    // Beside the year closed, the year it makes: the new company's.
    lblYeniYil = new QLabel(area);
    lblYeniYil->setObjectName(QStringLiteral("lblYeniYil"));
    // The row added last is the one holding the year edit, so this must follow its AddLabelled
    // call directly. Any row added in between would receive the label instead.
    if (auto* row = qobject_cast<QHBoxLayout*>(options.itemAt(options.count() - 1)->layout()))
        row->insertWidget(2, lblYeniYil);
    connect(Yil, &QLineEdit::textChanged, this, [this] { ShowNewYear(); });
    chbMaliAy =
        AddCheckBox(area, options, QStringLiteral("chbMaliAy"), QStringLiteral("Mali Başlangıç Ayı Dikkate Alınsın"));

    pnlYTL = new QWidget(area);
    pnlYTL->setObjectName(QStringLiteral("pnlYTL"));
    auto* ytl = new QVBoxLayout(pnlYTL);
    ytl->setContentsMargins(0, 0, 0, 0);
    auto* rounding = new QHBoxLayout;
    rgFiyatYuv = new forms::TRadioGroup(pnlYTL);
    rgFiyatYuv->setObjectName(QStringLiteral("rgFiyatYuv"));
    rgFiyatYuv->setTitle(QStringLiteral("YTL Düzeltmede Satış Fiyatların Yuvarlanması"));
    rgAfiyatYuv = new forms::TRadioGroup(pnlYTL);
    rgAfiyatYuv->setObjectName(QStringLiteral("rgAfiyatYuv"));
    rgAfiyatYuv->setTitle(QStringLiteral("YTL Düzeltmede Alış Fiyatların Yuvarlanması"));
    rounding->addWidget(rgFiyatYuv);
    rounding->addWidget(rgAfiyatYuv);
    ytl->addLayout(rounding);
    cbYTLDizayn =
        AddCheckBox(pnlYTL, *ytl, QStringLiteral("cbYTLDizayn"),
                    QStringLiteral("Standart Dizaynlarınızdaki Parasal Sahalarınız YTL ye Göre Düzeltilsin Mi"));
    options.addWidget(pnlYTL);
    cbStokFiyat = AddCheckBox(area, options, QStringLiteral("cbStokFiyat"),
                              QStringLiteral("Önceki Yıl Fiyat Listeleri Yeni Yıla Aktarılsın"));

    grpBaskaDizin = new QGroupBox(QStringLiteral("MSSQL Dizin"), area);
    grpBaskaDizin->setObjectName(QStringLiteral("grpBaskaDizin"));
    auto* folder = new QHBoxLayout(grpBaskaDizin);
    chbBaskaDizin = new QCheckBox(QStringLiteral("Veritabanı yedeği için başka dizin kullan"), grpBaskaDizin);
    chbBaskaDizin->setObjectName(QStringLiteral("chbBaskaDizin"));
    edtBaskaDizin = new QLineEdit(grpBaskaDizin);
    edtBaskaDizin->setObjectName(QStringLiteral("edtBaskaDizin"));
    // Starts disabled to match the unchecked box; ChbBaskaDizinClick switches it from then on.
    edtBaskaDizin->setEnabled(false);
    folder->addWidget(chbBaskaDizin);
    folder->addWidget(edtBaskaDizin, 1);
    options.addWidget(grpBaskaDizin);

    cbPalsoSonrasiAyniSirket = AddCheckBox(area, options, QStringLiteral("cbPalsoSonrasiAyniSirket"),
                                           QStringLiteral("Palso sonrasında aynı şirket ismiyle devam edilsin"));
    edtYedekSir = new CheckedEdit(area, QStringLiteral("edtYedekSir"), [this] { return PzvSirExit(*edtYedekSir); });
    edtYedekSir->setMaxLength(30);
    lblYedekSir = AddLabelled(area, options, QStringLiteral("Yedek Şirketi"), edtYedekSir);
    edtYedekSir->setEnabled(false);
    lblYedekSir->setEnabled(false);

    // toggled also fires when code changes a box, so the setChecked calls in FormCreate run these
    // handlers too, not just the user's clicks.
    connect(chbBaskaDizin, &QCheckBox::toggled, this, [this] { ChbBaskaDizinClick(); });
    connect(cbPalsoSonrasiAyniSirket, &QCheckBox::toggled, this, [this] { CbPalsoSonrasiAyniSirketClick(); });
    platform::ui::SetComponentTags(*this, ControlTags);
}

// The configured backup folder, trimmed. Without a session or parameters it is empty, which the
// callers treat the same as a parameter that was not filled in.
QString THazirlikFrm::BackupFolderParameter() const
{
    const auto* session = core::CurrentSession();
    const auto params = session ? session->PrgParam() : nullptr;
    return params ? params->Get_GrpStrValue(QStringLiteral("PALSO"), QStringLiteral("MSSQLBACKUPDIZIN")).trimmed()
                  : QString();
}

void THazirlikFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    if (auto* panel = findChild<QWidget*>(QStringLiteral("Pnl0")))
        panel->hide();
    // When the panel is hidden its radio groups still hold index 0, so OK passes on normal
    // rounding.
    pnlYTL->setVisible(transfer::RedenominationOn());
    QStringList items;
    for (const int number : RoundingItems)
        items << core::AktifMesajGetir(number);
    rgFiyatYuv->SetItems(items);
    rgAfiyatYuv->SetItems(items);
    rgFiyatYuv->SetItemIndex(0);
    rgAfiyatYuv->SetItemIndex(0);
    PzvSir->setText(PalsoSirket()->text());
    data::TXQuery year;
    year.RecSQL(QStringLiteral("SELECT PZVYIL FROM ") +
                core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("sirketler30")) +
                QStringLiteral(" WHERE SIRKET = ") + core::Trnk(transfer::AktifSirket(true)));
    // A company that has not been closed before stores no year: its own year is the one it closes.
    const int stored = year.Eof() ? 0 : static_cast<int>(year.Fields(0).AsInteger());
    // The stored year wins, then the session's year, then an empty edit. With 0 stored and a
    // session year of 2024 the edit shows 2024; with both 0 the user has to type the year.
    Yil->setText(stored > 0 ? QString::number(stored) : SessionYear() > 0 ? QString::number(SessionYear()) : QString());
    ShowNewYear();
    const auto* session = core::CurrentSession();
    // Without a session the database is taken to be SQL Server, so the folder group is shown.
    const bool msSql = !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
    grpBaskaDizin->setVisible(msSql);
    if (msSql && !BackupFolderParameter().isEmpty()) {
        // Checking the box runs ChbBaskaDizinClick, which enables the edit. Without a configured
        // folder the box stays unchecked and the server's own folder is used.
        chbBaskaDizin->setChecked(true);
        edtBaskaDizin->setText(BackupFolderParameter());
    }
    InfoYaz(core::AktifMesajGetir(Introduction.number));
    cbStokFiyat->setVisible(core::OnayliSurumKontrol(9, 0, 18, false));
    cbPalsoSonrasiAyniSirket->setChecked(false);
}

void THazirlikFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // ActivationChange arrives when the window loses activation as well, so the test for the
    // active window keeps the program number from being set on the way out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetCurrentProgram(ProgramNo);
}

// The new company; in the same-company mode the current company, which becomes the new year.
QString THazirlikFrm::WrittenCompany() const
{
    return cbPalsoSonrasiAyniSirket->isChecked() ? transfer::AktifSirket(true) : PzvSir->text().trimmed().toUpper();
}

// Typing 2024 shows the message with 2025. Text that is not an integer, as while the edit is being
// filled, clears the label without a warning; the warning belongs to YilExit.
void THazirlikFrm::ShowNewYear()
{
    const auto year = platform::TryStrToInt(Yil->text().trimmed());
    lblYeniYil->setText(year ? platform::Format(core::MesajGetir(NewCompanyYear), {QString::number(*year + 1)})
                             : QString());
}

// Tests that the text is an integer and nothing more; whether the year fits the current company is
// left to the checks that follow OK.
bool THazirlikFrm::YilExit()
{
    if (platform::TryStrToInt(Yil->text().trimmed()))
        return true;
    // The focus goes back with the reason, not in silence.
    core::ShowVorelkMesaj(core::MesajGetir(YearNotInteger), core::MessageKind::Warning);
    return false;
}

// Serves both the new company and the backup company. An empty name passes, so that the user can
// leave the edit before deciding; a name that is present must be a valid company code.
bool THazirlikFrm::PzvSirExit(const CheckedEdit& edit)
{
    const QString name = edit.text().trimmed();
    return name.isEmpty() || core::SirketKoduGecerliMi(name);
}

// Unchecking discards the typed folder. Checking fills in the configured one only when the edit is
// empty, so text already there survives.
void THazirlikFrm::ChbBaskaDizinClick()
{
    edtBaskaDizin->setEnabled(chbBaskaDizin->isChecked());
    if (!chbBaskaDizin->isChecked())
        edtBaskaDizin->clear();
    else if (edtBaskaDizin->text().isEmpty())
        edtBaskaDizin->setText(BackupFolderParameter());
}

// In the same-company mode the target is the current company, so its edit is filled and locked
// while the backup company's edit opens. Leaving the mode empties the backup name, so that no
// stale one reaches the options.
void THazirlikFrm::CbPalsoSonrasiAyniSirketClick()
{
    const bool same = cbPalsoSonrasiAyniSirket->isChecked();
    edtYedekSir->setEnabled(same);
    lblYedekSir->setEnabled(same);
    if (same)
        PzvSir->setText(transfer::AktifSirket(true));
    else
        edtYedekSir->clear();
    PzvSir->setEnabled(!same);
}

// The names and the year go over as typed, since NewYearCopy does the checks and asks for focus
// through the callback when it refuses one.
void THazirlikFrm::OkBtnClick()
{
    NewYearOptions options;
    options.pzvSir = PzvSir->text();
    options.yil = Yil->text();
    options.maliAy = chbMaliAy->isChecked();
    // A negative index, meaning no selection, becomes 0, normal rounding, so the code handed over
    // is never below the valid range.
    options.satisYuv = static_cast<short>(std::max(0, rgFiyatYuv->ItemIndex()));
    options.alisYuv = static_cast<short>(std::max(0, rgAfiyatYuv->ItemIndex()));
    options.ytlDizayn = cbYTLDizayn->isChecked();
    // A box hidden because the version does not offer the option counts as unchecked, whatever its
    // state.
    options.stokFiyat = cbStokFiyat->isVisible() && cbStokFiyat->isChecked();
    options.backupFolder = chbBaskaDizin->isChecked() ? edtBaskaDizin->text().trimmed() : QString();
    options.sameCompany = cbPalsoSonrasiAyniSirket->isChecked();
    options.yedekSir = edtYedekSir->text();
    options.storedTarget = PalsoSirket()->text();
    options.sourceCompany = transfer::AktifSirket(true);
    options.sourceYear = SessionYear();

    NewYearCopy::Callbacks callbacks;
    callbacks.progress = ProgressCallback();
    callbacks.hataYaz = ErrorCallback();
    callbacks.ask = [](const QString& question) {
        return core::ShowVorelkMesaj(question, core::MessageKind::Question) == core::AnswerYes;
    };
    callbacks.focus = [this](NewYearField field) {
        // Indexed by the enum's value, so the order here must match NewYearField: PzvSir, Yil,
        // YedekSir. Reordering one without the other would focus the wrong edit.
        CheckedEdit* edits[] = {PzvSir, Yil, edtYedekSir};
        edits[static_cast<int>(field)]->setFocus();
    };
    callbacks.hasErrors = [this] { return HasErrors(); };
    callbacks.chooseFolder = [this](const QString& caption) {
        return QFileDialog::getExistingDirectory(this, caption);
    };
    callbacks.processProc = [this](const std::function<void()>& body) {
        // ProcessProc takes no argument, so the body travels through the member. It is set anew
        // for each run, as the same-company mode makes two, and cleared afterwards so that a later
        // run cannot repeat an old body.
        runBody_ = body;
        const transfer::RunEnd end = ProcessProc();
        runBody_ = nullptr;
        return end;
    };
    // The copy object lives just for this statement, so neither the body nor a callback may be
    // kept for use after OkBtnClick returns.
    NewYearCopy(options, callbacks).OkBtnClick();
}

// The base class's part comes first, then the body parked by OkBtnClick. With none parked, the
// base part is all that happens.
void THazirlikFrm::ProcessBody()
{
    TPzvOnSorFrm::ProcessBody();
    if (runBody_)
        runBody_();
}

forms::TVrnForm* OpenNewYearCopy(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<THazirlikFrm>(owner, 24, prgNo);
}

} // namespace yearend
