// The restriction and sort editor without its window: rows of and/or, not, field, operator and values with
// parentheses, and sort rows, turned into a WHERE and an ORDER BY text over the database columns, a readable
// text, and an XML document from which the rows come back.
#pragma once

#include "core/field_types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace data {
class TXQuery;
}

namespace transfer {

enum TOperatorType {
    otEquals,
    otLess,
    otLessEqual,
    otGreater,
    otGreaterEqual,
    otLike,
    otBetween,
    otIn,
    otNotEquals,
    otNone,
    otNull,
    otNotNull
};

// One cell of a grid: its text and an integer tag.
struct RestrictionCell {
    QString text;
    int tag = 0;
};

// The columns of a restriction row; column 0 is the row header.
enum RestrictionColumn { ColAndOr = 1, ColNot = 2, ColField = 3, ColOperator = 4, ColValue1 = 5, ColValue2 = 6 };
using RestrictionRow = std::array<RestrictionCell, 7>;

// A sort row: whether it takes part, the column's display text, 1 ascending or 2 descending with its text.
struct SortRow {
    bool checked = false;
    QString text;
    int direction = 1;
    QString directionText;
};

// A column the restriction can name.
struct RestrictionField {
    QString name;
    core::TFieldType type = core::TFieldType::ftString;
};

class RestrictionModel {
public:
    RestrictionModel();

    // Reads the texts of the items and the grids' titles from the message catalogue.
    void LoadLanguage();
    // The titles of restriction columns 1 to 6 and of sort columns 1 to 3.
    const QStringList& RestrictionTitles() const { return restrictionTitles_; }
    const QStringList& SortTitles() const { return sortTitles_; }
    // The items the editor offers for a restriction cell: and/or, not, fields with "(" and ")", operators.
    QStringList AndOrItems() const;
    QStringList NotItems() const;
    QStringList FieldItems() const;
    QStringList OperatorItems() const;

    // Takes the columns of the dataset (opened when closed), with a description per column or none, and the
    // prefix put before every column name.
    void Activate(data::TXQuery& SrcDataset, const QStringList& FldDescs, const QString& FldPrefix);
    void Activate(const std::vector<RestrictionField>& fields, const QStringList& FldDescs, const QString& FldPrefix);
    void DeActivate();
    bool Activated() const { return FActivated; }

    // Columns fixed to their rows; with none, rows may be dragged.
    void SetFixFldList(const QStringList& list) { FFixFldList = list; }
    void SetUseEmptyOpr(bool value) { FUseEmptyOpr = value; }
    const QStringList& FieldList() const { return FFieldList; }
    // The column's display texts: the descriptions when they are in use, else the names.
    const QStringList& DisplayList() const;

    // The restriction rows, numbered from 1; there is always at least one.
    int RowCount() const { return static_cast<int>(rows_.size()) - 1; }
    const RestrictionCell& Cell(int row, int column) const { return rows_.at(row).at(column); }
    const std::vector<SortRow>& SortRows() const { return sortRows_; }

    bool RowFree(int row) const;
    bool RowInUse(int row) const;
    bool RowHasContent(int row) const;
    bool CellOpen(int row, int column) const;

    // What a user does, as the editor's cells and keys do it. Stores refresh the and/or defaults as the editor
    // does after a key.
    void StoreAndOr(int row, const QString& item);
    void StoreNot(int row, const QString& item);
    // A display text, "(" or ")".
    void StoreField(int row, const QString& item);
    void StoreOperator(int row, TOperatorType op);
    void StoreValue(int row, int column, const QString& text);
    void AppendRow();
    void InsertRow(int row);
    void DeleteRow(int row);
    // Empties the row from the column on (a fixed row only from the operator on).
    void ClearRow(int row, int fromColumn);
    bool CanMoveUp(int row) const;
    bool CanMoveDown(int row) const;
    void MoveRow(int row, int by);
    void SetSortRow(int row, bool checked, int direction);
    void MoveSortRow(int row, int by);
    // Adds a row as if typed: the field by its display text, then the operator and its values.
    void AddFilter(const QString& FldVal, TOperatorType OprType, const QString& Value1, const QString& Value2);
    // Every open and/or cell without a choice becomes "and"; every closed one is emptied.
    void RefreshAndOr();

    // The restriction as a bare SQL condition, and the same rows as readable text; empty when no row counts.
    // A value that cannot be read as its column's type raises platform::EConvertError.
    QString SQLTxt() const;
    QString UserSQLTxt() const;
    QString OrderTxt() const;
    QString UserOrderTxt() const;
    QString UsedFldNames() const;
    QString UsedOrderNames() const;

    // The rows as one line of XML, and back; text that is not well-formed XML raises platform::Exception.
    QString XMLData() const;
    void SetXMLData(const QString& xml);
    QString FullData() const;
    void SetFullData(const QString& text);

    bool DataChanged() const { return FDataChanged; }
    std::function<void()> OnChangeData;

    static QString OperatorSql(int op);
    // The database column of a display text; empty for none.
    QString ColumnName(const QString& displayText) const;
    // The field type of the column a restriction row names; ftUnknown for none.
    core::TFieldType FieldTypeOf(int row) const;
    // "Artan" for 1, "Azalan" for 2, in the language's texts; empty otherwise.
    QString DirectionText(int direction) const;
    // The operator of the editor's operator list at that position.
    TOperatorType OperatorAt(int index) const;

private:
    enum class Text { Ascending, Descending, And, Or, Not };
    QString OperatorCaption(int op) const;
    QString ValueLiteral(int row, const QString& value) const;
    QString InList(const QString& value) const;
    QString Condition(bool forUser) const;
    bool RowFixed(int row) const;
    bool OpeningRow(int row) const;
    bool ClosingRow(int row) const;
    void ClearGrids();
    void ChangeData();

    QStringList FFieldList;
    std::vector<core::TFieldType> FFieldTypes;
    QStringList FFieldDesc;
    QString FFldPrefix;
    QStringList FFixFldList;
    bool FActivated = false;
    bool FDataChanged = false;
    bool FUseEmptyOpr = false;
    std::vector<RestrictionRow> rows_;
    std::vector<SortRow> sortRows_;
    QString texts_[5];
    QStringList restrictionTitles_;
    QStringList sortTitles_;
    QString captions_[12];
};

} // namespace transfer
