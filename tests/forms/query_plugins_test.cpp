// The form data module tells the host's main window of each change of the query its record buttons act on:
// message 3015 with the kind of the change and the record as JSON.
#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "forms/form_data_module.h"
#include "forms/vrn_form.h"
#include "platform/ui/handles.h"
#include "shell/main_data_module.h"
#include "shell/module_test_support.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QTest>

namespace {

class QueryPlugins : public shell_test::ModuleFixture {};

class PluginForm : public forms::TFormChild {};

TEST_F(QueryPlugins, EachChangeOfTheBoundQueryReachesTheMainWindowWithItsRecord)
{
    LogIn();
    host->Init();
    // K is an identity column: the database numbers the rows, and the test fills in nothing but
    // AD.
    sample.Rows(QStringLiteral("CREATE TABLE EKLENTI (K INT IDENTITY(1,1) PRIMARY KEY, AD VARCHAR(10))"));
    QWidget mainWindow;
    std::vector<std::pair<int, QString>> heard;
    // The second argument is a handle to a text, not the text itself. The string is copied inside
    // the answer, so the checks don't depend on how long the handle lives. A handle that leads to
    // no text is recorded as "no record", which then fails the content checks readably.
    platform::ui::SetMessageAnswer(mainWindow, forms::QueryChangedMessage, [&](std::int32_t kind, std::int32_t text) {
        const auto* record = platform::ui::ObjectOfHandle<const QString>(platform::ui::THandleKind::Text, text);
        heard.emplace_back(kind, record ? *record : QStringLiteral("no record"));
        return 0;
    });
    // The session has to know the window before the first Post, or the messages would have no main
    // window to go to.
    core::CurrentSession()->SetMainFormHandle(platform::ui::WindowHandle(mainWindow));

    auto* form = forms::TBasisVrnForm::Create<PluginForm>(shell::PalsoMainFrm(), 24, 15);
    data::TXQuery query(form);
    query.SetTableName(QStringLiteral("EKLENTI"));
    query.SetMasterFields(QStringLiteral("K"));
    query.RecSQL(QStringLiteral("SELECT K, AD FROM EKLENTI"));
    // Binds the query to the form's record buttons. This binding is what makes its changes known,
    // as the end of the test shows by undoing it.
    shell::PalsoMainFrm()->SetDS(&query, form);
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    query.Insert();
    query.FieldByName(QStringLiteral("AD")).SetAsString(QStringLiteral("ş"));
    query.Post();
    query.Edit();
    query.FieldByName(QStringLiteral("AD")).SetAsString(QStringLiteral("b"));
    query.Post();
    // Two posts give exactly two messages, so Insert, Edit and the field assignments send none.
    // The ASSERT also guards the indexing below.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, data::TXQuery::NotifyPosted);
    EXPECT_TRUE(heard[0].second.contains(QStringLiteral("\"AD\":\"\\u015f\""))) << heard[0].second.toStdString();
    EXPECT_EQ(heard[1].first, data::TXQuery::NotifyPosted);
    EXPECT_TRUE(heard[1].second.contains(QStringLiteral("\"AD\":\"b\""))) << heard[1].second.toStdString();

    // Bound no more, the query tells nothing.
    shell::PalsoMainFrm()->ResetDS();
    query.Insert();
    query.FieldByName(QStringLiteral("AD")).SetAsString(QStringLiteral("c"));
    query.Post();
    // The same insert and post as before now leaves the count at 2.
    EXPECT_EQ(heard.size(), 2u);
    delete form;
}

} // namespace
