// A default value of a query (such as "Sube_Kodu=3") for as long as a scope lives.
#pragma once

#include "data/query.h"

#include <QString>

namespace documents {

// None when Value is empty.
class ScopedDefault {
public:
    ScopedDefault(data::TXQuery& query, QString value) : query_(query), value_(std::move(value))
    {
        if (!value_.isEmpty())
            query_.DefaultDBValues << value_;
    }
    ~ScopedDefault()
    {
        if (!value_.isEmpty())
            query_.DefaultDBValues.removeOne(value_);
    }
    ScopedDefault(const ScopedDefault&) = delete;
    ScopedDefault& operator=(const ScopedDefault&) = delete;

private:
    data::TXQuery& query_;
    QString value_;
};

} // namespace documents
