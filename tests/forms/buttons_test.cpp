#include "forms/buttons.h"
#include "forms/lookup_button.h"
#include "forms/resource_images.h"
#include "platform/ui/control_properties.h"

#include "form_fixture.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace forms;
using forms_test::FormFixture;

namespace {

// A session whose common program folder holds the picture store with a few pictures.
struct PictureStore : forms_test::TestSession {
    QTemporaryDir folder;
    QString CommonProgramFolder() const override { return folder.path(); }

    PictureStore()
    {
        QDir(folder.path()).mkdir(QStringLiteral("VrnGrpRc"));
        Save(QStringLiteral("PNGOK_16.png"), Qt::green, "PNG");
        Save(QStringLiteral("PNGREHBER_16.png"), Qt::blue, "PNG");
        Save(QStringLiteral("BASIMBILGI256.bmp"), Qt::red, "BMP");
        TVorelkResourceObj::Instance().Reset();
    }
    ~PictureStore() override { TVorelkResourceObj::Instance().Reset(); }

    void Save(const QString& name, Qt::GlobalColor colour, const char* format) const
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(QDir(folder.path()).filePath(QStringLiteral("VrnGrpRc/") + name), format);
    }
};

} // namespace

TEST(Buttons, NameThePictureOfEachType)
{
    const std::pair<TVrnButtonType, const char*> cases[] = {{TVrnButtonType::nbtnCustom, ""},
                                                            {TVrnButtonType::nbtnOk, "PNGOK_16"},
                                                            {TVrnButtonType::nbtnRehber, "PNGREHBER_16"},
                                                            {TVrnButtonType::nbtnEMail, "PNGEMAIL_16"},
                                                            {TVrnButtonType::nbtnExportDoc, "PNGEXPORTDOC_16"}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(ButtonPngName(type), QString::fromLatin1(name));
}

TEST(Buttons, TakeTheirPicturesFromTheStore)
{
    PictureStore session;
    ControlSession* previous = SetControlSession(&session);
    TVorelkResourceObj& store = TVorelkResourceObj::Instance();
    EXPECT_FALSE(store.GetBitMap(QStringLiteral("BASIMBILGI")).isNull()) << "found under its 256 name";
    EXPECT_TRUE(store.GetBitMap(QStringLiteral("YOK")).isNull());
    std::vector<QPixmap> list(3);
    EXPECT_TRUE(store.GetImageList(list, QStringLiteral("BASIMBILGI"), 10));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[3].isNull());

    TVrnBitButton ok;
    ok.SetVrnButtonType(TVrnButtonType::nbtnOk);
    EXPECT_EQ(ok.PngImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(ok.icon().isNull());
    ok.SetVrnButtonType(TVrnButtonType::nbtnCustom);
    EXPECT_FALSE(ok.PngImage().isNull()) << "nbtnCustom keeps the picture";
    ok.SetPngImage(QImage());
    EXPECT_TRUE(ok.PngImage().isNull());
    EXPECT_TRUE(ok.icon().isNull());

    SetControlSession(previous);
    TVorelkResourceObj::Instance().Reset();
    TVrnSpeedButton none;
    none.SetVrnButtonType(TVrnButtonType::nbtnOk);
    EXPECT_TRUE(none.PngImage().isNull()) << "without a session the store stays closed";
}

TEST(Buttons, AnAcceleratorLetterAloneDoesNotClick)
{
    FormFixture f;
    auto* edit = f.Add<QLineEdit>("edtKod");
    auto* button = f.Add<TVrnBitButton>("btnTamam");
    button->setText(QStringLiteral("&Tamam"));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    f.Show();
    QTest::keyClick(edit, Qt::Key_T);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->text(), QStringLiteral("t"));
    EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(QStringLiteral("Alt+T")));
}

TEST(LookupButton, LooksUpThenRunsTheFormsHandler)
{
    struct Lookups : PictureStore {
        mutable QList<LookupRequest> asked;
        QString Lookup(const LookupRequest& request) const override
        {
            asked << request;
            return QStringLiteral("120.01");
        }
        QString ModuleMessage(int number) const override { return QStringLiteral("&Cari %1").arg(number); }
    };
    FormFixture f;
    Lookups session;
    SetControlSession(&session);
    auto* edit = f.Add<QLineEdit>("edtKod");
    auto* button = f.Add<TRehberBtn>("btnKod");
    QStringList events;
    QObject::connect(button, &TRehberBtn::Clicked, [&] { events << QStringLiteral("click ") + button->ResultStr; });
    f.Show();

    button->Loaded();
    EXPECT_EQ(button->text(), QString());
    EXPECT_FALSE(button->PngImage().isNull()) << "the lookup picture";
    button->click();
    EXPECT_EQ(events, QStringList{QStringLiteral("click ")}) << "no table: only the handler";
    EXPECT_TRUE(session.asked.isEmpty());

    button->LUTableName = QStringLiteral("CARI");
    button->LUFieldName[0] = QStringLiteral("CARI_KOD");
    button->LUDisStr[0] = QStringLiteral("#12");
    button->LUCustomEdit = edit;
    button->SetLUFormCaption(QStringLiteral("#40"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("&Cari 40"));
    button->click();
    ASSERT_EQ(session.asked.size(), 1);
    EXPECT_EQ(session.asked[0].table, QStringLiteral("CARI"));
    EXPECT_EQ(session.asked[0].titles[0], QStringLiteral("Cari 12")) << "titles lose their accelerators";
    EXPECT_TRUE(session.asked[0].key.endsWith(QStringLiteral("_btnKod")));
    EXPECT_EQ(edit->text(), QStringLiteral("120.01"));
    EXPECT_EQ(events.last(), QStringLiteral("click 120.01"));

    // Multiple choice needs the lookup library; without it the warning shows and the handler does not run.
    button->MultipleChoice = true;
    button->click();
    EXPECT_EQ(events.size(), 2);
    ASSERT_EQ(f.display.shown.size(), 1);
    EXPECT_TRUE(f.display.shown[0].contains(QStringLiteral("SelectMultipleValueFromLookUp")));
    SetControlSession(&f.session);
}
