#include "family/code_window.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "family/script_library.h"
#include "forms/basis_form.h"
#include "forms/component_wrappers.h"
#include "forms/script_editor.h"
#include "platform/dispatch.h"
#include "platform/library.h"
#include "scripting/script_value.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

namespace family {

namespace {

constexpr core::Message CodeWindowCaption{core::Module::Vorelk, 9850};
constexpr core::Message RunCaption{core::Module::Vorelk, 9851};

const QString FormObjectName = QStringLiteral("Form");
const QString ConsoleObjectName = QStringLiteral("Console");

} // namespace

// The script's `Console`: each WriteLine puts its argument, as CStr gives it, on a line of the window's pane. Once
// the window is gone the lines go nowhere.
class ScriptConsole : public platform::DispatchObject {
public:
    explicit ScriptConsole(QPlainTextEdit* pane) : pane_(pane) {}

    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<ScriptConsole> members(
            QStringLiteral("Console"), {platform::Method("WriteLine", &ScriptConsole::WriteLine)});
        return members;
    }

    void WriteLine(const platform::Variant& value)
    {
        const QString text = scripting::Value::FromVariant(value).ToString();
        if (pane_)
            pane_->appendPlainText(text);
    }

private:
    QPointer<QPlainTextEdit> pane_;
};

CodeWindow::CodeWindow(core::DataGlobalRef session, QWidget& form)
    : QWidget(&form, Qt::Window), form_(&form), session_(std::move(session))
{
    setObjectName(QStringLiteral("frmKodPenceresi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(core::MesajGetir(CodeWindowCaption).arg(form.windowTitle()));

    editor_ = new forms::TKWTZXP;
    editor_->setObjectName(QStringLiteral("edtKod"));
    output_ = new QPlainTextEdit;
    output_->setObjectName(QStringLiteral("memKonsol"));
    output_->setReadOnly(true);
    run_ = new QPushButton(core::MesajGetir(RunCaption));
    run_->setObjectName(QStringLiteral("btnCalistir"));
    connect(run_, &QPushButton::clicked, this, [this] { Run(); });

    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(editor_);
    panes->addWidget(output_);
    panes->setStretchFactor(0, 2);
    panes->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addWidget(run_, 0, Qt::AlignRight);
    resize(640, 480);

    console_ = std::make_shared<ScriptConsole>(output_);
}

CodeWindow::~CodeWindow() = default;

std::shared_ptr<scripting::ICoreScript> CodeWindow::Engine()
{
    if (const auto* form = qobject_cast<forms::TBasisVrnForm*>(form_.data()))
        if (auto engine = RunTimeScriptEngine(form->ScriptEngineId()))
            return engine;
    if (!ownEngine_) {
        const auto context =
            session_ ? std::make_shared<core::TBasisStackGlobal>(session_) : core::GetCurrentBasisStackGlobal();
        ownEngine_ = scripting::GetNewCoreScript(context);
        if (form_)
            if (auto object = forms::GetComponentDispatch(*form_))
                ownEngine_->AddObject(FormObjectName, object, false);
    }
    return ownEngine_;
}

bool CodeWindow::Run()
{
    output_->clear();
    editor_->setExtraSelections({});
    const std::shared_ptr<scripting::ICoreScript> engine = Engine();
    engine->AddObject(ConsoleObjectName, console_, false);
    try {
        engine->ExecuteStatement(editor_->SourceCode());
        return true;
    } catch (const platform::Exception& error) {
        const scripting::ScriptError& where = engine->Engine().Error();
        ShowError(error.Message(), where.line, where.column);
        return false;
    }
}

void CodeWindow::ShowError(const QString& text, int line, int column)
{
    output_->appendPlainText(text);
    const QTextBlock block = editor_->document()->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::clamp(column - 1, 0, block.length() - 1));
    editor_->setTextCursor(cursor);
    editor_->setFocus();
    // The failing line stays marked until the next run.
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.format.setBackground(QColor(255, 220, 220));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    editor_->setExtraSelections({mark});
}

CodeWindow* FindCodeWindow(QWidget& form)
{
    return form.findChild<CodeWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void RegisterCodeGenerator()
{
    platform::Library library(core::ZanticLibrary);
    library.Add(core::OpenRuntimeEntry, [](core::DataGlobalRef session, QWidget* form, QObject*) {
        if (!form)
            return;
        CodeWindow* window = FindCodeWindow(*form);
        if (!window)
            window = new CodeWindow(std::move(session), *form);
        window->show();
        window->raise();
        window->activateWindow();
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
