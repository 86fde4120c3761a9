// The scripts compiled into the program are found per area and listed in the order they are loaded.
#include "schema/schema_scripts.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(SchemaScripts, ListsEachAreaInFileNameOrder)
{
    // Just the first and the last script of an area are named, so a script added between them
    // needs no change here, while one that sorts before or after them does.
    const std::tuple<schema::Area, const char*, const char*> cases[] = {
        {schema::Area::System, "10_system.sql", "20_programs.sql"},
        {schema::Area::Company, "10_company.sql", "99_short_names.sql"},
        {schema::Area::Sample, "10_base.sql", "90_company.sql"},
    };
    for (const auto& [area, first, last] : cases) {
        const QStringList scripts = schema::Scripts(area);
        // Stops the test on an empty list, on which front() and back() may not be called.
        ASSERT_FALSE(scripts.isEmpty());
        EXPECT_EQ(QFileInfo(scripts.front()).fileName(), QLatin1String(first));
        EXPECT_EQ(QFileInfo(scripts.back()).fileName(), QLatin1String(last));
        for (const QString& script : scripts)
            EXPECT_TRUE(schema::ScriptText(script).contains(QLatin1String("\nGO"))) << script.toStdString();
    }
    // An unknown path gives an empty text and not a failure.
    EXPECT_TRUE(schema::ScriptText(QStringLiteral(":/schema/company/none.sql")).isEmpty());
}

} // namespace
