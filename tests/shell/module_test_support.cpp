#include "shell/module_test_support.h"

#include "shell/module_exports.h"

#include "family/message_box.h"
#include "platform/settings_store.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace shell_test {

namespace {

class RefusingEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    void LeaveControl() override
    {
        if (text() == QLatin1String("X"))
            throw platform::Exception(QStringLiteral("X is not a code"));
    }
};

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
    errors->setObjectName(QStringLiteral("Hata"));
    auto* layout = new QVBoxLayout(this);
    for (QWidget* control : std::initializer_list<QWidget*>{code, kind, fail, ok, info, errors})
        layout->addWidget(control);
    connect(ok, &QPushButton::clicked, this, [this] {
        info->setPlainText(code->text() + QLatin1Char(' ') + QString::number(kind->currentIndex()));
        if (fail->isChecked())
            errors->append(QStringLiteral("kayıt yazılamadı"));
        lastRunEnd = QStringLiteral("Finished");
    });
}

void TransferForm::ProcessBody()
{
    ProcessInfo(QStringLiteral("aktarılıyor: ") + Target().Name());
}

void TransferForm::OkBtnClick()
{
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
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ProgramForm*>(widget); form && form->isVisible())
            forms.push_back(form);
    return forms;
}

void ModuleFixture::SetUp()
{
    for (const shell::MenuRow& row : shell::PalsoMenuRows())
        if (row.kind == shell::MenuRowKind::Program)
            noForms.push_back(std::make_unique<shell::ScopedMenuFactory>(row.program, nullptr));
    platform::SetMachineSettingsFolder(settings.Path());
    options.dataFolder = sample.Folder();
    options.company = QStringLiteral("ORNEK");
    options.user = QStringLiteral("YONETICI");
    family::MessageBoxes& messageBoxes = family::InstallMessageBoxes();
    messageBoxes.AnswerAutomatically(family::AnswerNo);
    messageBoxes.SetSink([this](const QString& text) { boxes << text; });
}

void ModuleFixture::TearDown()
{
    host.reset();
    login.reset();
    family::InstallMessageBoxes().SetSink({});
    platform::SetMachineSettingsFolder(QString());
}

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
