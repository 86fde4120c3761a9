// TVorelkResourceObj: the one store of the framework's shared pictures (bitmaps, icons, PNG pictures), opened on
// first use from the family's common program folder.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <vector>

namespace forms {

class TVorelkResourceObj {
public:
    // The process's one store.
    static TVorelkResourceObj& Instance();

    // The bitmap of that name, or else the one named after it with "256"; a null pixmap when neither exists.
    QPixmap GetBitMap(const QString& name);
    // A null icon when the store is not open or holds no such icon.
    QIcon GetIcon(const QString& name);
    // Loads the PNG picture into `image`; a missing or unreadable picture leaves it as it was (false).
    bool GetPNGImage(QImage& image, const QString& name);
    // Puts the bitmap, masked by its own transparent colour (its bottom-left pixel), into the list: appended for
    // index -1, else inserted at the index lowered to the list's size. False when there is no such bitmap.
    bool GetImageList(std::vector<QPixmap>& list, const QString& name, int index);
    // The store's folder once open, else empty.
    QString ResourceFolder();

    // Closes the store, so that the next call opens it again (a new session, a test).
    void Reset() { folder_.clear(); }

private:
    // The folder "VrnGrpRc" of the common program folder; opened only with a session, tried again until found.
    bool Open();
    QString Find(const QString& name, const char* suffix);

    QString folder_;
};

} // namespace forms
