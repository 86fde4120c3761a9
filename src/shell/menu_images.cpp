/*
 * Keeps three process-wide tables, built on first use: image code by product line, module and
 * program, list position by image code, and position by widget class name. A picture is found in
 * two steps: GetImageKod turns a menu item into a code, and GetImageIndex turns that code into a
 * position in the list FillImageList filled. FillImageList therefore has to run before positions
 * mean anything, and ForgetImageList before it fills a list again. TPngLoadHelper supplies the
 * pictures from the file names it collects when constructed.
 */
#include "shell/menu_images.h"

#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/exceptions.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <optional>

namespace shell {

namespace {

// Compared, case included, with the whole part of a file name before its first underscore, so a
// picture with a longer prefix stays out of the menu list.
const QString MenuFilter = QStringLiteral("RURUZUDUDUDEZ");

// The programs of each module that have a menu image, by product line; "-1" is the module's own item. The code of
// the module item is given; a program of the module shows its module's picture unless it has its own code.
struct ModuleImages {
    int line;
    int module;
    // Single numbers and ranges with both ends included, in the form that Programs parses.
    const char* programs;
    const char* code; // of the module item; the programs' code when the module has no item of its own
};

// A row with code "0000" still counts as having a code: its programs get "0000" and never the menu
// hint, unlike programs that no row names.
constexpr ModuleImages Modules[] = {
    {0, 0, "-1,1,4-6,10-26,29,30", "0241"},
    {0, 1, "-1,1-12,14-55,59-80,83-89,92,93,95-109,112-116,118,121-136,138", "0236"},
    {0, 4,
     "-1,16,18,20,22,24,26,28,32,44,46,48,70,72,74,76,78,80,82,86,88,92,98,100,102,158,160,162,164,166,168,172,174,"
     "182,184,186,188,190,192,200-202,204,208,211,222,228,230,242,244,246,268,270,272-299,306-346,348-354",
     "0235"},
    {0, 5, "-1,1-6,9,10,13-42,44-95,97-106,108-120", "0237"},
    {0, 6, "-1,1-16", "0239"},
    {0, 7, "-1,1-14,16-36,40,41,45,46,48", "0240"},
    {0, 8, "-1,1,2,4,9,10,12-14,17-19,22,26-28,30,33,35,36,40", "0240"},
    {0, 9, "-1,1-14,16-30,33-36,40-47", "0059"},
    {0, 10, "-1,1,2,4,9,10,12-14,17,19,22,26-28,30,33,35,36,40", "0059"},
    {0, 11, "-1,1-17,20-54", "0071"},
    {0, 12,
     "-1,1-19,21-28,30-36,100,104,106,110,112,114,116,122,124,140,144,146,148,208,220,222,228,230,232-251,253-256,"
     "259-284,287-292",
     "0238"},
    {0, 13, "-1,1-12", "0245"},
    {0, 14, "-1,1-113,117-124,994-999", "0231"},
    {0, 16, "-1,1-3,12-35,37-45,47-59,61,63-66,80,86,89-100", "0178"},
    {0, 17, "-1,1-26,28-39,44-48,53", "0242"},
    {0, 18, "-1,1-5", "0135"},
    {0, 21, "-1,1-12,14,15", "0136"},
    {0, 22, "-1,1-8,10-26,28-31,33-44,46-54,56-68", "0246"},
    {0, 24, "-1,1-23", "0005"},
    {0, 27, "-1,1-8", "0143"},
    {0, 28, "-1,1-7,10-13,16,20-39", "0238"},
    {0, 29, "-1,1-11", "0172"},
    {0, 30, "-1,1-22,24,25,27,33,36-67,69-98", "0189"},
    {0, 31, "-1,1-9", "0171"},
    {0, 33, "-1,1-22", "0167"},
    {0, 34, "-1,1-7,9-16", "0178"},
    {0, 35, "-1,1-25,27-44", "0201"},
    {0, 36, "-1,1-26,28-38", "0098"},
    {0, 37, "-1,1,2,4-36,38-65,67-72", "0243"},
    {0, 38, "-1,1-7", "0158"},
    {0, 40, "-1,1-29", "0244"},
    {0, 43, "-1,1-28", "0206"},
    {0, 44, "1-12,14-20", "0000"},
    {0, 48, "-1,1-48,50-54", "0075"},
    {0, 49, "-1,1-4", "0098"},
    {1, 201, "-1,1-5,7-10,12-16,20,23,28,30-35,37-71", "0266"},
    {1, 202, "-1,1,6,7,9-15", "0245"},
    {1, 203, "-1,1,2,4,6,7,9-20", "0231"},
    {1, 204, "-1,1,4-6,10-23", "0241"},
    {1, 205, "-1,1-3", "0143"},
    {1, 206, "-1,1-4", "0135"},
    {1, 207, "-1,1-9,25", "0246"},
    {2, 39, "1,2", "0000"},
    {2, 300, "0", "0000"},
    {2, 301,
     "-1,1-27,42-46,49-52,54,57-64,67-72,75-80,110-118,122-137,140-143,146-152,155-160,164-169,172-174,177-180,"
     "183-186,190-263,265,266",
     "0256"},
    {2, 302, "-1,1-10", "0245"},
    {2, 303, "-1,1,2,4-20,994-999", "0231"},
    {2, 304, "-1,1,4-6,10-23,26-28", "0241"},
    {2, 305, "-1,1-5", "0143"},
    {2, 306, "-1,1-5", "0135"},
    {2, 307, "-1,1-8,11,14-20,22,23", "0246"},
    {2, 308, "1-7", "0000"},
    {2, 317, "-1,1-11,1999", "0172"},
};

// Product line 5: the module by its place in the module table, whose number the table gives at load.
struct LineFiveImages {
    int modul; // TVorelkModul ordinal
    const char* programs;
    const char* code;
};

constexpr LineFiveImages LineFive[] = {
    {65, "-1,2-13", "0232"}, {66, "-1,2-10", "0231"}, {67, "-1,1,4-6,10-25", "0241"},
    {68, "-1,1-6", "0143"},  {69, "-1", "0185"},      {72, "-1", "0266"},
};

// The programs of this module (line 0, module 24) with pictures of their own.
constexpr std::pair<const char*, const char*> PalsoPrograms[] = {{"15-18", "0142"}, {"20", "0004"}};

// Positions start at 1, because GetWidgetImageIndex answers 0 for a class that is not listed.
constexpr std::pair<const char*, int> Widgets[] = {
    {"TMenuSearchWidget", 1},
    {"TfrmIstekCevap", 2},
    {"TDesktopRssWidget", 3},
    {"TfrmTRHarita", 4},
    {"TfrmAcikIsGoster", 5},
    {"TFrmSMS3Sender", 6},
    {"TSPCIzlemeForm", 7},
    {"TFrmCalculator", 8},
    {"TFrmNotes", 9},
    {"TFrmDovizWid", 10},
    {"TFrmWidgetWeather", 11},
    {"TFrmLogW", 12},
    {"TfrmWidgetNotification", 13},
    {"TfrmWidgetIM", 14},
    {"TFrmReminderWid", 15},
};

std::vector<int> Programs(const char* ranges)
{
    std::vector<int> numbers;
    for (const QString& part : QString::fromLatin1(ranges).split(QLatin1Char(','))) {
        // The search starts at index 1 so that a leading minus is read as a sign: "-1" has no
        // further dash and becomes the number -1, while "4-6" is split at index 1 and gives 4, 5
        // and 6.
        const int dash = part.indexOf(QLatin1Char('-'), 1);
        if (dash < 0) {
            numbers.push_back(part.toInt());
            continue;
        }
        for (int number = part.left(dash).toInt(); number <= part.mid(dash + 1).toInt(); ++number)
            numbers.push_back(number);
    }
    return numbers;
}

QString Key(int line, int module, int program)
{
    return QStringLiteral("%1#%2#%3").arg(line).arg(module).arg(program);
}

std::optional<QHash<QString, QString>> imageCodes;
std::optional<QHash<QString, int>> imageIndexes;
std::optional<QHash<QString, int>> widgetIndexes;

QHash<QString, QString> BuildImageCodes()
{
    QHash<QString, QString> codes;
    const auto add = [&codes](int line, int module, const char* programs, const char* code) {
        for (const int program : Programs(programs))
            codes.insert(Key(line, module, program), QLatin1String(code));
    };
    for (const auto& module : Modules)
        add(module.line, module.module, module.programs, module.code);
    // Has to follow the module rows, because insert replaces the value of an existing key: program
    // 20 first gets "0005" through the range 1-23 of module 24 and ends here with "0004".
    for (const auto& [programs, code] : PalsoPrograms)
        add(0, static_cast<int>(core::Module::Palso), programs, code);
    // The key holds the number that VorelkModulNo returns, not the ordinal of the row, since
    // GetImageKod looks up by module number.
    for (const auto& module : LineFive)
        add(5, core::VorelkModulNo(static_cast<core::TVorelkModul>(module.modul)), module.programs, module.code);
    return codes;
}

// Refuses a known key where QHash::insert would replace its value, so a code cannot silently move
// to another picture. Entries made before the exception stay in the table.
void InsertOnce(QHash<QString, int>& table, const QString& key, int value)
{
    if (table.contains(key))
        throw platform::Exception(QStringLiteral("Duplicate key \"%1\" in the image table").arg(key));
    table.insert(key, value);
}

} // namespace

QString MenuImageFolder()
{
    const auto* session = core::CurrentSession();
    return session ? QDir(session->OrtakProgDir()).filePath(QStringLiteral("VorelkMenuRc")) : QString();
}

TPngLoadHelper::TPngLoadHelper(const QString& AResFilter) : fResourceNameFilter(AResFilter)
{
    const QString folder = MenuImageFolder();
    // The empty path is tested first because QDir takes it for the working directory, which
    // exists. Returning here leaves FFolder empty, so Loaded() is false and the insert methods add
    // nothing.
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    FFolder = folder;
    // With an empty filter the helper serves only to load single pictures by name: the folder is
    // known, but no list is collected.
    if (fResourceNameFilter.isEmpty())
        return;
    // Sorting by name makes a picture's position follow from the file names and not from the order
    // in which the file system returns them.
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        // The comparison of the first section decides. A name without an underscore is its own
        // first section, so a file named exactly like the filter is listed too.
        if (name.contains(fResourceNameFilter) && name.section(QLatin1Char('_'), 0, 0) == fResourceNameFilter)
            FResourceNameList << name;
    }
}

int TPngLoadHelper::InsertImageToImgListFromResource(ImageList& AImglist, const QString& AResname) const
{
    if (!Loaded())
        return -1;
    QImageReader reader(QDir(FFolder).filePath(AResname + QStringLiteral(".png")), "png");
    QImage image = reader.read();
    if (image.isNull())
        throw platform::Exception(
            QStringLiteral("The menu image \"%1\" cannot be read: %2").arg(AResname, reader.errorString()));
    // Reached only with a readable picture, so a failure leaves the list unchanged. With three
    // pictures already present, the new one gets position 3.
    AImglist.push_back(std::move(image));
    return static_cast<int>(AImglist.size()) - 1;
}

int TPngLoadHelper::InsertImageToImgListFromResource(ImageList& AImglist) const
{
    int last = -1;
    for (const QString& name : FResourceNameList)
        last = InsertImageToImgListFromResource(AImglist, name);
    return last;
}

void TVorelkMenuImageManager::InitLoad()
{
    // Each table is tested separately, so a repeated call keeps the positions already registered.
    if (!imageCodes)
        imageCodes = BuildImageCodes();
    if (!imageIndexes)
        imageIndexes.emplace();
    if (!widgetIndexes)
        widgetIndexes.emplace();
}

void TVorelkMenuImageManager::FillImageList(ImageList& imgList)
{
    InitLoad();
    const TPngLoadHelper helper(MenuFilter);
    // Starting from an empty list makes the position of each picture equal to the index of its
    // name in ResourceNameList, which the loop below relies on.
    imgList.clear();
    helper.InsertImageToImgListFromResource(imgList);
    const auto& names = helper.ResourceNameList();
    // The last four characters of the name are the code. Two names with the same ending raise the
    // exception, as does a second fill without ForgetImageList; by then imgList already holds the
    // new pictures.
    for (int i = 0; i < names.size(); ++i)
        InsertOnce(*imageIndexes, names[i].right(4), i);
}

void TVorelkMenuImageManager::ForgetImageList()
{
    if (imageIndexes)
        imageIndexes->clear();
}

int TVorelkMenuImageManager::GetImageIndex(const QString& ImageKod)
{
    if (ImageKod.isEmpty() || !imageIndexes)
        return 0;
    // 0 is also the position of the first picture, so the result alone does not tell an unknown
    // code from that picture's code.
    return imageIndexes->value(ImageKod, 0);
}

QString TVorelkMenuImageManager::GetImageKod(int Amodulno, int AprogramNo, const QString& AMenuHint, bool AHasChildMenu)
{
    InitLoad();
    const auto* session = core::CurrentSession();
    const int line = (session ? static_cast<int>(session->VorelkPrg()) : 0) & 0x7F;
    QString code = imageCodes->value(Key(line, Amodulno, AprogramNo));
    if (AprogramNo == -1 && AHasChildMenu)
        code.clear();
    if (code.isEmpty())
        code = AMenuHint.isEmpty() ? QStringLiteral("0000") : AMenuHint;
    return code;
}

void TVorelkMenuImageManager::FillWidgetImageList()
{
    InitLoad();
    for (const auto& [name, position] : Widgets)
        InsertOnce(*widgetIndexes, QLatin1String(name), position);
}

int TVorelkMenuImageManager::GetWidgetImageIndex(const QString& widgetClassName)
{
    if (widgetClassName.isEmpty() || !widgetIndexes)
        return 0;
    return widgetIndexes->value(widgetClassName, 0);
}

int TVorelkMenuImageManager::InsertImageToImgListFromResource(ImageList& AImglist, const QString& AResname)
{
    // The empty filter skips the directory listing, as only the folder is needed here.
    return TPngLoadHelper(QString()).InsertImageToImgListFromResource(AImglist, AResname);
}

int TVorelkMenuImageManager::ImageCodeCount()
{
    InitLoad();
    return static_cast<int>(imageCodes->size());
}

} // namespace shell
