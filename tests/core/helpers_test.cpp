#include "core/date_helpers.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/switches.h"
#include "core/text_codec.h"
#include "core/text_helpers.h"
#include "family/message_library.h"
#include "platform/code_page.h"
#include "platform/format_settings.h"
#include "platform/settings_store.h"
#include "platform/string_list.h"
#include "platform/variant.h"
#include "support/family_fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;
using platform::TDateTime;

namespace {

// A session without a host, Turkish separators, and the installation's settings in a folder of the test.
class Helpers : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
        saved = platform::FormatSettings();
        platform::FormatSettings() = platform::TFormatSettings::Turkish();
        session = TBasisClass::Create(TVorelkProgram::npProf);
        family::RegisterMessageLibrary();
    }
    void TearDown() override
    {
        session.reset();
        platform::FormatSettings() = saved;
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    platform::TFormatSettings saved;
    std::unique_ptr<TBasisClass> session;
};

} // namespace

TEST_F(Helpers, RoundsOnTheDecimalText)
{
    for (const auto& [digits, value, rounded] : {std::tuple{2, 1.005, 1.01},
                                                 {2, -1.005, -1.01},
                                                 {2, 2.675, 2.68},
                                                 {0, 0.5, 1.0},
                                                 {0, -2.5, -3.0},
                                                 {3, 1234.5678, 1234.568},
                                                 {2, 0.0, 0.0},
                                                 {1, 0.04, 0.0},
                                                 // an exact half in the sixteenth digit goes up
                                                 {2, 1234567890123.125, 1234567890123.13},
                                                 {2, -1234567890123.125, -1234567890123.13},
                                                 {2, 1234567890123.375, 1234567890123.38}})
        EXPECT_DOUBLE_EQ(Yuvarla(static_cast<std::uint8_t>(digits), value), rounded) << digits << " " << value;
}

TEST_F(Helpers, NumberTexts)
{
    EXPECT_EQ(FloatToStrN(2, false, 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(FloatToStrN(2, true, 1234.5), QStringLiteral("1.234,5"));
    EXPECT_EQ(FloatToStrN(-1, false, 3), QStringLiteral("3"));
    EXPECT_EQ(FormatFloatMask(0, false, false, 0), QString());
    EXPECT_EQ(FormatFloatMask(0, true, false, 0), QStringLiteral("0"));
    EXPECT_EQ(FormatFloatMask(2, false, true, 1.5), QStringLiteral("1,50"));
    EXPECT_DOUBLE_EQ(VrnStrToFloat(QStringLiteral(" 1.234,5 ")), 1234.5);
    EXPECT_DOUBLE_EQ(VrnStrToFloat(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(VrnStrToInt(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(VrnStrToInt(QStringLiteral("x")), 0);
}

TEST_F(Helpers, DatesAndTheFiscalYear)
{
    const auto time = [](int h, int m, int s) { return TDateTime::FromDateTime(2024, 1, 1, h, m, s); };
    EXPECT_EQ(DakikaBul(time(10, 0, 29), time(10, 0, 0)), 0);
    EXPECT_EQ(DakikaBul(time(10, 0, 45), time(10, 0, 0)), 1);
    EXPECT_EQ(DakikaBul(time(10, 0, 0), time(10, 0, 45)), 0);
    EXPECT_EQ(DakikaBul(time(10, 0, 0), time(10, 2, 0)), -1);
    EXPECT_EQ(AyinSonGunu(TDateTime::FromDate(2024, 2, 10)), 29);

    const struct {
        TDateTime working;
        int startMonth;
        TDateTime begin;
        TDateTime end;
    } years[] = {
        {TDateTime::FromDate(2024, 2, 15), 4, TDateTime::FromDate(2023, 4, 1), TDateTime::FromDate(2024, 3, 31)},
        {TDateTime::FromDate(2024, 5, 15), 4, TDateTime::FromDate(2024, 4, 1), TDateTime::FromDate(2025, 3, 31)},
        {TDateTime::FromDate(2024, 5, 15), 13, TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 12, 31)},
        {TDateTime::FromDate(2024, 1, 15), 1, TDateTime::FromDate(2024, 1, 1), TDateTime::FromDate(2024, 12, 31)},
    };
    for (const auto& year : years) {
        session->SetEnt_Kayit_Tar(year.working);
        EXPECT_EQ(MaliBaslangicTarihi(year.startMonth), year.begin) << year.working.ToIsoText().toStdString();
        EXPECT_EQ(MaliBitisTarihi(year.startMonth), year.end) << year.working.ToIsoText().toStdString();
    }
}

TEST_F(Helpers, AShortYearIsReadAgainOnlyWhenTheUserAgrees)
{
    testing_support::MessageBox box(7);
    TDateTime typed = TDateTime::FromDate(24, 3, 5);
    EXPECT_FALSE(FixTwoDigitYear(typed));
    EXPECT_EQ(typed, TDateTime::FromDate(24, 3, 5));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_EQ(box.Boxes()[0].kind, MessageKind::Question);

    box.SetAnswer(AnswerYes);
    EXPECT_TRUE(FixTwoDigitYear(typed));
    EXPECT_EQ(typed, TDateTime::FromDate(2024, 3, 5));
    TDateTime modern = TDateTime::FromDate(2024, 3, 5);
    EXPECT_FALSE(FixTwoDigitYear(modern));
    EXPECT_EQ(box.Boxes().size(), 2u);
}

TEST_F(Helpers, Texts)
{
    EXPECT_EQ(KarakterDoldur(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(KarakterDoldur(QStringLiteral("12345"), 3, QLatin1Char('0')), QStringLiteral("12345"));
    EXPECT_EQ(RemoveStr(QStringLiteral("ab"), QStringLiteral("xAByab")), QStringLiteral("xy"));
    EXPECT_EQ(IlkKarakter(QString(), QLatin1Char('H')), QLatin1Char('H'));
    EXPECT_TRUE(StrStartsWith(QStringLiteral("sel"), QStringLiteral("SELECT"), true));
    EXPECT_FALSE(IsBracedList(QStringLiteral("{<-")));
    EXPECT_TRUE(IsBracedList(QStringLiteral("{<-a;b->}")));
    platform::TStringList list;
    BracedListToStrings(QStringLiteral("{<-a b;c->}"), list);
    EXPECT_EQ(list.ToQStringList(), QStringList({QStringLiteral("a b"), QStringLiteral("c")}));
    EXPECT_EQ(WrapInParens(QStringLiteral("x\r(A OR B)\ry")), QStringLiteral("(xA OR By)"));
    EXPECT_EQ(WrapInParens(QStringLiteral("A OR B")), QStringLiteral("A OR B"));
    EXPECT_EQ(ReplaceInvalidFileChars(QStringLiteral("a/b:c"), QStringLiteral("_")), QStringLiteral("a_b_c"));
    EXPECT_EQ(VersionText5(5, 0, 9, 5), QStringLiteral("00005.00000.00009"));
    EXPECT_EQ(VarToIntDef(platform::Variant(QStringLiteral("x"))), -1);
    EXPECT_EQ(VarToIntDef(platform::Variant()), 0);

    for (const auto& [number, valid] : {std::pair{"4539578763621486", true},
                                        {"4539578763621487", false},
                                        {"453957876362148", false},
                                        {"4539 78763621486", false}})
        EXPECT_EQ(KrediKartNoDogrula(QLatin1String(number)), valid) << number;
}

TEST_F(Helpers, CompanyCodesAreCheckedWithTheirReason)
{
    testing_support::MessageBox box(1);
    EXPECT_FALSE(SirketKoduGecerliMi(QStringLiteral("1FIR-MA")));
    EXPECT_FALSE(SirketKoduGecerliMi(QStringLiteral("FIR-MA")));
    EXPECT_TRUE(SirketKoduGecerliMi(QStringLiteral("FIRMA2024")));
    ASSERT_EQ(box.Boxes().size(), 2u);
    EXPECT_FALSE(box.Boxes()[0].text.contains(QLatin1Char('-')));
    EXPECT_TRUE(box.Boxes()[1].text.contains(QStringLiteral("\"-\""))) << "the character refused is named";
    EXPECT_TRUE(box.Boxes()[1].text.contains(QStringLiteral("A-Z"))) << "and what a name may hold";
    EXPECT_EQ(box.Boxes()[1].kind, MessageKind::Error);
}

TEST_F(Helpers, TheScramblerRoundTripsIntoStorableText)
{
    for (const QString& name : {QStringLiteral("admin"), QStringLiteral("Şükrü Öz  "), QStringLiteral(" a"),
                                QStringLiteral("~~~~~~~~~~~~"), QStringLiteral("x")}) {
        for (int variant : {10, 15}) {
            QString text = name;
            ScrambleText(text, true, variant);
            EXPECT_EQ(text.size(), name.size());
            EXPECT_FALSE(text.contains(QChar(0)));
            EXPECT_FALSE(text.endsWith(QLatin1Char(' '))) << name.toStdString();
            for (const QChar c : text)
                EXPECT_FALSE(c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            ScrambleText(text, false, variant);
            QString upper = name;
            for (QChar& c : upper)
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    c = QChar(c.unicode() - 32);
            EXPECT_EQ(text, upper);
        }
    }
    QString text = QStringLiteral("x");
    EXPECT_THROW(ScrambleText(text, true, 11), EVorelkWarning);
}

namespace {

// A VARCHAR column of code page 1254 keeps what the code page holds and "?" for the rest, as SQL Server does.
QString ThroughCodePage1254(const QString& text)
{
    return platform::DecodeCodePage(platform::EncodeCodePage(text, platform::CodePage::Windows1254),
                                    platform::CodePage::Windows1254);
}

} // namespace

TEST_F(Helpers, AScrambledNameSurvivesAColumnOfCodePage1254AndOneScrambledEarlierIsStillRead)
{
    const struct {
        QString name, read;
    } cases[] = {{QStringLiteral("admin"), QStringLiteral("ADMIN")},
                 {QStringLiteral("Şükrü Öz  "), QStringLiteral("ŞüKRü ÖZ  ")},
                 {QStringLiteral("Muhasebe_2"), QStringLiteral("MUHASEBE_2")},
                 {QStringLiteral("~ {|}"), QStringLiteral("~ {|}")},
                 {QStringLiteral("İLKER ÇAĞ"), QStringLiteral("İLKER ÇAĞ")}};
    for (const auto& [name, read] : cases) {
        QString text = name;
        ScrambleText10(text, true);
        EXPECT_EQ(ThroughCodePage1254(text), text) << name.toStdString();
        text = ThroughCodePage1254(text);
        ScrambleText10(text, false);
        EXPECT_EQ(text, read) << name.toStdString();
    }
    // Names stored by the earlier scrambler: read as they were, found by the log-in in their earlier form, and
    // lost by a column of code page 1254, which is why the scrambler changed.
    QString earlier = QStringLiteral("ADMIN");
    EarlierScrambleText10(earlier, true);
    EXPECT_NE(ThroughCodePage1254(earlier), earlier);
    QString current = QStringLiteral("ADMIN");
    ScrambleText10(current, true);
    EXPECT_NE(current, earlier);
    QString read = earlier;
    ScrambleText10(read, false);
    EXPECT_EQ(read, QStringLiteral("ADMIN"));
    EarlierScrambleText10(earlier, false);
    EXPECT_EQ(earlier, QStringLiteral("ADMIN"));
}

TEST_F(Helpers, TheCodecRoundTripsEveryLength)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abc"),
                                   QByteArray("abcd"), QByteArray("\0\xff\x7f", 3), QByteArray(300, '\xfe')}) {
        for (std::uint32_t key : {0u, 1u, 123456789u}) {
            const QByteArray coded = CodingText(text, true, key);
            EXPECT_FALSE(coded.contains('\0'));
            EXPECT_FALSE(coded.endsWith(' '));
            EXPECT_EQ(CodingText(coded, false, key), text) << text.size() << " bytes, key " << key;
        }
        EXPECT_EQ(CodingEncode64(text).size() % 4, 0);
        EXPECT_EQ(CodingDecrypt(CodingEncrypt(text, 42), 42), text);
    }
    EXPECT_NE(CodingText("secret", true, 1), CodingText("secret", true, 2));
    // The installation's key is made once and then kept.
    EXPECT_EQ(DefaultCodingKey(), DefaultCodingKey());
}

TEST_F(Helpers, SwitchesAndVersions)
{
    EXPECT_FALSE(PrgParamBool(QStringLiteral("GENEL"), QStringLiteral("DETAYLOG")));
    session->PrgParam()->AddPrgItem(QStringLiteral("GENEL"), QStringLiteral("DETAYLOG"), QStringLiteral("H"));
    EXPECT_TRUE(PrgParamBool(QStringLiteral("GENEL"), QStringLiteral("DETAYLOG")));

    SetProcessParameters({QStringLiteral("/DEBUG"), QStringLiteral("  -Profiler  "), QStringLiteral("NOSKINX")});
    EXPECT_TRUE(CmdLineSwitchVarMi(QStringLiteral("debug")));
    EXPECT_TRUE(CmdLineSwitchVarMi(QStringLiteral("PROFILER")));
    EXPECT_FALSE(CmdLineSwitchVarMi(QStringLiteral("NOSKIN")));
    SetProcessParameters({});

    for (const auto& [major, minor, release, atLeast] :
         {std::tuple{5, 0, 9, false}, {5, 1, 0, true}, {5, 0, 10, true}}) {
        session->OnayliVer().SetMajor(major);
        session->OnayliVer().SetMinor(minor);
        session->OnayliVer().SetRelease(release);
        EXPECT_EQ(OnayliSurumKontrol(5, 0, 10, false), atLeast);
    }

    platform::Variant last(QStringLiteral("old"));
    SonDegerSakla(last, QStringLiteral("   "));
    EXPECT_EQ(last, platform::Variant(QStringLiteral("old")));
    session->PrgParam()->AddPrgItem(QStringLiteral("SONDEGER"), QStringLiteral("BOSGEC"), QString());
    SonDegerSakla(last, QStringLiteral("   "));
    EXPECT_EQ(last, platform::Variant(QStringLiteral("   ")));
}
