// The database-creation library: the statements it sends to SQL Server and its refusal on Oracle.
#include "family/database_creator.h"

#include "core/family_entries.h"
#include "core/session_types.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabaseCreator, BacksUpIntoTheFolderGivenAndRefusesOnOracle)
{
    EXPECT_EQ(family::MsSqlBackupStatement(QStringLiteral("ESKI"), QStringLiteral("D:\\Yedek")),
              QStringLiteral("BACKUP DATABASE [ESKI] TO DISK = N'D:\\Yedek\\ESKI_PALSO.bak' WITH INIT, COPY_ONLY"));
    EXPECT_EQ(family::MsSqlBackupFile(QStringLiteral("ESKI"), QStringLiteral(" ")), QStringLiteral("ESKI_PALSO.bak"));
    EXPECT_EQ(family::MsSqlBackupFile(QStringLiteral("ESKI"), QStringLiteral("D:\\O'Brien\\")),
              QStringLiteral("D:\\O'Brien\\ESKI_PALSO.bak"));
    EXPECT_TRUE(family::MsSqlBackupStatement(QStringLiteral("ESKI"), QStringLiteral("D:\\O'Brien"))
                    .contains(QStringLiteral("N'D:\\O''Brien\\ESKI_PALSO.bak'")));

    const auto library = family::DatabaseCreatorTable({});
    core::VorelkDataBaseRef creator;
    ASSERT_TRUE(library.Call(core::GetVorelkDataBaseEntry, static_cast<std::int32_t>(core::TDataBaseType::dtOracle),
                             QString(), QString(), QString(), QString(), 1, creator));
    EXPECT_FALSE(creator->YedekAl(QStringLiteral("ESKI"), QString(), QString()));
    EXPECT_FALSE(creator->YedektenOlustur(0, QString(), QStringLiteral("ESKI"), QStringLiteral("YENI"), QString(), 1));
    EXPECT_FALSE(creator->LastError().isEmpty());
    // DB2 gets no creator at all.
    EXPECT_FALSE(library.Call(core::GetVorelkDataBaseEntry, static_cast<std::int32_t>(core::TDataBaseType::dtAS400),
                              QString(), QString(), QString(), QString(), 1, creator));
}

} // namespace
