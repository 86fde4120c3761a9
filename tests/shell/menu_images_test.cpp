// Menu images: the image code of every menu item, and the pictures of the menu-image folder by their codes.
#include "shell/menu_images.h"

#include "core/process_parameters.h"
#include "core/session.h"
#include "platform/exceptions.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using shell::TVorelkMenuImageManager;

// The two folders are declared before the session, so they outlive it even when a test ends
// without a regular TearDown. Each test gets new folders and so finds only the pictures it writes
// itself.
class MenuImages : public testing::Test {
protected:
    void SetUp() override
    {
        // Redirected first, so that the KokDizin value written below lands in the temporary
        // folder.
        platform::SetMachineSettingsFolder(machine.Path());
        core::SetProcessParameters({});
        platform::SettingsKey::Create(platform::SettingsRoot::Machine, core::CommonKey)
            .WriteString(QStringLiteral("KokDizin"), root.Path());
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
        QDir().mkpath(Folder());
    }
    void TearDown() override
    {
        // The session ends while the settings it was created with are still in place.
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    QString Folder() const { return root.File(QStringLiteral("Ortak/VorelkMenuRc")); }
    // Writes a one-colour PNG of 16 by 16. A failed ASSERT leaves only this helper; the calling
    // test goes on, already marked as failed.
    void Picture(const QString& name, Qt::GlobalColor colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(Folder()).filePath(name + QStringLiteral(".png")), "PNG"));
    }

    testing_support::TempFolder machine;
    testing_support::TempFolder root;
    std::unique_ptr<core::TBasisClass> session;
};

TEST_F(MenuImages, GivesEachMenuItemItsCode)
{
    EXPECT_EQ(TVorelkMenuImageManager::ImageCodeCount(), 2033);
    struct Case {
        int module;
        int program;
        const char* hint;
        bool hasChildren;
        const char* code;
    };
    // Program 20 has a code of its own, 0004. Number -1 gives 0005 without children, but with
    // children the hint decides: 0142 stays 0142 and an empty hint gives 0000. Program 99 likewise
    // takes its hint and then 0000.
    const Case cases[] = {
        {24, 20, "", false, "0004"},     {24, 15, "", false, "0142"},    {24, 4, "", false, "0005"},
        {24, -1, "", false, "0005"},     {24, -1, "0142", true, "0142"}, {24, -1, "", true, "0000"},
        {24, 99, "0011", false, "0011"}, {24, 99, "", false, "0000"},    {4, 17, "", false, "0000"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(
            TVorelkMenuImageManager::GetImageKod(item.module, item.program, QLatin1String(item.hint), item.hasChildren),
            QLatin1String(item.code))
            << item.module << "/" << item.program;

    TVorelkMenuImageManager::FillWidgetImageList();
    EXPECT_EQ(TVorelkMenuImageManager::GetWidgetImageIndex(QStringLiteral("TFrmCalculator")), 8);
    // An unknown class name gives 0, not -1.
    EXPECT_EQ(TVorelkMenuImageManager::GetWidgetImageIndex(QStringLiteral("TBilinmeyen")), 0);
    EXPECT_THROW(TVorelkMenuImageManager::FillWidgetImageList(), platform::Exception);
}

TEST_F(MenuImages, ReadsThePicturesOfTheMenuFilterInFolderOrder)
{
    // The pictures are written out of order, yet 0004 must come out at 0 and 0142 at 1. The BASKA
    // picture is passed over because its name does not match the menu filter.
    Picture(QStringLiteral("BASKA_0005"), Qt::red);
    Picture(QStringLiteral("RURUZUDUDUDEZ_0142"), Qt::green);
    Picture(QStringLiteral("RURUZUDUDUDEZ_0004"), Qt::blue);
    shell::ImageList images;
    TVorelkMenuImageManager::FillImageList(images);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(TVorelkMenuImageManager::GetImageIndex(QStringLiteral("0004")), 0);
    EXPECT_EQ(TVorelkMenuImageManager::GetImageIndex(QStringLiteral("0142")), 1);
    EXPECT_EQ(images[1].pixelColor(0, 0), QColor(Qt::green));
    // The folder has 0005 only under BASKA_, so the code was not taken and the lookup gives 0, the
    // same number as for 0004.
    EXPECT_EQ(TVorelkMenuImageManager::GetImageIndex(QStringLiteral("0005")), 0);
    EXPECT_EQ(TVorelkMenuImageManager::GetImageIndex(QString()), 0);
    // Each code is taken once.
    EXPECT_THROW(TVorelkMenuImageManager::FillImageList(images), platform::Exception);

    // Adding by name does not go through the menu filter: the picture lands behind the two listed
    // ones and its index, 2, is returned.
    EXPECT_EQ(TVorelkMenuImageManager::InsertImageToImgListFromResource(images, QStringLiteral("BASKA_0005")), 2);
    // A file that is there but holds no picture throws, whereas the missing folder further down
    // gives -1.
    QFile broken(QDir(Folder()).filePath(QStringLiteral("BOZUK_0001.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_THROW(TVorelkMenuImageManager::InsertImageToImgListFromResource(images, QStringLiteral("BOZUK_0001")),
                 platform::Exception);

    // Without the folder nothing is listed or added.
    QDir(Folder()).removeRecursively();
    EXPECT_EQ(TVorelkMenuImageManager::InsertImageToImgListFromResource(images, QStringLiteral("BASKA_0005")), -1);
}

} // namespace
