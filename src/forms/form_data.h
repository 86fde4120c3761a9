// TVrnFormData: a form's own settings by name, which scripts and other parts of the framework read and write.
#pragma once

#include "platform/variant.h"

#include <QString>
#include <vector>

namespace forms {

class TVrnFormData {
public:
    void Clear() { data_.clear(); }
    int Count() const { return static_cast<int>(data_.size()); }
    bool Contains(const QString& name) const { return Find(name) >= 0; }
    // Names are compared upper-cased; an unknown name raises "<name> value is not in form data list".
    platform::Variant GetData(const QString& name) const;
    // Adds the name when new.
    void SetData(const QString& name, const platform::Variant& value);
    // The settings as one JSON object.
    QString ToJson() const;

private:
    int Find(const QString& name) const;

    struct Entry {
        QString name;
        platform::Variant value;
    };
    std::vector<Entry> data_;
};

} // namespace forms
