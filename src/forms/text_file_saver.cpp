#include "forms/text_file_saver.h"

#include "core/modules.h"
#include "forms/desktop_host.h"
#include "forms/form_session.h"
#include "platform/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextStream>

namespace forms {

namespace {

using core::Module;

constexpr core::Message ParamChanged{Module::Vorelk, 5267};
const QString ParamChangeTitle = QStringLiteral("PARAMETRE DEĞİŞİKLİĞİ");

QString LinesOf(const QWidget& control)
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&control))
        return memo->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(&control))
        return rich->toPlainText();
    if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items.join(QLatin1Char('\n'));
    }
    return QString();
}

} // namespace

TStringsControler::TStringsControler() : useWebFolder_(IsWebDesktop()) {}

TStringsControler& TStringsControler::Instance()
{
    static TStringsControler instance;
    return instance;
}

void TStringsControler::SaveToFile(const QString& text, const QString& fileName, bool forceLocalSave)
{
    Save(text, fileName, forceLocalSave);
}

void TStringsControler::SaveToFile(const QWidget& control, const QString& fileName, bool forceLocalSave)
{
    Save(LinesOf(control), fileName, forceLocalSave);
}

QString TStringsControler::ChangeFileFolderToWeb(const QString& fileName) const
{
    if (!useWebFolder_)
        return fileName;
    return WebTempDir(QString()) + QFileInfo(fileName).fileName();
}

void TStringsControler::DownloadFile(const QString& fileName) const
{
    if (useWebFolder_)
        SendFileToMainForm(HostOpenFile, fileName, {}, {}, {});
}

void TStringsControler::Save(const QString& lines, const QString& fileName, bool forceLocalSave)
{
    const QString target = forceLocalSave ? fileName : ChangeFileFolderToWeb(fileName);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw platform::Exception(QStringLiteral("%1 cannot be written: %2").arg(target, file.errorString()));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << lines;
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        out << '\n';
    out.flush();
    file.close();
    if (file.error() != QFile::NoError)
        throw platform::Exception(QStringLiteral("%1 cannot be written: %2").arg(target, file.errorString()));
    if (!forceLocalSave)
        DownloadFile(target);
}

bool ParamChangeNotify(QWidget& form, int modulNo)
{
    (void)modulNo;
    if (!dynamic_cast<IVorelkParamNotification*>(&form))
        return false;
    try {
        FormSession& session = CurrentFormSession();
        return session.SendNotification(ParamChangeTitle, session.Text(ParamChanged), 0);
    } catch (...) {
        return false;
    }
}

} // namespace forms
