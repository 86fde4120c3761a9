// The desktop theme over a form: the desktop face, the rules by control class, the exemption, and the
// component pack's texts in the session's language.
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "forms/buttons.h"
#include "forms/component_pack_texts.h"
#include "forms/desktop_theme.h"
#include "forms/string_grid.h"
#include "forms/vrn_form.h"
#include "forms/vrn_label.h"
#include "platform/library.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/visual_style.h"

#include "base_form_fixture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// A button with a picture of its own beside its caption, known by a class name that has a "Glyph".
class GlyphButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// Runs while the globals are initialised, so the class and its Glyph property are known before the
// first test starts.
const bool glyphRegistered = [] {
    platform::ui::RegisterControlClass(
        {&GlyphButton::staticMetaObject,
         {QStringLiteral("TGlyphButton")},
         {{QStringLiteral("Glyph"),
           [](const QObject& o) { return platform::Variant(!static_cast<const GlyphButton&>(o).icon().isNull()); },
           [](QObject& o, const platform::Variant& v) {
               // Only clearing is supported: an empty value removes the icon, and any other value
               // is ignored.
               if (v.ToString().isEmpty())
                   static_cast<GlyphButton&>(o).setIcon(QIcon());
           }}}});
    return true;
}();

// Gives an icon that is not null, so a test can tell by isNull() whether a picture was taken away.
// A QPixmap needs a running GUI application, so this is called from within tests and not for a
// global.
QIcon Picture()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Controls placed by hand, as a designed form places them.
class ThemedForm : public TVrnForm {
public:
    // The controls have the form as their parent and are deleted with it. Several come in pairs
    // that differ in one point, such as a caption or the HelpKeyword, so that a different result
    // can be traced to that point.
    ThemedForm()
    {
        resize(400, 300);
        box = new QCheckBox(QStringLiteral("Aktif"), this);
        box->setGeometry(20, 10, 100, 20);
        blankBox = new QCheckBox(QStringLiteral("  "), this);
        blankBox->setGeometry(20, 40, 100, 20);
        edit = new QLineEdit(this);
        exempt = new QLineEdit(this);
        exempt->setFont(QFont(QStringLiteral("Courier"), 12));
        // The value -999 in HelpKeyword exempts a control from the theme's rules; here it protects
        // the Courier face.
        platform::ui::WriteProperty(*exempt, QStringLiteral("HelpKeyword"), QStringLiteral("-999"));
        grid = new TStrGrid(this);
        grid->SetVrnCells(0, 0, QStringLiteral("Uzun bir kolon başlığı"));
        // Far too narrow for the heading, so any widening by the theme shows.
        grid->SetColWidth(0, 20);
        link = new TVrnLabel(this);
        link->SetVrnFormLinkEnabled(true);
        glyph = new GlyphButton(Picture(), QStringLiteral("Yaz"), this);
        keptGlyph = new GlyphButton(Picture(), QStringLiteral("Yaz"), this);
        platform::ui::WriteProperty(*keptGlyph, QStringLiteral("HelpKeyword"), QStringLiteral("-999"));
        typed = new TVrnBitButton(this);
        typed->SetPngImage(Picture().pixmap(8).toImage());
    }
    QCheckBox* box;
    QCheckBox* blankBox;
    QLineEdit* edit;
    QLineEdit* exempt;
    TStrGrid* grid;
    TVrnLabel* link;
    GlyphButton* glyph;
    GlyphButton* keptGlyph;
    TVrnBitButton* typed;
};

class OwnFaceForm : public TVrnForm {
public:
    // Set in the constructor, which is early enough: Create gives the desktop face only after the
    // form has been constructed.
    OwnFaceForm() { SetCanDoFontChange(false); }
};

class DesktopTheme : public testing::Test, public ModuleFixture {
protected:
    void SetUp() override { CreateModule(); }
    // The visual style and the menu font belong to the whole process and would otherwise carry
    // over into later tests.
    void TearDown() override
    {
        platform::ui::SetActiveVisualStyle({});
        QApplication::setFont(menuFont, "QMenu");
    }
    // The style has to be active before the form is created, because the form takes its face
    // during creation and not when it is shown.
    std::unique_ptr<ThemedForm> Open(const QString& style)
    {
        platform::ui::SetActiveVisualStyle(style);
        return std::unique_ptr<ThemedForm>(TBasisVrnForm::Create<ThemedForm>(nullptr, 24, 4));
    }
    // Initialised with the fixture, before SetUp creates the module, so it holds the menu font as
    // it was before the theme touched it.
    const QFont menuFont = QApplication::font("QMenu");
};

TEST_F(DesktopTheme, IsOnOnlyUnderAStyleOtherThanThePlainOne)
{
    // An empty style name counts as the plain look, just as Windows does. Under both, the box
    // stays at 20 and the button keeps its picture.
    for (const auto& [style, on] : {std::pair{"", false}, {"Windows", false}, {"Vorelk_Red", true}}) {
        SCOPED_TRACE(style);
        const auto form = Open(QLatin1String(style));
        EXPECT_EQ(form->DesktopTemaEnabled(), on);
        EXPECT_EQ(form->font().family() == DesktopFontName, on);
        ShowActive(*form);
        EXPECT_EQ(form->box->x(), on ? 17 : 20);
        EXPECT_EQ(form->glyph->icon().isNull(), on);
    }
}

TEST_F(DesktopTheme, GivesTheDesktopFaceAndAppliesTheRulesOfEachClassWhenShown)
{
    const auto form = Open(QStringLiteral("Vorelk_Red"));
    EXPECT_EQ(form->font().family(), DesktopFontName);
    EXPECT_EQ(form->font().pixelSize(), DesktopFontPixelSize);
    EXPECT_EQ(QApplication::font("QMenu").family(), DesktopFontName);
    EXPECT_EQ(form->edit->font().family(), DesktopFontName);
    // The exempt control keeps its own face.
    EXPECT_EQ(form->exempt->font().family(), QStringLiteral("Courier"));

    // Up to here only faces have changed; positions, column widths and pictures follow when the
    // form is shown.
    ShowActive(*form);
    // A captioned box moves left and grows by three pixels; one with a blank caption stays.
    EXPECT_EQ(form->box->geometry(), QRect(17, 10, 103, 20));
    EXPECT_EQ(form->blankBox->geometry(), QRect(20, 40, 100, 20));
    // Shown again, the boxes stay where the first show put them.
    form->hide();
    // A second round of the rule would put the box at 14 with a width of 106, so this shows that
    // it is applied once per form.
    ShowActive(*form);
    EXPECT_EQ(form->box->geometry(), QRect(17, 10, 103, 20));
    EXPECT_EQ(form->blankBox->geometry(), QRect(20, 40, 100, 20));
    EXPECT_GT(form->grid->ColWidth(0), 20);
    // A linked label keeps the desktop face and is left out of the picture rules from then on.
    EXPECT_TRUE(ThemeExempt(*form->link));
    EXPECT_EQ(form->link->font().family(), DesktopFontName);
    EXPECT_TRUE(form->glyph->icon().isNull());
    // It was built just like the button above, and only its HelpKeyword saved its picture.
    EXPECT_FALSE(form->keptGlyph->icon().isNull());
    // A button whose picture is its button type has no separate picture to lose.
    EXPECT_FALSE(form->typed->icon().isNull());
    EXPECT_FALSE(form->ForceToUpperCase());

    // A form that forbids font changes keeps its face under the theme.
    const std::unique_ptr<OwnFaceForm> own(TBasisVrnForm::Create<OwnFaceForm>(nullptr, 24, 4));
    EXPECT_TRUE(own->DesktopTemaEnabled());
    EXPECT_NE(own->font().family(), DesktopFontName);
}

class UnthemedForm : public TVrnForm {
public:
    // The entry must be in the form's data by the end of construction, since Create consults it
    // afterwards.
    UnthemedForm() { FormData().SetData(QStringLiteral("ApplyVorelkTheme"), false); }
};

TEST_F(DesktopTheme, TheProductThemeIsAskedForEveryFormThatAppliesIt)
{
    std::vector<QWidget*> themed;
    platform::Library zubras(core::ZubrasLibrary);
    // The entry only notes which form it was called for, so the list shows how often the theme was
    // asked for and by whom.
    zubras.Add(core::SetVorelkThemeSettingsEntry,
               [&themed](core::DataGlobalRef, QWidget* form) { themed.push_back(form); });
    platform::RegisterLibrary(std::move(zubras));
    // Empties the helper slot, so that the next use finds the library registered just above and
    // not one loaded earlier.
    core::UnloadHelperDLL(core::HelperSlot::Zubras);

    const std::unique_ptr<ThemedForm> form(TBasisVrnForm::Create<ThemedForm>(nullptr, 24, 4));
    const std::unique_ptr<UnthemedForm> plain(TBasisVrnForm::Create<UnthemedForm>(nullptr, 24, 4));
    EXPECT_EQ(themed, std::vector<QWidget*>{form.get()});

    platform::UnregisterLibrary(core::ZubrasLibrary);
    // The entry refers to this test's local list, so the slot must not hold on to the library
    // after the test.
    core::UnloadHelperDLL(core::HelperSlot::Zubras);
}

TEST_F(DesktopTheme, TheComponentPackSpeaksTheSessionsLanguageExceptEnglish)
{
    // SetUp has already created a module. It is ended here because each case below needs one
    // created under its own language and messages.
    module.reset();
    session.messages = {{QStringLiteral("255/23"), QStringLiteral("Okay")},
                        {QStringLiteral("255/24"), QStringLiteral("Stop")},
                        {QStringLiteral("255/5441"), QStringLiteral("Missing!")},
                        {QStringLiteral("255/5442"), QStringLiteral("Add %s.")}};
    struct Case {
        int language;
        const char* ok;
        const char* joined;
    };
    // Both cases have the same messages at hand. Language 0 uses them, while language 1 is English
    // and keeps the pack's own wording. The second text is joined from two messages, 5441 and
    // 5442, with a line break between them, and its %s stays unfilled.
    for (const Case& test :
         {Case{0, "Okay", "Missing!\r\nAdd %s."},
          Case{1, "OK", "Missing an intermediary component!\r\nPlease add a %s component to the form."}}) {
        SCOPED_TRACE(test.language);
        session.language = test.language;
        CreateModule();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QLatin1String(test.ok));
        EXPECT_EQ(QCoreApplication::translate(
                      "cxGrid", "Missing an intermediary component!\r\nPlease add a %s component to the form."),
                  QLatin1String(test.joined));
        // A text without a message stays as the pack has it.
        EXPECT_EQ(QCoreApplication::translate("cxGrid", "Delete record?"), QStringLiteral("Delete record?"));
        // The standard buttons take their captions through the same translation, so the box is
        // built while the module is there.
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QLatin1String(test.ok));
        // Ended within the loop, so the next case does not start with this one's texts installed.
        module.reset();
    }
    // The module's end takes its texts away.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));
}

} // namespace

#include "desktop_theme_test.moc"

namespace {

class RightToLeftSession : public forms_test::TestSession {
public:
    bool IsRightToLeft() const override { return true; }
};

TEST(RightToLeft, MirrorsHandPlacedControlsKeepsThemOnTheRightAndTakesTheMenuFont)
{
    RightToLeftSession controls;
    forms::ControlSession* previous = forms::SetControlSession(&controls);
    const QFont menuFont = QApplication::font("QMenu");
    QFont persian = menuFont;
    persian.setFamily(QStringLiteral("Tahoma"));
    // Changed before the form is created, because the edit's face is taken from the menu font at
    // that time.
    QApplication::setFont(persian, "QMenu");
    {
        const std::unique_ptr<ThemedForm> form(TBasisVrnForm::Create<ThemedForm>(nullptr, 24, 4));
        EXPECT_EQ(form->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(form->edit->font().family(), QStringLiteral("Tahoma"));
        ModuleFixture::ShowActive(*form);
        // The box placed 20 pixels from the left edge stands 20 pixels from the right one, and stays there.
        for (const int width : {form->width(), 600, 450}) {
            form->resize(width, 300);
            // QRect::right() is the last pixel inside the box, hence the extra 1. At a width of
            // 400 the mirrored box starts at 280 and its last pixel is 379: 400 - 379 - 1 = 20.
            EXPECT_EQ(form->width() - form->box->geometry().right() - 1, 20) << width;
            EXPECT_EQ(form->box->y(), 10);
        }
    }
    // By now the inner block has destroyed the form, so the font and the session are put back with
    // no control left that was made under them.
    QApplication::setFont(menuFont, "QMenu");
    forms::SetControlSession(previous);
}

} // namespace
