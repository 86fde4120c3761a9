// Prints Qt texts readably in test failures.
#pragma once

#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of the argument's type, so the Qt overloads stand in
// the global namespace and the one for Variant in platform.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

// Bytes print as spaced hex: "AB" shows as 41 42.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << bytes.toHex(' ').toStdString();
}

namespace platform {

inline void PrintTo(const Variant& value, std::ostream* out)
{
    // Null and object values leave before the ToString call.
    if (value.IsNull()) {
        *out << "NULL";
        return;
    }
    if (value.Type() == VariantType::Object) {
        *out << "(object)";
        return;
    }
    *out << static_cast<int>(value.Type()) << ":" << value.ToString().toStdString();
}

} // namespace platform
