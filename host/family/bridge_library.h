// The family's bridge library "ZubrasDLL.DLL": the message box, the exception window, Persian date texts both
// ways and the description of foreign-key conflicts.
#pragma once

#include <QString>
#include <functional>

namespace family {

// Who answers the message box: the desktop shows it, `palso run` and tests answer it. Gets the text and the kind,
// gives the button (6 yes, 7 no, 1 OK).
using DialogAnswerer = std::function<int(const QString& text, int kind)>;
void SetDialogAnswerer(DialogAnswerer answerer);
// Where exception windows go when no desktop shows them.
using ExceptionReporter = std::function<void(const QString& className, const QString& text)>;
void SetExceptionReporter(ExceptionReporter reporter);

// A date text in the short date format, between the Gregorian and the Persian calendar.
QString GregorianTextToPersian(const QString& text);
// A Persian date text in the short date format; raises platform::EConvertError when it is no date.
double PersianTextToDate(const QString& text);
// The table and column named by a server's foreign-key refusal, and its kind: 0 other rows refer to the row,
// 1 the referred row is missing, 2 an update broke a relation, 3 another relation rule. False when the text is
// no such refusal.
bool DescribeForeignKeyConflict(const QString& errorText, QString& description, int& kind);

void RegisterBridgeLibrary();

} // namespace family
