/*
 * Turns a button type or a given image into a button's icon. A type becomes a picture name through
 * ButtonPngName, the shared store is asked for picture_ under that name, and Refresh builds the
 * icon from picture_ and options_ with PngIcon. Changing the picture or the options ends in the
 * same Refresh, so the icon follows both. The tool button can also borrow its picture from a
 * linked action, and notes this so that a later action may replace it.
 */
#include "forms/buttons.h"

#include "forms/resource_images.h"

#include <QAction>
#include <QPainter>

namespace forms {

namespace {

// The type names without their "nbtn" prefix, in the order of the enumeration.
constexpr const char* TypeNames[ButtonTypeCount] = {
    "Custom",     "Ok",       "Cancel",     "Help",        "Yes",        "No",        "Close",      "Abort",
    "Retry",      "Ignore",   "All",        "Rehber",      "Next",       "Prior",     "OpenWeb",    "OpenFile",
    "Add",        "Delete",   "SelectAll",  "UnselectAll", "ExportHtml", "ExportXml", "ExportXslt", "ExportXls",
    "ExportTxt",  "Refresh",  "Edit",       "Order",       "Up",         "Down",      "SaveRap",    "CancelRap",
    "Question",   "Check",    "Print",      "Process",     "Branch",     "AddList",   "Run",        "AddRow",
    "DeleteRow",  "EMail",    "ShowReport", "ShowDetail",  "Copy",       "AddFile",   "DeleteFile", "Report",
    "InvProcess", "EInvoice", "Paste",      "ExportDoc"};

// Works on a copy, so the enabled picture stays as it was. Graying keeps the alpha; blending then
// halves it, so an opaque pixel goes from 255 to 127.
QImage Disabled(const QImage& picture, const TPngOptions& options)
{
    // The QRgb casts below rely on this format: one 32-bit, non-premultiplied value per pixel.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (options.grayscaleOnDisabled) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int gray = qGray(line[x]);
                line[x] = qRgba(gray, gray, gray, qAlpha(line[x]));
            }
        }
    }
    if (options.blendOnDisabled) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 2);
        }
    }
    return image;
}

} // namespace

QString ButtonPngName(TVrnButtonType type)
{
    if (type == TVrnButtonType::nbtnCustom)
        return QString();
    // The enumeration value is the index into TypeNames, so both lists must keep the same order:
    // nbtnSelectAll is 18, "SelectAll", which gives "PNGSELECTALL_16".
    return QStringLiteral("PNG") + QString::fromLatin1(TypeNames[static_cast<int>(type)]).toUpper() +
           QStringLiteral("_16");
}

QIcon PngIcon(const QImage& picture, const TPngOptions& options)
{
    if (picture.isNull())
        return QIcon();
    QIcon icon(QPixmap::fromImage(picture));
    // With both options off no disabled pixmap is added, and Qt derives the disabled look from the
    // normal one.
    if (options.blendOnDisabled || options.grayscaleOnDisabled)
        icon.addPixmap(QPixmap::fromImage(Disabled(picture, options)), QIcon::Disabled);
    return icon;
}

TVrnBitButton::TVrnBitButton(QWidget* parent) : QPushButton(parent) {}

void TVrnBitButton::SetVrnButtonType(TVrnButtonType type)
{
    type_ = type;
    if (type == TVrnButtonType::nbtnCustom)
        return;
    TVorelkResourceObj::Instance().GetPNGImage(picture_, ButtonPngName(type));
    Refresh();
}

void TVrnBitButton::SetPngImage(const QImage& picture)
{
    picture_ = picture;
    Refresh();
}

void TVrnBitButton::SetPngOptions(const TPngOptions& options)
{
    options_ = options;
    Refresh();
}

void TVrnBitButton::Refresh()
{
    setIcon(PngIcon(picture_, options_));
    if (!picture_.isNull())
        setIconSize(picture_.size());
    update();
}

TVrnSpeedButton::TVrnSpeedButton(QWidget* parent) : QToolButton(parent) {}

void TVrnSpeedButton::SetVrnButtonType(TVrnButtonType type)
{
    type_ = type;
    if (type == TVrnButtonType::nbtnCustom)
        return;
    TVorelkResourceObj::Instance().GetPNGImage(picture_, ButtonPngName(type));
    Refresh();
}

void TVrnSpeedButton::SetPngImage(const QImage& picture)
{
    picture_ = picture;
    // Marks the picture as set directly, so SetAction leaves it alone unless it is null.
    imageFromAction_ = false;
    Refresh();
}

void TVrnSpeedButton::SetPngOptions(const TPngOptions& options)
{
    options_ = options;
    Refresh();
}

void TVrnSpeedButton::SetAction(QAction* action)
{
    // Qt puts the action's own icon on the button here, so the closing Refresh is needed to bring
    // picture_ back.
    setDefaultAction(action);
    if (action && !action->icon().isNull() && (picture_.isNull() || imageFromAction_)) {
        // An icon that lists no sizes is rendered at 16 x 16.
        const QList<QSize> sizes = action->icon().availableSizes();
        picture_ = action->icon().pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front()).toImage();
        imageFromAction_ = true;
    }
    Refresh();
}

void TVrnSpeedButton::Refresh()
{
    setIcon(PngIcon(picture_, options_));
    if (!picture_.isNull())
        setIconSize(picture_.size());
    update();
}

} // namespace forms
