// Desktop settings: read, inserted, updated, per user and per machine, blank texts as NULL and wide texts.
#include "shell/desktop_settings.h"
#include "transfer/company_fixture.h"

#include "core/session.h"

namespace {

using shell::TDesktopSettingItem;

// Saves settings through TDesktopSettingItem, reads them back through fresh items, and then looks
// at the stored rows themselves. It is one long test because each step builds on the row that the
// step before left. The second argument of GetSettingItem chooses between the user's row (true)
// and the machine's (false).
class DesktopSettings : public transfer_test::CompanyFixture {};

TEST_F(DesktopSettings, KeepsATextPerUserAndPerMachine)
{
    auto item = TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), true);
    EXPECT_TRUE(item->NewRecord());
    EXPECT_EQ(item->RegData, QString());
    item->RegData = QStringLiteral("Menü: İşlemler");
    EXPECT_TRUE(item->SaveSettingItem());

    auto again = TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), true);
    EXPECT_FALSE(again->NewRecord());
    EXPECT_EQ(again->RegData, QStringLiteral("Menü: İşlemler"));
    // Saving blanks keeps the row and empties its value, so two rows are still counted below.
    again->RegData = QStringLiteral("   ");
    again->SaveSettingItem();
    EXPECT_EQ(TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), true)->RegData, QString());

    // The user's row for this name exists by now; a new record here shows that the machine has a
    // key of its own.
    auto machine = TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), false);
    EXPECT_TRUE(machine->NewRecord());
    machine->RegData = QStringLiteral("makine");
    machine->SaveSettingItem();

    const QString user = session->LoginName() + QStringLiteral("_ORNEK_") + session->GetValue() + QStringLiteral("_1");
    EXPECT_EQ(TDesktopSettingItem::GetFullKeyString(QStringLiteral("a"), true, true),
              QStringLiteral("1\\1\\") + user.toUpper() + QStringLiteral("\\A"));
    const auto rows = Rows(QStringLiteral("VORELK"),
                           QStringLiteral("SELECT REGKEY, REGNAME, REGBLOBVAL FROM VORELKREGISTRY ORDER BY REGKEY"));
    ASSERT_EQ(rows.size(), 2u);
    // Sorted by key, "1\0\" comes before "1\1\", so the machine's row is first and the user's
    // second.
    EXPECT_EQ(rows[0][0], QStringLiteral("1\\0\\MACHINE\\DESKTOP_MENU_0_24"));
    EXPECT_EQ(rows[1][0], TDesktopSettingItem::GetFullKeyString(QStringLiteral("DESKTOP_MENU_0_24"), true, true));
    EXPECT_EQ(rows[1][2], QStringLiteral("NULL"));

    // A text stored as wide characters comes back as that text.
    Exec(QStringLiteral("VORELK"),
         QStringLiteral("UPDATE VORELKREGISTRY SET REGBLOBVAL = CAST(N'Şu' AS VARBINARY(MAX)) "
                        "WHERE REGKEY LIKE '1\\0\\%'"));
    // The cast stores two bytes for each character, four for this text, and the LIKE pattern
    // limits the change to the machine's row.
    EXPECT_EQ(TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), false)->RegData,
              QStringLiteral("Şu"));
}

} // namespace
