// The exception classes of the data layer: raw connection failures and the mapped database errors.
#pragma once

#include "core/messages.h"
#include "platform/exceptions.h"

namespace data {

// A failure of the connection layer that carries no server records, or a missing connection library.
class EVorelkDataBaseException : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EVorelkDataBaseException"); }
};

// A server failure as one tagged text, one line per server record (see TaggedErrorText).
class EVorelkADOLayerException : public EVorelkDataBaseException {
public:
    using EVorelkDataBaseException::EVorelkDataBaseException;
    QString ClassName() const override { return QStringLiteral("EVorelkADOLayerException"); }
};

// The dataset failure of the platform; the lock-period refusal raises it directly.
class EDatabaseError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

// Which of the mapped classes an error is, so that a second mapping can keep the class of the first.
enum class DBErrorClass { Plain, ForeignKey, DuplicateKey, Refusal };

// Any database failure of a dataset.
class EVrnDataBaseError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    QString ClassName() const override { return QStringLiteral("EVrnDataBaseError"); }
    virtual DBErrorClass ErrorClass() const { return DBErrorClass::Plain; }
};

class EForeignKeyError : public EVrnDataBaseError {
public:
    using EVrnDataBaseError::EVrnDataBaseError;
    QString ClassName() const override { return QStringLiteral("EForeignKeyError"); }
    DBErrorClass ErrorClass() const override { return DBErrorClass::ForeignKey; }
};

class EDuplicateKeyError : public EVrnDataBaseError {
public:
    using EVrnDataBaseError::EVrnDataBaseError;
    QString ClassName() const override { return QStringLiteral("EDuplicateKeyError"); }
    DBErrorClass ErrorClass() const override { return DBErrorClass::DuplicateKey; }
};

// A refusal by the database's own rules (row-level security, validation); its text is meant for the user.
class EANSDBError : public EVrnDataBaseError {
public:
    using EVrnDataBaseError::EVrnDataBaseError;
    QString ClassName() const override { return QStringLiteral("EANSDBError"); }
    DBErrorClass ErrorClass() const override { return DBErrorClass::Refusal; }
};

// Raises the mapped class of that kind with the message.
[[noreturn]] void ThrowDBError(DBErrorClass errorClass, const QString& message);

// The warning meant for the user.
using EVorelkWarning = core::EVorelkWarning;

} // namespace data
