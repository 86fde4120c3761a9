#include "core/bridges.h"
#include "core/helper_library.h"
#include "core/module_lifetime.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace core;

namespace {

// A host that keeps the user's decimal counts: kind N shows N + 1 decimals.
class CountingHost : public IQlzGlobal, public IQJDValues {
public:
    std::shared_ptr<IQlzBasisClass> BasisClass() override { return nullptr; }
    QString GetMessageText(std::int32_t, std::int32_t) override { return {}; }
    std::shared_ptr<IBridgeCommand> NewBridgeCommand() override { return nullptr; }
    std::shared_ptr<IQJDValues> UserDecimalCounts(std::int32_t user, std::int32_t module, std::int32_t program) override
    {
        asked = {user, module, program};
        return {std::shared_ptr<void>(), this};
    }
    std::int16_t Get_Values(std::int32_t index) const override { return static_cast<std::int16_t>(index + 1); }
    std::array<std::int32_t, 3> asked{};
};

} // namespace

TEST(ModuleLifetime, TakesTheHostsRightToLeftWishAtStart)
{
    for (const bool rightToLeft : {false, true}) {
        platform::Library host(HostExecutableName());
        host.Add(IsVorelkAppRTLEntry, [rightToLeft] { return rightToLeft; });
        platform::RegisterLibrary(std::move(host));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        SetCurrentGenelDLL(HelperSlot::ProfDB);
        StartModule();
        EXPECT_EQ(QGuiApplication::layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(CurrentGenelDLL(), HelperSlot::RunningModule);
    }
    platform::UnregisterLibrary(HostExecutableName());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(ModuleLifetime, TheHostsDecimalCountsAreReadButNotReportedAsSupplied)
{
    testing_support::TempFolder settings;
    platform::SetMachineSettingsFolder(settings.Path());
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    auto host = std::make_shared<CountingHost>();
    SetCurrentBridgeGlobal(host);
    TQJDVal values{};
    EXPECT_FALSE(GetQJDVal(3, 24, 101, values));
    EXPECT_EQ(values, (TQJDVal{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(host->asked, (std::array<std::int32_t, 3>{3, 24, 101}));
    SetCurrentBridgeGlobal(nullptr);
    platform::SetMachineSettingsFolder(QString());
}
