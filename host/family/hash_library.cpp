#include "family/hash_library.h"

#include "core/family_entries.h"

#include <QCryptographicHash>

namespace family {

namespace {

constexpr int HashMode = 0;
constexpr int PasswordMode = 1;
// Long enough to be strong, short enough for every server's password limit.
constexpr int PasswordLength = 24;

bool Hash(std::int32_t mode, const QString& input, QString& output)
{
    const QByteArray digest = QCryptographicHash::hash(input.toUtf8(), QCryptographicHash::Sha256);
    if (mode == HashMode) {
        output = QString::fromLatin1(digest.toHex()).toUpper();
        return true;
    }
    if (mode == PasswordMode) {
        // Letters and digits only, with at least one of each kind that servers' password rules ask for.
        QString password =
            QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
                .remove(QLatin1Char('-'))
                .remove(QLatin1Char('_'))
                .left(PasswordLength - 3);
        output = password + QStringLiteral("a9Z");
        return true;
    }
    return false;
}

} // namespace

void RegisterHashLibrary()
{
    platform::Library library(core::HashLibrary);
    library.Add(core::DoVorelkHashEntry, &Hash);
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
