// Upper case by ASCII rules, as names and SQL text are written: only a to z change, whatever the locale.
#pragma once

#include <QString>

namespace transfer {

inline QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

} // namespace transfer
