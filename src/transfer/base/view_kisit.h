// TViewKisit, the restriction and sort editor a transfer form places on its restriction tab: two grids over a
// RestrictionModel, their cell editors and keys, the readable preview, and a window of its own for editing a
// model modally.
#pragma once

#include "transfer/base/restriction_model.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QAction;
class QTabWidget;
class QScrollArea;

namespace data {
class TXQuery;
}
namespace forms {
class TRehberBtn;
class TTabSheet;
class TVrnCompGrid;
class TVrnEdit;
class TVrnSpeedButton;
} // namespace forms

namespace transfer {

// Asked for a value of a column: the frame, the column's name and description, its type and the current value,
// which the handler may replace.
using TNeedGuide = std::function<void(QObject* Sender, const QString& FieldName, const QString& FieldDesc,
                                      core::TFieldType DataType, QString& Value)>;

// Tells the user that the column a lookup was asked for has no list; the guides call it for such a column.
void NoLookupList();

class TViewKisit : public QWidget {
    Q_OBJECT
public:
    // Edits `model` when given, else a model of its own.
    explicit TViewKisit(QWidget* parent = nullptr, RestrictionModel* model = nullptr);
    ~TViewKisit() override;

    // Shows the editor over `model` in a window of its own; true when the user confirmed with OK. Cancel puts
    // the model's rows back as they were. The restriction's texts are then the model's SQLTxt and OrderTxt.
    static bool EditModal(RestrictionModel& model, QWidget* parent, bool showOrderTab = false,
                          const TNeedGuide& onNeedGuide = {});

    RestrictionModel& Model() const { return *model_; }

    // Takes the columns of the dataset (opened when closed), with descriptions or none, and the prefix of every
    // column name.
    void Activate(data::TXQuery& SrcDataset, const QStringList& FldDescs, const QString& FldPrefix);
    void DeActivate();
    bool Activated() const { return model_->Activated(); }
    bool DataChanged() const { return model_->DataChanged(); }
    const QStringList& FieldList() const { return model_->FieldList(); }

    QString SQLTxt() const { return model_->SQLTxt(); }
    QString UserSQLTxt() const { return model_->UserSQLTxt(); }
    QString OrderTxt() const { return model_->OrderTxt(); }
    QString UserOrderTxt() const { return model_->UserOrderTxt(); }
    QString UsedFldNames() const { return model_->UsedFldNames(); }
    QString UsedOrderNames() const { return model_->UsedOrderNames(); }
    QString XMLData() const { return model_->XMLData(); }
    // Damaged XML raises the parser's error after the restriction rows were emptied.
    void SetXMLData(const QString& xml);
    QString FullData() const { return model_->FullData(); }
    void SetFullData(const QString& text);
    void AddFilter(const QString& FldVal, TOperatorType OprType, const QString& Value1, const QString& Value2);

    bool ShowWhereTab() const { return FShowWhereTab; }
    void SetShowWhereTab(bool show);
    bool ShowOrderTab() const { return FShowOrderTab; }
    void SetShowOrderTab(bool show);
    bool ShowTabs() const { return FShowTabs; }
    void SetShowTabs(bool show);
    int ValueColWidth() const { return FValueColWidth; }
    void SetValueColWidth(int width);
    bool UseEmptyOpr() const { return FUseEmptyOpr; }
    void SetUseEmptyOpr(bool use);
    const QStringList& FixFldList() const { return FFixFldList; }
    void SetFixFldList(const QStringList& list);

    TNeedGuide OnNeedGuide;
    std::function<void()> OnChangeData;

    // A value chosen in a lookup goes into the current restriction cell's editor.
    void SetValue(const QString& Value);

    void DoLoadLanguages();
    void DoColResize();
    void DoCheckTabs();

    // The parts a user works with.
    forms::TVrnCompGrid* RestrictionGrid() const { return ncGrid_; }
    forms::TVrnCompGrid* SortGrid() const { return ncOrder_; }
    QComboBox* CellChoice() const { return cbxGen_; }
    QComboBox* SortChoice() const { return cbxOrder_; }
    forms::TVrnEdit* ValueEdit() const { return edit_; }
    QDateEdit* DateEdit() const { return dt_; }
    QTabWidget* Pages() const { return pc_; }
    QWidget* PreviewPanel() const { return panSql_; }
    QString PreviewText() const;
    QAction* Action(const char* name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class RestrictionGridView;
    friend class SortGridView;

    void BuildLayout();
    void BuildGrids();
    void BuildPopup();
    void RefreshGrids();
    void RefreshPreview();
    void QueuePreview();
    void QueueChangeData();
    void UpdateMenuState();
    void UpdatePageFocus();
    void ShowPopup(const QPoint& globalPos);

    // The cell editors of the restriction grid.
    QWidget* EditorOf(int col) const;
    bool CellEditable(int col, int row) const;
    void LoadCell(int col, int row, const QString& value);
    void StoreCell(int col, int row, QString& value);
    void PaintRestrictionCell(QPainter& painter, const QRect& rect, int col, int row) const;
    void RehberClick();

    // The sort grid.
    void LoadSortCell(int col, int row, const QString& value);
    void StoreSortCell(int col, int row, QString& value);
    void ToggleSortRow(int row);
    void PaintSortCell(QPainter& painter, const QRect& rect, int col, int row) const;

    // The commands of the menu and the keys.
    void AddRow();
    void InsertRowHere();
    void DeleteCurrentRow();
    void ClearCurrentRow();
    void MoveCurrentRow(int by);
    void ToggleShowSql();
    bool WherePageActive() const;
    bool CanMoveCurrent(int by) const;
    bool DraggingAllowed() const { return fixFldSet_ && FFixFldList.isEmpty(); }
    void EndRowMove(int targetRow);

    RestrictionModel ownModel_;
    RestrictionModel* model_;
    std::function<void()> previousOnChange_;

    QTabWidget* pc_ = nullptr;
    forms::TTabSheet* tsWhere_ = nullptr;
    forms::TTabSheet* tsOrder_ = nullptr;
    forms::TVrnCompGrid* ncGrid_ = nullptr;
    forms::TVrnCompGrid* ncOrder_ = nullptr;
    QComboBox* cbxGen_ = nullptr;
    QWidget* panReh_ = nullptr;
    forms::TVrnEdit* edit_ = nullptr;
    forms::TRehberBtn* rehber_ = nullptr;
    QWidget* panDt_ = nullptr;
    QDateEdit* dt_ = nullptr;
    forms::TRehberBtn* rehDt_ = nullptr;
    QComboBox* cbxOrder_ = nullptr;
    QWidget* panSql_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* lblSql_ = nullptr;
    QWidget* panMoveUpDown_ = nullptr;
    forms::TVrnSpeedButton* btnMoveUp_ = nullptr;
    forms::TVrnSpeedButton* btnMoveDown_ = nullptr;
    QMenu* popup_ = nullptr;

    bool FShowWhereTab = true;
    bool FShowOrderTab = true;
    bool FShowTabs = true;
    bool FUseEmptyOpr = false;
    int FValueColWidth = 90;
    QStringList FFixFldList;
    bool fixFldSet_ = false;
    // The restriction row being moved by its fixed column, 0 when none.
    int MovingRowNum = 0;
    bool previewQueued_ = false;
    bool changeQueued_ = false;
};

} // namespace transfer
