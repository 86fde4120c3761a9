// The colours a company stores for focused controls and forms reach the windows as opaque colours.
#include "core/session_types.h"
#include "erp/erp_session.h"
#include "support/company_login.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredColour, TurnsTheStoredOrderIntoAnOpaqueColourAndKeepsTheFallbackForNone)
{
    const std::tuple<std::int64_t, core::TColor> cases[] = {
        {0x0000FF, 0xFFFF0000u}, // red as stored
        {0xFF0000, 0xFF0000FFu}, // blue
        {0x80FF00, 0xFF00FF80u},
        {0, 0xFF123456u}, // none chosen: the fallback
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(core::StoredColour(stored, 0xFF123456u), expected) << stored;
}

TEST(StoredColour, ALoginWithoutChosenColoursKeepsVisibleOnesAndAChosenOneIsRead)
{
    testing_support::ReadyCompany company{testing_support::CompanyKind::Empty};
    {
        auto login = testing_support::AdministratorLogin(company);
        EXPECT_EQ(login->Session().FocusColor() >> 24, 0xFFu) << "a colour nobody chose is not transparent";
        EXPECT_EQ(login->Session().FormColor() >> 24, 0xFFu);
    }
    company.Rows(QStringLiteral("UPDATE TBLPARAM SET YEDEK31 = 255"));
    auto login = testing_support::AdministratorLogin(company);
    EXPECT_EQ(login->Session().FocusColor(), 0xFFFF0000u);
}

} // namespace
