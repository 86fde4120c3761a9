/*
 * Shows a modal list of programs and turns the chosen row into a link action. The constructor
 * creates the view and its columns first, then the menu and the display options, and binds the
 * program list last. A double click runs ChooseFocused, which fills the result and closes the
 * window with ModalOk; the caller's link info is written only after that modal result. Showing or
 * activating the window also changes the current session, setting its running module and program
 * to -1.
 */
#include "grids/link_target_window.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "forms/control_session.h"
#include "grids/data_sources.h"
#include "grids/program_list.h"
#include "links/link_factory.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace grids {

namespace {

constexpr int ModInfoCaption = 547;
constexpr int ProgNoCaption = 579;
constexpr int ProgNameCaption = 557;
constexpr int WindowCaption = 6149;
constexpr int ExpandAllCaption = 4710;
constexpr int CollapseAllCaption = 4711;
// The modal result of a window closed by a choice.
constexpr int ModalOk = 1;
inline const QString FindHint = QStringLiteral("Buradan arama yapabilirsiniz...");

// The module number in front of the first "-" of a ModInfo text.
int ModuleOf(const QVariant& value)
{
    const QString text = value.toString();
    // A text such as "12-Stock" gives 12. Without a "-" indexOf returns -1 and left(-1) keeps the
    // whole text, so "7" gives 7; a text that is no number gives 0.
    return text.left(text.indexOf(QLatin1Char('-'))).trimmed().toInt();
}

} // namespace

TfrmLinkFormSelection::TfrmLinkFormSelection()
    : grid_(new TVorelkCxGrid(this)), result_(std::make_unique<links::TVrnLinkInfo>())
{
    setObjectName(QStringLiteral("frmLinkFormSelection"));
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(487, 595);
    const auto& controls = forms::CurrentControlSession();
    setWindowTitle(controls.CommonMessage(WindowCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_->setObjectName(QStringLiteral("grdPrograms"));
    layout->addWidget(grid_);

    auto view = std::make_unique<TVorelkCxGridListView>(*grid_);
    // The plain pointer is taken before the move, because the grid owns the view afterwards.
    view_ = view.get();
    grid_->SetView(std::move(view));
    const struct {
        const char* property;
        int width;
        int caption;
    } columns[] = {{"ModInfo", 172, ModInfoCaption}, {"ProgNo", 56, ProgNoCaption}, {"ProgName", 245, ProgNameCaption}};
    // The array's order decides the order of creation, and the comparison set on column 0 below
    // counts on ModInfo being first.
    for (const auto& [property, width, caption] : columns) {
        auto& column = view_->CreateColumn();
        column.Name = QLatin1String(property);
        column.Caption = controls.CommonMessage(caption);
        column.Width = width;
        column.VorelkOptions.DataPropName = QLatin1String(property);
        column.VorelkOptions.GridColumnType = TVorelk_GridColumType::CtypeString;
    }
    // Modules sort by their number, not by their text: 4 before 12.
    view_->GetColumn(0).Compare = [](const QVariant& a, const QVariant& b) {
        const int left = ModuleOf(a);
        const int right = ModuleOf(b);
        // Two different texts with the same module number compare as equal.
        return left > right ? 1 : left == right ? 0 : -1;
    };

    auto* menu = new QMenu(this);
    auto* expand = menu->addAction(controls.CommonMessage(ExpandAllCaption));
    expand->setProperty("tag", -ExpandAllCaption);
    connect(expand, &QAction::triggered, this, [this] { grid_->Grid().ExpandAll(); });
    auto* collapse = menu->addAction(controls.CommonMessage(CollapseAllCaption));
    collapse->setProperty("tag", -CollapseAllCaption);
    connect(collapse, &QAction::triggered, this, [this] { grid_->Grid().CollapseAll(); });
    grid_->SetPopupMenu(menu);
    grid_->Loaded();

    auto& shown = grid_->Grid();
    shown.SetFindPanel(true, FindHint, false);
    shown.SetMultiSelect(true);
    shown.SetGroupByBoxVisible(false);
    shown.SetIndicator(true);
    // The columns fill the width: the last one takes what the designed widths leave.
    shown.Tree().header()->setStretchLastSection(true);
    shown.Tree().setEditTriggers(QAbstractItemView::NoEditTriggers);

    programs_ = std::make_unique<TModuleEngine>(false, true);
    // The view gets the address of a list that belongs to programs_, so the engine has to exist
    // before this call and stay in place as long as the grid does.
    view_->BindToList(&programs_->List());
    shown.ExpandAll();
    // This drops every receiver of the signal, so it must come before the connect below, or it
    // would remove that handler too.
    disconnect(&shown, &GridView::RecordDoubleClicked, nullptr, nullptr);
    connect(&shown, &GridView::RecordDoubleClicked, this, [this](int, int) { ChooseFocused(); });
    *result_ = {};
}

// Members are destroyed before the base class deletes its child widgets, so without the explicit
// delete programs_ would be gone while the grid still existed. Deleting the grid here also takes
// it off its parent's child list, so it is not deleted twice.
TfrmLinkFormSelection::~TfrmLinkFormSelection()
{
    // The grid's view reads the program list: it goes first.
    delete grid_;
}

void TfrmLinkFormSelection::ChooseFocused()
{
    // The list row at the focused record's index, whatever place sorting gave it.
    const int record = grid_->Grid().FocusedRecord();
    // Without a focused record the index is -1; the window then stays open and the result is
    // unchanged. Several rows can be selected, but only the focused one counts.
    if (record < 0 || record >= programs_->Count())
        return;
    const auto& row = programs_->Row(record);
    result_->ActionType = links::TVrnFormlinkFactory::GetLinkAction(row.ModNo, row.ProgNo);
    result_->LinkDesc = row.ProgName;
    SetModalResult(ModalOk);
    close();
}

void TfrmLinkFormSelection::ForgetRunningProgram()
{
    // Layout keys built from the session after this end in "-1_-1".
    if (auto* session = core::CurrentSession()) {
        session->SetVorelk_Modul(-1);
        session->SetVorelk_Program(-1);
    }
}

void TfrmLinkFormSelection::changeEvent(QEvent* event)
{
    TVrnForm::changeEvent(event);
    // Qt sends this event on losing activation as well; the second test limits the reset to
    // gaining it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ForgetRunningProgram();
}

void TfrmLinkFormSelection::showEvent(QShowEvent* event)
{
    TVrnForm::showEvent(event);
    ForgetRunningProgram();
}

void ShowLinkTargetSelection(links::TVrnLinkInfo& Info)
{
    std::unique_ptr<TfrmLinkFormSelection> window(forms::TBasisVrnForm::Create<TfrmLinkFormSelection>(nullptr, -1, -1));
    // Result() refers to data inside the window, so it is copied while the window still exists.
    if (window->ShowModal() == ModalOk)
        Info = window->Result();
}

} // namespace grids
