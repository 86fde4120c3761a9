// The program's own reversible scrambler for stored names, its string codec, and the session password text.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace core {

// Scrambles (Direction true) or unscrambles a text; only variants 10 and 15 exist, others raise EVorelkWarning.
// The result never holds a zero character or a trailing blank, and it holds no character that code page 1254 lacks
// but those of the text itself, so that it survives a VARCHAR column; unscrambling gives the text with its ASCII
// letters in upper case. Unscrambling also reads a text that the earlier scrambler wrote, when it holds a
// character beyond code page 1254, as that one's texts almost always do.
void ScrambleText(QString& S, bool Direction, int Variant);
void ScrambleText10(QString& S, bool Direction);
// ScrambleText10 as the earlier scrambler did it, both ways; unscrambling also reads a text whose Ð Ý Þ ð ý þ the
// embedded server's one conversion of an older file has turned into Ğ İ Ş ğ ı ş.
void EarlierScrambleText10(QString& S, bool Direction);
// Every form in which a user table may hold a name that the earlier scrambler wrote: as it wrote it, and as the
// conversion of an older file left it. The log-in finds such a user by them.
QStringList EarlierScrambledNames10(const QString& Name);

// The password text that the sibling modules' sessions hand to the database session procedures.
void DBOturumSifresi(QString& S);
QString DBOturumSifresi();

// The codec on 8-bit texts.
QByteArray CodingEncode64(const QByteArray& S);
QByteArray CodingDecode64(const QByteArray& S);
QByteArray CodingEncrypt(const QByteArray& Text, std::uint32_t Key);
QByteArray CodingDecrypt(const QByteArray& Text, std::uint32_t Key);
// CodingEncrypt without padding and with one symbol written as the pad character, or its inverse. A zero key
// means the installation's key. Every text round-trips.
QByteArray CodingText(const QByteArray& Text, bool Encrypt, std::uint32_t Key);
void CodingText(const QByteArray& Text, bool Encrypt, std::uint32_t Key, QByteArray& Result);

// The installation's codec key.
std::uint32_t DefaultCodingKey();

} // namespace core
