/*
 * Gives scripts a view of a query's fields without letting them reach a field that is gone.
 * WatchFieldLife hooks the query's BeforeClose and BeforeOpen, and each of them moves a shared
 * generation count on. Field and definition objects remember the count from when they were made,
 * and their reads and writes pass through FieldView::Query, which raises once the count, the query
 * or its active state no longer fits. TVrnField also checks that its position still holds the same
 * field, while TVrnFieldDefs answers an index outside the columns with zero, false or an empty
 * string.
 */
#include "automation/field_objects.h"

#include "core/field_types.h"
#include "core/type_library.h"
#include "data/query.h"

namespace automation {

namespace {

// The order of static initialisation between source files is unspecified, so the library is
// registered here ahead of these interfaces, although the query object registers it too.
[[maybe_unused]] const bool fieldInterfacesRegistered = [] {
    core::RegisterTypeLibrary(CommonQueryTypeLibrary, CommonQueryLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(
        CommonQueryTypeLibrary,
        core::DispatchInterfaceOf<TVrnField>(QStringLiteral("IVrnField"), FieldInterfaceGuid, &TVrnField::Members));
    core::RegisterDispatchInterface(
        CommonQueryTypeLibrary, core::DispatchInterfaceOf<TVrnFieldDefs>(
                                    QStringLiteral("IVrnFieldDefs"), FieldDefsInterfaceGuid, &TVrnFieldDefs::Members));
    return true;
}();

[[noreturn]] void FieldGone()
{
    throw platform::Exception(QStringLiteral("The field no longer exists: its query was closed or freed."));
}

} // namespace

int FieldTypeOrdinal(const data::TXField& field)
{
    return static_cast<int>(core::FieldTypeOfColumn(field.NativeType()));
}

std::shared_ptr<QueryFieldLife> WatchFieldLife(data::TXQuery& Query)
{
    auto life = std::make_shared<QueryFieldLife>();
    life->query = &Query;
    // The hook holds the count weakly, so a query that outlives its automation object just runs
    // its earlier handler. That handler comes after the count has moved, so the fields already
    // count as gone while it runs.
    const auto chain = [weak = std::weak_ptr<QueryFieldLife>(life)](std::function<void()> previous) {
        return [weak, previous = std::move(previous)] {
            if (const auto held = weak.lock())
                ++held->generation;
            if (previous)
                previous();
        };
    };
    Query.BeforeClose = chain(Query.BeforeClose);
    Query.BeforeOpen = chain(Query.BeforeOpen);
    return life;
}

// generation_ is read through life_ because the move has emptied the parameter; this relies on
// life_ being declared first.
FieldView::FieldView(std::shared_ptr<QueryFieldLife> life) : life_(std::move(life)), generation_(life_->generation) {}

data::TXQuery& FieldView::Query() const
{
    // The null test must come first, as the last test calls through the pointer. Active also
    // refuses a view over a query that was never opened, whose generation 0 would still match.
    if (!life_->query || life_->generation != generation_ || !life_->query->Active())
        FieldGone();
    return *life_->query;
}

// field_ is fetched through view_, which is declared before it; over a closed query this raises
// and no object is made.
TVrnField::TVrnField(std::shared_ptr<QueryFieldLife> life, int index)
    : TBasisAutoIntfObject(CommonQueryTypeLibrary, CommonQueryLibraryGuid, FieldInterfaceGuid), view_(std::move(life)),
      index_(index), field_(&view_.Query().Fields(index))
{
}

data::TXField& TVrnField::Field() const
{
    auto& query = view_.Query();
    // With 3 fields left, index 3 is refused before it is used. A different address at the same
    // position means that the field was replaced.
    if (index_ >= query.FieldCount() || &query.Fields(index_) != field_)
        FieldGone();
    return query.Fields(index_);
}

QString TVrnField::FieldName() const
{
    return Field().FullName();
}

int TVrnField::DataType() const
{
    return FieldTypeOrdinal(Field());
}

QString TVrnField::AsString() const
{
    return Field().AsString();
}

void TVrnField::SetAsString(const QString& value)
{
    Field().SetAsString(value);
}

int TVrnField::AsInteger() const
{
    return static_cast<int>(Field().AsInteger());
}

void TVrnField::SetAsInteger(int value)
{
    Field().SetAsInteger(value);
}

platform::TDateTime TVrnField::AsDateTime() const
{
    return Field().AsDateTime();
}

void TVrnField::SetAsDateTime(platform::TDateTime value)
{
    Field().SetAsDateTime(value);
}

platform::Variant TVrnField::AsVariant() const
{
    return Field().AsVariant();
}

void TVrnField::SetAsVariant(const platform::Variant& value)
{
    Field().SetAsVariant(value);
}

double TVrnField::AsFloat() const
{
    return Field().AsFloat();
}

void TVrnField::SetAsFloat(double value)
{
    Field().SetAsFloat(value);
}

QString TVrnField::DisplayText() const
{
    return Field().DisplayText();
}

const platform::MemberTable& TVrnField::Members()
{
    using platform::Property;
    static const platform::Members<TVrnField> members{
        "IVrnField",
        {Property("FieldName", &TVrnField::FieldName), Property("DataType", &TVrnField::DataType),
         Property("AsString", &TVrnField::AsString, &TVrnField::SetAsString),
         Property("AsInteger", &TVrnField::AsInteger, &TVrnField::SetAsInteger),
         Property("AsDateTime", &TVrnField::AsDateTime, &TVrnField::SetAsDateTime),
         Property("AsVariant", &TVrnField::AsVariant, &TVrnField::SetAsVariant),
         Property("AsFloat", &TVrnField::AsFloat, &TVrnField::SetAsFloat),
         Property("DisplayText", &TVrnField::DisplayText)}};
    return members;
}

TVrnFieldDefs::TVrnFieldDefs(std::shared_ptr<QueryFieldLife> life)
    : TBasisAutoIntfObject(CommonQueryTypeLibrary, CommonQueryLibraryGuid, FieldDefsInterfaceGuid),
      view_(std::move(life))
{
}

// With 4 columns, 0 to 3 give a field and -1 or 4 give null; a closed query still raises.
const data::TXField* TVrnFieldDefs::At(int index) const
{
    auto& query = view_.Query();
    return index >= 0 && index < query.FieldCount() ? &query.Fields(index) : nullptr;
}

// Index counts from 0 and the result from 1, so the first column gives 1 and 0 means no such
// column.
int TVrnFieldDefs::FieldNo(int Index) const
{
    return At(Index) ? Index + 1 : 0;
}

bool TVrnFieldDefs::InternalCalcField(int Index) const
{
    const auto* field = At(Index);
    return field && field->Internal;
}

bool TVrnFieldDefs::Required(int Index) const
{
    const auto* field = At(Index);
    return field && field->Required;
}

int TVrnFieldDefs::DataType(int Index) const
{
    const auto* field = At(Index);
    return field ? FieldTypeOrdinal(*field) : 0;
}

int TVrnFieldDefs::Precision(int Index) const
{
    const auto* field = At(Index);
    return field ? field->Precision : 0;
}

int TVrnFieldDefs::Size(int Index) const
{
    const auto* field = At(Index);
    return field ? field->Size() : 0;
}

QString TVrnFieldDefs::Name(int Index) const
{
    const auto* field = At(Index);
    return field ? field->FieldName() : QString();
}

int TVrnFieldDefs::Count() const
{
    return view_.Query().FieldCount();
}

const platform::MemberTable& TVrnFieldDefs::Members()
{
    using platform::Property;
    static const platform::Members<TVrnFieldDefs> members{
        "IVrnFieldDefs",
        {Property("FieldNo", &TVrnFieldDefs::FieldNo), Property("InternalCalcField", &TVrnFieldDefs::InternalCalcField),
         Property("Required", &TVrnFieldDefs::Required), Property("DataType", &TVrnFieldDefs::DataType),
         Property("Precision", &TVrnFieldDefs::Precision), Property("Size", &TVrnFieldDefs::Size),
         Property("Name", &TVrnFieldDefs::Name), Property("Count", &TVrnFieldDefs::Count)}};
    return members;
}

} // namespace automation
