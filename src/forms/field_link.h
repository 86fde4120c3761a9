// FieldLink: what a data-aware control needs of the field it shows and of the data source behind it. The form
// data module binds it to a query's field; the control reads, edits and writes the field only through it.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace forms {

enum class TFieldType : std::uint8_t { ftUnknown, ftString, ftSmallint, ftInteger, ftFloat, ftDate, ftDateTime };

class FieldLink {
public:
    virtual ~FieldLink() = default;

    // Without a field the control shows nothing and edits nothing.
    virtual bool HasField() const = 0;
    virtual TFieldType FieldType() const = 0;
    virtual int Size() const = 0;
    virtual int DisplayWidth() const = 0;
    // The field's input mask ("!90/90/0000;1;_"), empty for none.
    virtual QString EditMask() const { return QString(); }
    // The field's text for editing, and its value.
    virtual QString EditText() const = 0;
    virtual QString AsString() const = 0;
    virtual platform::TDateTime AsDateTime() const = 0;
    // The field takes a text or a date; a value it refuses raises.
    virtual void SetText(const QString& text) = 0;
    virtual void SetAsDateTime(platform::TDateTime value) = 0;
    // Whether the field accepts a typed character.
    virtual bool IsValidChar(QChar c) const = 0;

    virtual bool ReadOnly() const = 0;
    // Whether the data source is editing the record; Edit starts editing (false when it cannot).
    virtual bool Editing() const = 0;
    virtual bool Edit() = 0;
    virtual void Modified() = 0;
    // Shows the field's value in the control again.
    virtual void Reset() = 0;
    // The control's value into the field and the record written; a failure raises.
    virtual void UpdateRecord() = 0;

    // The link's calls into the control: the field's value changed, editing began or ended, the field wants
    // the control's value.
    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
};

bool IsNumericField(TFieldType type);

} // namespace forms
