// The user's decimal counts come from the company's table, the row that names the user and program most closely.
#include "app/command_line.h"
#include "app/login.h"

#include "core/bridges.h"
#include "core/helper_library.h"
#include "family/lookup_library.h"
#include "schema/ready_company.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadyCompany;

TEST(LookupLibrary, GivesTheDecimalCountsOfTheClosestRow)
{
    family::RegisterLookupLibrary();
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    ReadyCompany company(testing_support::CompanyKind::Empty);
    company.Rows(QStringLiteral("INSERT INTO TBLKULLANONDALIK (KULLANICI_NO, MODUL_NO, PROGRAM_NO, TUTAR, KUR, "
                                "ONDALIKTIPI) VALUES (1, 24, -1, 3, 5, 1), (-1, 24, 4, 0, 0, 0)"));
    app::LoginOptions options;
    options.dataFolder = company.Folder();
    options.company = QStringLiteral("ORNEK");
    options.user = QStringLiteral("YONETICI");
    const app::Login login(options);

    struct Case {
        std::int32_t module, program;
        core::TQJDVal counts;
        std::int32_t display;
    };
    for (const Case& test :
         {Case{12, 13, {0, 2, 2, 2, 2, 2, 2, 4, 2}, 0}, Case{24, 4, {0, 2, 2, 3, 2, 2, 2, 5, 2}, 1}}) {
        core::TQJDVal counts{};
        EXPECT_TRUE(core::GetQJDVal(1, test.module, test.program, counts)) << test.module;
        EXPECT_EQ(counts, test.counts) << test.module;
        EXPECT_EQ(core::GetQJDOndalikTipi(1, test.module, test.program), test.display) << test.module;
    }

    // Without a row that applies there are no counts to give.
    company.Rows(QStringLiteral("DELETE FROM TBLKULLANONDALIK"));
    core::TQJDVal counts{};
    EXPECT_FALSE(core::GetQJDVal(1, 12, 13, counts));
}

} // namespace
