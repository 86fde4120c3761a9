// What the family grid shows without a data set in between: a list of the program's own objects, read by their
// properties, or the rows of a query copied into named values; the views bound to them; and the current record
// of a query as JSON.
#pragma once

#include "grids/cx_grid.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace data {
class TXQuery;
}

namespace grids {

class TVorelkCustomDataSourceBase : public GridSource {
public:
    using TOnVrnCxGridListDataDelete = std::function<void(QObject* Sender, bool& AHandled)>;

    TVorelkCustomDataSourceBase(TVorelkCxGridTableView& view, std::vector<QObject*>* ATList = nullptr);

    // The row objects; the source owns neither the list nor the objects.
    std::vector<QObject*>* GridData = nullptr;
    TOnVrnCxGridListDataDelete OnDataDelete;

    void InsertRow(QObject* AnObject);
    void DeleteRow(int AnIndex);
    void DataChanged();

    virtual void GetItemValue(QObject* row, const TVorelkCxGridColumn& column, QVariant& value) = 0;
    virtual void SetItemValue(QObject* row, const TVorelkCxGridColumn& column, const QVariant& value) = 0;

    int RecordCount() const override;
    QVariant Value(int record, int column) const override;
    bool SetValue(int record, int column, const QVariant& value) override;
    bool DeleteRecord(int record) override;
    void AppendRecord() override { DataChanged(); }

protected:
    TVorelkCxGridTableView& view_;
};

// Reads and writes the properties of any object, named by the column's DataPropName.
class TVorelkListDataSource : public TVorelkCustomDataSourceBase {
public:
    using TVorelkCustomDataSourceBase::TVorelkCustomDataSourceBase;
    void GetItemValue(QObject* row, const TVorelkCxGridColumn& column, QVariant& value) override;
    void SetItemValue(QObject* row, const TVorelkCxGridColumn& column, const QVariant& value) override;

private:
    // The properties of a class with their names upper-cased by the current locale's rules.
    const std::vector<std::pair<QString, int>>& PropertiesOf(const QMetaObject* type);
    QHash<const QMetaObject*, std::vector<std::pair<QString, int>>> properties_;
};

// One query row: its values by field name. Rows of one query share the table of its field names.
class TQueryData : public QObject {
public:
    using FieldNames = QHash<QString, int>;
    TQueryData() = default;
    explicit TQueryData(std::shared_ptr<const FieldNames> names);

    QVariant GetValueDef(const QString& AKeyname, const QVariant& ADefaultValue) const;
    void SetValue(const QString& AKeyname, const QVariant& AValue);
    QJsonObject ToJson() const;

private:
    std::shared_ptr<const FieldNames> names_;
    std::vector<QVariant> values_;
    QHash<QString, QVariant> FValues; // names beyond the shared ones
};

// Reads the named values of TQueryData rows, by the column's DataFieldName or else its name.
class TVorelkXVrnSetDataSource : public TVorelkCustomDataSourceBase {
public:
    using TVorelkCustomDataSourceBase::TVorelkCustomDataSourceBase;
    void GetItemValue(QObject* row, const TVorelkCxGridColumn& column, QVariant& value) override;
    void SetItemValue(QObject* row, const TVorelkCxGridColumn& column, const QVariant& value) override;
};

class TVorelkDataBoundedView : public TVorelkCxGridTableView {
public:
    TVorelkDataBoundedView(TVorelkCxGridBase& owner, std::unique_ptr<TVorelkCustomDataSourceBase> source);
    ~TVorelkDataBoundedView() override;

    TVorelkCustomDataSourceBase& CustomDataSource() const { return *source_; }
    std::function<void(TVorelkDataBoundedView& Sender)> OnAfterBind;

    int SelectedIndex() const;
    QObject* SelectedItem() const { return GetItem(SelectedIndex()); }
    QObject* GetItem(int AnIndex) const;
    void ApplyChanges() override;

protected:
    void Bind(std::vector<QObject*>* list);

private:
    std::unique_ptr<TVorelkCustomDataSourceBase> source_;
};

class TVorelkCxGridListView : public TVorelkDataBoundedView {
public:
    explicit TVorelkCxGridListView(TVorelkCxGridBase& owner);
    // Shows the objects of the list, which stays its owner's.
    void BindToList(std::vector<QObject*>* Alist);
};

class TVorelkCxGridXQueryView : public TVorelkDataBoundedView {
public:
    explicit TVorelkCxGridXQueryView(TVorelkCxGridBase& owner);
    ~TVorelkCxGridXQueryView() override;
    // Copies every row of the query into rows of its own (freed when it binds again or goes), then shows them.
    void BindToQuery(data::TXQuery& AQuery);

private:
    void FreeRows();
    std::vector<QObject*> rows_;
};

// The leaf grid: a double click fills the columns' controls from the selected query row.
class TVorelkCxGrid : public TVorelkCxGridBase {
    Q_OBJECT
public:
    using TVorelkCxGridBase::TVorelkCxGridBase;
    void GridDblClick() override { FillControlsFromSelection(); }
    void FillControlsFromSelection() override;
};

// JSON of objects by their properties.
struct TJsonUtilGenerics {
    // With IncludeFields also the object's dynamic properties.
    static QString Marshal(const QObject& entity, bool IncludeFields);
    // A new object of the class, its properties from the text; null for an empty text or one that does not fit.
    static std::unique_ptr<QObject> UnMarshal(const QMetaObject& AClassType, const QString& text);
};

} // namespace grids
