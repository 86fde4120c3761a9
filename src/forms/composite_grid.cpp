/*
 * Edits grid cells through separate form controls: Open lays a control over a cell and records it
 * with its column and row, and Close takes the value back, hides the control and moves on. Keys,
 * double clicks and SetValue lead into Open; a new current cell, lost focus and the control's own
 * keys lead into Close. The recorded control tells both sides that an edit is running, and two
 * flags keep the events raised by opening and closing from starting another close.
 */
#include "forms/composite_grid.h"

#include "forms/form_keys.h"

#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/control_value.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>

namespace forms {

namespace {

bool IsPrintable(const QString& text)
{
    // The space (32) falls just below the range because keyPressEvent handles it as an opening
    // key; keys without text, such as the arrows, fail the size test.
    return text.size() == 1 && text.at(0).unicode() >= 33 && text.at(0).unicode() <= 255;
}

} // namespace

TVrnCompGrid::TVrnCompGrid(QWidget* parent) : TStrGrid(parent)
{
    SetOddRowColor(palette().color(QPalette::Inactive, QPalette::Highlight).lighter(180));
}

TVrnCompGrid::~TVrnCompGrid()
{
    if (lastCtrl_)
        lastCtrl_->removeEventFilter(this);
}

void TVrnCompGrid::SetColumnControl(int index, QWidget* control)
{
    if (control == this)
        throw platform::Exception(QStringLiteral("Cannot set circular reference object"));
    if (index < 0)
        return;
    // Setting index 4 on an empty list makes five entries, the first four null, and ColumnControl
    // reports those as no control.
    if (static_cast<std::size_t>(index) >= controls_.size())
        controls_.resize(static_cast<std::size_t>(index) + 1);
    controls_[static_cast<std::size_t>(index)] = control;
    if (control)
        control->hide();
}

QWidget* TVrnCompGrid::ColumnControl(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < controls_.size()
               ? controls_[static_cast<std::size_t>(index)].data()
               : nullptr;
}

QWidget* TVrnCompGrid::ControlOf(int col) const
{
    QWidget* control = nullptr;
    // The handler has the first say. If it leaves the pointer null, the column definitions decide:
    // with one fixed column, grid column 3 asks for definition 2, and a fixed column gives a
    // negative index and so no control.
    if (OnFindControl)
        OnFindControl(col, control);
    return control ? control : ColumnControl(col - FixedCols());
}

void TVrnCompGrid::MakeCellReadyToUse(int col, int row)
{
    Open(ControlOf(col), col, row);
}

void TVrnCompGrid::Open(QWidget* control, int col, int row)
{
    if (!control)
        return;
    bool allowed = true;
    if (OnCheckDataValue)
        OnCheckDataValue(col, row, allowed);
    if (!allowed)
        return;
    // The setFocus call below takes the focus from the grid, and the flag makes ClearActiveControl
    // do nothing during that time. The guard object resets it even when a handler throws.
    internalExit_ = true;
    const struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{internalExit_};
    // Recorded before the focus moves, since focusOutEvent and eventFilter both compare with
    // lastCtrl_.
    lastCol_ = col;
    lastRow_ = row;
    lastCtrl_ = control;
    // The control lies beside the grid on the same parent, over the cell.
    const QRect cell = visualRect(model()->index(row, col));
    // mapTo needs an ancestor of the viewport, so the control's parent has to be one of the
    // widgets that contain the grid.
    const QPoint origin =
        viewport()->mapTo(control->parentWidget() ? control->parentWidget() : window(), cell.topLeft());
    control->setGeometry(QRect(origin, cell.size()));
    control->setProperty(CellEditorProperty, true);
    control->installEventFilter(this);
    control->show();
    // The grid only hands over the text; loading it into the control is the handler's work.
    if (OnGetDataValue)
        OnGetDataValue(col, row, VrnCells(col, row));
    control->setFocus();
    control->raise();
    // A value from SetValue replaces what the handler has just loaded, so it must come after it.
    // The exchange empties the field, and the next cell opens with its own text.
    if (!lastActiveVal_.isEmpty()) {
        platform::ui::SetControlValue(control, std::exchange(lastActiveVal_, QString()));
    }
}

void TVrnCompGrid::Close(bool discard)
{
    if (!lastCtrl_ || closing_)
        return;
    closing_ = true;
    const struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    QWidget* control = lastCtrl_;
    control->removeEventFilter(this);
    control->setProperty(CellEditorProperty, QVariant());
    // The present cell text is the starting value, so without an OnSetDataValue handler the cell
    // is written back unchanged.
    QString text = VrnCells(lastCol_, lastRow_);
    const int col = lastCol_;
    const int row = lastRow_;
    if (!discard) {
        if (OnSetDataValue)
            OnSetDataValue(col, row, text);
        SetVrnCells(col, row, text);
    }
    // Cleared before the focus moves and the control hides, so that the events these raise find no
    // open control.
    lastCtrl_ = nullptr;
    // A discarding close leaves the focus alone, since it may already belong to another window.
    if (!discard)
        setFocus();
    control->hide();
    if (!discard)
        MoveToNextCell(col, row);
    lastCol_ = -1;
    lastRow_ = -1;
}

bool TVrnCompGrid::Skipped(int col) const
{
    const TStrColumn* column = ColumnOf(col);
    // A column without a definition is not skipped.
    return column && (!column->ColVisible() || !column->ColEnabled() || column->Width() <= 0);
}

void TVrnCompGrid::MoveToNextCell(int col, int row)
{
    // One round of the grid at most: when no column with a control can be reached, the cell just edited stays.
    const int cells = std::max(1, (ColCount() - FixedCols()) * (RowCount() - FixedRows()));
    // With 4 columns, 3 rows and one fixed of each there are 6 cells to try. Leaving column 3 of
    // row 1 goes to column 1 of row 2; leaving column 3 of row 2 wraps to column 1 of row 1.
    for (int step = 0; step <= cells; ++step) {
        ++col;
        while (col < ColCount() && Skipped(col))
            ++col;
        if (col >= ColCount()) {
            col = FixedCols();
            if (++row >= RowCount())
                row = FixedRows();
        }
        if (ControlOf(col) && !Skipped(col)) {
            setCurrentCell(row, col);
            return;
        }
    }
}

void TVrnCompGrid::ClearActiveControl()
{
    if (!internalExit_)
        Close(false);
}

void TVrnCompGrid::SetValue(const QString& value)
{
    lastActiveVal_ = value;
    MakeCellReadyToUse(Col(), Row());
    // If the cell did not open, the value is dropped here and cannot turn up in a later one.
    lastActiveVal_.clear();
}

void TVrnCompGrid::keyPressEvent(QKeyEvent* event)
{
    QWidget* control = ControlOf(Col());
    if (control && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Space) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        MakeCellReadyToUse(Col(), Row());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && control) {
        SetValue(QGuiApplication::clipboard()->text().trimmed());
        event->accept();
        return;
    }
    if (control && IsPrintable(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        MakeCellReadyToUse(Col(), Row());
        if (lastCtrl_) {
            // The character typed arrives in the control that it opened.
            QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(lastCtrl_, &typed);
        }
        event->accept();
        return;
    }
    TStrGrid::keyPressEvent(event);
}

void TVrnCompGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    TStrGrid::mouseDoubleClickEvent(event);
    MakeCellReadyToUse(Col(), Row());
}

void TVrnCompGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Runs before the base class, and Close writes to the cell recorded at opening, so the value
    // does not land in the new current cell.
    if (lastCtrl_ && !closing_ && current != previous)
        Close(false);
    TStrGrid::currentChanged(current, previous);
}

void TVrnCompGrid::focusOutEvent(QFocusEvent* event)
{
    TStrGrid::focusOutEvent(event);
    if (!lastCtrl_ || QApplication::focusWidget() != lastCtrl_)
        ClearActiveControl();
}

bool TVrnCompGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lastCtrl_)
        return TStrGrid::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // Only Escape discards. The event ends here, so Enter and Tab do not reach the control
            // itself.
            platform::ui::Guarded([&] { Close(key == Qt::Key_Escape); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Focus within the control (its own children) keeps it open; the grid keeps the value, any other
        // window discards it.
        QTimer::singleShot(0, this, [this] {
            QWidget* now = QApplication::focusWidget();
            if (!lastCtrl_ || now == lastCtrl_ || (now && lastCtrl_->isAncestorOf(now)))
                return;
            platform::ui::Guarded([&] { Close(now != this); });
        });
    }
    return TStrGrid::eventFilter(watched, event);
}

} // namespace forms
