// Menu images: each program of each module's menu has a four-digit image code; the pictures are PNG files of the
// menu-image folder, named after a filter, "_" and the code, read into an image list in folder order.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace shell {

using ImageList = std::vector<QImage>;

// The folder that stands for the family's menu-image library: the common program folder's "VorelkMenuRc".
QString MenuImageFolder();

// Lists the pictures of the folder whose name before the first "_" is the filter.
class TPngLoadHelper {
public:
    explicit TPngLoadHelper(const QString& AResFilter);
    // The picture of that name added to the list: its position, or -1 when the folder is missing. A file that is
    // not a PNG picture raises platform::Exception.
    int InsertImageToImgListFromResource(ImageList& AImglist, const QString& AResname) const;
    // Every listed picture in list order; the position of the last, or -1 when none is listed.
    int InsertImageToImgListFromResource(ImageList& AImglist) const;
    void ClearResourceNameList() { FResourceNameList.clear(); }
    const QString& ResourceNameFilter() const { return fResourceNameFilter; }
    const QStringList& ResourceNameList() const { return FResourceNameList; }
    bool Loaded() const { return !FFolder.isEmpty(); }

private:
    QString FFolder;
    QString fResourceNameFilter;
    QStringList FResourceNameList;
};

// The process-wide tables of image codes, list positions and desktop widgets.
class TVorelkMenuImageManager {
public:
    static void InitLoad();
    // Empties the list and fills it with the pictures of the menu filter; each code gets its position. A code
    // that is already known raises platform::Exception.
    static void FillImageList(ImageList& imgList);
    // Forgets the positions of the pictures read so far, so that another folder's can be read.
    static void ForgetImageList();
    // The code's position; 0 for an empty or unknown code.
    static int GetImageIndex(const QString& ImageKod);
    // The code of a menu item of the session's product line; a module item with a submenu, or an item without a
    // code, takes the hint, else "0000".
    static QString GetImageKod(int Amodulno, int AprogramNo, const QString& AMenuHint, bool AHasChildMenu);
    // Adds the desktop widgets; a second time raises platform::Exception.
    static void FillWidgetImageList();
    static int GetWidgetImageIndex(const QString& widgetClassName);
    static int InsertImageToImgListFromResource(ImageList& AImglist, const QString& AResname);
    // The number of keys of the image-code table.
    static int ImageCodeCount();
};

} // namespace shell
