// The workbook view: a table view over the active sheet, with a second one over it for frozen rows and columns.
#include "reports/sheet/sheet_view.h"

#include "core/messages.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace reports::sheet {

namespace {

// The pixels of one character of the default font at 100 %.
constexpr double CharacterPixels = 7.0;
// Rows and columns shown beyond the last used ones, so that there is room to type.
constexpr int SpareRows = 100;
constexpr int SpareCols = 10;

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB order: 0x0000FF
// gives pure red and 0xFF0000 pure blue.
QColor ColourOf(Bgr colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

// Rounds to the nearest pixel: a width of 2560 is 10 characters, so 70 pixels at 100 % and 105 at
// 150 %. A negative width gives 0.
int WidthToPixels(int width, int zoom)
{
    return std::max(0, static_cast<int>(width / 256.0 * CharacterPixels * zoom / 100.0 + 0.5));
}

// The inverse of WidthToPixels(): 105 pixels at 150 % give 2560 again. A zoom below 1 counts as 1,
// which keeps the division from hitting zero.
int PixelsToWidth(int pixels, int zoom)
{
    return static_cast<int>(pixels * 256.0 / CharacterPixels * 100.0 / std::max(zoom, 1) + 0.5);
}

// ---- SheetModel

SheetModel::SheetModel(Workbook& book, QObject* parent) : QAbstractTableModel(parent), book_(book)
{
    Refresh();
}

bool SheetModel::Refresh()
{
    // A reset makes the attached views drop their selection and any open editor, so it must not
    // happen while the book's generation stays the same.
    if (seen_ == book_.Generation())
        return false;
    seen_ = book_.Generation();
    const Sheet& sheet = book_.Active();
    // At least 200 rows and 26 columns, but not more than the book can hold: a last used row of 20
    // gives 200 rows, one of 150 gives 250.
    const int rows = std::min(book_.maxRow, std::max(sheet.LastRow() + SpareRows, 200));
    const int cols = std::min(book_.maxCol, std::max(sheet.LastCol() + SpareCols, 26));
    // The counts change between the begin and end calls, because the views ask for them again as
    // soon as the reset ends.
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    endResetModel();
    return true;
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child items, so a valid parent must report 0; the same holds for the columns.
    return parent.isValid() ? 0 : rows_;
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    // The active sheet is looked up on every call, so after a switch the same index reads from
    // another sheet. Model indexes count from 0, sheet cells from 1. A cell that was never stored
    // comes back as null, and the roles below have to cope with that.
    const Sheet& sheet = book_.Active();
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    const Cell* cell = sheet.Find(row, col);
    switch (role) {
    case Qt::DisplayRole: return DisplayText(sheet, row, col);
    // The editor starts with what setData() can read back: a formula gets back the "=" that is
    // stripped when it is stored, and a number is written with the book's own number settings,
    // which are also used to parse it.
    case Qt::EditRole:
        if (!cell)
            return QString();
        if (cell->kind == CellKind::Formula)
            return QString(QLatin1Char('=') + cell->text);
        if (cell->kind == CellKind::Number)
            return platform::FloatToStr(cell->number, book_.numberSettings);
        return cell->text;
    case Qt::FontRole: {
        // An unstored cell takes style 0. A style without a font name or size falls back to the
        // book's defaults.
        const CellStyle& style = book_.Style(cell ? cell->style : 0);
        QFont font(style.fontName.isEmpty() ? book_.defaultFontName : style.fontName);
        // Zoom works on the font itself: 10 points at a view scale of 150 become 15. ApplySizes()
        // scales columns and rows by the same factor, so text and cells grow together.
        font.setPointSizeF((style.fontSize > 0 ? style.fontSize : book_.defaultFontSize) * sheet.viewScale / 100.0);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        font.setStrikeOut(style.strikeout);
        return font;
    }
    case Qt::ForegroundRole:
        // Colour 0 returns nothing, which leaves the text in the colour of the widget's palette.
        if (cell && book_.Style(cell->style).fontColor != 0)
            return ColourOf(book_.Style(cell->style).fontColor);
        return {};
    case Qt::BackgroundRole:
        // Whatever the pattern style, the cell gets a plain fill in the pattern's foreground
        // colour.
        if (cell && book_.Style(cell->style).patternStyle > 0)
            return ColourOf(book_.Style(cell->style).patternFG);
        return {};
    case Qt::TextAlignmentRole: {
        const CellStyle& style = book_.Style(cell ? cell->style : 0);
        // Without an explicit alignment the content decides: numbers go right, everything else
        // left. The values 2, 3 and 4 override that; other values of hAlign keep it.
        Qt::Alignment alignment = ShowsNumber(sheet, row, col) ? Qt::AlignRight : Qt::AlignLeft;
        if (style.hAlign == 2)
            alignment = Qt::AlignLeft;
        else if (style.hAlign == 3)
            alignment = Qt::AlignHCenter;
        else if (style.hAlign == 4)
            alignment = Qt::AlignRight;
        // Vertical values other than 1 and 2 end at the bottom.
        alignment |= style.vAlign == 1 ? Qt::AlignTop : style.vAlign == 2 ? Qt::AlignVCenter : Qt::AlignBottom;
        return QVariant::fromValue(alignment);
    }
    default: return {};
    }
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !editable)
        return false;
    Sheet& sheet = book_.Active();
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    const QString text = value.toString();
    // The order of the tests matters: formula, then number, then empty, then text. With formulas
    // not allowed, input that begins with "=" goes on to the later tests like other input.
    if (text.startsWith(QLatin1Char('=')) && formulasAllowed) {
        try {
            // The check runs before anything is written, so a formula that fails to parse leaves
            // the cell as it was, and the false returned tells the view that the edit was refused.
            CheckFormula(text.mid(1));
        } catch (const EFormulaError& error) {
            if (onFormulaError)
                onFormulaError(error.Message());
            return false;
        }
        // Stored without its "="; data() puts it back for display in the editor.
        sheet.SetFormula(row, col, text.mid(1));
    } else if (const auto number = platform::TryStrToFloat(text, book_.numberSettings);
               number && !text.trimmed().isEmpty()) {
        // Input made up of blanks does not get here: the trimmed test sends it on, and it is
        // stored as text.
        sheet.SetNumber(row, col, *number);
    } else if (text.isEmpty()) {
        sheet.ClearRange(Range{row, col, row, col}, 3);
    } else {
        sheet.SetText(row, col, text);
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles, such as font and alignment, keep Qt's defaults. Columns are named from section
    // + 1, rows show their number from 1.
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? QVariant(ColumnName(section + 1)) : QVariant(section + 1);
}

// ---- SheetView

SheetView::SheetView(Workbook& book, QWidget* parent) : QWidget(parent), book_(book)
{
    model_ = new SheetModel(book, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("SheetTable"));
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setWordWrap(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without tracking, Qt reports mouse moves only while a button is held, and onMouseMove would
    // miss plain hovering.
    table_->setMouseTracking(true);
    // A table's mouse events arrive at its viewport, not at the table widget, so the filter has to
    // sit there.
    table_->viewport()->installEventFilter(this);

    // Being a child of the table, the frozen view lies over it and moves with it.
    frozen_ = new QTableView(table_);
    frozen_->setModel(model_);
    // Must follow setModel(), which installs a selection model of its own. Sharing one makes a
    // click or a selection in either view show in both.
    frozen_->setSelectionModel(table_->selectionModel());
    // Keyboard input stays with the main table, also after a click on a frozen cell.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    frozen_->hide();
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(),
            &QScrollBar::setValue);

    tabs_ = new QTabBar(this);
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        // The index can be -1 when the bar has no tabs, and it equals the active sheet when
        // Refresh() itself adds the first tab; neither is a switch by the user.
        if (index >= 0 && index + 1 != book_.ActiveNumber() && index < book_.SheetCount()) {
            // Comes before SetActive(), since StoreSelection() writes into whichever sheet is
            // active and would otherwise put the old sheet's selection into the new one.
            StoreSelection();
            book_.SetActive(index + 1);
            book_.Touch();
            Refresh();
        }
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { StoreSelection(); });
    // Both signals are needed, because the current cell can move without the selection changing,
    // and the other way round.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { StoreSelection(); });
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (onDoubleClick)
            onDoubleClick(index.row() + 1, index.column() + 1);
    });
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (sizesSeen_ == book_.Generation() || !model_->editable)
            return;
        // The dragged pixels depend on the zoom, so they are converted back with the sheet's scale
        // before they are stored.
        book_.Active().Column(section + 1).width = PixelsToWidth(size, book_.Active().viewScale);
        sizesSeen_ = book_.Generation();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_, 1);
    layout->addWidget(tabs_);

    timer_ = new QTimer(this);
    // The book is polled, so changes made to it by other code show up within about 200 ms. A tick
    // that finds nothing new just compares tab names, generation, sheet and zoom.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &SheetView::Refresh);
    timer_->start();
    Refresh();
}

void SheetView::Refresh()
{
    // Tabs are reused by position: surplus ones go from the end, missing ones are added, and a
    // label is set only when it differs, so an idle tick leaves the bar alone.
    while (tabs_->count() > book_.SheetCount())
        tabs_->removeTab(tabs_->count() - 1);
    for (int s = 1; s <= book_.SheetCount(); ++s) {
        if (tabs_->count() < s)
            tabs_->addTab(book_.SheetAt(s).Name());
        else if (tabs_->tabText(s - 1) != book_.SheetAt(s).Name())
            tabs_->setTabText(s - 1, book_.SheetAt(s).Name());
    }
    {
        // Blocked so that following the book's active sheet is not handled as a click on a tab.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(book_.ActiveNumber() - 1);
    }
    tabs_->setVisible(book_.SheetCount() > 1);
    // The model goes first, since the sizes, spans and selection below are cut to its row and
    // column counts.
    const bool changed = model_->Refresh();
    // Sheet number and zoom are compared as well, so either one leads to a new layout even if the
    // model saw no change.
    if (changed || sheetSeen_ != book_.ActiveNumber() || scaleSeen_ != book_.Active().viewScale) {
        sheetSeen_ = book_.ActiveNumber();
        scaleSeen_ = book_.Active().viewScale;
        // The order counts: ApplyFrozen() copies the widths and heights set by ApplySizes(), and
        // ShowSelection() restores the selection that a model reset has cleared.
        ApplySizes();
        ApplyFrozen();
        ShowSelection();
    }
}

void SheetView::ApplySizes()
{
    const Sheet& sheet = book_.Active();
    const int zoom = sheet.viewScale;
    // Set before the first resize: hiding or resizing a section fires sectionResized, whose
    // handler returns while this equals the book's generation. Otherwise a hidden column would be
    // stored with width 0.
    sizesSeen_ = book_.Generation();
    QHeaderView* columns = table_->horizontalHeader();
    columns->setDefaultSectionSize(WidthToPixels(book_.defaultColumnWidth, zoom));
    for (int c = 0; c < model_->columnCount(); ++c) {
        table_->setColumnHidden(c, sheet.ColumnHidden(c + 1));
        const ColumnInfo* info = sheet.FindColumn(c + 1);
        // A negative width means that the column has none of its own. Such columns are put back to
        // the default, as the header may still hold the size from the sheet shown before.
        if (info && info->width >= 0)
            columns->resizeSection(c, WidthToPixels(info->width, zoom));
        else if (columns->sectionSize(c) != columns->defaultSectionSize())
            columns->resizeSection(c, columns->defaultSectionSize());
    }
    QHeaderView* rows = table_->verticalHeader();
    // A height of 300 gives 20 pixels at 100 % and 30 at 150 %; the default does not go under 8
    // pixels.
    rows->setDefaultSectionSize(std::max(8, static_cast<int>(book_.defaultRowHeight / 15.0 * zoom / 100.0)));
    for (const auto& [row, info] : sheet.RowInfos()) {
        // Stopping here relies on RowInfos() running in ascending row order.
        if (row > model_->rowCount())
            break;
        table_->setRowHidden(row - 1, info.hidden);
        // At least one pixel, so that a very low row does not vanish at a small zoom: a height of
        // 10 at 50 % would otherwise be cut to 0.
        if (info.height >= 0)
            rows->resizeSection(row - 1, std::max(1, static_cast<int>(info.height / 15.0 * zoom / 100.0)));
    }
    table_->setShowGrid(sheet.showGridLines);
    // A merged range shows as one cell, its top-left one.
    for (QTableView* view : {table_, frozen_}) {
        // Spans stay in a table view until cleared, so those of the sheet shown before must go
        // first.
        view->clearSpans();
        for (const Range& merge : sheet.Merges()) {
            // Merges are cut to the rows and columns of the model: with 200 rows, a merge over
            // rows 198 to 205 spans 3. One that starts beyond the model gives 0 or less and is
            // skipped, as is a single cell, for which Qt rejects a span.
            const int rows = std::min(merge.row2, model_->rowCount()) - merge.row1 + 1;
            const int cols = std::min(merge.col2, model_->columnCount()) - merge.col1 + 1;
            if (rows > 0 && cols > 0 && rows * cols > 1)
                view->setSpan(merge.row1 - 1, merge.col1 - 1, rows, cols);
        }
    }
    sizesSeen_ = book_.Generation();
}

void SheetView::ApplyFrozen()
{
    const Sheet& sheet = book_.Active();
    const int rows = std::max(sheet.fixedRows, 0);
    const int cols = std::max(sheet.fixedCols, 0);
    if (rows == 0 && cols == 0) {
        frozen_->hide();
        return;
    }
    // The frozen rows and columns stay on top of the scrolled view, in a copy of it that does not scroll.
    int height = table_->horizontalHeader()->height();
    // Added to the header's height, because the frozen view covers the table's headers with its
    // own. Hidden rows add 0.
    for (int r = 0; r < rows; ++r)
        height += table_->rowHeight(r);
    int width = table_->verticalHeader()->width();
    for (int c = 0; c < cols; ++c)
        width += table_->columnWidth(c);
    // The two views share the model but not their headers, so sizes have to be copied over.
    for (int c = 0; c < model_->columnCount(); ++c)
        frozen_->setColumnWidth(c, table_->columnWidth(c));
    for (int r = 0; r < std::min(rows + 1, model_->rowCount()); ++r)
        frozen_->setRowHeight(r, table_->rowHeight(r));
    // With just rows frozen the copy runs across the full viewport width, with just columns down
    // its full height. The offset by the frame lines it up with the table's inside.
    frozen_->setGeometry(table_->frameWidth(), table_->frameWidth(), cols > 0 ? width : table_->viewport()->width(),
                         rows > 0 ? height : table_->viewport()->height());
    frozen_->show();
    frozen_->raise();
}

void SheetView::StoreSelection()
{
    Sheet& sheet = book_.Active();
    const QModelIndex current = table_->currentIndex();
    // Without a current cell the sheet keeps its earlier active cell.
    if (current.isValid()) {
        sheet.activeRow = current.row() + 1;
        sheet.activeCol = current.column() + 1;
    }
    std::vector<Range> ranges;
    for (const QItemSelectionRange& range : table_->selectionModel()->selection())
        ranges.push_back(Range{range.top() + 1, range.left() + 1, range.bottom() + 1, range.right() + 1});
    // An empty selection, as after a model reset, does not overwrite the one stored in the sheet.
    if (!ranges.empty())
        sheet.selection = ranges;
}

void SheetView::ShowSelection()
{
    const Sheet& sheet = book_.Active();
    QItemSelection selection;
    for (const Range& range : sheet.selection) {
        // Ranges are cut to the model, and one wholly outside it is left out: rows 1 to 60000 in a
        // model of 200 rows select the indexes 0 to 199.
        const int r2 = std::min(range.row2, model_->rowCount()) - 1;
        const int c2 = std::min(range.col2, model_->columnCount()) - 1;
        if (r2 >= range.row1 - 1 && c2 >= range.col1 - 1)
            selection.select(model_->index(range.row1 - 1, range.col1 - 1), model_->index(r2, c2));
    }
    // Without the block, StoreSelection() would run on the cut ranges and overwrite the full ones
    // in the sheet.
    const QSignalBlocker block(table_->selectionModel());
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell without touching the selection just made.
    table_->selectionModel()->setCurrentIndex(model_->index(sheet.activeRow - 1, sheet.activeCol - 1),
                                              QItemSelectionModel::NoUpdate);
    // The blocked signals did not reach the table either, so it has to be told to repaint.
    table_->viewport()->update();
}

void SheetView::Copy()
{
    StoreSelection();
    const Sheet& sheet = book_.Active();
    // The first range is the one copied, as the text it is shown by, so a formula gives its
    // displayed result.
    const Range range = sheet.selection.front();
    QString text;
    // Cut to the used area, so a whole selected column does not fill the clipboard with empty
    // lines. Cells are parted by tabs and every row ends with a line feed, the last one too;
    // Paste() allows for that.
    for (int r = range.row1; r <= std::min(range.row2, sheet.LastRow()); ++r) {
        for (int c = range.col1; c <= std::min(range.col2, sheet.LastCol()); ++c) {
            if (c > range.col1)
                text += QLatin1Char('\t');
            text += DisplayText(sheet, r, c);
        }
        text += QLatin1Char('\n');
    }
    QApplication::clipboard()->setText(text);
}

void SheetView::Cut()
{
    Copy();
    for (const Range& range : book_.Active().selection)
        book_.Active().ClearRange(range, 3);
    Refresh();
}

void SheetView::Paste()
{
    StoreSelection();
    Sheet& sheet = book_.Active();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Filling starts at the active cell and goes right and down, whatever the size of the
    // selection.
    int row = sheet.activeRow;
    for (int i = 0; i < lines.size(); ++i, ++row) {
        QString line = lines[i];
        // Text with CR LF line ends keeps the CR after the split; left in, it would become part of
        // the row's last cell.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A final line end leaves one empty piece after the split, which would clear a cell below
        // the pasted block. Empty lines in the middle do count as rows.
        if (i == lines.size() - 1 && line.isEmpty())
            break;
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j) {
            const int col = sheet.activeCol + j;
            const auto number = platform::TryStrToFloat(cells[j], book_.numberSettings);
            // An empty piece clears its target, so the block replaces what was there, gaps
            // included.
            if (cells[j].isEmpty())
                sheet.ClearRange(Range{row, col, row, col}, 3);
            else if (number)
                sheet.SetNumber(row, col, *number);
            else
                sheet.SetText(row, col, cells[j]); // pasted text stays text, also when it begins with "="
        }
    }
    Refresh();
}

bool SheetView::FindNext(const QString& text, bool matchCase)
{
    // Picks up the cell that is current in the view, since the search starts from it.
    StoreSelection();
    Sheet& sheet = book_.Active();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int lastRow = sheet.LastRow();
    const int lastCol = sheet.LastCol();
    if (text.isEmpty() || lastRow == 0)
        return false;
    // Cells are numbered row by row from 0. With 3 used columns, B2 is (2 - 1) * 3 + 1 = 4; the
    // first step gives 5, which is row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3, so C2.
    const int total = lastRow * lastCol;
    const int start = (sheet.activeRow - 1) * lastCol + (sheet.activeCol - 1);
    // The remainder wraps the search from the last cell to the first. The final step comes back to
    // the start, so the active cell is tried last and is found again if it is the sole match.
    for (int step = 1; step <= total; ++step) {
        const int at = (start + step) % total;
        const int r = at / lastCol + 1;
        const int c = at % lastCol + 1;
        // Compares the displayed text, so numbers and formula results are found as they appear.
        if (DisplayText(sheet, r, c).contains(text, cs)) {
            sheet.activeRow = r;
            sheet.activeCol = c;
            sheet.selection = {Range{r, c, r, c}};
            ShowSelection();
            table_->scrollTo(model_->index(r - 1, c - 1));
            return true;
        }
    }
    return false;
}

int SheetView::ReplaceAll(const QString& text, const QString& with, bool matchCase)
{
    if (text.isEmpty())
        return 0;
    Sheet& sheet = book_.Active();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int changed = 0;
    // Hits are collected first, so that no cell is written while the sheet's rows are being
    // walked.
    std::vector<std::pair<int, int>> hits;
    for (const auto& [row, cells] : sheet.Rows())
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c)
            if (cells[c - 1].kind == CellKind::Text && cells[c - 1].text.contains(text, cs))
                hits.emplace_back(row, c);
    for (const auto& [row, col] : hits) {
        QString value = sheet.Find(row, col)->text;
        value.replace(text, with, cs);
        // The result stays text even if it now reads as a number. A cell counts once, however many
        // matches it held.
        sheet.SetText(row, col, value);
        ++changed;
    }
    Refresh();
    return changed;
}

namespace {

// A common message of the dialogs.
QString Text(int number)
{
    return core::MesajGetir(-number, -1);
}

// The find and the replace dialog: one window, with the replacement row only for replacing.
class FindReplaceDialog : public QDialog {
public:
    FindReplaceDialog(SheetView& view, bool replace) : QDialog(&view)
    {
        setObjectName(replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
        setWindowTitle(replace ? Text(345) : Text(343));
        auto* form = new QFormLayout;
        auto* what = new QLineEdit(this);
        auto* with = new QLineEdit(this);
        auto* matchCase = new QCheckBox(Text(9654), this);
        form->addRow(Text(9652), what);
        if (replace)
            form->addRow(Text(9653), with);
        form->addRow(QString(), matchCase);
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(Text(9657), QDialogButtonBox::RejectRole);
        // Buttons with the action role neither accept nor reject, so the dialog stays open for
        // repeated searches; the reject button closes it.
        QPushButton* next = buttons->addButton(Text(9655), QDialogButtonBox::ActionRole);
        connect(next, &QPushButton::clicked, this,
                [&view, what, matchCase] { view.FindNext(what->text(), matchCase->isChecked()); });
        if (replace) {
            QPushButton* all = buttons->addButton(Text(9656), QDialogButtonBox::ActionRole);
            connect(all, &QPushButton::clicked, this, [&view, what, with, matchCase] {
                view.ReplaceAll(what->text(), with->text(), matchCase->isChecked());
            });
        }
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }
};

} // namespace

void SheetView::FindDialog()
{
    // exec() returns when the dialog is closed, so it can live on the stack, and the view its
    // buttons refer to is still there.
    FindReplaceDialog(*this, false).exec();
}

void SheetView::ReplaceDialog()
{
    FindReplaceDialog(*this, true).exec();
}

void SheetView::CellAt(const QPoint& point, int& row, int& col) const
{
    // indexAt() expects viewport coordinates, while the caller gives a point of the whole view.
    // Over the headers, the tabs or the empty area the index is invalid, which gives 0 and 0.
    const QModelIndex index = table_->indexAt(table_->viewport()->mapFrom(this, point));
    row = index.isValid() ? index.row() + 1 : 0;
    col = index.isValid() ? index.column() + 1 : 0;
}

bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_->viewport()) {
        if (event->type() == QEvent::MouseMove && onMouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Mapped to coordinates of the view, the ones CellAt() takes, so a handler can pass
            // them straight on.
            const QPoint at = table_->viewport()->mapTo(this, mouse->position().toPoint());
            onMouseMove(mouse->modifiers(), at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonPress && onMousePress) {
            onMousePress();
        }
    }
    // The filter just watches: the base class does not consume the event, so the table still
    // selects and edits as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace reports::sheet
