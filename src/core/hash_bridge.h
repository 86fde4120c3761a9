// TVorelkHashObj: the family's hash library, which hashes texts and derives the database passwords of logins.
#pragma once

#include <QString>

namespace core {

class TVorelkHashObj {
public:
    // The hash text of InputStr; empty when the library reports failure.
    static QString HashValue(const QString& HashPath, const QString& InputStr);
    // The database password of a login, from its user name, the installation's infix and the key.
    static QString DBPassWord(const QString& HashPath, const QString& UserName, const QString& Key);
    // Unloads the library.
    static void CloseDLL();
};

// The installation's infix of DBPassWord: exactly 12 characters, a setting that must not change once passwords
// were derived; made on first use when the installation has none. Raises when it has another length.
QString PasswordInfix();

} // namespace core
