// TVrnField and TVrnFieldDefs: the automation faces of one field of a query's current record and of the query's
// result columns. Both are views: once the query closes, is opened again or is freed, every call fails with
// "the field no longer exists" instead of reaching a field that is gone.
#pragma once

#include "core/automation_object.h"
#include "platform/date_time.h"

#include <memory>

namespace data {
class TXField;
class TXQuery;
} // namespace data

namespace automation {

inline const QString CommonQueryTypeLibrary = QStringLiteral("CommonQuery50.Tlb");
inline const QString CommonQueryLibraryGuid = QStringLiteral("{6F9EA625-48E0-4355-9838-F7C8DE95FC11}");
inline const QString FieldInterfaceGuid = QStringLiteral("{1272F0C0-4920-4414-A627-2A5AC9A370BB}");
inline const QString FieldDefsInterfaceGuid = QStringLiteral("{31FECBB6-33D2-4285-8AE6-C124A9AA0752}");

// The life of a query's fields as the query object sees it: the query while it exists, and a count that moves
// on whenever its fields are thrown away (a close, an open).
struct QueryFieldLife {
    data::TXQuery* query = nullptr;
    int generation = 0;
};

// The life of Query's fields, moved on by the query itself whenever it closes or opens. The caller clears `query`
// before the query goes.
std::shared_ptr<QueryFieldLife> WatchFieldLife(data::TXQuery& Query);

// What a field or field-definition object holds: the query's life and the generation it was made in.
class FieldView {
public:
    FieldView(std::shared_ptr<QueryFieldLife> life);
    // The query, when its fields are still the ones this view was made over; else raises.
    data::TXQuery& Query() const;

private:
    std::shared_ptr<QueryFieldLife> life_;
    int generation_;
};

class TVrnField : public core::TBasisAutoIntfObject {
public:
    TVrnField(std::shared_ptr<QueryFieldLife> life, int index);

    QString FieldName() const;
    int DataType() const;
    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    platform::TDateTime AsDateTime() const;
    void SetAsDateTime(platform::TDateTime value);
    platform::Variant AsVariant() const;
    void SetAsVariant(const platform::Variant& value);
    double AsFloat() const;
    void SetAsFloat(double value);
    QString DisplayText() const;

    static const platform::MemberTable& Members();

private:
    data::TXField& Field() const;

    FieldView view_;
    int index_;
    const data::TXField* field_; // compared only, to see that the query still has this field
};

class TVrnFieldDefs : public core::TBasisAutoIntfObject {
public:
    explicit TVrnFieldDefs(std::shared_ptr<QueryFieldLife> life);

    int FieldNo(int Index) const;
    bool InternalCalcField(int Index) const;
    bool Required(int Index) const;
    int DataType(int Index) const;
    int Precision(int Index) const;
    int Size(int Index) const;
    QString Name(int Index) const;
    int Count() const;

    static const platform::MemberTable& Members();

private:
    // The field at Index, or null outside the definitions.
    const data::TXField* At(int index) const;

    FieldView view_;
};

// The data-set framework's ordinal of a field's type, as DataType gives it.
int FieldTypeOrdinal(const data::TXField& field);

} // namespace automation
