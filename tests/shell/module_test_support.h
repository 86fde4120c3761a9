// The sample company with the host's login on the test's thread, the module's exports as the host finds them (here
// linked in), the texts of every message box, and a small program form that can stand in for any program.
#pragma once

#include "app/command_line.h"
#include "app/login.h"
#include "app/module_library.h"
#include "schema/ready_company.h"
#include "shell/program_menu.h"
#include "support/temp_folder.h"

#include "forms/vrn_form.h"
#include "transfer/base/transfer_form.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace shell_test {

// The exports of the module's code linked into the tests.
const app::ModuleExports& LinkedExports();

// A program form: a code edit that refuses to be left holding "X", a list, a box, OK, the progress text and the
// error log. OK writes its values into the progress text, logs an error when the box is ticked and tells how the
// run ended through the control-class table.
class ProgramForm : public forms::TVrnForm {
    Q_OBJECT
public:
    ProgramForm();

    QLineEdit* code = nullptr;
    QComboBox* kind = nullptr;
    QCheckBox* fail = nullptr;
    QPushButton* ok = nullptr;
    QPlainTextEdit* info = nullptr;
    QTextEdit* errors = nullptr;
    QString lastRunEnd;
    // OK also opens a report window, whose worker ends a moment later with "rapor" in its first cell.
    bool reports = false;
};

// A transfer form whose body reports one line of progress and copies the source's branches into the target under
// numbers 100 higher.
class TransferForm : public transfer::TPzvOnSorFrm {
    Q_OBJECT
public:
    void ProcessBody() override;

protected:
    void OkBtnClick() override;
};

forms::TVrnForm* OpenTransferForm(forms::TBasGFrmDM* owner, int prgNo);

// Opens a ProgramForm for any program.
forms::TVrnForm* OpenProgramForm(forms::TBasGFrmDM* owner, int prgNo);
// Opens a ProgramForm that reports.
forms::TVrnForm* OpenReportingForm(forms::TBasGFrmDM* owner, int prgNo);
// The program forms that are open now.
std::vector<ProgramForm*> OpenProgramForms();

class ModuleFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Logs in with the options as they stand.
    void LogIn();
    // The custom program parameter PALSO / key of the company's product line, on.
    void SetPalsoParameter(const QString& key);

    testing_support::TempFolder settings;
    testing_support::ReadyCompany sample{testing_support::CompanyKind::Sample};
    app::LoginOptions options;
    std::unique_ptr<app::Login> login;
    std::optional<app::ModuleHost> host;
    QStringList boxes;
    // Every program starts without a form, so that a test names the forms it opens.
    std::vector<std::unique_ptr<shell::ScopedMenuFactory>> noForms;
};

} // namespace shell_test
