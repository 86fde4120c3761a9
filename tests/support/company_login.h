// What the tests of printing and mailing share: the administrator's login to a test company, as the program logs
// in, and a home of the test's own whose documents folder receives what is printed without a printer.
#pragma once

#include "app/command_line.h"
#include "app/login.h"
#include "schema/ready_company.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QProcess>
#include <memory>

namespace testing_support {

inline std::unique_ptr<app::Login> AdministratorLogin(const ReadyCompany& company)
{
    app::LoginOptions options;
    options.dataFolder = company.Folder();
    options.company = QStringLiteral("ORNEK");
    options.user = QStringLiteral("YONETICI");
    return std::make_unique<app::Login>(options);
}

// HOME points at the test's own folder while this lives.
class DocumentsHome {
public:
    DocumentsHome() : previous_(qgetenv("HOME"))
    {
        qputenv("HOME", home_.Path().toUtf8());
        QDir(home_.Path()).mkpath(QStringLiteral("Documents"));
    }
    ~DocumentsHome() { qputenv("HOME", previous_); }
    DocumentsHome(const DocumentsHome&) = delete;
    DocumentsHome& operator=(const DocumentsHome&) = delete;

    QString Document(const QString& name) const
    {
        return QDir(home_.Path()).filePath(QStringLiteral("Documents/") + name);
    }
    // The text of a PDF in the documents folder, as pdftotext reads it.
    QString PdfText(const QString& name) const
    {
        QProcess reader;
        reader.start(QStringLiteral("pdftotext"), {Document(name), QStringLiteral("-")});
        reader.waitForFinished(60000);
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

private:
    TempFolder home_;
    QByteArray previous_;
};

} // namespace testing_support
