// The single-byte code pages of the family's files and peers (1254 Turkish Windows, 857 Turkish DOS), both ways.
#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>

namespace platform {

enum class CodePage { Windows1254 = 1254, Dos857 = 857 };

// Encodes a text; a character the code page lacks becomes `replacement` (a "?" by default), never a lost byte.
QByteArray EncodeCodePage(const QString& text, CodePage codePage, char replacement = '?');
// Decodes bytes; every byte of both code pages has a character, so nothing is lost.
QString DecodeCodePage(const QByteArray& bytes, CodePage codePage);

} // namespace platform
