#include "core/bridges.h"
#include "core/debug_log.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "family/message_library.h"
#include "platform/settings_store.h"
#include "support/family_fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::ScopedLibrary;

namespace {

constexpr platform::Entry<QString()> NameEntry{"Name"};

platform::Library Named(const QString& fileName, std::function<bool()> canUnload = nullptr)
{
    platform::Library library(fileName);
    library.Add(NameEntry, [fileName] { return fileName; });
    if (canUnload)
        library.Add(VorelkDLLCanUnLoadEntry, std::move(canUnload));
    return library;
}

QStringList debugLines;
void CollectDebugLine(const QString& line)
{
    debugLines << line.trimmed();
}

class HelperLibraries : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
        session = TBasisClass::Create(TVorelkProgram::npProf);
        family::RegisterMessageLibrary();
    }
    void TearDown() override
    {
        SetCurrentGenelDLL(HelperSlot::RunningModule);
        SetProcessParameters({});
        SetDebugOutput(nullptr);
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    std::unique_ptr<TBasisClass> session;
};

} // namespace

TEST_F(HelperLibraries, TheRunningModulesSlotAnswersFromItself)
{
    const ScopedLibrary own{Named(RunningModuleLibraryName()), HelperSlot::RunningModule};
    const ScopedLibrary other{Named(QStringLiteral("Other.DLL")), 5};
    EXPECT_EQ((*HelperDLLProc(HelperSlot::RunningModule, QStringLiteral("Other.DLL"), NameEntry))(),
              RunningModuleLibraryName());

    SetCurrentGenelDLL(5);
    EXPECT_EQ((*HelperDLLProc(5, QStringLiteral("Other.DLL"), NameEntry))(), RunningModuleLibraryName());
    EXPECT_EQ((*HelperDLLProc(HelperSlot::RunningModule, QStringLiteral("/x/Other.DLL"), NameEntry))(),
              QStringLiteral("Other.DLL"));
    UnloadHelperDLL(HelperSlot::RunningModule);
}

TEST_F(HelperLibraries, ALibraryStaysWhileItRefusesToGo)
{
    bool mayGo = false;
    DataGlobalRef handedOver;
    platform::Library stubborn = Named(QStringLiteral("Stubborn.DLL"), [&mayGo] { return mayGo; });
    stubborn.Add(SeIDataGlobalEntry, [&handedOver](DataGlobalRef dataGlobal) { handedOver = std::move(dataGlobal); });
    const ScopedLibrary scoped{std::move(stubborn), 4};
    const ScopedLibrary reserved{Named(QStringLiteral("Reserved.DLL")), HelperSlot::Reserved};
    ASSERT_TRUE(HelperDLL(4, QStringLiteral("Stubborn.DLL")));
    ASSERT_TRUE(HelperDLL(HelperSlot::Reserved, QStringLiteral("Reserved.DLL")));

    debugLines.clear();
    SetDebugOutput(&CollectDebugLine);
    SetProcessParameters({QStringLiteral("DEBUG")});
    UnloadAllHelperDLLs();
    EXPECT_EQ(handedOver->BasisClass(), session.get());
    EXPECT_TRUE(debugLines.last().endsWith(QStringLiteral("GenelDLL 4 : Kapandi 0")))
        << debugLines.last().toStdString();

    // Both are still in their slots: asking again loads nothing new, even with the libraries gone.
    platform::UnregisterLibrary(QStringLiteral("Stubborn.DLL"));
    platform::UnregisterLibrary(QStringLiteral("Reserved.DLL"));
    EXPECT_TRUE(HelperDLL(4, QStringLiteral("Stubborn.DLL")));
    EXPECT_TRUE(HelperDLL(HelperSlot::Reserved, QStringLiteral("Reserved.DLL")));

    mayGo = true;
    UnloadHelperDLL(4);
    EXPECT_TRUE(debugLines.last().endsWith(QStringLiteral("GenelDLL 4 : Kapandi 1")));
    EXPECT_THROW(HelperDLL(4, QStringLiteral("Stubborn.DLL")), EVorelkWarning);
}

TEST_F(HelperLibraries, LookupsPickTheirEntryAndLimitTheRestriction)
{
    QStringList called;
    platform::Library lookups(ZubraDBLibrary);
    lookups.Add(RCallEntry, [&called](const LookupRequest& request, QString& answer, DataGlobalRef) {
        called << QStringLiteral("RCall");
        answer = request.tableName + QLatin1Char(':') + QString::number(request.restriction.size());
    });
    lookups.Add(RCallExtendedEntry, [&called](const LookupRequest&, QString& answer, DataGlobalRef) {
        called << QStringLiteral("RCallExtended");
        answer = QStringLiteral("extended");
    });
    lookups.Add(ShowDovizRehberEntry, [](DataGlobalRef, QString& answer) { answer = QStringLiteral("0"); });
    const ScopedLibrary scoped{std::move(lookups), HelperSlot::ZubraDB};

    const LookupColumn key{QStringLiteral("KOD"), QStringLiteral("Kod"), 1};
    std::array<LookupColumn, 5> laterColumns{};
    laterColumns[1] = {QStringLiteral("C7"), QStringLiteral("7"), 1};
    ShowRehber(QStringLiteral("STSABIT"), key, {}, QStringLiteral("Stok"), QString(1023, QLatin1Char('x')), 0, {},
               false, laterColumns);
    EXPECT_EQ(RehberSonucu(), QStringLiteral("STSABIT:1023"));
    EXPECT_THROW(
        ShowRehber(QStringLiteral("STSABIT"), key, {}, QString(), QString(1024, QLatin1Char('x')), 0, {}, false),
        platform::Exception);
    laterColumns[0] = {QStringLiteral("C6"), QStringLiteral("6"), 1};
    ShowRehberEx(QStringLiteral("DEF"), QStringLiteral("STSABIT"), key, {}, QString(), QString(), 0, {}, laterColumns);
    EXPECT_EQ(called, QStringList({QStringLiteral("RCall"), QStringLiteral("RCallExtended")}));
    EXPECT_EQ(RehberSonucu(), QStringLiteral("extended"));

    ShowDoviz_Rehber();
    EXPECT_EQ(RehberSonucu(), QString());
    // Without its entry the multiple choice is refused.
    EXPECT_THROW(ShowRehber(QStringLiteral("T"), key, {}, QString(), QString(), 0, {}, true), EVorelkWarning);
}

TEST_F(HelperLibraries, CallsThatLoadNothing)
{
    session = TBasisClass::Create(TVorelkProgram::npIsletme);
    EXPECT_EQ(GetQJDOndalikTipi(1, 24, 1), 0); // this product line asks no library

    bool printed = false;
    platform::Library printing(FisDznLibrary);
    printing.Add(FisBasimEntry,
                 [&printed](DataGlobalRef, std::int32_t, const QString&, std::int32_t) { printed = true; });
    const ScopedLibrary scoped{std::move(printing), 6};
    testing_support::MessageBox box(7);
    CallFisBasim(QStringLiteral("FIS"), 1);
    EXPECT_FALSE(printed);
    box.SetAnswer(AnswerYes);
    CallFisBasim(QStringLiteral("FIS"), 1);
    EXPECT_TRUE(printed);

    EXPECT_EQ(StrDateToStrFarsi(QStringLiteral("01.01.2024")), QStringLiteral("01.01.2024"));
    EXPECT_THROW(StrFarsiToDate(QStringLiteral("1402/10/11")), EVorelkWarning);
    EXPECT_THROW(ShowVorelkHelp(QString(), nullptr, -1, -1), EVorelkWarning);
    QString description = QStringLiteral("old");
    std::int32_t kind = 5;
    EXPECT_FALSE(ForeignDescription(nullptr, QStringLiteral("conflict"), description, kind));
    EXPECT_TRUE(description.isEmpty());
    EXPECT_EQ(kind, 0);
}
