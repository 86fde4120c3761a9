// Reading a part of a written workbook with the system's unzip, as an outside reader would.
#pragma once

#include <QProcess>
#include <QString>

namespace reports_test {

inline QString WorkbookPart(const QString& file, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace reports_test
