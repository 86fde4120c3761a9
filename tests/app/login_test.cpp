// The host's login on a company of the embedded server: the session it sets up, the row it registers, what its
// end undoes, and the one line of each refusal.
#include "app/command_line.h"
#include "app/login.h"

#include "core/session_binding.h"
#include "core/text_codec.h"
#include "data/connection.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "platform/library.h"
#include "platform/string_list.h"
#include "schema/ready_company.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CompanyKind;
using testing_support::ReadyCompany;

// The empty company ORNEK of 2024 with its administrator YONETICI at the head office (branch 0), two more active
// branches, an inactive one, and a clerk who may run one program of the module.
class Login : public testing::Test {
protected:
    void SetUp() override
    {
        company.emplace(CompanyKind::Empty);
        // In the rights rows 7 is the clerk and 5 the group both users below belong to, so one
        // column holds users and groups alike. The clerk's row stands under branch -1, the group's
        // under branch 0.
        company->Rows(
            QStringLiteral("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN, MERKEZMI, AKTIF) VALUES "
                           "(1, 0, 'SUBE 1', 'H', 'E'), (2, 0, 'SUBE 2', 'H', 'E'), (3, 0, 'KAPALI', 'H', 'H');"
                           "INSERT INTO TBLPARAM (SUBE_KODU, ISLETME_KODU) VALUES (1, 0);"
                           "INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, HAKLAR) VALUES "
                           "(-1, 7, 24, 4, 1), (0, 5, 24, 4, 2)"));
        // The user table keeps names scrambled.
        QString clerk = QStringLiteral("MEMUR");
        // This user is stored with AKTIF 'H' and serves the refusal of an inactive user.
        QString former = QStringLiteral("ESKI");
        // Scrambles the string in place, so from here on both variables hold the stored form and
        // not the readable name.
        core::ScrambleText10(clerk, true);
        core::ScrambleText10(former, true);
        // The names go as parameters, so that whatever characters the scrambling yields, a quote
        // among them, cannot break the statement.
        company->Db().Run(QStringLiteral("INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, SUBE_KODU, "
                                         "AKTIF) VALUES (7, ?, 5, 0, 'E'), (8, ?, 5, 0, 'H')"),
                          {{clerk}, {former}});
        options.dataFolder = company->Folder();
        // Lower case on purpose: the session is expected to report ORNEK.
        options.company = QStringLiteral("ornek");
        options.user = QStringLiteral("YONETICI");
    }

    // The session rows on the server: branch and head-office flag of each.
    std::vector<std::pair<int, QString>> SessionRows()
    {
        // Reads through the fixture's company and not through the login, so it also works once the
        // login has ended.
        std::vector<std::pair<int, QString>> rows;
        for (const auto& row : company->Rows(QStringLiteral("SELECT SUBE_KODU, MERKEZMI FROM TBLVRNSES")).rows)
            rows.emplace_back(static_cast<int>(row[0].ToInt()), row[1].ToString());
        return rows;
    }

    // Optional because SetUp builds it; each test gets a fresh company and sees nothing of
    // another's rows.
    std::optional<ReadyCompany> company;
    app::LoginOptions options;
};

TEST_F(Login, SetsUpTheSessionAtTheHeadOfficeAndUndoesItAtTheEnd)
{
    // Kept for the comparison at the end: the login has to put back what was there before it,
    // which need not be null.
    const auto libraryBefore = platform::FindLibrary(data::ConnectionLibraryFile);
    const auto rightsBefore = core::CurrentModulRights();
    {
        // The inner block ends the login by its destructor, so that the checks after it see what
        // has been undone.
        const app::Login login(options);
        erp::TG_VClass& session = login.Session();
        // The core and erp libraries each hand out the current session, and both must give this
        // same object.
        EXPECT_EQ(core::CurrentSession(), &session);
        EXPECT_EQ(erp::CurrentGV(), &session);
        EXPECT_NE(core::CurrentModulRights(), rightsBefore);
        EXPECT_EQ(session.DataBaseName(), QStringLiteral("ORNEK"));
        EXPECT_TRUE(session.ParamLoaded());
        EXPECT_EQ(session.MerkezKodu(), 0);
        EXPECT_TRUE(session.MerkezMi());
        EXPECT_EQ(session.Vorelk_Sube(), 0);
        EXPECT_EQ(session.SirketYili(), 2024);
        EXPECT_TRUE(session.AdminMi());
        EXPECT_TRUE(session.AutoTranslateChar());
        // Branch 3 is missing because it is inactive, and the head office, branch 0, is not listed
        // either.
        EXPECT_EQ(session.SubelerListesi().ToQStringList(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(SessionRows(), (std::vector<std::pair<int, QString>>{{0, QStringLiteral("E")}}));
    }
    EXPECT_TRUE(SessionRows().empty());
    EXPECT_EQ(core::CurrentSession(), nullptr);
    EXPECT_EQ(core::CurrentG_V(), nullptr);
    EXPECT_EQ(core::CurrentModulRights(), rightsBefore);
    EXPECT_EQ(platform::FindLibrary(data::ConnectionLibraryFile), libraryBefore);
}

TEST_F(Login, ABranchUserGetsTheRightsOfUserAndGroupInThatBranch)
{
    options.user = QStringLiteral("memur");
    // The clerk works in branch 1, so the group's right, stored for branch 0, is out of reach and
    // only the row under -1 is left.
    options.branch = 1;
    const app::Login login(options);
    const erp::TG_VClass& session = login.Session();
    EXPECT_FALSE(session.AdminMi());
    EXPECT_FALSE(session.MerkezMi());
    EXPECT_EQ(session.Vorelk_User(), 7);
    EXPECT_EQ(session.Vorelk_User_Name(), QStringLiteral("MEMUR"));
    EXPECT_EQ(SessionRows(), (std::vector<std::pair<int, QString>>{{1, QStringLiteral("H")}}));
    // The user's own row is shared by all branches; the group's row of branch 0 does not count in branch 1.
    EXPECT_EQ(erp::ProgramHakki(24, 4), erp::Right::View);
    // Program 5 has no row for the user or the group, and no row means no right.
    EXPECT_EQ(erp::ProgramHakki(24, 5), 0);
}

TEST_F(Login, EachRefusalIsOneLineAndLeavesNothingBehind)
{
    // Each case spoils one field of options that are otherwise valid, so the expected line can
    // only come from that field. The line is compared whole, with its prefix and its line break.
    struct Case {
        const char* what;
        std::function<void(app::LoginOptions&)> change;
        const char* line;
    };
    // Two cases show more than their names say: of several bad characters in "ornek..x;--" only
    // the first, ".", is reported, and an empty user is taken as ADMIN, whom this company does not
    // have.
    const Case cases[] = {
        {"no company", [](auto& o) { o.company.clear(); }, "palso: no company given: --company NAME\n"},
        {"unknown company", [](auto& o) { o.company = QStringLiteral("YOK"); }, "palso: unknown company YOK\n"},
        {"no company name", [](auto& o) { o.company = QStringLiteral("ornek..x;--"); },
         "palso: ornek..x;--: Şirket adında geçersiz karakter: \".\". Şirket adında yalnız A-Z harfleri ve rakamlar "
         "olabilir; Türkçe harf, boşluk ve işaret olamaz.\n"},
        {"inactive branch", [](auto& o) { o.branch = 3; },
         "palso: unknown branch 3 of business unit 0 in company ORNEK\n"},
        {"unknown unit", [](auto& o) { o.unit = 4; }, "palso: unknown branch 0 of business unit 4 in company ORNEK\n"},
        {"default user", [](auto& o) { o.user.clear(); }, "palso: unknown user ADMIN in company ORNEK\n"},
        {"inactive user", [](auto& o) { o.user = QStringLiteral("ESKI"); },
         "palso: unknown user ESKI in company ORNEK\n"},
    };
    for (const auto& test : cases) {
        // A fresh copy for each case, so that one change does not carry over into the next.
        app::LoginOptions refused = options;
        test.change(refused);
        // Set only inside the callback, so it tells whether the work was started in spite of the
        // refusal.
        bool worked = false;
        testing::internal::CaptureStderr();
        const int status = app::RunLoggedIn(refused, [&](app::Login&) {
            worked = true;
            return app::ExitDone;
        });
        // Ends the capture as well; it has to be called before the next pass starts another one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), test.line) << test.what;
        EXPECT_EQ(status, app::ExitRefused) << test.what;
        EXPECT_FALSE(worked) << test.what;
        EXPECT_EQ(core::CurrentSession(), nullptr) << test.what;
    }

    // A server that cannot be reached: the line names the failure, whatever the driver says after it.
    options.server = QStringLiteral("127.0.0.1,1");
    // The address is the local machine at port 1 in SQL Server's "host,port" form, so the attempt
    // needs no network. It is set after the loop because the cases above must still reach the
    // embedded server.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunLoggedIn(options, [](app::Login&) { return app::ExitDone; }), app::ExitRefused);
    const std::string line = testing::internal::GetCapturedStderr();
    // rfind with position 0 tries the match at the start only, so this asks whether the line
    // begins with the text.
    EXPECT_EQ(line.rfind("palso: cannot reach the database server: ", 0), 0u) << line;
    // A driver's message may span several lines; the refusal must still come out as one.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_TRUE(SessionRows().empty());
}

} // namespace

TEST_F(Login, AUsersDateLockRefusesRecordsAfterItsEnd)
{
    // Written before the login, so that the lock is there whenever the session reads it. User 7 is
    // the clerk.
    company->Rows(QStringLiteral(
        "UPDATE TBLKULLANP SET KILIT_BASTAR = '2024-01-01', KILIT_BITTAR = '2024-01-31' WHERE KULLANICI_NO = 7"));
    options.user = QStringLiteral("memur");
    const app::Login login(options);
    constexpr std::uint8_t View = 3;
    // The last day of the lock, 31 January, is still allowed and 1 February is not. The day before
    // its start, 31 December, is refused as well, so the dates bound the period on both sides.
    for (const auto& [date, allowed] : {std::pair{platform::TDateTime::FromDate(2024, 1, 15), true},
                                        {platform::TDateTime::FromDate(2024, 1, 31), true},
                                        {platform::TDateTime::FromDate(2024, 2, 1), false},
                                        {platform::TDateTime::FromDate(2023, 12, 31), false}}) {
        SCOPED_TRACE(date.Value());
        EXPECT_EQ(erp::HakKontrol(24, 4, View, date, false, false, QString()), allowed);
    }
}
