// Record tags through the forms' record actions and the tag wizard's page, on the sample company: what the page
// stores and removes, how its texts enter and leave the page, and the page file.
#include "core/sql_dialect.h"
#include "forms/form_data_module.h"
#include "forms/system_menu.h"
#include "links/record_tags.h"
#include "links/tag_wizard.h"
#include "links/web_browser.h"
#include "shell/main_data_module.h"
#include "shell/module_test_support.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace {

using links::TfrmTagWizard;

// A window of module 24, program 15 whose record has the keys A and B.
class TaggedForm : public forms::TFormChild {
public:
    forms::TLogLinkDataArray GetLogKeyData() const override { return keys; }
    // Public, so that a test can store a tag under exactly the keys this window reports.
    forms::TLogLinkDataArray keys{QStringLiteral("A"), QStringLiteral("B")};
};

// Runs the event loop in slices of up to 20 milliseconds until the condition holds or ten seconds
// have passed. What happens on the page reaches the wizard only while events are handled, so a
// plain sleep would not do. The condition is asked once more at the end, so a change made in the
// last slice still counts.
template <typename Done>
bool WaitUntil(const Done& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Turns a text into a script expression. The text goes in as the single element of a JSON array,
// which does all the quoting, and the index takes it out again: a"b becomes ["a\"b"][0].
QString Literal(const QString& text)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact)) +
           QStringLiteral("[0]");
}

// Asks the wizard's own list, not the page: a chip may already be visible before the wizard has
// taken the tag over.
bool Holds(const TfrmTagWizard& wizard, const QString& text)
{
    for (const auto& tag : wizard.Tags())
        if (tag->TagValue == text)
            return true;
    return false;
}

// What the user does on the page: types a tag and Enter, or clicks a tag's close mark.
void TypeTag(TfrmTagWizard& wizard, const QString& text)
{
    // The value and the Enter key go to the page's own input box, so the tag takes the whole way
    // from the page to the database and not a shortcut through the wizard's methods.
    wizard.Browser().RunScript(QStringLiteral("var i = $('.tag-editor-input'); i.val(%1);"
                                              "i.trigger($.Event('keydown', {which: 13}));")
                                   .arg(Literal(text)));
    // A failed assertion leaves only this helper. The calling test goes on and fails again at its
    // own checks.
    ASSERT_TRUE(WaitUntil([&] { return Holds(wizard, text); })) << text.toStdString();
}

// Finds the chip by comparing the stored tag in a filter and not by a selector, so a tag with
// quotes or backslashes needs no second kind of escaping. The call returns once the wizard no
// longer holds the tag.
void DeleteTag(TfrmTagWizard& wizard, const QString& text)
{
    wizard.Browser().RunScript(
        QStringLiteral("$('.tag-editor-tag').filter(function () { return $(this).data('tag') === %1; })"
                       ".find('.tag-editor-delete').click();")
            .arg(Literal(text)));
    ASSERT_TRUE(WaitUntil([&] { return !Holds(wizard, text); })) << text.toStdString();
}

// Reads the chips' texts as the page shows them, to compare with what the wizard holds. The final
// get() turns the jQuery set into a plain array, which can come back as a string list.
QStringList PageTags(TfrmTagWizard& wizard)
{
    return wizard.Browser()
        .RunScript(QStringLiteral("$('.tag-editor-tag .tag-editor-text').map(function () { return $(this).text(); })"
                                  ".get()"))
        .toStringList();
}

// Gives each test a logged-in session, a main window and one shown window to tag. The tests act
// through the page and then read the three tag tables directly.
class RecordTags : public shell_test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        LogIn();
        host->Init();
        ASSERT_TRUE(shell::PalsoMainFrm());
        // Maps the window's module and program to two table and view pairs. A data tag on this
        // window has to store both, while a window tag stores none.
        sample.Rows(QStringLiteral("INSERT INTO HASHTAGTABLEVIEW_MAPPING (MODUL_NO, PROGRAM_NO, TABLENAME, VIEWNAME) "
                                   "VALUES (24, 15, 'TBLCASABIT', 'CASABIT'), (24, 15, 'TBLCAHAR', 'CAHAR')"));
        form = forms::TBasisVrnForm::Create<TaggedForm>(shell::PalsoMainFrm(), 24, 15);
        // The caption is what a tag from the system menu is stored under, so the tests expect this
        // very text in the table.
        form->setWindowTitle(QStringLiteral("Etiketli pencere"));
        form->show();
    }
    void TearDown() override
    {
        // The window goes while the session it was made in still exists.
        delete form;
        ModuleFixture::TearDown();
    }

    // Opens the wizard as the user does and runs `steps` on it while it is shown.
    void WithWizard(forms::TBasisVrnForm::TagType type, const std::function<void(TfrmTagWizard&)>& steps)
    {
        // Opening the wizard does not return until it is closed, so the steps have to run from a
        // timer inside that call. The flag tells afterwards whether they ran.
        bool ran = false;
        // The wizard loads its page before it is shown: the steps wait for the shown window.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* wizard = qobject_cast<TfrmTagWizard*>(widget); wizard && wizard->isVisible()) {
                    // The flag is set and the timer stopped before the steps begin, because the
                    // steps run the event loop themselves. A further tick would otherwise start
                    // them a second time inside the first.
                    ran = true;
                    poll.stop();
                    steps(*wizard);
                    // The steps ran the event loop: the list of windows is stale now.
                    wizard->close();
                    return;
                }
        });
        poll.start();
        // Data tags are opened through the form's tag editor and window tags through the system
        // menu command, so both entries are covered.
        if (type == forms::TBasisVrnForm::TagType::nttData)
            form->ShowTagEditor(type);
        else
            form->SystemCommand(forms::CmdMenuTags);
        // If the wizard never appeared, the message boxes collected so far usually tell why, so
        // they are printed with the failure.
        ASSERT_TRUE(ran) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    // Turns a query's result into one text per row with the cells parted by "|". A database null
    // reads as "NULL", which keeps it apart from an empty text.
    QStringList Table(const QString& sql)
    {
        QStringList rows;
        for (const platform::db::Row& row : sample.Rows(sql).rows) {
            QStringList cells;
            for (const platform::Variant& cell : row)
                cells << (cell.IsNull() ? QStringLiteral("NULL") : cell.ToString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Ordered by its key, as the two below are by theirs, so that whole lists can be compared.
    QStringList Masters() { return Table(QStringLiteral("SELECT TAGID, TAG FROM TBLHASHTAGMAS ORDER BY TAGID")); }
    QStringList Attachments()
    {
        return Table(QStringLiteral("SELECT INCKEYNO, TAGID, TAGGEDDATA, MODULID, PROGRAMID, PARAMVALUE, TAGTYPE "
                                    "FROM TBLHASHTAGTRA ORDER BY INCKEYNO"));
    }
    QStringList Pairs()
    {
        return Table(QStringLiteral("SELECT TAGTRAID, TABLENAME, VIEWNAME FROM TBLHASHTAGTRATABLEVIEW "
                                    "ORDER BY TAGTRAID, TABLENAME"));
    }

    // The tag stored on a record of another module's window, as that window's wizard would.
    static void TagElsewhere(const QString& text)
    {
        links::TVorelkTag tag;
        tag.TagValue = text;
        links::TVorelkTagDetailItem item;
        item.ModulNo = 1;
        item.ProgramNo = 1;
        // The two keys are stored as "F1#$$#C1". The table comes without a view name, so no table
        // and view pair is kept for this attachment.
        item.PrepareData({QStringLiteral("F1"), QStringLiteral("C1")}, {{QStringLiteral("TBLFATUIRS")}});
        // The item has to be in the tag's list before saving, which writes the tag and its
        // attachments together.
        tag.Items.push_back(item);
        tag.SaveOrUpdate();
    }

    // Null until SetUp gets as far as creating it, so TearDown can delete it even when SetUp
    // stopped early.
    TaggedForm* form = nullptr;
};

TEST_F(RecordTags, ATagTypedOnThePageIsStoredOnceWithTheRecordsTablesAndViews)
{
    // The apostrophe would end an SQL or script text if it were not escaped, and the ş is outside
    // Latin-1, so both have to survive the page and the database.
    const QString tag = QStringLiteral("O'Neil ş");
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        EXPECT_TRUE(PageTags(wizard).isEmpty());
        TypeTag(wizard, tag);
        EXPECT_EQ(PageTags(wizard), QStringList{tag});
    });
    EXPECT_EQ(Masters(), QStringList{QStringLiteral("1|O'Neil ş")});
    // Read in the order of the query: attachment 1 of tag 1, the keys A and B joined by "#$$#",
    // module 24, program 15, the display text with the keys joined by a blank, and D for a data
    // tag.
    const QStringList attachment{QStringLiteral("1|1|A#$$#B|24|15|{\"DisplayText\":\"A B\"}|D")};
    EXPECT_EQ(Attachments(), attachment);
    const QStringList pairs{QStringLiteral("1|TBLCAHAR|CAHAR"), QStringLiteral("1|TBLCASABIT|CASABIT")};
    EXPECT_EQ(Pairs(), pairs);

    // Reopened, the page shows the tag; saving it again changes nothing.
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        EXPECT_EQ(PageTags(wizard), QStringList{tag});
        // Adding a tag the record already has must neither make a second entry nor a second
        // attachment. The item still carries key 1, the row stored by the first window.
        wizard.AddTagValue(tag);
        ASSERT_EQ(wizard.Tags().size(), 1u);
        ASSERT_EQ(wizard.Tags().front()->Items.size(), 1u);
        EXPECT_EQ(wizard.Tags().front()->Items.front().Inckeyno, 1);
    });
    EXPECT_EQ(Masters(), QStringList{QStringLiteral("1|O'Neil ş")});
    EXPECT_EQ(Attachments(), attachment);
    EXPECT_EQ(Pairs(), pairs);
}

TEST_F(RecordTags, RemovingATagOnTheRecordKeepsItsOtherAttachmentsAndTheLastOneTakesTheMasterRow)
{
    const QString tag = QStringLiteral("O'Neil ş");
    // Stored first, so this attachment gets key 1 and the one typed on the page gets 2. Both share
    // one master row, because the text is the same.
    TagElsewhere(tag);
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) { TypeTag(wizard, tag); });
    ASSERT_EQ(Attachments().size(), 2);
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) { DeleteTag(wizard, tag); });
    EXPECT_EQ(Masters(), QStringList{QStringLiteral("1|O'Neil ş")});
    EXPECT_EQ(Attachments(), QStringList{QStringLiteral("1|1|F1#$$#C1|1|1|{\"DisplayText\":\"F1 C1\"}|D")});
    // The removed attachment's two pairs have to go with it. Leftovers would belong to a row that
    // no longer exists.
    EXPECT_TRUE(Table(QStringLiteral("SELECT * FROM TBLHASHTAGTRATABLEVIEW WHERE TAGTRAID <> 1")).isEmpty());

    // The other module's window removes the last attachment.
    links::TVorelkTagDetailItem item;
    item.ModulNo = 1;
    item.ProgramNo = 1;
    item.PrepareData({QStringLiteral("F1"), QStringLiteral("C1")}, {});
    // Opened directly and not through a form's command, so no timer is needed and the test owns
    // the window.
    std::unique_ptr<TfrmTagWizard> other(TfrmTagWizard::Open(shell::PalsoMainFrm(), item));
    EXPECT_EQ(PageTags(*other), QStringList{tag});
    DeleteTag(*other, tag);
    // No attachment refers to the tag any more, so the master row is removed as well. After the
    // first removal it had to stay.
    EXPECT_TRUE(Masters().isEmpty());
    EXPECT_TRUE(Attachments().isEmpty());
    EXPECT_TRUE(Pairs().isEmpty());
}

TEST_F(RecordTags, ATagLongerThanTheColumnIsRefusedWithAMessageAndTheWindowStaysOpen)
{
    // 300 characters against the 255 that the message below names.
    const QString tooLong(300, QLatin1Char('x'));
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        // The script is sent without TypeTag, which waits for the wizard to hold the tag. That
        // never happens here, so it would run into its time limit and fail.
        wizard.Browser().RunScript(QStringLiteral("var i = $('.tag-editor-input'); i.val(%1);"
                                                  "i.trigger($.Event('keydown', {which: 13}));")
                                       .arg(Literal(tooLong)));
        ASSERT_TRUE(WaitUntil([&] { return !boxes.isEmpty(); }));
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Bir etiket en çok 255 karakter olabilir.")});
        EXPECT_TRUE(wizard.isVisible());
        // The refused tag must vanish from the page too, or the user would see a chip that is
        // stored nowhere.
        EXPECT_TRUE(PageTags(wizard).isEmpty());
        EXPECT_TRUE(wizard.Tags().empty());
        // The window goes on working.
        TypeTag(wizard, QStringLiteral("kısa"));
    });
    EXPECT_EQ(Masters(), QStringList{QStringLiteral("1|kısa")});
}

TEST_F(RecordTags, ATagAddedAndRemovedOnAnUntaggedRecordLeavesNothing)
{
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        TypeTag(wizard, QStringLiteral("x"));
        // The tag is written as soon as it is typed, not when the window closes. The removal below
        // therefore has to delete real rows and not just an entry in memory.
        ASSERT_EQ(Attachments().size(), 1);
        DeleteTag(wizard, QStringLiteral("x"));
    });
    EXPECT_TRUE(Masters().isEmpty());
    EXPECT_TRUE(Attachments().isEmpty());
    EXPECT_TRUE(Pairs().isEmpty());
}

TEST_F(RecordTags, StoredAndTypedTextsCrossThePageUnchanged)
{
    // Each text is awkward in its own way inside a script: the quote could end a string, the
    // backslash start an escape, and the closing script tag end the script block itself.
    const QStringList stored{QStringLiteral("a'b"), QStringLiteral("c\\d"), QStringLiteral("</script><b>")};
    links::TVorelkTag tag;
    for (const QString& text : stored) {
        links::TVorelkTag one;
        one.TagValue = text;
        links::TVorelkTagDetailItem item;
        item.ModulNo = 24;
        item.ProgramNo = 15;
        // The same keys as the shown window reports, so its wizard finds these tags as its own.
        item.PrepareData(form->keys, {});
        one.Items.push_back(item);
        one.SaveOrUpdate();
    }
    const QStringList typed{QStringLiteral("n.html"), QStringLiteral("a\\b"), QStringLiteral("a/b"),
                            QStringLiteral("xInsertVal_y")};
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        // Both lists are sorted before they are compared, so the test does not depend on the order
        // in which the page shows the chips.
        QStringList shown = PageTags(wizard);
        shown.sort();
        QStringList expected = stored;
        expected.sort();
        EXPECT_EQ(shown, expected);
        // No b element in the page means that the stored markup arrived as text and was not built
        // into the document.
        EXPECT_EQ(wizard.Browser().RunScript(QStringLiteral("document.getElementsByTagName('b').length")).toInt(), 0);
        for (const QString& text : typed)
            TypeTag(wizard, text);
        // Three stored tags and four typed ones.
        EXPECT_EQ(PageTags(wizard).size(), 7);
    });
    QStringList all = stored + typed;
    all.sort();
    EXPECT_EQ(Table(QStringLiteral("SELECT TAG FROM TBLHASHTAGMAS")).size(), 7);
    QStringList tags = Table(QStringLiteral("SELECT TAG FROM TBLHASHTAGMAS"));
    tags.sort();
    EXPECT_EQ(tags, all);
}

TEST_F(RecordTags, AWindowIsTaggedByItsCaptionFromTheSystemMenu)
{
    WithWizard(forms::TBasisVrnForm::TagType::nttMenu, [&](TfrmTagWizard& wizard) {
        EXPECT_FALSE(wizard.Browser().SaveToString(links::TVrnWebBrowserSaveStyle::wbsAll).isEmpty());
        TypeTag(wizard, QStringLiteral("pencere"));
    });
    // The caption is stored whole, with no key values, and the type is M where a record's tag has
    // D. Module and program are the same as for a record, so the type and the tagged text tell the
    // two apart.
    EXPECT_EQ(Attachments(),
              QStringList{QStringLiteral("1|1|Etiketli pencere|24|15|{\"DisplayText\":\"Etiketli pencere\"}|M")});
    EXPECT_TRUE(Pairs().isEmpty());
    WithWizard(forms::TBasisVrnForm::TagType::nttMenu,
               [&](TfrmTagWizard& wizard) { EXPECT_EQ(PageTags(wizard), QStringList{QStringLiteral("pencere")}); });
    // The record's own wizard does not show the window's tag.
    WithWizard(forms::TBasisVrnForm::TagType::nttData,
               [&](TfrmTagWizard& wizard) { EXPECT_TRUE(PageTags(wizard).isEmpty()); });
}

TEST_F(RecordTags, ThePageIsPlainAsciiInAFolderOnlyTheUserOpensAndGoesWithTheWindow)
{
    // Both paths are kept outside the steps, because they have to be checked again after the
    // window is gone.
    QString page;
    QString folder;
    WithWizard(forms::TBasisVrnForm::TagType::nttData, [&](TfrmTagWizard& wizard) {
        page = wizard.PageFile();
        folder = QFileInfo(page).absolutePath();
        EXPECT_TRUE(page.endsWith(QStringLiteral(".html")));
        // Picks out the group and other bits and expects none of them to be set, which leaves the
        // folder to its owner.
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions());
        const QString html = wizard.BuildPage();
        // A character outside Latin-1 would not survive the round trip, and the loop then narrows
        // the check to ASCII. Such a page reads the same whichever of the usual encodings the
        // browser assumes.
        EXPECT_EQ(QString::fromLatin1(html.toLatin1()), html);
        for (const QChar c : html)
            EXPECT_LT(c.unicode(), 128);
        EXPECT_TRUE(html.contains(QStringLiteral("placeholder: 'Etiket ekle...'")) ||
                    html.contains(QStringLiteral("placeholder: 'Add a tag...'")));
    });
    // The file and its folder are both removed with the window, so no tag texts stay behind on
    // disk.
    EXPECT_FALSE(QFileInfo::exists(page));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(RecordTagItems, KeyValuesAreJoinedOnlyAfterATextAndWrittenAsTheLinksWriteJson)
{
    for (const auto& [keys, tagged, param] : {std::tuple{QStringList{"A", "B"}, "A#$$#B", R"({"DisplayText":"A B"})"},
                                              {QStringList{"", "B"}, "B", R"({"DisplayText":"B"})"},
                                              {QStringList{"ş/\""}, "ş/\"", R"({"DisplayText":"\u015f\/\""})"}}) {
        links::TVorelkTagDetailItem item;
        item.PrepareData(keys, {{QStringLiteral("T1"), QStringLiteral("V1")}, {QStringLiteral("T2")}});
        EXPECT_EQ(item.TaggedData, QString::fromUtf8(tagged));
        EXPECT_EQ(item.ParamVal, QString::fromUtf8(param));
        // T2 comes without a view name and is dropped, so only the complete pair T1 and V1
        // remains.
        ASSERT_EQ(item.TableViewList.size(), 1u);
        EXPECT_EQ(item.TableViewList[0].ViewName, QStringLiteral("V1"));
    }
    links::TVorelkTagDetailItem window;
    // The type has to be set before the data is prepared: an item for a window ignores record keys
    // and takes only the caption.
    window.TagType = links::TVorelkTagType::nttMenu;
    window.PrepareData({QStringLiteral("A")}, {});
    EXPECT_TRUE(window.TaggedData.isEmpty());
    window.PrepareData(QStringLiteral("Stok Kartı"));
    EXPECT_EQ(window.TaggedData, QStringLiteral("Stok Kartı"));
    EXPECT_EQ(window.ParamVal, QStringLiteral(R"({"DisplayText":"Stok Kart\u0131"})"));
    // A missing type reads as a data tag, while an unknown letter such as X reads as a window tag.
    EXPECT_EQ(links::TagTypeOf(QString()), links::TVorelkTagType::nttData);
    EXPECT_EQ(links::TagTypeOf(QStringLiteral("X")), links::TVorelkTagType::nttMenu);
    EXPECT_EQ(links::ScriptString(QStringLiteral("a'\"\\<>&ş")),
              QStringLiteral("'a\\u0027\\u0022\\u005c\\u003c\\u003e\\u0026\\u015f'"));
}

} // namespace
