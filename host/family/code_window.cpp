/*
 * Opens a window over a form in which statements are typed and run against that form. Run fetches
 * a script engine through Engine, gives it the console that writes into the lower pane, and
 * executes the editor's text; a failure goes to ShowError, which prints it and marks its line. The
 * window is a child of its form, and FindCodeWindow relies on this to keep to one window per form.
 */
#include "family/code_window.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "family/script_library.h"
#include "forms/basis_form.h"
#include "forms/script_editor.h"
#include "platform/library.h"
#include "scripting/script_console.h"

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

const QString ConsoleObjectName = QStringLiteral("Console");

} // namespace

// As a child of the form the window goes when the form goes, and also when it is closed, whichever
// comes first.
CodeWindow::CodeWindow(QWidget& form) : QWidget(&form, Qt::Window), form_(&form)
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

    // The splitter and the layout take over the widgets, which were created without a parent.
    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(editor_);
    panes->addWidget(output_);
    panes->setStretchFactor(0, 2);
    panes->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addWidget(run_, 0, Qt::AlignRight);
    resize(640, 480);

    // Once the window is gone, what its console writes goes nowhere.
    console_ =
        std::make_shared<scripting::ScriptConsole>([pane = QPointer<QPlainTextEdit>(output_)](const QString& line) {
            if (pane)
                pane->appendPlainText(line);
        });
}

CodeWindow::~CodeWindow() = default;

// Prefers the form's run-time engine and asks for it again at each call, since it may come or go
// between runs. The window's own engine is made at first need and then kept, so later runs use the
// same one.
std::shared_ptr<scripting::ICoreScript> CodeWindow::Engine()
{
    if (const auto* form = qobject_cast<forms::TBasisVrnForm*>(form_.data()))
        if (auto engine = RunTimeScriptEngine(form->ScriptEngineId()))
            return engine;
    if (!ownEngine_ && form_)
        ownEngine_ = NewFormScriptHost(*form_);
    return ownEngine_;
}

bool CodeWindow::Run()
{
    output_->clear();
    editor_->setExtraSelections({});
    const std::shared_ptr<scripting::ICoreScript> engine = Engine();
    // Done at each run, because Engine may give a different engine than last time.
    engine->AddObject(ConsoleObjectName, console_, false);
    try {
        engine->ExecuteStatement(editor_->SourceCode());
        return true;
    } catch (const platform::Exception& error) {
        // The exception brings the text, the engine the place of the error. Exceptions of other
        // kinds are not caught here.
        const scripting::ScriptError& where = engine->Engine().Error();
        ShowError(error.Message(), where.line, where.column);
        return false;
    }
}

void CodeWindow::ShowError(const QString& text, int line, int column)
{
    output_->appendPlainText(text);
    // An error outside the code (line 0) has no place in it.
    const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
    if (line <= 0 || !block.isValid())
        return;
    QTextCursor cursor(block);
    // Columns count from 1 and are cut to the line: in a line of 10 characters column 99 puts the
    // cursor after the tenth, column 0 at the start. length() includes the block's end mark, hence
    // the minus 1.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, std::clamp(column - 1, 0, block.length() - 1));
    editor_->setTextCursor(cursor);
    editor_->setFocus();
    // The failing line stays marked until the next run.
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.format.setBackground(QColor(255, 220, 220));
    // The cursor selects nothing; this property makes the background cover its whole line.
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    editor_->setExtraSelections({mark});
}

CodeWindow* FindCodeWindow(QWidget& form)
{
    // Any name matches, but only direct children count, so a window belonging to a form nested
    // inside this one is not taken for its own.
    return form.findChild<CodeWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

void RegisterCodeGenerator()
{
    platform::Library library(core::ZanticLibrary);
    // The session handle is the calling thread's own; the window's host takes that thread's context.
    library.Add(core::OpenRuntimeEntry, [](core::DataGlobalRef, QWidget* form, QObject*) {
        if (!form)
            return;
        CodeWindow* window = FindCodeWindow(*form);
        // A second call brings the open window forward with its text kept; after closing, a new
        // one is made.
        if (!window)
            window = new CodeWindow(*form);
        window->show();
        window->raise();
        window->activateWindow();
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
