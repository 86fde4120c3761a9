#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "platform/settings_store.h"
#include "support/family_fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// A message library that answers with the address it was asked for.
platform::Library RecordingLibrary()
{
    platform::Library library(AciklamaLibrary);
    library.Add(GetMessageEntry, [](int moduleIndex, std::uint8_t language, std::int32_t number, DataGlobalRef) {
        return QStringLiteral("%1/%2/%3&")
            .arg(VorelkModulNo(static_cast<TVorelkModul>(moduleIndex)))
            .arg(number)
            .arg(language);
    });
    return library;
}

class HostGlobal : public IQlzGlobal {
public:
    std::shared_ptr<IQlzBasisClass> BasisClass() override { return nullptr; }
    QString GetMessageText(std::int32_t number, std::int32_t module) override
    {
        return QStringLiteral("host %1/%2 ").arg(module).arg(number) + QString(300, QLatin1Char('x'));
    }
    std::shared_ptr<IBridgeCommand> NewBridgeCommand() override { return nullptr; }
};

class Messages : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
        session = TBasisClass::Create(TVorelkProgram::npProf);
        session->SetVorelk_Dil(1);
        session->SetVorelk_Modul(24);
    }
    void TearDown() override
    {
        SetCurrentBridgeGlobal(nullptr);
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    testing_support::ScopedLibrary library{RecordingLibrary(), HelperSlot::Aciklama};
    std::unique_ptr<TBasisClass> session;
};

} // namespace

TEST_F(Messages, AddressesOfNumberedMessages)
{
    for (const auto& [number, module, text] :
         {std::tuple{-22, 5, "255/22/1&"}, {100, 48, "1/100/1&"}, {7, -1, "24/7/1&"}, {-7, -1, "255/7/1&"}})
        EXPECT_EQ(MesajGetir(number, module), QLatin1String(text)) << number << ", " << module;
    EXPECT_EQ(ResolveMsgCaption(QStringLiteral("#12"), true), QStringLiteral("24/12/1"));
    EXPECT_EQ(ResolveMsgCaption(QStringLiteral("Plain & simple"), true), QStringLiteral("Plain & simple"));
    EXPECT_THROW(ResolveMsgCaption(QStringLiteral("#x"), false), platform::EConvertError);
    EXPECT_THROW(MesajGetir(1, 3), platform::Exception);

    // A thread bound to the host asks the host, which is not checked for the module, and gets 255 characters.
    SetCurrentBridgeGlobal(std::make_shared<HostGlobal>());
    const QString text = MesajGetir(1, 3);
    EXPECT_TRUE(text.startsWith(QStringLiteral("host 3/1 ")));
    EXPECT_EQ(text.size(), MaxMessageLength);
}

TEST_F(Messages, WithoutTheLibrariesTextsAreEmptyAndLoadingFails)
{
    platform::UnregisterLibrary(AciklamaLibrary);
    UnloadHelperDLL(HelperSlot::Aciklama);
    try {
        MesajGetir(1, 24);
        FAIL() << "a missing message library was not reported";
    } catch (const EVorelkWarning& warning) {
        EXPECT_TRUE(warning.Message().endsWith(QStringLiteral("Aciklama.DLL dosyası okunamadı ")));
    }
    platform::RegisterLibrary(platform::Library(AciklamaLibrary));
    EXPECT_EQ(MesajGetir(1, 24), QString());
}

TEST_F(Messages, AWarningOutOfALibraryStaysAWarningAndNamesIt)
{
    platform::Library failing(AciklamaLibrary);
    failing.Add(GetMessageEntry, [](int, std::uint8_t, std::int32_t number, DataGlobalRef) -> QString {
        if (number == 1)
            RaiseWarning(QStringLiteral("inside"));
        if (number == 2)
            platform::Abort();
        throw std::runtime_error("plain");
    });
    testing_support::ScopedLibrary scoped{std::move(failing), HelperSlot::Aciklama};
    try {
        MesajGetir(1, 24);
        FAIL();
    } catch (const EVorelkWarning& warning) {
        EXPECT_EQ(warning.Message(), QStringLiteral("inside\r\nDLLName=Aciklama.DLL"));
    }
    EXPECT_THROW(MesajGetir(2, 24), platform::EAbort);
    try {
        MesajGetir(3, 24);
        FAIL();
    } catch (const EVorelkWarning&) {
        FAIL() << "a plain exception became a warning";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("plain\r\nDLLName=Aciklama.DLL"));
    }
}

TEST_F(Messages, TheMessageBoxGetsTheHelpFileOnlyForItsKind)
{
    {
        // A bridge without a message box shows nothing.
        testing_support::ScopedLibrary bare{platform::Library(ZubrasLibrary), HelperSlot::Zubras};
        EXPECT_EQ(ShowVorelkMesaj(QStringLiteral("?"), MessageKind::Question), NoMessageBox);
    }
    testing_support::MessageBox dialogs;
    SetApplicationHelpFile(QStringLiteral("app.hlp"));
    EXPECT_EQ(ShowVorelkMesaj(QStringLiteral("a"), MessageKind::WithHelpFile, QStringLiteral("own.hlp")), AnswerYes);
    ShowVorelkMesaj(QStringLiteral("b"), MessageKind::Error, QStringLiteral("own.hlp"));
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[0].helpFile, QStringLiteral("own.hlp"));
    EXPECT_EQ(dialogs.Boxes()[1].helpFile, QStringLiteral("app.hlp"));
    EXPECT_EQ(dialogs.Boxes()[1].kind, MessageKind::Error);
    SetApplicationHelpFile(QString());
    try {
        RaiseWarning(QStringLiteral("careful"));
    } catch (const EVorelkWarning& warning) {
        EXPECT_EQ(warning.Message(), QStringLiteral("careful"));
        EXPECT_EQ(warning.ClassName(), QStringLiteral("EVorelkWarning"));
    }
}
