/*
 * Starts a login to the sample company with every program's form taken away, and supplies small
 * forms that a test puts in place by program number. SetUp removes the forms, redirects the
 * machine settings, fills the login options and routes message texts into a list; a test can still
 * change options or data before it calls LogIn. LogIn builds the login and then the host on the
 * linked-in exports, and TearDown drops them in the opposite order. Opened forms are not recorded
 * here but found again among the application's visible windows.
 */
#include "shell/module_test_support.h"

#include "shell/module_exports.h"

#include "data/query.h"
#include "family/message_box.h"
#include "platform/settings_store.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "reports/report_book.h"
#include "reports/report_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace shell_test {

namespace {

// The text X can be entered and is refused only when the control is left, by an exception. Other
// texts, the empty one included, pass.
class RefusingEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    void LeaveControl() override
    {
        if (text() == QLatin1String("X"))
            throw platform::Exception(QStringLiteral("X is not a code"));
    }
};

// Registered once, while this constant is initialised. The cast in the getter holds because the
// entry is tied to ProgramForm's own meta object.
const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&ProgramForm::staticMetaObject,
         {QStringLiteral("TProgramForm")},
         {{QStringLiteral("LastRunEnd"),
           [](const QObject& form) { return platform::Variant(static_cast<const ProgramForm&>(form).lastRunEnd); },
           {}}}});
    return true;
}();

} // namespace

const app::ModuleExports& LinkedExports()
{
    static const app::ModuleExports exports{
        &InitDll,          &ProgramCalistir,      &GetProgramList,       &ModulKapat,        &ModulCalistir,
        &OpenModulProgram, &CloseActiveModulForm, &GetActiveProgramList, &GetMainformHandle, &DoNotShowMainForm,
        &IsVorelkAppRTL,   &SetCurrentGenelDLL,   &GetCallerIndetifier,
    };
    return exports;
}

// The object names are the names by which a program run sets the controls, so the tests depend on
// them as much as on the members.
ProgramForm::ProgramForm()
{
    (void)registered;
    setObjectName(QStringLiteral("ProgramForm"));
    code = new RefusingEdit;
    code->setObjectName(QStringLiteral("Kod"));
    kind = new QComboBox;
    kind->setObjectName(QStringLiteral("Tur"));
    kind->addItems({QStringLiteral("Bir"), QStringLiteral("İki")});
    fail = new QCheckBox(QStringLiteral("Hata"));
    fail->setObjectName(QStringLiteral("HataVer"));
    ok = new QPushButton(QStringLiteral("Tamam"));
    ok->setObjectName(QStringLiteral("OkBtn"));
    info = new QPlainTextEdit;
    info->setObjectName(QStringLiteral("Info"));
    errors = new QTextEdit;
    // The log's object name is the same word as the caption of the box, whose own object name is
    // HataVer.
    errors->setObjectName(QStringLiteral("Hata"));
    auto* layout = new QVBoxLayout(this);
    // Adding a control to the layout makes the form its parent, so the form deletes it and the raw
    // pointers are good as long as the form lives.
    for (QWidget* control : std::initializer_list<QWidget*>{code, kind, fail, ok, info, errors})
        layout->addWidget(control);
    connect(ok, &QPushButton::clicked, this, [this] {
        info->setPlainText(code->text() + QLatin1Char(' ') + QString::number(kind->currentIndex()));
        if (fail->isChecked())
            errors->append(QStringLiteral("kayıt yazılamadı"));
        // Set even when an error was just logged, so the error log alone tells such a run from a
        // good one.
        lastRunEnd = QStringLiteral("Finished");
        if (!reports)
            return;
        auto* report = forms::TBasisVrnForm::Create<reports::TBasisRaporForm>(OwnerModule(), 24, VrnPrgNo());
        report->show();
        // The report is the timer's context object: if the window is destroyed first, the call is
        // dropped and does not touch a deleted report.
        QTimer::singleShot(100, report, [report] {
            report->RaporBook().SetTextRC(1, 1, QStringLiteral("rapor"));
            report->SetBitti(true, false);
        });
    });
}

forms::TVrnForm* OpenReportingForm(forms::TBasGFrmDM* owner, int prgNo)
{
    auto* form = forms::TBasisVrnForm::Create<ProgramForm>(owner, 24, prgNo);
    form->reports = true;
    form->show();
    return form;
}

void TransferForm::ProcessBody()
{
    ProcessInfo(QStringLiteral("aktarılıyor: ") + Target().Name());
    data::TXQuery query;
    // KarsiSirket names the table in the target, while the table read from is the source's own.
    // Branch 1 arrives as 101, and MERKEZMI and AKTIF are set to H and E whatever the source row
    // holds. A second run into the same target would insert the same numbers again.
    query.Execute(QStringLiteral("INSERT INTO %1 (SUBE_KODU, ISLETME_KODU, UNVAN, MERKEZMI, AKTIF) "
                                 "SELECT SUBE_KODU + 100, ISLETME_KODU, UNVAN, 'H', 'E' FROM TBLSUBELER")
                      .arg(KarsiSirket(QStringLiteral("TBLSUBELER"))));
}

void TransferForm::OkBtnClick()
{
    // The base class handles the click first; if it throws, the transfer does not start.
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

forms::TVrnForm* OpenTransferForm(forms::TBasGFrmDM* owner, int prgNo)
{
    auto* form = forms::TBasisVrnForm::Create<TransferForm>(owner, 24, prgNo);
    form->show();
    return form;
}

forms::TVrnForm* OpenProgramForm(forms::TBasGFrmDM* owner, int prgNo)
{
    auto* form = forms::TBasisVrnForm::Create<ProgramForm>(owner, 24, prgNo);
    form->show();
    return form;
}

std::vector<ProgramForm*> OpenProgramForms()
{
    std::vector<ProgramForm*> forms;
    // Visibility is required because a closed form can still exist while it waits for its deferred
    // deletion.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ProgramForm*>(widget); form && form->isVisible())
            forms.push_back(form);
    return forms;
}

void ModuleFixture::SetUp()
{
    // A null factory leaves a program without a form. The setting lasts as long as its object, so
    // the objects are kept in the fixture, and a test's own factory for the same program is put on
    // top of them.
    for (const shell::MenuRow& row : shell::PalsoMenuRows())
        if (row.kind == shell::MenuRowKind::Program)
            noForms.push_back(std::make_unique<shell::ScopedMenuFactory>(row.program, nullptr));
    platform::SetMachineSettingsFolder(settings.Path());
    options.dataFolder = sample.Folder();
    options.company = QStringLiteral("ORNEK");
    options.user = QStringLiteral("YONETICI");
    family::MessageBoxes& messageBoxes = family::InstallMessageBoxes();
    // An answer is set from the start, so that a question no test expects does not wait for a
    // user.
    messageBoxes.AnswerAutomatically(family::AnswerNo);
    messageBoxes.SetSink([this](const QString& text) { boxes << text; });
}

void ModuleFixture::TearDown()
{
    // The host works within the login's session and so has to go first.
    host.reset();
    login.reset();
    // The sink holds a pointer to this fixture and must be gone before the fixture is.
    family::InstallMessageBoxes().SetSink({});
    platform::SetMachineSettingsFolder(QString());
}

// Can be called again once host and login have been reset, as tests with several cases do.
void ModuleFixture::LogIn()
{
    login = std::make_unique<app::Login>(options);
    host.emplace(LinkedExports());
}

void ModuleFixture::SetPalsoParameter(const QString& key)
{
    sample.Db().Run(QStringLiteral("INSERT INTO VORELK..PRGOZELPRM (PAKETNO, GRUPKOD, ANAHTAR, DEGER) "
                                   "VALUES (0, 'PALSO', ?, 'E')"),
                    {{key}});
}

} // namespace shell_test
