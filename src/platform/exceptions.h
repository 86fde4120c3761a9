// The exception base of the framework, and the silent abort that ends a user action without a message.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& Message() const { return message_; }
    void SetMessage(QString message)
    {
        message_ = std::move(message);
        utf8_ = message_.toStdString();
    }
    // The class name shown in exception windows and logs ("Exception", "EVrnDataBaseError" ...).
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Ends the current user action quietly: handlers swallow it and show nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};

// A value that cannot be converted to the type asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// Division by zero in framework arithmetic: no infinity or NaN may reach a table.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception(QStringLiteral("Floating point division by zero")) {}
    QString ClassName() const override { return QStringLiteral("EZeroDivide"); }
};

// Raises the silent abort.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}

} // namespace platform
