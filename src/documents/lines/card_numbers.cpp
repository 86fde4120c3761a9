// The stored form of card numbers: AES-256-GCM under the installation's card key, with a fresh random nonce for
// every storing, written as a version mark and the base-64 text of nonce, cipher text and tag. A number stored
// before encryption, in the codec's base-64 form, is still read.
#include "documents/lines/collections.h"

#include "core/installation_settings.h"
#include "core/text_codec.h"
#include "platform/exceptions.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace documents {

const QString KartAnahtariSetting = QStringLiteral("KartNoAnahtari");

namespace {

// Decrypt chooses between the encrypted and the older form by this prefix, so numbers already
// stored depend on it staying as it is.
const QString StoredMark = QStringLiteral("K1:");
constexpr int KeySize = 32;
// Together with TagSize this fixes the layout of the stored bytes; changing either would make
// existing numbers unreadable.
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

// Frees the context on every way out, including the exceptions thrown while it is in use.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

QString SettingName()
{
    return core::InstallationSecretsKey + QLatin1Char('\\') + KartAnahtariSetting;
}

// Wrong key, damaged text and unknown form all end in this one message, which names the setting
// but does not repeat the stored text.
[[noreturn]] void RaiseUnreadable()
{
    throw platform::Exception(
        QStringLiteral("The stored card number cannot be read with the installation's card key (setting %1)")
            .arg(SettingName()));
}

// The key: 32 random bytes, kept as 64 hexadecimal digits, made on first use.
QByteArray CardKey()
{
    const QString text =
        core::InstallationSecretOrCreate(KartAnahtariSetting, 2 * KeySize, QStringLiteral("0123456789abcdef"));
    const QByteArray key = QByteArray::fromHex(text.toLatin1());
    if (text.size() != 2 * KeySize || key.size() != KeySize)
        throw platform::Exception(
            QStringLiteral("The installation's card key (setting %1) is not 64 hexadecimal digits").arg(SettingName()));
    return key;
}

// Initialised in two steps, because the nonce length has to be set after the cipher is chosen and
// before the nonce itself is given. A context that could not be allocated ends the chain at once.
CipherContext NewContext(const QByteArray& key, const QByteArray& nonce, bool encrypt)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* nonceBytes = reinterpret_cast<const unsigned char*>(nonce.constData());
    const bool ok =
        context &&
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, keyBytes, nonceBytes, encrypt ? 1 : 0) == 1;
    if (!ok)
        throw platform::Exception(QStringLiteral("The card number cipher cannot be started"));
    return context;
}

QString Encrypt(const QString& text)
{
    const QByteArray key = CardKey();
    const QByteArray plain = text.toUtf8();
    QByteArray nonce(NonceSize, '\0');
    // GCM must not meet the same nonce twice under one key. As a consequence the same number gives
    // a different text at each storing, so stored texts cannot be compared to find equal numbers.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), NonceSize) != 1)
        throw platform::Exception(QStringLiteral("No random nonce can be had for the card number"));
    const CipherContext context = NewContext(key, nonce, true);
    // GCM cipher text is as long as the plain text, and the tag follows it. A number of 16 digits
    // gives 12 + 16 + 16 = 44 bytes, which is 60 base-64 characters, or 63 with the mark.
    QByteArray cipher(plain.size() + TagSize, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    const bool ok =
        EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), out + written, &last) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, out + written + last) == 1;
    if (!ok)
        throw platform::Exception(QStringLiteral("The card number cannot be encrypted"));
    cipher.resize(written + last + TagSize);
    return StoredMark + QString::fromLatin1((nonce + cipher).toBase64());
}

// A card number stored before the installation encrypted them: the codec's base-64 text of its digits.
std::optional<QString> UnencryptedForm(const QString& stored)
{
    const QByteArray text = stored.toLatin1();
    // Characters outside Latin-1 are lost in the conversion, so a text that does not come back
    // unchanged is not the codec's.
    if (QString::fromLatin1(text) != stored)
        return std::nullopt;
    const QByteArray plain = core::CodingDecode64(text);
    const bool digits =
        !plain.isEmpty() && std::all_of(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Encoding the digits again has to give the same text, which rejects anything the decoder
    // merely tolerated.
    if (!digits || core::CodingEncode64(plain) != text)
        return std::nullopt;
    return QString::fromLatin1(plain);
}

QString Decrypt(const QString& stored)
{
    if (!stored.startsWith(StoredMark)) {
        if (const std::optional<QString> plain = UnencryptedForm(stored))
            return *plain;
        RaiseUnreadable();
    }
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(StoredMark.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed for nonce and tag; with fewer, the slices below would overlap.
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize)
        RaiseUnreadable();
    const QByteArray& bytes = decoded.decoded;
    const QByteArray nonce = bytes.left(NonceSize);
    const QByteArray cipher = bytes.mid(NonceSize, bytes.size() - NonceSize - TagSize);
    QByteArray tag = bytes.right(TagSize);
    const CipherContext context = NewContext(CardKey(), nonce, false);
    // One spare byte keeps the buffer from being empty when there is no cipher text; the resize
    // below cuts it off.
    QByteArray plain(cipher.size() + 1, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The tag has to be set before the final call, which checks it and fails for another key or
    // altered bytes. The plain text is used only after that check.
    const bool ok =
        EVP_DecryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(cipher.constData()),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), out + written, &last) == 1;
    if (!ok)
        RaiseUnreadable();
    plain.resize(written + last);
    return QString::fromUtf8(plain);
}

} // namespace

QString KartNoKodla(const QString& Text, bool Encode)
{
    // Empty text stays empty in both directions and does not cause a key to be created.
    if (Text.isEmpty())
        return {};
    return Encode ? Encrypt(Text) : Decrypt(Text);
}

} // namespace documents
