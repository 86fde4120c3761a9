#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Answers with the address it was asked for.
class RecordingLibrary : public IMessageLibrary {
public:
    QString GetMessage(int ModuleIndex, std::uint8_t Dil, std::int32_t No) override
    {
        return QStringLiteral("%1/%2/%3&").arg(VorelkModulNo(static_cast<TVorelkModul>(ModuleIndex))).arg(No).arg(Dil);
    }
};

class HostGlobal : public IQlzGlobal {
public:
    std::shared_ptr<IQlzBasisClass> BasisClass() override { return nullptr; }
    QString GetMessageText(std::int32_t number, std::int32_t module) override
    {
        return QStringLiteral("host %1/%2 ").arg(module).arg(number) + QString(300, QLatin1Char('x'));
    }
    std::shared_ptr<IBridgeCommand> NewBridgeCommand() override { return nullptr; }
};

class Dialogs : public IUserDialogs {
public:
    int ShowMessage(const QString& helpFile, const QString& text, int kind) override
    {
        shown.push_back({helpFile, text, kind});
        return AnswerYes;
    }
    struct Shown {
        QString helpFile;
        QString text;
        int kind;
    };
    std::vector<Shown> shown;
};

class Messages : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
        SetMessageLibrary(&library);
        session = TBasisClass::Create(TVorelkProgram::npProf);
        session->SetVorelk_Dil(1);
        session->SetVorelk_Modul(24);
    }
    void TearDown() override
    {
        SetMessageLibrary(nullptr);
        SetUserDialogs(nullptr);
        SetCurrentBridgeGlobal(nullptr);
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    RecordingLibrary library;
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

TEST_F(Messages, TheMessageBoxGetsTheHelpFileOnlyForItsKind)
{
    EXPECT_EQ(ShowVorelkMesaj(QStringLiteral("?"), MessageKind::Question), NoMessageBox);
    Dialogs dialogs;
    SetUserDialogs(&dialogs);
    SetApplicationHelpFile(QStringLiteral("app.hlp"));
    EXPECT_EQ(ShowVorelkMesaj(QStringLiteral("a"), MessageKind::WithHelpFile, QStringLiteral("own.hlp")), AnswerYes);
    ShowVorelkMesaj(QStringLiteral("b"), MessageKind::Error, QStringLiteral("own.hlp"));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].helpFile, QStringLiteral("own.hlp"));
    EXPECT_EQ(dialogs.shown[1].helpFile, QStringLiteral("app.hlp"));
    EXPECT_EQ(dialogs.shown[1].kind, MessageKind::Error);
    SetApplicationHelpFile(QString());
    try {
        RaiseWarning(QStringLiteral("careful"));
    } catch (const EVorelkWarning& warning) {
        EXPECT_EQ(warning.Message(), QStringLiteral("careful"));
        EXPECT_EQ(warning.ClassName(), QStringLiteral("EVorelkWarning"));
    }
}
