// TVrnCompGrid: a string grid whose cells are edited with controls of the form: the grid puts a column's control
// over the current cell, loads the cell's text into it and writes the value back when the control is left.
#pragma once

#include "forms/string_grid.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace forms {

class TVrnCompGrid : public TStrGrid {
    Q_OBJECT
public:
    explicit TVrnCompGrid(QWidget* parent = nullptr);
    ~TVrnCompGrid() override;

    // The control of column definition i (grid column i + FixedCols); none clears it.
    void SetColumnControl(int index, QWidget* control);
    QWidget* ColumnControl(int index) const;
    // The form's name for the control of a grid column, the control of the column definitions otherwise.
    QWidget* ControlOf(int col) const;

    // The cell's text for the control; the control's value as the cell's text; whether a cell may be edited;
    // the control of a column.
    std::function<void(int col, int row, const QString& value)> OnGetDataValue;
    std::function<void(int col, int row, QString& value)> OnSetDataValue;
    std::function<void(int col, int row, bool& allowed)> OnCheckDataValue;
    std::function<void(int col, QWidget*& control)> OnFindControl;

    // Opens the control of a column over a cell.
    void MakeCellReadyToUse(int col, int row);
    // Closes the open control keeping its value (not while a control is being opened).
    void ClearActiveControl();
    // A value chosen in a lookup: the current cell's control opens with it.
    void SetValue(const QString& value);
    QWidget* OpenControl() const { return lastCtrl_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(QWidget* control, int col, int row);
    void Close(bool discard);
    void MoveToNextCell(int col, int row);
    bool Skipped(int col) const;

    std::vector<QPointer<QWidget>> controls_;
    QPointer<QWidget> lastCtrl_;
    int lastCol_ = -1;
    int lastRow_ = -1;
    bool internalExit_ = false;
    bool closing_ = false;
    QString lastActiveVal_;
};

} // namespace forms
