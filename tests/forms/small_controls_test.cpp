/*
 * Drives the small form controls one by one and checks what a user or a script would see of them.
 * The navigator and the radio group run inside a form fixture because their place in the layout
 * matters; the others are created alone. Signals are collected in local lists, so a missing or an
 * extra one shows up when the lists are compared. Some values are written by property name through
 * WriteProperty, the others through the controls' own setters. The control session and the current
 * wait dialog are shared beyond one object, so the tests that set them also put them back or free
 * them.
 */
#include "forms/dialog_kinds.h"
#include "forms/focus_colouring.h"
#include "forms/form_navigator.h"
#include "forms/radio_group.h"
#include "forms/status_bar.h"
#include "forms/vrn_label.h"
#include "forms/wait_dialog.h"
#include "platform/ui/control_properties.h"

#include "form_fixture.h"

#include <QLabel>
#include <QToolButton>

using namespace forms;

TEST(FormNavigator, NamesTheDatabaseAndCutsLongCompanyNames)
{
    // A test session whose database details can be set per case; the navigator reads them through
    // Database().
    struct WithDatabase : forms_test::TestSession {
        DatabaseInfo info;
        DatabaseInfo Database() const override { return info; }
    };
    const QString longName = QString(60, QLatin1Char('A'));
    const struct {
        bool oracle;
        const char* type;
        const char* name;
        // The first case shows the database name, the Oracle case the user name, each followed by
        // the last field, 24. The 60 letter company name is cut to 50 letters plus " ...", while
        // Demo is left as it is.
        QString company;
        QString shown;
    } cases[] = {{false, "MSSQL | ", "PALSO2026 / 24 | ", longName, QString(50, QLatin1Char('A')) + " ..."},
                 {true, "ORACLE | ", "PALSO_USER / 24 | ", QStringLiteral("Demo"), QStringLiteral("Demo")}};
    for (const auto& c : cases) {
        WithDatabase session;
        session.info = {c.oracle, QStringLiteral("PALSO2026"), QStringLiteral("PALSO_USER"), c.company,
                        QStringLiteral("24")};
        // The session is in place just while the navigator is constructed. So the captions must be
        // filled in by the constructor, and the old session is back before this local one goes out
        // of scope.
        ControlSession* previous = SetControlSession(&session);
        TVorelkFormNavigator navigator;
        SetControlSession(previous);
        EXPECT_EQ(navigator.DbType()->Caption(), QString::fromLatin1(c.type));
        EXPECT_EQ(navigator.DbName()->Caption(), QString::fromLatin1(c.name));
        EXPECT_EQ(navigator.CompanyDesc()->Caption(), c.shown);
    }
}

TEST(FormNavigator, SitsHiddenAtTheTopAndReportsItsButtons)
{
    forms_test::FormFixture f;
    // Put in first so that index 0 below proves the panel was inserted at the top and not
    // appended.
    f.Add<QWidget>("first");
    TVorelkFormNavigator* navigator = TVorelkFormNavigator::CreateInstance(f.form);
    QWidget* panel = f.form.findChild<QWidget*>(QStringLiteral("pnlNavFrame"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(f.layout->indexOf(panel), 0);
    EXPECT_TRUE(panel->isHidden());
    QList<int> clicked;
    QObject::connect(navigator, &TVorelkFormNavigator::ButtonClicked, [&](int index) { clicked << index; });
    navigator->Button(static_cast<int>(NavigatorButton::Post))->click();
    navigator->SetButtonEnable(static_cast<int>(NavigatorButton::Delete), false);
    navigator->Button(static_cast<int>(NavigatorButton::Delete))->click();
    // One click on Post arrives as index 6. The click on the disabled Delete button adds nothing.
    EXPECT_EQ(clicked, QList<int>{6});
    QToolButton* lock = navigator->findChild<QToolButton*>(QStringLiteral("ToolBtnLock"));
    EXPECT_EQ(platform::ui::ComponentTag(*lock), 13);
    EXPECT_EQ(lock->toolTip(), QStringLiteral("message 6197"));
}

TEST(WaitDialog, WidensForItsMessageAndObeysCloseAuto)
{
    TWaitDialog* dialog = TWaitDialog::ShowWaitDialog(QStringLiteral("Aktarım"), QString(), false);
    EXPECT_EQ(TWaitDialog::Current(), dialog);
    // With an empty message the dialog keeps its base width of 300.
    EXPECT_EQ(dialog->width(), 300);
    const QString wide(120, QLatin1Char('W'));
    TWaitDialog::UpdateWaitMessage(wide);
    // The width follows the text: its advance in the label's font plus 40. It is computed here and
    // not written as a number because fonts differ between machines.
    EXPECT_EQ(dialog->width(), dialog->findChild<QLabel*>("lblMessage")->fontMetrics().horizontalAdvance(wide) + 40);
    // An empty caption is ignored, so the old one stays.
    dialog->SetCaption(QString());
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Aktarım"));

    // The same call is made twice with one setting changed between: it hides the dialog just when
    // CloseAuto is on.
    dialog->HideOrShow(1);
    EXPECT_TRUE(dialog->isVisible()) << "CloseAuto off";
    dialog->SetCloseAuto(true);
    dialog->HideOrShow(1);
    EXPECT_FALSE(dialog->isVisible());
    TWaitDialog::CloseAndFree();
    EXPECT_EQ(TWaitDialog::Current(), nullptr);
    // With no current dialog both calls have to return without effect; there is nothing to
    // compare, they merely must not fail.
    TWaitDialog::CloseAndFree();
    TWaitDialog::UpdateWaitMessage(QStringLiteral("nobody"));
}

TEST(SmallControls, FlipLabelDirectionAndDialogKinds)
{
    TVrnStatusBar bar;
    QLabel* panels[] = {bar.AddPanel(), bar.AddPanel(), bar.AddPanel()};
    EXPECT_EQ(StatusPanelAt(bar, 0), panels[0]);
    bar.FlipChildren();
    EXPECT_TRUE(bar.isFlipped());
    // A flipped bar counts its panels from the other end.
    EXPECT_EQ(StatusPanelAt(bar, 0), panels[2]);
    // With three panels, index 2 counted from the other end is the first one added. Index 3 is
    // past the end either way and gives null.
    EXPECT_EQ(StatusPanelAt(bar, 2), panels[0]);
    EXPECT_EQ(StatusPanelAt(bar, 3), nullptr);
    bar.FlipChildren();
    EXPECT_FALSE(bar.isFlipped());
    // The middle panel has index 1 in both directions; the flag checked above is what shows that
    // the second flip undid the first.
    EXPECT_EQ(StatusPanelAt(bar, 1), panels[1]);

    TVrnLabel label;
    label.setLayoutDirection(Qt::RightToLeft);
    // The direction is set before the caption is written, to show that writing the caption does
    // not reset it.
    platform::ui::WriteProperty(label, QStringLiteral("Caption"), QStringLiteral("Kod"));
    EXPECT_EQ(label.text(), QStringLiteral("Kod"));
    EXPECT_EQ(label.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(platform::ui::ControlClassName(label), QStringLiteral("TVrnLabel"));

    EXPECT_EQ(DialogKindMessageNo(99, 0), 4756);
    EXPECT_EQ(DialogKindMessageNo(99, 6), 6181);
    // Kinds 0 and 6 have message numbers of their own. 7 lies beyond them, so the first argument,
    // 99, comes back unchanged.
    EXPECT_EQ(DialogKindMessageNo(99, 7), 99);
    MessageDialogInfo info;
    SetDialogKind(info, 6);
    EXPECT_TRUE(info.lastKind);
    // The same info object is used again, so the flag must be cleared for kind 2 and not merely
    // set for kind 6.
    SetDialogKind(info, 2);
    EXPECT_FALSE(info.lastKind);
}

TEST(SmallControls, ALinkedLabelRunsItsLinkOnlyWithAHandler)
{
    TVrnLabel label;
    int runs = 0;
    label.VrnFormLink = [&] { ++runs; };
    label.SetVrnFormLinkEnabled(true);
    QTest::mouseDClick(&label, Qt::LeftButton);
    // The link is set and enabled, yet nothing is connected to OnVrnlinkExecute, so the double
    // click runs nothing.
    EXPECT_EQ(runs, 0);
    QStringList seen;
    QObject::connect(&label, &TVrnLabel::OnVrnlinkExecute, [&](TVrnLabel* sender) { seen << sender->Caption(); });
    label.SetCaption(QStringLiteral("Cari"));
    QTest::mouseDClick(&label, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Cari")});
}

TEST(RadioGroup, ChoosesByIndexInColumnsAndSharesItsLabel)
{
    forms_test::FormFixture f;
    // The label is tied to the group by its name, the group's name plus _L. LabelOf below finds it
    // from a button inside the group.
    auto* label = f.Add<QLabel>("rdgKur_L");
    auto* group = f.Add<TRadioGroup>("rdgKur");
    group->SetColumns(2);
    // The items arrive as one text with a line break between them, which makes three buttons with
    // indexes 0 to 2.
    platform::ui::WriteProperty(*group, QStringLiteral("Items"), QStringLiteral("Alış\r\nSatış\r\nEfektif"));
    QList<int> chosen;
    QObject::connect(group, &TRadioGroup::ItemIndexChanged, [&](int index) { chosen << index; });
    platform::ui::WriteProperty(*group, QStringLiteral("ItemIndex"), 2);
    EXPECT_EQ(group->ItemIndex(), 2);
    // Three items make 3 the first index out of range. It throws before the choice changes, so the
    // signal list still holds just the 2.
    EXPECT_THROW(platform::ui::WriteProperty(*group, QStringLiteral("ItemIndex"), 3), platform::EConvertError);
    EXPECT_EQ(chosen, QList<int>{2});
    // The label and the group are the two entries; the group's buttons don't enter the form's
    // layout.
    EXPECT_EQ(f.layout->count(), 2);
    EXPECT_EQ(platform::ui::ControlClassName(*group->Button(0)), QStringLiteral("TGroupButton"));
    EXPECT_EQ(FocusColouring::LabelOf(*group->Button(1)), label);
    // -1 is a valid index and means that no button is chosen.
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
}
