#include "grids/data_sources.h"

#include "data/query.h"
#include "platform/date_text.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>

namespace grids {

namespace {

QString LocaleUpper(const QString& text)
{
    return QLocale().toUpper(text);
}

QVariant TypeDefault(TVorelk_GridColumType type)
{
    switch (type) {
    case TVorelk_GridColumType::CtypeString: return QString();
    case TVorelk_GridColumType::CtypeInt:
    case TVorelk_GridColumType::CtypeDouble: return 0;
    case TVorelk_GridColumType::CtypeBoolean: return false;
    default: return {};
    }
}

bool IsEmpty(const QVariant& value)
{
    return !value.isValid();
}

QVariant ValueOf(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Null: return {};
    case platform::VariantType::Bool: return value.ToBool();
    case platform::VariantType::Int: return static_cast<qlonglong>(value.ToInt());
    case platform::VariantType::Double:
    case platform::VariantType::Decimal: return value.ToDouble();
    case platform::VariantType::Date: return value.ToDate().Value();
    default: return value.ToString();
    }
}

} // namespace

// --- The data sources ------------------------------------------------------------------------------------

TVorelkCustomDataSourceBase::TVorelkCustomDataSourceBase(TVorelkCxGridTableView& view, std::vector<QObject*>* ATList)
    : GridData(ATList), view_(view)
{
}

void TVorelkCustomDataSourceBase::InsertRow(QObject* AnObject)
{
    if (!GridData)
        return;
    GridData->push_back(AnObject);
    DataChanged();
}

void TVorelkCustomDataSourceBase::DeleteRow(int AnIndex)
{
    if (AnIndex >= 0)
        DeleteRecord(AnIndex);
}

void TVorelkCustomDataSourceBase::DataChanged()
{
    view_.View().Model().Rebuild();
}

int TVorelkCustomDataSourceBase::RecordCount() const
{
    return GridData ? static_cast<int>(GridData->size()) : 0;
}

QVariant TVorelkCustomDataSourceBase::Value(int record, int column) const
{
    QVariant value;
    if (record >= 0 && record < RecordCount() && column >= 0 && column < view_.ColumnCount())
        const_cast<TVorelkCustomDataSourceBase*>(this)->GetItemValue((*GridData)[static_cast<std::size_t>(record)],
                                                                     view_.GetColumn(column), value);
    return value;
}

bool TVorelkCustomDataSourceBase::SetValue(int record, int column, const QVariant& value)
{
    if (record < 0 || record >= RecordCount() || column < 0 || column >= view_.ColumnCount())
        return false;
    SetItemValue((*GridData)[static_cast<std::size_t>(record)], view_.GetColumn(column), value);
    return true;
}

bool TVorelkCustomDataSourceBase::DeleteRecord(int record)
{
    if (record < 0 || record >= RecordCount())
        return false;
    bool handled = true;
    if (OnDataDelete)
        OnDataDelete((*GridData)[static_cast<std::size_t>(record)], handled);
    if (!handled)
        return false;
    GridData->erase(GridData->begin() + record);
    DataChanged();
    return true;
}

const std::vector<std::pair<QString, int>>& TVorelkListDataSource::PropertiesOf(const QMetaObject* type)
{
    auto found = properties_.find(type);
    if (found == properties_.end()) {
        std::vector<std::pair<QString, int>> list;
        for (int i = 0; i < type->propertyCount(); ++i)
            list.push_back({LocaleUpper(QString::fromLatin1(type->property(i).name())), i});
        found = properties_.insert(type, std::move(list));
    }
    return *found;
}

void TVorelkListDataSource::GetItemValue(QObject* row, const TVorelkCxGridColumn& column, QVariant& value)
{
    value = QVariant();
    if (!row)
        return;
    const QString wanted = LocaleUpper(column.VorelkOptions.DataPropName);
    const QMetaObject* type = row->metaObject();
    for (const auto& [name, index] : PropertiesOf(type))
        if (name == wanted && type->property(index).isReadable()) {
            value = type->property(index).read(row);
            return;
        }
}

void TVorelkListDataSource::SetItemValue(QObject* row, const TVorelkCxGridColumn& column, const QVariant& value)
{
    if (!row)
        return;
    const QString wanted = LocaleUpper(column.VorelkOptions.DataPropName);
    const QMetaObject* type = row->metaObject();
    for (const auto& [name, index] : PropertiesOf(type)) {
        const QMetaProperty property = type->property(index);
        if (name != wanted || !property.isWritable())
            continue;
        const auto kind = property.metaType().id();
        if (kind == QMetaType::Int || kind == QMetaType::LongLong || kind == QMetaType::Short)
            property.write(row, value.toLongLong());
        else if (kind == QMetaType::Double || kind == QMetaType::Float)
            property.write(row, value.toDouble());
        else
            property.write(row, value);
        return;
    }
}

TQueryData::TQueryData(std::shared_ptr<const FieldNames> names)
    : names_(std::move(names)), values_(static_cast<std::size_t>(names_->size()))
{
}

QVariant TQueryData::GetValueDef(const QString& AKeyname, const QVariant& ADefaultValue) const
{
    if (names_)
        if (const auto position = names_->find(AKeyname); position != names_->end()) {
            const QVariant& value = values_[static_cast<std::size_t>(*position)];
            return IsEmpty(value) ? ADefaultValue : value;
        }
    const auto found = FValues.find(AKeyname);
    return found == FValues.end() || IsEmpty(*found) ? ADefaultValue : *found;
}

void TQueryData::SetValue(const QString& AKeyname, const QVariant& AValue)
{
    if (names_)
        if (const auto position = names_->find(AKeyname); position != names_->end()) {
            values_[static_cast<std::size_t>(*position)] = AValue;
            return;
        }
    FValues.insert(AKeyname, AValue);
}

QJsonObject TQueryData::ToJson() const
{
    QJsonObject object;
    if (names_)
        for (auto it = names_->begin(); it != names_->end(); ++it)
            object.insert(it.key(), QJsonValue::fromVariant(values_[static_cast<std::size_t>(it.value())]));
    for (auto it = FValues.begin(); it != FValues.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(*it));
    return object;
}

void TVorelkXVrnSetDataSource::GetItemValue(QObject* row, const TVorelkCxGridColumn& column, QVariant& value)
{
    const auto* data = dynamic_cast<const TQueryData*>(row);
    const auto& options = column.VorelkOptions;
    const QString key = options.DataFieldName.isEmpty() ? column.Name : options.DataFieldName;
    value = data ? data->GetValueDef(key, QVariant()) : QVariant();
    if (IsEmpty(value))
        value = TypeDefault(options.GridColumnType);
    if (options.GridColumnType == TVorelk_GridColumType::CtypeBoolean)
        value = IsEmpty(value) ? false : LocaleUpper(value.toString()) == options.BoolToStr[1];
}

void TVorelkXVrnSetDataSource::SetItemValue(QObject* row, const TVorelkCxGridColumn& column, const QVariant& value)
{
    auto* data = dynamic_cast<TQueryData*>(row);
    if (!data)
        return;
    const auto& options = column.VorelkOptions;
    const QString key = options.DataFieldName.isEmpty() ? column.Name : options.DataFieldName;
    QVariant stored = value;
    if (options.DataFieldName.isEmpty() && IsEmpty(stored))
        stored = TypeDefault(options.GridColumnType);
    if (options.GridColumnType == TVorelk_GridColumType::CtypeBoolean)
        stored = options.BoolToStr[value.typeId() == QMetaType::Bool && value.toBool() ? 1 : 0];
    data->SetValue(key, stored);
}

// --- The bound views -------------------------------------------------------------------------------------

TVorelkDataBoundedView::TVorelkDataBoundedView(TVorelkCxGridBase& owner,
                                               std::unique_ptr<TVorelkCustomDataSourceBase> source)
    : TVorelkCxGridTableView(owner), source_(std::move(source))
{
}

TVorelkDataBoundedView::~TVorelkDataBoundedView()
{
    if (&OwnerGrid().DataController() == source_.get())
        OwnerGrid().SetDataController(nullptr);
}

int TVorelkDataBoundedView::SelectedIndex() const
{
    const auto selected = View().SelectedRecords();
    return selected.empty() ? -1 : selected.front();
}

QObject* TVorelkDataBoundedView::GetItem(int AnIndex) const
{
    if (AnIndex < 0 || !source_->GridData || AnIndex >= static_cast<int>(source_->GridData->size()))
        return nullptr;
    return (*source_->GridData)[static_cast<std::size_t>(AnIndex)];
}

void TVorelkDataBoundedView::ApplyChanges()
{
    try {
        source_->DataChanged();
    } catch (const std::exception&) {
        // A view that cannot show the change now shows it at its next refresh.
    }
}

void TVorelkDataBoundedView::Bind(std::vector<QObject*>* list)
{
    source_->GridData = list;
    OwnerGrid().BeginUpdate();
    OwnerGrid().SetDataController(source_.get());
    OwnerGrid().EndUpdate();
}

TVorelkCxGridListView::TVorelkCxGridListView(TVorelkCxGridBase& owner)
    : TVorelkDataBoundedView(owner, std::make_unique<TVorelkListDataSource>(*this))
{
}

void TVorelkCxGridListView::BindToList(std::vector<QObject*>* Alist)
{
    Bind(Alist);
}

TVorelkCxGridXQueryView::TVorelkCxGridXQueryView(TVorelkCxGridBase& owner)
    : TVorelkDataBoundedView(owner, std::make_unique<TVorelkXVrnSetDataSource>(*this))
{
}

TVorelkCxGridXQueryView::~TVorelkCxGridXQueryView()
{
    CustomDataSource().GridData = nullptr;
    FreeRows();
}

void TVorelkCxGridXQueryView::FreeRows()
{
    for (QObject* row : rows_)
        delete row;
    rows_.clear();
}

void TVorelkCxGridXQueryView::BindToQuery(data::TXQuery& AQuery)
{
    std::vector<QObject*> rows;
    auto names = std::make_shared<TQueryData::FieldNames>();
    for (int i = 0; i < AQuery.FieldCount(); ++i)
        names->insert(AQuery.Fields(i).FieldName(), i);
    AQuery.First();
    while (!AQuery.Eof() && AQuery.Found()) {
        auto* row = new TQueryData(names);
        for (int i = 0; i < AQuery.FieldCount(); ++i) {
            auto& field = AQuery.Fields(i);
            if (field.IsDate()) {
                // A date before 1 January 1900, or one that cannot be read, becomes that day, in the query too.
                bool unreadable = false;
                try {
                    unreadable = !field.IsNull() && field.AsDateTime().Value() < 0;
                } catch (const std::exception&) {
                    unreadable = true;
                }
                if (unreadable) {
                    try {
                        field.SetAsDateTime(platform::TDateTime(2.0));
                    } catch (const std::exception&) {
                        // A read-only query keeps its value; the grid's row still shows the day.
                    }
                    row->SetValue(field.FieldName(), 2.0);
                    continue;
                }
            }
            row->SetValue(field.FieldName(), ValueOf(field.AsVariant()));
        }
        rows.push_back(row);
        AQuery.Next();
    }
    // The rows of an earlier binding go once the new ones stand.
    CustomDataSource().GridData = nullptr;
    FreeRows();
    rows_ = std::move(rows);
    Bind(&rows_);
    if (OnAfterBind)
        OnAfterBind(*this);
}

void TVorelkCxGrid::FillControlsFromSelection()
{
    auto* bound = dynamic_cast<TVorelkDataBoundedView*>(&View());
    if (!bound)
        return;
    const auto* row = dynamic_cast<const TQueryData*>(bound->SelectedItem());
    if (!row)
        return;
    for (int index = 0; index < View().ColumnCount(); ++index) {
        const auto& column = View().GetColumn(index);
        QWidget* control = column.VorelkOptions.Control;
        if (!control)
            continue;
        const QVariant value = row->GetValueDef(column.VorelkOptions.DataFieldName, QString());
        if (column.OnSetControlValues)
            column.OnSetControlValues(this, control, value);
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(value.toString());
    }
}

// --- JSON ------------------------------------------------------------------------------------------------

QString TJsonUtilGenerics::Marshal(const QObject& entity, bool IncludeFields)
{
    QJsonObject object;
    const QMetaObject* type = entity.metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        if (property.isReadable())
            object.insert(QString::fromLatin1(property.name()), QJsonValue::fromVariant(property.read(&entity)));
    }
    if (IncludeFields)
        for (const QByteArray& name : entity.dynamicPropertyNames())
            object.insert(QString::fromLatin1(name), QJsonValue::fromVariant(entity.property(name.constData())));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::unique_ptr<QObject> TJsonUtilGenerics::UnMarshal(const QMetaObject& AClassType, const QString& text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return nullptr;
    std::unique_ptr<QObject> object(AClassType.newInstance());
    if (!object)
        return nullptr;
    const QJsonObject values = document.object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int index = AClassType.indexOfProperty(it.key().toLatin1().constData());
        if (index < 0 || !AClassType.property(index).write(object.get(), it.value().toVariant()))
            return nullptr;
    }
    return object;
}

} // namespace grids
