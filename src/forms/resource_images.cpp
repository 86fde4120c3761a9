#include "forms/resource_images.h"

#include "forms/control_session.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>

namespace forms {

namespace {

const QString StoreName = QStringLiteral("VrnGrpRc");

} // namespace

TVorelkResourceObj& TVorelkResourceObj::Instance()
{
    static TVorelkResourceObj store;
    return store;
}

bool TVorelkResourceObj::Open()
{
    if (!folder_.isEmpty())
        return true;
    const ControlSession& session = CurrentControlSession();
    if (!session.Exists() || session.CommonProgramFolder().isEmpty())
        return false;
    const QString folder = QDir(session.CommonProgramFolder()).filePath(StoreName);
    if (!QFileInfo(folder).isDir())
        return false;
    folder_ = folder;
    return true;
}

QString TVorelkResourceObj::ResourceFolder()
{
    return Open() ? folder_ : QString();
}

QString TVorelkResourceObj::Find(const QString& name, const char* suffix)
{
    // Picture names are upper case; the file may be written in any case.
    const QDir folder(folder_);
    const QString wanted = name + QLatin1Char('.') + QLatin1String(suffix);
    const QStringList matches = folder.entryList({wanted}, QDir::Files | QDir::CaseSensitive);
    if (!matches.isEmpty())
        return folder.filePath(matches.front());
    for (const QString& file : folder.entryList(QDir::Files)) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return QString();
}

QPixmap TVorelkResourceObj::GetBitMap(const QString& name)
{
    if (!Open())
        return QPixmap();
    for (const QString& candidate : QStringList{name, name + QStringLiteral("256")}) {
        const QString file = Find(candidate, "bmp");
        if (!file.isEmpty()) {
            QPixmap bitmap(file);
            if (!bitmap.isNull())
                return bitmap;
        }
    }
    return QPixmap();
}

QIcon TVorelkResourceObj::GetIcon(const QString& name)
{
    if (!Open())
        return QIcon();
    const QString file = Find(name, "ico");
    return file.isEmpty() ? QIcon() : QIcon(file);
}

bool TVorelkResourceObj::GetPNGImage(QImage& image, const QString& name)
{
    if (!Open())
        return false;
    const QString file = Find(name, "png");
    if (file.isEmpty())
        return false;
    // Qt draws a picture without applying the gamma that its file states, as the buttons need.
    QImage loaded(file, "PNG");
    if (loaded.isNull())
        return false;
    image = std::move(loaded);
    return true;
}

bool TVorelkResourceObj::GetImageList(std::vector<QPixmap>& list, const QString& name, int index)
{
    QPixmap bitmap = GetBitMap(name);
    if (bitmap.isNull())
        return false;
    const QImage pixels = bitmap.toImage();
    const QColor transparent = pixels.pixelColor(0, pixels.height() - 1);
    bitmap.setMask(bitmap.createMaskFromColor(transparent, Qt::MaskInColor));
    if (index == -1 || index >= static_cast<int>(list.size()))
        list.push_back(bitmap);
    else
        list.insert(list.begin() + std::max(index, 0), bitmap);
    return true;
}

} // namespace forms
