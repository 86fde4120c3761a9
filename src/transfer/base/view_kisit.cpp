/*
 * Edits a RestrictionModel through two grids, one of restriction rows and one of sort rows, with a
 * text preview below them. The model holds the data: cell editors are filled by LoadCell and
 * LoadSortCell and written back by StoreCell and StoreSortCell, while row commands from keys,
 * menu, buttons and dragging call the model and then copy it back with RefreshGrids. Grid row 0
 * holds the titles, so restriction rows count from 1 in grid and model alike, but sort rows count
 * from 0 in the model. Model changes reach the frame's listener through a queued call from the
 * event loop, so several changes in a row are told once. EditModal puts the frame into a dialog
 * and restores the model from saved XML when the user cancels.
 */
#include "transfer/base/view_kisit.h"

#include "transfer/base/form_buttons.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "forms/buttons.h"
#include "forms/composite_grid.h"
#include "forms/lookup_button.h"
#include "forms/resource_images.h"
#include "forms/tab_sheet.h"
#include "forms/vrn_edit.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/settings_store.h"
#include "platform/ui/handler_guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace transfer {

using core::TFieldType;

namespace {

// The frame's own texts, common messages, with the design's Turkish as default.
struct FrameText {
    // The object name of a tab or menu action. DoLoadLanguages finds an action's text by its
    // object name, so a name changed here must change where the action is made too.
    const char* name;
    int message;
    // UTF-8 text, used when there is no session or its message comes back empty.
    const char* text;
};
constexpr FrameText Texts[] = {
    {"TS_Where", 1913, "Kısıt"},           {"TS_Order", 1914, "Sıralama"},
    {"mnAddRow", 1915, "Satır Ekle"},      {"mnInsRow", 1916, "Araya Satır Ekle"},
    {"mnDelRow", 1917, "Satır Sil"},       {"mnClear", 1918, "Temizle"},
    {"mnMoveUp", 1919, "Yukarı Kaydır"},   {"mnMoveDown", 1920, "Aşağı Kaydır"},
    {"mnShowSQL", 1921, "Cümleyi Göster"},
};
constexpr int CommonModule = 255;
constexpr int OkCaption = 102;
constexpr int PalsoModule = 24;
// Looked up as 5 in CommonModule, but passed to the button as -5, because the caption tags mark
// common messages by a negative number.
constexpr int CancelCaption = 5;

const QString SettingsPath = QStringLiteral("Software\\Vorelk\\9.0\\ViewKisit");
// Read by the constructor and written by ToggleShowSql. While the value does not exist, the
// preview panel keeps the visibility it was built with.
const QString ShowSqlValue = QStringLiteral("SHOWSQL");

const QColor ClosedCell(0xF0, 0xF0, 0xF0);
const QColor ClosedText(0x80, 0x80, 0x80);
const QColor FixedRowCell(0xC0, 0xDC, 0xC0);
const QColor MovingRowCell(0xB7, 0xBF, 0xD4);
const QColor CheckedBackground(0xD2, 0xD4, 0xDA);

// Gives the session's translation, else the built-in text. A name that is not in the table gives
// an empty string, which DoLoadLanguages takes as "leave this action's text alone"; the menu's
// separator N1 is such a case.
QString FrameTextOf(const char* name)
{
    for (const FrameText& text : Texts)
        if (qstrcmp(text.name, name) == 0) {
            if (core::CurrentSession())
                if (const QString translated = core::MesajGetir(text.message, CommonModule); !translated.isEmpty())
                    return translated;
            return QString::fromUtf8(text.text);
        }
    return {};
}

// Chooses which kind of input the value edit accepts. Date columns do not come here: LoadCell
// returns with the date picker before it asks.
forms::TTypeOfField EditKindOf(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftWideString:
    case TFieldType::ftWideMemo:
    case TFieldType::ftFixedChar:
    case TFieldType::ftBlob: return forms::TTypeOfField::taString;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint: return forms::TTypeOfField::taInteger;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: return forms::TTypeOfField::taDouble;
    default: return forms::TTypeOfField::taByte;
    }
}

// A panel holding an editor and its lookup button, which takes the focus through the editor.
QWidget* EditorPanel(QWidget* parent, const QString& name, QWidget* editor, forms::TRehberBtn*& button)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    // The editors are created without a parent; from here the panel owns them, and the page owns
    // the panel.
    editor->setParent(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(editor, 1);
    button = new forms::TRehberBtn(panel);
    button->setText(QStringLiteral("NR"));
    button->setFixedWidth(22);
    row->addWidget(button);
    // EditorOf hands the grid the panel, not the editor inside it, so focus given to the panel has
    // to be passed on for typing to reach the editor.
    panel->setFocusProxy(editor);
    // No layout manages the panel, so without this it would appear at the page's corner as soon as
    // the page is shown.
    panel->hide();
    return panel;
}

// A grid with a fixed column, a title row and `columns` columns after it, filling its page.
forms::TVrnCompGrid* SetUpGrid(forms::TVrnCompGrid* grid, const QString& name, int columns)
{
    grid->setObjectName(name);
    // One more than asked for, because column 0 is the fixed one: 6 columns give a grid of 7,
    // numbered 0 to 6.
    grid->SetColCount(columns + 1);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    // The title row and one data row; RefreshGrids later sets the count from the model.
    grid->SetRowCount(2);
    for (int i = 0; i < columns; ++i)
        grid->AddColumn();
    grid->SetFixedColWidth(QStringLiteral("9999"));
    // The layout goes on the grid's parent, so the grid must be created directly on a page that
    // has no layout yet.
    auto* layout = new QVBoxLayout(grid->parentWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

} // namespace

// The restriction grid: only open cells can be chosen, its own keys, row moving by the fixed column.
class RestrictionGridView : public forms::TVrnCompGrid {
public:
    RestrictionGridView(TViewKisit& frame, QWidget* parent) : TVrnCompGrid(parent), frame_(frame) {}

    // Note the order of arguments: the grid speaks of column and row, the model of row and column.
    bool SelectCell(int col, int row) override
    {
        return TVrnCompGrid::SelectCell(col, row) && frame_.model_->CellOpen(row, col);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Row commands run first. The grid's own handling follows only when the guarded call
        // succeeded and left the event unaccepted.
        const bool handled = platform::ui::Guarded([&] { Handled(*event); });
        if (!handled || event->isAccepted())
            return;
        TVrnCompGrid::keyPressEvent(event);
        // The grid's own handling of a key may have ended an edit or moved the cursor, so the
        // and/or column, the cells and the preview are brought up to date afterwards.
        frame_.model_->RefreshAndOr();
        frame_.RefreshGrids();
        frame_.QueuePreview();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        // A left press in the fixed column of a data row starts a row move instead of a selection.
        // The base class is not called, so the current cell stays where it was.
        if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 0 && index.row() >= 1 &&
            frame_.DraggingAllowed()) {
            // A value other than 0 means a row is being moved. PaintRestrictionCell reads it,
            // hence the repaint that follows.
            frame_.MovingRowNum = index.row();
            viewport()->update();
            event->accept();
            return;
        }
        TVrnCompGrid::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (frame_.MovingRowNum) {
            // Only the height of the mouse counts, not its column. Below the last row rowAt gives
            // -1 and on the titles 0; EndRowMove moves nothing for either but still ends the drag.
            const int target = rowAt(event->position().toPoint().y());
            platform::ui::Guarded([&] { frame_.EndRowMove(target); });
            event->accept();
            return;
        }
        TVrnCompGrid::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { frame_.ShowPopup(event->globalPos()); }

private:
    // The row keys; the event is left unaccepted for the grid's own keys.
    void Handled(QKeyEvent& event)
    {
        // Qt delivers key events already accepted. Without this the caller's isAccepted test would
        // hold for every key, and the grid would get none of its own.
        event.ignore();
        const bool control = event.modifiers() & Qt::ControlModifier;
        switch (event.key()) {
        // Insert alone appends a row at the end; Ctrl+Insert inserts one at the current row.
        case Qt::Key_Insert: control ? frame_.InsertRowHere() : frame_.AddRow(); break;
        case Qt::Key_Delete: frame_.DeleteCurrentRow(); break;
        case Qt::Key_Backspace: frame_.ClearCurrentRow(); break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Without Ctrl the arrows are the grid's cursor keys, so the event is left unaccepted
            // for it.
            if (!control)
                return;
            frame_.MoveCurrentRow(event.key() == Qt::Key_Up ? -1 : 1);
            break;
        default: return;
        }
        event.accept();
    }

    // The grid lies on a page of this frame and is deleted with it as a child widget.
    TViewKisit& frame_;
};

// The sort grid: Ctrl+Up and Ctrl+Down move a row, its fixed column drags one.
class SortGridView : public forms::TVrnCompGrid {
public:
    SortGridView(TViewKisit& frame, QWidget* parent) : TVrnCompGrid(parent), frame_(frame) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Ctrl with an arrow is consumed even when the row cannot move, so the cursor does not
        // wander off at either end of the list.
        if ((event->modifiers() & Qt::ControlModifier) &&
            (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            platform::ui::Guarded([&] { frame_.MoveCurrentRow(event->key() == Qt::Key_Up ? -1 : 1); });
            event->accept();
            return;
        }
        TVrnCompGrid::keyPressEvent(event);
        frame_.QueuePreview();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 0 && index.row() >= 1) {
            // The row is kept here and not in the frame's MovingRowNum, which belongs to the
            // restriction grid and would change the colours of its cells.
            movingRow_ = index.row();
            event->accept();
            return;
        }
        TVrnCompGrid::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (movingRow_) {
            const int target = rowAt(event->position().toPoint().y());
            // A release on the titles (0), below the rows (-1) or on the starting row moves
            // nothing.
            if (target >= 1 && target != movingRow_)
                platform::ui::Guarded([&] {
                    // The model counts sort rows from 0 and takes a distance, not a target:
                    // dragging grid row 4 onto row 2 calls MoveSortRow(3, -2).
                    frame_.model_->MoveSortRow(movingRow_ - 1, target - movingRow_);
                    frame_.RefreshGrids();
                    setCurrentCell(target, std::max(1, Col()));
                });
            // Cleared whether or not a row moved, so the next release is an ordinary one again.
            movingRow_ = 0;
            event->accept();
            return;
        }
        TVrnCompGrid::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { frame_.ShowPopup(event->globalPos()); }

private:
    TViewKisit& frame_;
    // The grid row being dragged, or 0 for none; row 0 holds the titles and cannot be dragged, so
    // the two meanings do not clash.
    int movingRow_ = 0;
};

// Without a model the frame edits one of its own. A model passed in stays the caller's and must
// outlive the frame, because the destructor still writes to it.
TViewKisit::TViewKisit(QWidget* parent, RestrictionModel* model) : QWidget(parent), model_(model ? model : &ownModel_)
{
    // The order matters: the menu state that later steps refresh needs the move buttons, both
    // grids and the menu to exist.
    BuildLayout();
    BuildGrids();
    BuildPopup();
    // The preview shows as the user last left it.
    if (const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, SettingsPath);
        key && key->ValueExists(ShowSqlValue))
        platform::ui::Guarded([&] { panSql_->setVisible(key->ReadBool(ShowSqlValue)); });
    // The model's own listener, if any, still hears every change.
    previousOnChange_ = std::move(model_->OnChangeData);
    // The earlier listener runs at once, inside the change; the frame's own OnChangeData is queued
    // and runs later.
    model_->OnChangeData = [this] {
        if (previousOnChange_)
            previousOnChange_();
        QueueChangeData();
    };
    DoLoadLanguages();
    // Settles the active page before the preview is made, since the preview shows the restriction
    // or the sort according to that page.
    DoCheckTabs();
    RefreshGrids();
    RefreshPreview();
}

TViewKisit::~TViewKisit()
{
    // Takes the frame's callback out of the model, which would otherwise keep calling a destroyed
    // frame. It puts back the listener found at construction, so frames set over one model have to
    // go in the reverse order of their creation.
    model_->OnChangeData = std::move(previousOnChange_);
}

void TViewKisit::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pc_ = new QTabWidget(this);
    pc_->setObjectName(QStringLiteral("PC"));
    pc_->setDocumentMode(true);
    layout->addWidget(pc_, 1);
    tsWhere_ = forms::TTabSheet::AddTo(*pc_, QStringLiteral("TS_Where"), FrameTextOf("TS_Where"), 0);
    tsOrder_ = forms::TTabSheet::AddTo(*pc_, QStringLiteral("TS_Order"), FrameTextOf("TS_Order"), 0);
    // Connected after both pages are added, so that adding them cannot run this handler while the
    // grids and the menu are still missing.
    connect(pc_, &QTabWidget::currentChanged, this, [this] {
        UpdatePageFocus();
        DoColResize();
        QueuePreview();
        UpdateMenuState();
    });

    panSql_ = new QWidget(this);
    panSql_->setObjectName(QStringLiteral("PAN_SQL"));
    panSql_->setMinimumHeight(40);
    auto* sqlRow = new QHBoxLayout(panSql_);
    sqlRow->setContentsMargins(2, 2, 2, 2);
    image_ = new QLabel(panSql_);
    image_->setObjectName(QStringLiteral("Image"));
    image_->setFixedSize(24, 24);
    sqlRow->addWidget(image_);
    auto* sb = new QScrollArea(panSql_);
    sb->setObjectName(QStringLiteral("SB"));
    sb->setWidgetResizable(true);
    sb->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget below makes it the scroll area's child.
    lblSql_ = new QLabel;
    lblSql_->setObjectName(QStringLiteral("LBL_SQL"));
    lblSql_->setWordWrap(true);
    lblSql_->setAlignment(Qt::AlignCenter);
    lblSql_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sb->setWidget(lblSql_);
    sqlRow->addWidget(sb, 1);
    panMoveUpDown_ = new QWidget(panSql_);
    panMoveUpDown_->setObjectName(QStringLiteral("PAN_MoveUpDown"));
    auto* moveRow = new QHBoxLayout(panMoveUpDown_);
    moveRow->setContentsMargins(0, 0, 0, 0);
    // The tuples carry the addresses of the two member pointers, so the loop can fill the members
    // themselves. The last entry is the direction: -1 moves a row up, 1 moves it down.
    for (auto [button, name, type, by] :
         {std::tuple{&btnMoveUp_, "BTN_MoveUp", forms::TVrnButtonType::nbtnUp, -1},
          std::tuple{&btnMoveDown_, "BTN_MoveDown", forms::TVrnButtonType::nbtnDown, 1}}) {
        *button = new forms::TVrnSpeedButton(panMoveUpDown_);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->SetVrnButtonType(type);
        (*button)->setFixedSize(26, 26);
        (*button)->setArrowType(by < 0 ? Qt::UpArrow : Qt::DownArrow);
        moveRow->addWidget(*button);
        connect(*button, &QToolButton::clicked, this,
                [this, by] { platform::ui::Guarded([this, by] { MoveCurrentRow(by); }); });
    }
    sqlRow->addWidget(panMoveUpDown_);
    layout->addWidget(panSql_);
}

void TViewKisit::BuildGrids()
{
    // The six columns are and/or, not, field, operator and two values.
    ncGrid_ = SetUpGrid(new RestrictionGridView(*this, tsWhere_), QStringLiteral("ncGrid"), 6);
    ncGrid_->verticalHeader()->setDefaultSectionSize(21);
    ncGrid_->SetVrnCells(0, 0, QStringLiteral(" # "));

    // The cell editors lie on the page beside the grid, over the cell being edited.
    cbxGen_ = new QComboBox(tsWhere_);
    cbxGen_->setObjectName(QStringLiteral("CBX_Gen"));
    cbxGen_->hide();
    edit_ = new forms::TVrnEdit;
    edit_->setObjectName(QStringLiteral("Edit"));
    panReh_ = EditorPanel(tsWhere_, QStringLiteral("PAN_Reh"), edit_, rehber_);
    rehber_->setObjectName(QStringLiteral("Rehber"));
    dt_ = new QDateEdit;
    dt_->setObjectName(QStringLiteral("DT"));
    dt_->setCalendarPopup(true);
    panDt_ = EditorPanel(tsWhere_, QStringLiteral("PAN_Dt"), dt_, rehDt_);
    rehDt_->setObjectName(QStringLiteral("RehDT"));
    // Both buttons share one handler, which tells text from date by the field type of the current
    // row.
    for (forms::TRehberBtn* button : {rehber_, rehDt_})
        connect(button, &forms::TRehberBtn::Clicked, this,
                [this] { platform::ui::Guarded([this] { RehberClick(); }); });
    // Choosing an item or pressing Enter ends the cell's edit.
    connect(cbxGen_, &QComboBox::activated, this, [this] { ncGrid_->ClearActiveControl(); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { ncGrid_->ClearActiveControl(); });
    // Enter in the picker is caught by the frame's eventFilter.
    dt_->installEventFilter(this);

    // These hooks carry a cell's edit: the first names the editor for the column, the second says
    // whether the cell may be edited, the third fills the editor from the cell and the fourth
    // writes the editor into the model.
    ncGrid_->OnFindControl = [this](int col, QWidget*& control) { control = EditorOf(col); };
    ncGrid_->OnCheckDataValue = [this](int col, int row, bool& allowed) { allowed = CellEditable(col, row); };
    ncGrid_->OnGetDataValue = [this](int col, int row, const QString& value) { LoadCell(col, row, value); };
    ncGrid_->OnSetDataValue = [this](int col, int row, QString& value) { StoreCell(col, row, value); };
    ncGrid_->OnChangeCanvasRect = [this](QPainter& painter, const QRect& rect, int col, int row) {
        PaintRestrictionCell(painter, rect, col, row);
    };
    // Connected after the grid is set up: UpdateMenuState looks up menu actions, and BuildPopup
    // makes those later.
    connect(ncGrid_, &QTableWidget::currentCellChanged, this, [this] { UpdateMenuState(); });

    ncOrder_ = SetUpGrid(new SortGridView(*this, tsOrder_), QStringLiteral("ncOrder"), 3);
    cbxOrder_ = new QComboBox(tsOrder_);
    cbxOrder_->setObjectName(QStringLiteral("CBX_Order"));
    cbxOrder_->hide();
    connect(cbxOrder_, &QComboBox::activated, this, [this] { ncOrder_->ClearActiveControl(); });
    // Only the direction in column 3 has an editor. The tick in column 1 is changed by a double
    // click instead.
    ncOrder_->OnFindControl = [this](int col, QWidget*& control) {
        control = col == 3 && ncOrder_->Row() >= 1 ? cbxOrder_ : nullptr;
    };
    ncOrder_->OnGetDataValue = [this](int col, int row, const QString& value) { LoadSortCell(col, row, value); };
    ncOrder_->OnSetDataValue = [this](int col, int row, QString& value) { StoreSortCell(col, row, value); };
    ncOrder_->OnChangeCanvasRect = [this](QPainter& painter, const QRect& rect, int col, int row) {
        PaintSortCell(painter, rect, col, row);
    };
    // Uses the grid's current cell. Column 3 is left out because a double click there belongs to
    // the direction's editor.
    connect(ncOrder_, &forms::TStrGrid::CellDoubleClicked, this, [this] {
        if (ncOrder_->Col() == 1 || ncOrder_->Col() == 2)
            platform::ui::Guarded([this] { ToggleSortRow(ncOrder_->Row()); });
    });
    connect(ncOrder_, &QTableWidget::currentCellChanged, this, [this] { UpdateMenuState(); });
}

void TViewKisit::BuildPopup()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("Popup"));
    const struct {
        const char* name;
        QKeySequence keys;
        // Every command of this table takes no argument. The two move commands need a direction,
        // so the loop below adds them.
        void (TViewKisit::*command)();
    } items[] = {
        {"mnAddRow", QKeySequence(Qt::Key_Insert), &TViewKisit::AddRow},
        {"mnInsRow", QKeySequence(Qt::CTRL | Qt::Key_Insert), &TViewKisit::InsertRowHere},
        {"mnDelRow", QKeySequence(Qt::Key_Delete), &TViewKisit::DeleteCurrentRow},
        {"mnClear", QKeySequence(Qt::Key_Backspace), &TViewKisit::ClearCurrentRow},
    };
    for (const auto& item : items) {
        QAction* action = popup_->addAction(FrameTextOf(item.name));
        action->setObjectName(QLatin1String(item.name));
        action->setShortcut(item.keys);
        // The grids handle the keys themselves; the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                [this, command = item.command] { platform::ui::Guarded([this, command] { (this->*command)(); }); });
    }
    for (auto [name, keys, by] : {std::tuple{"mnMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up), -1},
                                  std::tuple{"mnMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down), 1}}) {
        QAction* action = popup_->addAction(FrameTextOf(name));
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                [this, by] { platform::ui::Guarded([this, by] { MoveCurrentRow(by); }); });
    }
    popup_->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* showSql = popup_->addAction(FrameTextOf("mnShowSQL"));
    showSql->setObjectName(QStringLiteral("mnShowSQL"));
    showSql->setCheckable(true);
    connect(showSql, &QAction::triggered, this, [this] { platform::ui::Guarded([this] { ToggleShowSql(); }); });
    // The state is worked out again at each opening, as the model or the panel may have changed
    // without a cursor move.
    connect(popup_, &QMenu::aboutToShow, this, [this] {
        UpdateMenuState();
        Action("mnShowSQL")->setChecked(panSql_->isVisible());
        // Offers the insert under the condition that InsertRowHere itself checks. With no data row
        // current, row 1 stands in, as it does there.
        if (WherePageActive())
            Action("mnInsRow")->setEnabled(model_->RowFree(std::max(1, ncGrid_->Row())));
    });
}

// Gives null for a name that BuildPopup did not create. The callers use the result unchecked, so a
// renamed action must be renamed in all of them.
QAction* TViewKisit::Action(const char* name) const
{
    return popup_->findChild<QAction*>(QLatin1String(name));
}

void TViewKisit::ShowPopup(const QPoint& globalPos)
{
    popup_->exec(globalPos);
}

void TViewKisit::DoLoadLanguages()
{
    // Comes before the titles are read, because they are taken from the model just after.
    if (core::CurrentSession())
        model_->LoadLanguage();
    const QStringList& titles = model_->RestrictionTitles();
    // Bounded by both counts, so a list of titles longer or shorter than the grid's columns does
    // no harm.
    for (int i = 0; i < titles.size() && i < ncGrid_->StrColumnCount(); ++i)
        ncGrid_->StrColumn(i).SetTitle(titles[i]);
    const QStringList& sortTitles = model_->SortTitles();
    for (int i = 0; i < sortTitles.size() && i < ncOrder_->StrColumnCount(); ++i)
        ncOrder_->StrColumn(i).SetTitle(sortTitles[i]);
    tsWhere_->SetCaption(FrameTextOf("TS_Where"));
    tsOrder_->SetCaption(FrameTextOf("TS_Order"));
    for (QAction* action : popup_->actions())
        if (const QString text = FrameTextOf(action->objectName().toLatin1().constData()); !text.isEmpty())
            action->setText(text);
    // The cells show the model's texts, such as operators and directions, so they are copied again
    // after the language was loaded.
    RefreshGrids();
}

void TViewKisit::Activate(data::TXQuery& SrcDataset, const QStringList& FldDescs, const QString& FldPrefix)
{
    model_->Activate(SrcDataset, FldDescs, FldPrefix);
    RefreshGrids();
    DoColResize();
    // Done at once and not queued, so that PreviewText already gives the new text when this
    // returns.
    RefreshPreview();
}

void TViewKisit::DeActivate()
{
    // The refresh sits in a destructor so that it runs after the model's call on both ways out, a
    // normal return or an exception. The grids then show whatever state the model was left in.
    const struct Refresh {
        TViewKisit& frame;
        ~Refresh()
        {
            frame.RefreshGrids();
            frame.RefreshPreview();
        }
    } refresh{*this};
    model_->DeActivate();
}

void TViewKisit::SetXMLData(const QString& xml)
{
    // As in DeActivate, the grids are refreshed even when the model refuses the XML with an
    // exception; here the preview is only queued.
    const struct Refresh {
        TViewKisit& frame;
        ~Refresh()
        {
            frame.RefreshGrids();
            frame.QueuePreview();
        }
    } refresh{*this};
    model_->SetXMLData(xml);
}

void TViewKisit::SetFullData(const QString& text)
{
    // Before Activate the text is dropped, not kept for later.
    if (!model_->Activated())
        return;
    model_->SetFullData(text);
    RefreshGrids();
    // Puts the cursor at the start of the visible list: the first column of the restriction, or
    // column 2 of the sort, which holds the row's text.
    if (WherePageActive())
        ncGrid_->setCurrentCell(1, 1);
    else
        ncOrder_->setCurrentCell(1, 2);
    QueuePreview();
}

void TViewKisit::AddFilter(const QString& FldVal, TOperatorType OprType, const QString& Value1, const QString& Value2)
{
    model_->AddFilter(FldVal, OprType, Value1, Value2);
    RefreshGrids();
    QueuePreview();
}

void TViewKisit::SetShowWhereTab(bool show)
{
    // Hiding one page switches the other on, here and in SetShowOrderTab, so these setters cannot
    // leave both pages switched off.
    FShowWhereTab = show;
    if (!show)
        FShowOrderTab = true;
    DoCheckTabs();
}

void TViewKisit::SetShowOrderTab(bool show)
{
    FShowOrderTab = show;
    if (!show)
        FShowWhereTab = true;
    DoCheckTabs();
}

void TViewKisit::SetShowTabs(bool show)
{
    FShowTabs = show;
    DoCheckTabs();
}

void TViewKisit::DoCheckTabs()
{
    pc_->setTabVisible(0, FShowWhereTab && FShowTabs);
    pc_->setTabVisible(1, FShowOrderTab && FShowTabs);
    // Without tabs the page control still shows its active page.
    pc_->tabBar()->setVisible(FShowTabs);
    // The sort page is opened only when it alone has a visible tab. With where off, order on and
    // tabs on the index is 1; with both pages on, or with the tabs hidden, it is 0.
    pc_->setCurrentIndex(FShowOrderTab && FShowTabs && !FShowWhereTab ? 1 : 0);
    UpdatePageFocus();
}

void TViewKisit::UpdatePageFocus()
{
    // Focus given to the page control goes to its tabs, or to the active page's grid while they are hidden.
    const bool tabsHidden = !FShowTabs || !pc_->isTabVisible(pc_->currentIndex());
    QWidget* grid = WherePageActive() ? static_cast<QWidget*>(ncGrid_) : ncOrder_;
    pc_->setFocusProxy(tabsHidden ? grid : pc_->tabBar());
}

void TViewKisit::SetValueColWidth(int width)
{
    if (width == FValueColWidth)
        return;
    FValueColWidth = width;
    // While the frame is hidden nothing is measured; showEvent applies the new width later.
    if (isVisible())
        DoColResize();
}

void TViewKisit::SetUseEmptyOpr(bool use)
{
    FUseEmptyOpr = use;
    model_->SetUseEmptyOpr(use);
}

void TViewKisit::SetFixFldList(const QStringList& list)
{
    FFixFldList = list;
    fixFldSet_ = true;
    model_->SetFixFldList(list);
    RefreshGrids();
    UpdateMenuState();
}

void TViewKisit::SetValue(const QString& Value)
{
    ncGrid_->SetValue(Value);
}

void TViewKisit::DoColResize()
{
    // The choice columns are as wide as their widest text, the value columns as set.
    const auto fit = [](forms::TVrnCompGrid& grid, int col, const QStringList& texts) {
        // Adds 12 pixels of margin to the widest text: texts of 30 and 48 pixels give a column of
        // 60.
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, grid.fontMetrics().horizontalAdvance(text));
        grid.SetColWidth(col, widest + 12);
    };
    const QStringList& titles = model_->RestrictionTitles();
    const QStringList& sortTitles = model_->SortTitles();
    ncGrid_->SetFixedColWidth(QStringLiteral("9999"));
    ncOrder_->SetFixedColWidth(QStringLiteral("9999"));
    // The title joins the items so that the heading fits too. value() gives an empty string where
    // the list of titles is too short, so a missing title adds no width.
    fit(*ncGrid_, ColAndOr, model_->AndOrItems() << titles.value(0));
    fit(*ncGrid_, ColNot, model_->NotItems() << titles.value(1));
    fit(*ncGrid_, ColOperator, model_->OperatorItems() << titles.value(3));
    ncGrid_->SetColWidth(ColValue1, FValueColWidth);
    ncGrid_->SetColWidth(ColValue2, FValueColWidth);
    fit(*ncOrder_, 1, {sortTitles.value(0)});
    fit(*ncOrder_, 3, {model_->DirectionText(1), model_->DirectionText(2), sortTitles.value(2)});
    // The field column of the restriction and the column of the sort take the free width.
    const int pageWidth = pc_->width() - 4;
    // Gives one column what the others leave, less one pixel for each column that is not fixed.
    // With 600 pixels of room, 7 columns of which 1 is fixed, and 380 used by the others, it gets
    // 600 - 6 - 380 = 214. It does not go below the width of eight letters W, so a narrow frame
    // scrolls instead of squeezing it away.
    const auto fill = [pageWidth](forms::TVrnCompGrid& grid, int freeCol) {
        int used = 0;
        for (int col = 0; col < grid.ColCount(); ++col)
            if (col != freeCol)
                used += std::max(0, grid.ColWidth(col));
        // The grid on the page not shown has no dependable viewport width yet, so the width of the
        // page control stands in for it.
        const int client = grid.isVisible() ? grid.viewport()->width() : pageWidth;
        const int free = client - (grid.ColCount() - grid.FixedCols()) - used;
        grid.SetColWidth(freeCol, std::max(free, grid.fontMetrics().horizontalAdvance(QStringLiteral("W")) * 8));
    };
    // Must follow the widths set above, since it adds them up to find what is free.
    fill(*ncGrid_, ColField);
    fill(*ncOrder_, 2);
}

bool TViewKisit::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the date picker ends the cell's edit, as it does in the value edit.
    if (watched == dt_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ncGrid_->ClearActiveControl();
            // The key is consumed here, so it does not travel on to a surrounding dialog and press
            // its default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TViewKisit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A hidden frame is measured in showEvent instead.
    if (isVisible())
        DoColResize();
}

void TViewKisit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    DoColResize();
}

void TViewKisit::RefreshGrids()
{
    // Copies the whole model into the grids. Every command that changes the model calls this
    // afterwards, because the grids hold texts of their own.
    const int rows = model_->RowCount();
    // The row count is set only when it differs, so an ordinary refresh does not rebuild the rows
    // under the cursor.
    if (ncGrid_->RowCount() != rows + 1)
        ncGrid_->SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row)
        for (int col = ColAndOr; col <= ColValue2; ++col)
            ncGrid_->SetVrnCells(col, row, model_->Cell(row, col).text);
    const auto& sortRows = model_->SortRows();
    // An empty sort list still gets one blank row. It has no counterpart in the model, which is
    // why the sort handlers check a row against the size of the list.
    const int sortCount = std::max<int>(1, static_cast<int>(sortRows.size()));
    if (ncOrder_->RowCount() != sortCount + 1)
        ncOrder_->SetRowCount(sortCount + 1);
    for (int row = 1; row <= sortCount; ++row) {
        const SortRow* sort = row <= static_cast<int>(sortRows.size()) ? &sortRows[row - 1] : nullptr;
        // Column 1 has no text; PaintSortCell draws its tick.
        ncOrder_->SetVrnCells(1, row, QString());
        ncOrder_->SetVrnCells(2, row, sort ? sort->text : QString());
        ncOrder_->SetVrnCells(3, row, sort ? sort->directionText : QString());
    }
    ncGrid_->viewport()->update();
    ncOrder_->viewport()->update();
    UpdateMenuState();
}

QString TViewKisit::PreviewText() const
{
    // The text of the last refresh. After a queued change it is the older text until the event
    // loop has run.
    return lblSql_->text();
}

void TViewKisit::QueuePreview()
{
    // Several changes within one handler share a single refresh: the first starts the timer and
    // the others find the flag set.
    if (previewQueued_)
        return;
    previewQueued_ = true;
    // Zero milliseconds means after the current handler. The timer is bound to this frame, so it
    // does not fire once the frame is gone.
    QTimer::singleShot(0, this, [this] {
        previewQueued_ = false;
        RefreshPreview();
    });
}

void TViewKisit::RefreshPreview()
{
    QString text;
    try {
        // The preview follows the active page, so a change of page has to queue a refresh as well.
        text = WherePageActive() ? model_->UserSQLTxt() : model_->UserOrderTxt();
    } catch (const platform::Exception& failure) {
        // A value that cannot be read as its column's type: the preview says so instead of a condition.
        text = failure.Message();
    }
    lblSql_->setText(text);
    const QStyle::StandardPixmap icon =
        text.trimmed().isEmpty() ? QStyle::SP_MessageBoxInformation : QStyle::SP_DialogApplyButton;
    image_->setPixmap(style()->standardIcon(icon).pixmap(24, 24));
}

void TViewKisit::QueueChangeData()
{
    QueuePreview();
    if (changeQueued_)
        return;
    changeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the listener runs, so that a change the listener itself makes is queued
        // as a new call. A listener that changes the model on every call would therefore be called
        // again and again.
        changeQueued_ = false;
        if (OnChangeData)
            platform::ui::Guarded(OnChangeData);
    });
}

bool TViewKisit::WherePageActive() const
{
    return pc_->currentWidget() == tsWhere_;
}

void TViewKisit::UpdateMenuState()
{
    // The row commands belong to the restriction alone: a sort row can be moved, ticked and given
    // a direction here, but not added or removed. The move actions stay visible on both pages.
    const bool rowCommands = model_->Activated() && WherePageActive();
    for (const char* name : {"mnAddRow", "mnDelRow", "mnInsRow", "mnClear"})
        Action(name)->setVisible(rowCommands);
    const bool up = CanMoveCurrent(-1);
    const bool down = CanMoveCurrent(1);
    Action("mnMoveUp")->setEnabled(up);
    Action("mnMoveDown")->setEnabled(down);
    btnMoveUp_->setEnabled(up);
    btnMoveDown_->setEnabled(down);
    // Rows are moved by dragging or, where that is forbidden, by the buttons.
    panMoveUpDown_->setVisible(!DraggingAllowed());
}

bool TViewKisit::CanMoveCurrent(int by) const
{
    if (WherePageActive()) {
        // For a restriction the model decides; for the sort the position alone does. With 3 sort
        // rows, rows 2 and 3 can go up and rows 1 and 2 down. With none, the blank row 1 passes
        // neither test.
        const int row = ncGrid_->Row();
        return by < 0 ? model_->CanMoveUp(row) : model_->CanMoveDown(row);
    }
    const int row = ncOrder_->Row();
    const int count = static_cast<int>(model_->SortRows().size());
    return by < 0 ? row >= 2 && row <= count : row >= 1 && row < count;
}

QWidget* TViewKisit::EditorOf(int col) const
{
    // Relies on the four list columns being numbered without a gap, from and/or to operator.
    if (col >= ColAndOr && col <= ColOperator)
        return cbxGen_;
    if (col == ColValue1 || col == ColValue2) {
        // The type of the row's column decides the editor, so the two value cells of one row share
        // a kind while different rows may differ.
        const int row = ncGrid_->Row();
        return row >= 1 && core::IsDateFieldType(model_->FieldTypeOf(row)) ? panDt_ : panReh_;
    }
    return nullptr;
}

bool TViewKisit::CellEditable(int col, int row) const
{
    // An editor opens only in an activated model and in a cell the model holds open.
    if (!model_->Activated() || !model_->CellOpen(row, col))
        return false;
    // A fixed row keeps its column.
    return !(col == ColField && !model_->RowFree(row));
}

void TViewKisit::LoadCell(int col, int row, const QString& value)
{
    if (col <= ColOperator) {
        QStringList items;
        switch (col) {
        case ColAndOr: items = model_->AndOrItems(); break;
        case ColNot: items = model_->NotItems(); break;
        case ColField: items = model_->FieldItems(); break;
        default: items = model_->OperatorItems(); break;
        }
        // The box still holds the list of the cell edited last, which may belong to another
        // column.
        cbxGen_->clear();
        cbxGen_->addItems(items);
        // A text that is not in the list, such as that of an empty cell, gives -1 and selects the
        // first item instead.
        cbxGen_->setCurrentIndex(std::max(0, static_cast<int>(items.indexOf(value))));
        int widest = 0;
        for (const QString& item : items)
            widest = std::max(widest, cbxGen_->fontMetrics().horizontalAdvance(item));
        // Lets the opened list be wider than a narrow column: a widest item of 90 pixels and a
        // scroll bar of 17 give 90 + 17 + 16 = 123.
        cbxGen_->view()->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
        return;
    }
    const TFieldType type = model_->FieldTypeOf(row);
    if (core::IsDateFieldType(type)) {
        // A date edit cannot be empty, so an empty or unreadable cell starts it at today's date.
        const auto date = value.trimmed().isEmpty() ? std::optional<platform::TDateTime>()
                                                    : platform::TryStrToDate(value, platform::FormatSettings());
        dt_->setDate(date ? date->ToQDate() : QDate::currentDate());
        return;
    }
    // The operator cell's tag is the operator's value plus one, hence the subtraction. With otIn
    // the value is typed as plain text even for a number column, because a numeric edit would not
    // take a list.
    const bool inList = model_->Cell(row, ColOperator).tag - 1 == otIn;
    edit_->SetTypeOfField(inList ? forms::TTypeOfField::taString : EditKindOf(type));
    // The lookup writes its result over the whole text, so it is not offered for a list. Set on
    // every load, since the same button serves all rows.
    rehber_->setVisible(!inList);
    edit_->SetText(value);
}

void TViewKisit::StoreCell(int col, int row, QString& value)
{
    switch (col) {
    case ColAndOr: model_->StoreAndOr(row, cbxGen_->currentText()); break;
    case ColNot: model_->StoreNot(row, cbxGen_->currentText()); break;
    case ColField: model_->StoreField(row, cbxGen_->currentText()); break;
    // Stored by position and not by text, so the box must hold the items in the order of the
    // model's OperatorItems, as LoadCell fills it.
    case ColOperator: model_->StoreOperator(row, model_->OperatorAt(cbxGen_->currentIndex())); break;
    default:
        // The editor is chosen by the same test of the field type as in EditorOf and LoadCell. The
        // three must agree, or the value would be read from an editor the user did not see.
        model_->StoreValue(row, col,
                           core::IsDateFieldType(model_->FieldTypeOf(row))
                               ? platform::DateToStr(platform::TDateTime::FromQDate(dt_->date()))
                               : edit_->Text());
        break;
    }
    // The grid gets the text the model now holds, which need not be the text entered.
    value = model_->Cell(row, col).text;
    // One cell can open or close others in its row, so all cells are copied again and not just
    // this one.
    RefreshGrids();
}

void NoLookupList()
{
    constexpr core::Message NoList{core::Module::Vorelk, 9707};
    core::ShowVorelkMesaj(core::MesajGetir(NoList), core::MessageKind::Information);
}

void TViewKisit::RehberClick()
{
    const int row = ncGrid_->Row();
    // A lookup needs a listener, a data row and a chosen column; a field cell with tag 0 has no
    // column yet.
    if (!OnNeedGuide || row < 1 || model_->Cell(row, ColField).tag == 0)
        return;
    // The cell shows the column's display text; ColumnName turns it into the name the listener
    // gets beside it.
    const QString display = model_->Cell(row, ColField).text;
    const TFieldType type = model_->FieldTypeOf(row);
    const bool date = core::IsDateFieldType(type);
    QString value = date ? platform::DateToStr(platform::TDateTime::FromQDate(dt_->date())) : edit_->Text();
    // The value goes in as the text now in the editor and comes back through the same variable. It
    // is put into the editor only; the model gets it when the cell's edit ends and StoreCell runs.
    OnNeedGuide(this, model_->ColumnName(display), display, type, value);
    if (!date) {
        edit_->SetText(value);
    } else if (const auto chosen = platform::TryStrToDate(value, platform::FormatSettings())) {
        dt_->setDate(chosen->ToQDate());
    }
}

void TViewKisit::PaintRestrictionCell(QPainter& painter, const QRect& rect, int col, int row) const
{
    // The titles and the fixed column keep the grid's own painting.
    if (row < 1 || col < 1)
        return;
    const bool open = model_->CellOpen(row, col);
    const bool current = row == ncGrid_->Row() && col == ncGrid_->Col();
    // A closed cell is grey whether its row is fixed or free; among open cells the fixed rows have
    // their own colour. The two tests below can still replace this choice.
    QColor background = !open ? ClosedCell : model_->RowFree(row) ? palette().color(QPalette::Base) : FixedRowCell;
    QColor foreground = open ? palette().color(QPalette::Text) : ClosedText;
    // While a row is being moved all data cells take this colour, not just those of the moving
    // row, and it wins over the highlight of the current cell.
    if (MovingRowNum)
        background = MovingRowCell;
    else if (current && open) {
        background = palette().color(QPalette::Highlight);
        foreground = palette().color(QPalette::HighlightedText);
    }
    painter.save();
    painter.fillRect(rect, background);
    painter.setPen(foreground);
    const forms::TStrColumn* column = ncGrid_->ColumnOf(col);
    const Qt::Alignment alignment = column ? column->Alignment() : Qt::AlignLeft;
    // Draws the model's text and not the grid's copy, so open state, colour and text come from one
    // source.
    painter.drawText(rect.adjusted(2, 0, -2, 0), static_cast<int>(alignment | Qt::AlignVCenter),
                     model_->Cell(row, col).text);
    painter.restore();
}

void TViewKisit::LoadSortCell(int col, int row, const QString& value)
{
    (void)col;
    (void)row;
    cbxOrder_->clear();
    cbxOrder_->addItems({model_->DirectionText(1), model_->DirectionText(2)});
    // The text of the second direction selects index 1; any other text, an empty one included,
    // selects the first.
    cbxOrder_->setCurrentIndex(value == model_->DirectionText(2) ? 1 : 0);
}

void TViewKisit::StoreSortCell(int col, int row, QString& value)
{
    (void)col;
    const auto& sortRows = model_->SortRows();
    // Leaves out the titles and the blank row shown for an empty sort list.
    if (row < 1 || row > static_cast<int>(sortRows.size()))
        return;
    // Directions are numbered 1 and 2 while the box counts from 0, so index 1 becomes direction 2.
    // The tick is passed on unchanged.
    model_->SetSortRow(row - 1, sortRows[row - 1].checked, cbxOrder_->currentIndex() + 1);
    value = model_->SortRows()[row - 1].directionText;
    RefreshGrids();
}

void TViewKisit::ToggleSortRow(int row)
{
    const auto& sortRows = model_->SortRows();
    if (row < 1 || row > static_cast<int>(sortRows.size()))
        return;
    // Turns the tick over and keeps the direction, so a column switched off and on again sorts the
    // same way as before.
    model_->SetSortRow(row - 1, !sortRows[row - 1].checked, sortRows[row - 1].direction);
    RefreshGrids();
}

void TViewKisit::PaintSortCell(QPainter& painter, const QRect& rect, int col, int row) const
{
    const auto& sortRows = model_->SortRows();
    // Only the tick column is painted here; the other columns and the blank row are left to the
    // grid.
    if (col != 1 || row < 1 || row > static_cast<int>(sortRows.size()))
        return;
    const bool checked = sortRows[row - 1].checked;
    painter.save();
    if (checked)
        painter.fillRect(rect, CheckedBackground);
    const QPixmap bitmap =
        forms::TVorelkResourceObj::Instance().GetBitMap(checked ? QStringLiteral("BMP5") : QStringLiteral("BMP6"));
    // Without the picture the style's own check box is drawn, 13 by 13 pixels in the middle of the
    // cell.
    if (!bitmap.isNull()) {
        QRect target = bitmap.rect();
        target.moveCenter(rect.center());
        painter.drawPixmap(target, bitmap);
    } else {
        QStyleOptionButton box;
        box.rect = QRect(0, 0, 13, 13);
        box.rect.moveCenter(rect.center());
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    }
    painter.restore();
}

void TViewKisit::AddRow()
{
    if (!model_->Activated())
        return;
    model_->AppendRow();
    // The and/or column depends on a row's place among the others, so it is worked out again once
    // the row is there.
    model_->RefreshAndOr();
    RefreshGrids();
    // Follows RefreshGrids, because the grid has no such row to go to before. The column is kept,
    // but never the fixed column 0.
    ncGrid_->setCurrentCell(model_->RowCount(), std::max(1, ncGrid_->Col()));
    DoColResize();
    QueuePreview();
}

void TViewKisit::InsertRowHere()
{
    if (!model_->Activated())
        return;
    // When the cursor is on no data row, the new row goes in at row 1.
    const int row = std::max(1, ncGrid_->Row());
    // Nothing may be inserted at a fixed row; the menu greys the command by the same test, but the
    // key arrives here without it.
    if (!model_->RowFree(row))
        return;
    model_->InsertRow(row);
    RefreshGrids();
    ncGrid_->setCurrentCell(row, std::max(1, ncGrid_->Col()));
    QueuePreview();
}

void TViewKisit::DeleteCurrentRow()
{
    const int row = ncGrid_->Row();
    if (!model_->Activated() || row < 1)
        return;
    model_->DeleteRow(row);
    RefreshGrids();
    QueuePreview();
}

void TViewKisit::ClearCurrentRow()
{
    const int row = ncGrid_->Row();
    if (!model_->Activated() || row < 1)
        return;
    // The current column goes along with the row, at least 1 so that the fixed column is not
    // named.
    model_->ClearRow(row, std::max(1, ncGrid_->Col()));
    RefreshGrids();
    QueuePreview();
}

void TViewKisit::MoveCurrentRow(int by)
{
    // Checked here as well as for the buttons and the menu, because Ctrl with an arrow calls this
    // without looking at their state.
    if (!CanMoveCurrent(by))
        return;
    if (WherePageActive()) {
        const int row = ncGrid_->Row();
        model_->MoveRow(row, by);
        RefreshGrids();
        // The cursor goes with the moved row, so pressing the key again moves the same row
        // further.
        ncGrid_->setCurrentCell(row + by, std::max(1, ncGrid_->Col()));
    } else {
        const int row = ncOrder_->Row();
        // The grid's row less one is the model's index: moving grid row 3 up calls MoveSortRow(2,
        // -1) and leaves the cursor on grid row 2.
        model_->MoveSortRow(row - 1, by);
        RefreshGrids();
        ncOrder_->setCurrentCell(row + by, std::max(1, ncOrder_->Col()));
    }
    QueuePreview();
}

void TViewKisit::EndRowMove(int targetRow)
{
    // Ends the drag before anything can fail, so an exception from the model does not leave the
    // grid in its moving colours and later releases taken for drops.
    const int moving = std::exchange(MovingRowNum, 0);
    // The row picked up may have gone since the press, hence the check against the present row
    // count. Dropping row 2 on row 5 calls MoveRow(2, 3).
    if (targetRow >= 1 && targetRow != moving && moving <= model_->RowCount()) {
        model_->MoveRow(moving, targetRow - moving);
        ncGrid_->setCurrentCell(targetRow, std::max(1, ncGrid_->Col()));
    }
    // Needed even when nothing moved: it repaints the cells in their normal colours.
    RefreshGrids();
    QueuePreview();
}

void TViewKisit::ToggleShowSql()
{
    panSql_->setVisible(!panSql_->isVisible());
    // Saved after the switch, so the stored value is the new state. Create is used and not Open as
    // in the constructor, since the key may not exist before the first save.
    platform::SettingsKey::Create(platform::SettingsRoot::User, SettingsPath)
        .WriteBool(ShowSqlValue, panSql_->isVisible());
}

// Returns true when the user accepted, with the edits already in the model, and false after a
// cancel.
bool TViewKisit::EditModal(RestrictionModel& model, QWidget* parent, bool showOrderTab, const TNeedGuide& onNeedGuide)
{
    // The frame edits the caller's model directly and not a copy, so this text is the only way
    // back after a cancel.
    const QString before = model.XMLData();
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ViewKisitDialog"));
    dialog.setWindowTitle(FrameTextOf("TS_Where"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* frame = new TViewKisit(&dialog, &model);
    frame->SetShowOrderTab(showOrderTab);
    frame->OnNeedGuide = onNeedGuide;
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Falls back to the built-in caption when there is no session or the message is empty.
    const auto caption = [](int number, int module, const char* fallback) {
        const QString text = core::CurrentSession() ? core::MesajGetir(number, module) : QString();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    auto* ok = AddBitButton(*buttons, &dialog, QStringLiteral("btnTamam"), forms::TVrnButtonType::nbtnOk,
                            caption(OkCaption, PalsoModule, "&Tamam"), OkCaption);
    auto* cancel = AddBitButton(*buttons, &dialog, QStringLiteral("btnIptal"), forms::TVrnButtonType::nbtnCancel,
                                caption(CancelCaption, CommonModule, "&Vazgeç"), -CancelCaption);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, &dialog, [&dialog, frame] {
        // A value that cannot be read keeps the window open with the reason shown.
        platform::ui::Guarded([&] {
            // Ends an edit still open, so that the value last typed reaches the model before the
            // condition is built from it. If SQLTxt raises, accept is not reached.
            frame->RestrictionGrid()->ClearActiveControl();
            (void)frame->SQLTxt();
            dialog.accept();
        });
    });
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(640, 360);
    // Cancel, Escape and closing the window all end as a rejection and go on to the restore below.
    if (dialog.exec() == QDialog::Accepted)
        return true;
    // The frame still listens to the model here, as it goes with the dialog at the end of the
    // function. A model that is not activated is left as it is.
    if (model.Activated())
        model.SetXMLData(before);
    return false;
}

} // namespace transfer
