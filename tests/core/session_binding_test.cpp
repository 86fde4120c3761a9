#include "core/binary_tree.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace core;

namespace {

// A session kind that names a provider nobody registered.
class UnregisteredSession : public TBasisClass {
public:
    QString GetSGProviderClassName() const override { return QStringLiteral("TMissingSGProvider"); }
};

struct Slots {
    TBasisClass* session;
    TRecordTree* rights;
    IQlzGlobal* global;
    friend bool operator==(const Slots&, const Slots&) = default;
};

Slots CurrentSlots()
{
    return {CurrentSession(), CurrentModulRights(), CurrentBridgeGlobal().get()};
}

class FakeGlobal : public IQlzGlobal {
public:
    std::shared_ptr<IQlzBasisClass> BasisClass() override { return nullptr; }
    QString GetMessageText(std::int32_t, std::int32_t) override { return QString(); }
    std::shared_ptr<IBridgeCommand> NewBridgeCommand() override { return nullptr; }
};

// Leaves the calling thread's slots as they were found.
class SessionBinding : public testing::Test {
protected:
    void TearDown() override
    {
        SetCurrentSession(nullptr);
        SetCurrentModulRights(nullptr);
        SetCurrentBridgeGlobal(nullptr);
    }
    TRecordTree rightsA{4};
    TRecordTree rightsB{4};
};

} // namespace

TEST_F(SessionBinding, AWorkerSeesTheCreatorsSessionAndGetsItsOwnSlotsBackAfterAnException)
{
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    const auto global = std::make_shared<FakeGlobal>();
    ActivateDataGlobal(NewDataGlobal(session.get(), &rightsA, 0, global));
    const auto captured = GetSessionStackGlobal(CurrentSession());

    TBasisClass* const workerOwn = reinterpret_cast<TBasisClass*>(0x10);
    Slots seen{};
    Slots after{};
    bool raised = false;
    std::thread worker([&] {
        SetCurrentSession(workerOwn);
        platform::Variant result;
        try {
            RunInIPSBlock(captured, platform::Variant(7), result,
                          [&](QThread*, const platform::Variant& arg, platform::Variant& out) {
                              seen = CurrentSlots();
                              out = arg;
                              throw platform::Exception(QStringLiteral("inside"));
                          });
        } catch (const platform::Exception& error) {
            raised = error.Message() == QLatin1String("inside");
        }
        after = CurrentSlots();
    });
    worker.join();

    EXPECT_EQ(seen, (Slots{session.get(), &rightsA, global.get()}));
    EXPECT_TRUE(raised);
    EXPECT_EQ(after, (Slots{workerOwn, nullptr, nullptr}));
}

TEST_F(SessionBinding, RefusedBindingsLeaveTheSlotsUnchanged)
{
    const auto bound = TBasisClass::Create(TVorelkProgram::npProf);
    ActivateDataGlobal(NewDataGlobal(bound.get(), &rightsA, 0, nullptr));
    const auto unregistered = TBasisClass::Create<UnregisteredSession>(TVorelkProgram::npProf);
    SetCurrentSession(bound.get()); // creation bound the thread to the new session
    const Slots before = CurrentSlots();

    try {
        ActivateDataGlobal(NewDataGlobal(unregistered.get(), &rightsB, 0, nullptr));
        FAIL() << "bound a session whose provider is not registered";
    } catch (const EClassNotFound& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Class TMissingSGProvider not found"));
    }
    EXPECT_EQ(CurrentSlots(), before);

    EXPECT_THROW(ActivateDataGlobal(NewDataGlobal(nullptr, &rightsB, 0, nullptr)), platform::Exception);
    EXPECT_EQ(CurrentSlots(), before);
}

TEST_F(SessionBinding, NestedBlocksRestoreLastInFirstOut)
{
    const auto first = TBasisClass::Create(TVorelkProgram::npProf);
    const auto second = TBasisClass::Create(TVorelkProgram::npProf);
    const auto a = std::make_shared<TBasisStackGlobal>(NewDataGlobal(first.get(), &rightsA, 0, nullptr));
    const auto b = std::make_shared<TBasisStackGlobal>(NewDataGlobal(second.get(), &rightsB, 0, nullptr));
    SetCurrentSession(nullptr);
    const Slots outside = CurrentSlots();

    a->EnterIPSBlock();
    b->EnterIPSBlock();
    EXPECT_EQ(CurrentSession(), second.get());
    b->LeaveIPSBlock();
    EXPECT_EQ(CurrentSlots(), (Slots{first.get(), &rightsA, nullptr}));
    a->LeaveIPSBlock();
    EXPECT_EQ(CurrentSlots(), outside);

    // A leave without its enter is refused and changes nothing.
    EXPECT_THROW(a->LeaveIPSBlock(), EListError);
    EXPECT_EQ(CurrentSlots(), outside);
}

TEST_F(SessionBinding, CarriersOfTheThreadsContext)
{
    const auto global = std::make_shared<FakeGlobal>();
    SetCurrentModulRights(&rightsA);
    SetCurrentBridgeGlobal(global);
    auto empty = GetDataGlobal();
    EXPECT_EQ(empty->BasisClass(), nullptr);
    EXPECT_EQ(empty->ModulHandle(), 0u);
    EXPECT_EQ(empty->ModulRights(), &rightsA);
    EXPECT_EQ(empty->QlzBridgeGlobal(), global);
    EXPECT_TRUE(BridgeGlobalVarMi());

    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    session->SetMainFormHandle(77);
    EXPECT_EQ(GetDataGlobal()->ModulHandle(), 77u);

    // Binding again overwrites every slot.
    const auto other = TBasisClass::Create(TVorelkProgram::npProf);
    ActivateDataGlobal(NewDataGlobal(other.get(), &rightsB, 0, nullptr));
    EXPECT_EQ(CurrentSlots(), (Slots{other.get(), &rightsB, nullptr}));
    EXPECT_FALSE(BridgeGlobalVarMi());
}

TEST_F(SessionBinding, UnloadingTheUnitUnregistersItsProvider)
{
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    SetCurrentBridgeGlobal(std::make_shared<FakeGlobal>());
    UnloadSessionUnit();
    EXPECT_FALSE(BridgeGlobalVarMi());
    EXPECT_THROW(ActivateDataGlobal(NewDataGlobal(session.get(), nullptr, 0, nullptr)), EClassNotFound);
    SetCurrentModulRights(&rightsA);
    SetIntegrationReferenceCode(QStringLiteral("REF1"));
    LoadSessionUnit();
    EXPECT_EQ(CurrentModulRights(), nullptr);
    EXPECT_EQ(IntegrationReferenceCode(), QString());
    ActivateDataGlobal(NewDataGlobal(session.get(), nullptr, 0, nullptr));
    EXPECT_EQ(CurrentSession(), session.get());
}
