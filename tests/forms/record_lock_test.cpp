// Record locks: who sees the lock marker, who may release a lock, and the key text they are kept under.
#include "forms/record_actions.h"
#include "forms/vrn_form.h"

#include "base_form_fixture.h"

#include <QAction>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// Stands in for a card whose record key a test can change: the lock code asks GetLogKeyData, which
// returns whatever the public member holds at that moment.
class CardForm : public TFormChild {
public:
    TLogLinkDataArray GetLogKeyData() const override { return keys; }
    TLogLinkDataArray keys{QStringLiteral("ST1"), QStringLiteral("0")};
};

// Plays three users on one module and one form. Each helper sets the session's user and admin flag
// before it acts, so a test switches users just by passing another number.
class RecordLock : public testing::Test, public ModuleFixture {
protected:
    static constexpr int Holder = 1;
    static constexpr int Other = 2;
    static constexpr int Administrator = 3;

    void SetUp() override
    {
        // This row is what makes program 4 lockable. It must be there before the module and form
        // are used; program 5 has no such row and gets no lock button.
        Exec(QStringLiteral("INSERT INTO LOCKEDDATA_MAPPING (MODUL_NO, PROGRAM_NO) VALUES (24, 4)"));
        // Gives the text of the marker, so a locked record's title reads "Stok (Kilitli)".
        session.messages.insert(QStringLiteral("255/6199"), QStringLiteral("(Kilitli)"));
        CreateModule();
        form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
        form->setWindowTitle(QStringLiteral("Stok"));
        ShowActive(*form);
    }
    void TearDown() override { delete form; }

    // The user refreshes the record buttons, as a form does after each record move.
    void Refresh(int user)
    {
        session.user = user;
        session.admin = user == Administrator;
        module->DBButonlari({1, 1, 1, 1, 1, 1, 0, 0});
    }
    void PressLock(int user)
    {
        session.user = user;
        session.admin = user == Administrator;
        // The buttons are not refreshed first, so the enabled state is the one left by the last
        // Refresh. That lets a test press a button that is out of date. A disabled action ignores
        // trigger(), so a Refresh that enables it has to come earlier.
        module->GetButton(LockBtn)->trigger();
    }
    int Locks() { return static_cast<int>(Rows(QStringLiteral("SELECT * FROM TBLLOCKEDDATAMAS")).size()); }

    CardForm* form = nullptr;
};

TEST_F(RecordLock, ASecondUserSeesTheMarkerAndCannotUnlockEvenWithAStaleButton)
{
    Refresh(Other);
    ASSERT_TRUE(module->ButtonEnabled(LockBtn));
    // The button was enabled by the other user's refresh; the lock is still stored under the user
    // set at the moment of pressing.
    PressLock(Holder);
    ASSERT_EQ(Locks(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok (Kilitli)"));
    // The two key values ST1 and 0 are stored as one text, joined by #$#, beside the module, the
    // program and the holder's number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MODUL_NO, PROGRAM_NO, KEYDATA, USERID FROM TBLLOCKEDDATAMAS")),
              (std::vector<platform::db::Row>{{platform::Variant(24LL), platform::Variant(4LL),
                                               platform::Variant(QStringLiteral("ST1#$#0")),
                                               platform::Variant(static_cast<long long>(Holder))}}));

    // The other user's button was enabled before the lock was set; pressing it keeps the lock.
    form->setWindowTitle(QStringLiteral("Stok"));
    // The title was just reset, so the marker checked below can come from nothing but this press.
    PressLock(Other);
    EXPECT_EQ(Locks(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok (Kilitli)"));
    Refresh(Other);
    EXPECT_FALSE(module->ButtonEnabled(LockBtn));

    // The holder and an administrator may unlock.
    Refresh(Holder);
    EXPECT_TRUE(module->ButtonEnabled(LockBtn));
    Refresh(Administrator);
    EXPECT_TRUE(module->ButtonEnabled(LockBtn));
    PressLock(Administrator);
    // Unlocking removes the row itself, and the title loses its marker without another refresh.
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok"));
}

TEST_F(RecordLock, TheHoldersSecondPressUnlocks)
{
    Refresh(Holder);
    PressLock(Holder);
    EXPECT_EQ(Locks(), 1);
    // The same button locks and unlocks: with the holder's own lock present, the second press
    // deletes it.
    PressLock(Holder);
    EXPECT_EQ(Locks(), 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok"));
}

TEST_F(RecordLock, IsKeptPerRunningProgramAndNeedsAKeyValueAndAMappedProgram)
{
    Refresh(Holder);
    PressLock(Holder);
    // The lock was set for program 4. With the session on program 5 the same key counts as
    // unlocked, so the check returns true and takes the marker off the title.
    session.program = 5;
    EXPECT_TRUE(form->CheckLockBtnEnable());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok"));
    // Program 5 is not in the mapping: no lock button.
    Refresh(Other);
    EXPECT_FALSE(module->ButtonEnabled(LockBtn));

    session.program = 4;
    Refresh(Holder);
    // With both key values empty there is nothing to lock under, so the press adds no row.
    form->keys = {QString(), QString()};
    PressLock(Holder);
    // The one row is the lock set for ST1 at the start: it was neither doubled nor removed.
    EXPECT_EQ(Locks(), 1);
}

TEST(RecordKeyText, JoinsTheValuesSkippingOnlyALeadingEmptyOne)
{
    // A leading empty value goes together with its separator, so "" and X give X. An empty value
    // in the middle keeps its place: A, "", B becomes A, #$#, nothing, #$#, B.
    const std::pair<QStringList, QString> cases[] = {
        {{"A", "B"}, "A#$#B"}, {{"A"}, "A"}, {{"", "X"}, "X"}, {{"A", "", "B"}, "A#$##$#B"}};
    for (const auto& [values, text] : cases)
        EXPECT_EQ(RecordKeyText(values), text) << text.toStdString();
}

} // namespace
