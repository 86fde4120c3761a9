#include "core/automation_object.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/type_library.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;
using platform::SettingsKey;
using platform::SettingsRoot;
using platform::Variant;

namespace {

const QString ProbeLibrary = QStringLiteral("Probe50.tlb");
const QString ProbeLibraryGuid = QStringLiteral("{00000000-0000-0000-0000-0000000000A1}");
const QString IProbeGuid = QStringLiteral("{00000000-0000-0000-0000-0000000000B1}");

// An object of a library that the test registers, with one member of each kind.
class TProbe : public TBasisAutoIntfObject {
public:
    explicit TProbe(const QString& fileName = ProbeLibrary, const QString& libraryGuid = ProbeLibraryGuid)
        : TBasisAutoIntfObject(fileName, libraryGuid, IProbeGuid)
    {
    }
    int Get_Value() const { return value; }
    void Set_Value(int newValue) { value = newValue; }
    void Fail() { throw platform::Exception(QStringLiteral("Kayıt bulunamadı")); }

    static const platform::MemberTable& Members()
    {
        using platform::Method;
        using platform::Property;
        static const platform::Members<TProbe> members{
            "IProbe", {Property("Value", &TProbe::Get_Value, &TProbe::Set_Value), Method("Fail", &TProbe::Fail)}};
        return members;
    }
    int value = 0;
};

// Serves direct calls only.
class TPlain : public TBasisAutoIntfObject {};

class AutomationObject : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        RegisterTypeLibrary(ProbeLibrary, ProbeLibraryGuid, 5, 0);
        RegisterDispatchInterface(ProbeLibrary,
                                  DispatchInterfaceOf<TProbe>(QStringLiteral("IProbe"), IProbeGuid, &TProbe::Members));
    }
    void TearDown() override
    {
        UnregisterTypeLibrary(ProbeLibrary);
        SetCurrentSession(nullptr);
        platform::SetMachineSettingsFolder(QString());
    }
    static void SetRoot(const QString& root)
    {
        SettingsKey::Create(SettingsRoot::Machine, CommonKey).WriteString(QStringLiteral("KokDizin"), root);
    }
    testing_support::TempFolder settings;
};

QString CreationError(const QString& fileName, const QString& libraryGuid)
{
    try {
        TProbe probe(fileName, libraryGuid);
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST_F(AutomationObject, LooksForTheLibraryUnderTheSessionRootElseTheInstallationRoot)
{
    EXPECT_EQ(TypeLibraryPath(QStringLiteral("X.tlb")), QStringLiteral("VrnTLB/X.tlb"));
    for (const auto& [root, path] : {std::pair{"/opt/app", "/opt/app/VrnTLB/X.tlb"},
                                     {"/opt/app/", "/opt/app/VrnTLB/X.tlb"},
                                     {"", "VrnTLB/X.tlb"}}) {
        SetRoot(QString::fromUtf8(root));
        EXPECT_EQ(TypeLibraryPath(QStringLiteral("X.tlb")), QString::fromUtf8(path)) << root;
    }

    // A bound session's root wins; the installation setting is not read.
    SetRoot(QStringLiteral("/srv/app"));
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    SetRoot(QStringLiteral("/elsewhere"));
    EXPECT_EQ(TypeLibraryPath(QStringLiteral("QlzOdqBridge.tlb")), QStringLiteral("/srv/app/VrnTLB/QlzOdqBridge.tlb"));
}

TEST_F(AutomationObject, FallsBackOnTheRegisteredLibraryAndElseNamesThePathThatFailed)
{
    // Found by file name, in any letter case, or by the library's identifier and version 5.0.
    EXPECT_EQ(CreationError(QStringLiteral("PROBE50.TLB"), QString()), QStringLiteral("no error"));
    EXPECT_EQ(CreationError(QStringLiteral("Missing.tlb"), ProbeLibraryGuid), QStringLiteral("no error"));

    SetRoot(QStringLiteral("/opt/app"));
    EXPECT_EQ(CreationError(QStringLiteral("Missing.tlb"), QStringLiteral("{00000000-0000-0000-0000-0000000000FF}")),
              QStringLiteral("/opt/app/VrnTLB/Missing.tlb file could not loaded (Version 5.0)\r\n"
                             "Library not registered."));
    RegisterTypeLibrary(ProbeLibrary, ProbeLibraryGuid, 4, 0);
    EXPECT_TRUE(CreationError(QStringLiteral("Missing.tlb"), ProbeLibraryGuid)
                    .startsWith(QStringLiteral("/opt/app/VrnTLB/Missing.tlb file could not loaded (Version 5.0)\r\n")));
}

TEST_F(AutomationObject, AFailureInsideAnOperationComesBackWithItsMessage)
{
    const auto probe = std::make_shared<TProbe>();
    probe->Put(QStringLiteral("value"), 7);
    EXPECT_EQ(probe->value, 7);
    EXPECT_EQ(probe->Get(QStringLiteral("Value")), Variant(7));

    const AutomationResult failed = probe->SafeInvoke(QStringLiteral("Fail"), platform::InvokeKind::Call, {});
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.message, QStringLiteral("Kayıt bulunamadı"));
    EXPECT_FALSE(failed.callError);
    try {
        probe->Call(QStringLiteral("Fail"));
        FAIL();
    } catch (const EAutomationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Kayıt bulunamadı"));
    }

    // A call that cannot be made stays a dispatch error, with or without type information.
    EXPECT_EQ(probe->SafeInvoke(QStringLiteral("Missing"), platform::InvokeKind::Get, {}).callError,
              platform::EDispatchError::Reason::UnknownMember);
    const auto plain = std::make_shared<TPlain>();
    EXPECT_THROW(plain->Get(QStringLiteral("Value")), platform::EDispatchError);
}
