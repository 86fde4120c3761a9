#include "core/debug_log.h"
#include "core/exception_engine.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "platform/exceptions.h"

#include "support/family_fakes.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

class Profiler : public IProfilerSink {
public:
    void Send(const TVorelkProfilerData& data) override { sent.push_back(data); }
    std::vector<TVorelkProfilerData> sent;
};

class ExceptionEngine : public testing::Test {
protected:
    void TearDown() override
    {
        SetProfilerSink(nullptr);
        SetProcessParameters({});
    }
    testing_support::MessageBox window;
};

} // namespace

TEST_F(ExceptionEngine, NamesTheLibraryAnExceptionCameOutOf)
{
    TVrnExpEngine engine;
    ASSERT_FALSE(engine.ModuleName().isEmpty());
    ASSERT_EQ(engine.ModuleName(), engine.ModuleName().toUpper());

    platform::Exception fromLibrary(QStringLiteral("Kayıt bulunamadı\r\nDLLName=/opt/vorelk/Ortak/ZubraDB.dll"));
    engine.CatchException(nullptr, fromLibrary);
    EVorelkWarning own(QStringLiteral("Dikkat"));
    engine.CatchException(nullptr, own);

    ASSERT_EQ(window.Exceptions().size(), 2);
    EXPECT_EQ(window.Exceptions()[0], QStringLiteral("Kayıt bulunamadı\r\n\r\nFile Name=ZUBRADB.DLL\r\nFile Ver="));
    EXPECT_FALSE(window.Exceptions()[0].contains(QStringLiteral("DLLName=")));
    EXPECT_EQ(window.Exceptions()[1], QStringLiteral("Dikkat\r\n\r\nFile Name=") + engine.ModuleName() +
                                          QStringLiteral("\r\nFile Ver=") + engine.ModuleVer());
    EXPECT_EQ(window.ExceptionClasses()[1], QStringLiteral("EVorelkWarning"));
}

TEST_F(ExceptionEngine, ASilentAbortShowsNothingUnlessTheProfilerRuns)
{
    TVrnExpEngine engine;
    platform::EAbort abort;
    engine.CatchException(nullptr, abort);
    EXPECT_TRUE(window.Exceptions().isEmpty());

    Profiler profiler;
    SetProfilerSink(&profiler);
    SetProcessParameters({QStringLiteral("/PROFILER")});
    platform::EAbort profiled;
    engine.CatchException(nullptr, profiled);
    EXPECT_EQ(window.Exceptions().size(), 1);
    ASSERT_EQ(profiler.sent.size(), 1u);
    EXPECT_EQ(profiler.sent[0].ProfileType, TProfileType::ptException);
    EXPECT_EQ(profiler.sent[0].ProfileTypeDesc, QStringLiteral("Exception"));
}

TEST_F(ExceptionEngine, TheHandlerIsOffWhileItRunsAndBackAfterwards)
{
    TVrnExpEngine engine;
    bool reentered = false;
    SetApplicationExceptionHandler([&](QObject*, platform::Exception&) { reentered = true; });
    bool handlerWasOff = false;
    platform::Library probe(ZubrasLibrary);
    probe.Add(ShowVorelkExceptionEntry, [&](DataGlobalRef, QWidget*, QObject*, const platform::Exception&) {
        handlerWasOff = !CurrentApplicationExceptionHandler();
    });
    testing_support::ScopedLibrary scoped{std::move(probe), HelperSlot::Zubras};
    platform::Exception error(QStringLiteral("x"));
    engine.CatchException(nullptr, error);
    EXPECT_TRUE(handlerWasOff);
    EXPECT_TRUE(static_cast<bool>(CurrentApplicationExceptionHandler()));
    EXPECT_FALSE(reentered);
    SetApplicationExceptionHandler(nullptr);
}

TEST(DebugLog, ChannelsAndProfilerKinds)
{
    for (const auto& [channel, quiet] : {std::pair{"GenelDLL 3", true},
                                         {"DilDLL 80", false},
                                         {"DilDLL 78", true},
                                         {" dataglobalmanager ", true},
                                         {"QSQL", false}})
        EXPECT_EQ(IsQuietChannel(QLatin1String(channel)), quiet) << channel;

    Profiler profiler;
    SetProfilerSink(&profiler);
    SetProcessParameters({QStringLiteral("PROFILER")});
    DebugInfo(QStringLiteral("GenelDLL 3"), QStringLiteral("quiet"));
    DebugInfo(QStringLiteral("X EXEC"), QStringLiteral("sql"));
    DebugInfo(QStringLiteral("EXEC VRNPROFILER"), QStringLiteral("both"));
    ASSERT_EQ(profiler.sent.size(), 2u);
    EXPECT_EQ(profiler.sent[0].ProfileType, TProfileType::ptSQL);
    EXPECT_EQ(profiler.sent[0].ProfileTypeDesc, QStringLiteral("DebugInfo [ X EXEC ]"));
    EXPECT_EQ(profiler.sent[1].ProfileType, TProfileType::ptVrnProfiler);

    // The switch aimed at another module, or followed by another switch, is not for this one.
    for (const auto& [parameters, on] :
         {std::pair{QStringList{QStringLiteral("-profiler"), QStringLiteral("other.so")}, false},
          {QStringList{QStringLiteral("PROFILER"), QStringLiteral("DEBUG")}, false},
          {QStringList{QStringLiteral("x"), QStringLiteral("/PROFILER")}, true},
          {QStringList{QStringLiteral("PROFILER"), ModuleFileName().toLower()}, true}}) {
        SetProcessParameters(parameters);
        EXPECT_EQ(IsProfilerMode(), on) << parameters.join(QLatin1Char(' ')).toStdString();
    }
    SetProcessParameters({});
    SetProfilerSink(nullptr);
}

TEST(DebugLog, TheProfilerMessageKeepsItsKeysInOrder)
{
    core::TVorelkProfilerData data;
    data.ProfileType = TProfileType::ptSQL;
    data.ProfileTypeDesc = QStringLiteral("DebugInfo [ QSQL ]");
    data.ProfileText = QStringLiteral("SELECT \"X\" FROM Şube");
    const QString json = data.ToJson();
    EXPECT_TRUE(json.startsWith(QStringLiteral("{\"Type\":1,\"TypeDesc\":\"DebugInfo [ QSQL ]\",\"DBName\":")))
        << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"Command\":\"SELECT \\\"X\\\" FROM Şube\",\"ParamValues\"")));
    EXPECT_TRUE(json.endsWith(QStringLiteral("\"ScreenShot\":\"\"}")));
}
