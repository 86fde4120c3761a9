// The tag chip control: typing tags, refusing doubles, removing by the close mark, dragging, shrinking in a narrow
// control and the clipboard, driven with Qt Test's input events.
#include "links/tag_editor.h"
#include "platform/ui/control_properties.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class QuietEditor : public links::TTagEditor {
public:
    // How often the control wanted to beep. Counting replaces the sound, so a refusal can be
    // checked.
    int beeps = 0;

protected:
    void Beep() override { ++beeps; }
};

// A shown and focused control that has been painted once. Chip positions exist only after a paint,
// so a test that changes the tags has to paint again before it aims the mouse at one.
struct Editor {
    explicit Editor(int width = 400, int height = 40)
    {
        editor.resize(width, height);
        editor.show();
        // Without an active window the application has no focus widget, and the keys could not
        // follow the focus into the edit box.
        QApplication::setActiveWindow(&editor);
        editor.setFocus();
        Paint();
    }
    // Lays the chips out as a paint does.
    void Paint() { editor.grab(); }
    // Types as the user does: each key goes to the widget that has the focus.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            // Asked anew for each key, because the first key typed on the control opens the edit
            // box and the rest have to go there.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &editor;
            QTest::keyClick(target, c.toLatin1());
        }
    }
    QPoint ChipCentre(int index) const { return editor.TagRect(index).center(); }
    // A point two pixels inside the left edge of the close mark, at half the chip's height.
    QPoint CloseMark(int index) const
    {
        const QRect chip = editor.TagRect(index);
        return {editor.CloseMarkLeft(index) + 2, chip.center().y()};
    }
    QuietEditor editor;
};

TEST(TagEditor, TypedTextBecomesTagsAtEachSeparatorAndADoubleBeeps)
{
    Editor fixture;
    links::TTagEditor& editor = fixture.editor;
    int changes = 0;
    QStringList added;
    editor.OnChange = [&changes](QObject*) { ++changes; };
    editor.OnTagAdded = [&added](QObject*, int index, const QString& text) {
        added << QString::number(index) + ":" + text;
    };
    // The leading blank has no text before it and adds nothing. The comma, the blank and the
    // semicolon then each finish one tag, which gives three tags and three changes without a beep.
    fixture.Type(QStringLiteral(" a,b c;"));
    EXPECT_EQ(editor.Tags(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(added, (QStringList{"0:a", "1:b", "2:c"}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(fixture.editor.beeps, 0);

    ASSERT_EQ(QApplication::focusWidget(), &editor.EditBox());
    // "A" differs from the tag "a" only in case and still counts as a double: the list stays as it
    // was and the control beeps once.
    fixture.Type(QStringLiteral("A"));
    QTest::keyClick(&editor.EditBox(), Qt::Key_Return);
    EXPECT_EQ(editor.Tags(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(fixture.editor.beeps, 1);

    // Backspace in the empty box takes the last tag; Escape leaves the box.
    QStringList removed;
    // Removal by key is reported with the edit box as the sender, which the suffix makes visible.
    editor.OnTagRemoved = [&](QObject* sender, int index, const QString& text) {
        removed << QString::number(index) + ":" + text + (sender == &editor.EditBox() ? "@edit" : "");
    };
    // Backspace removes a tag only when the box is empty, so anything the refused entry left there
    // has to go first.
    editor.EditBox().clear();
    QTest::keyClick(&editor.EditBox(), Qt::Key_Backspace);
    EXPECT_EQ(removed, QStringList{"2:c@edit"});
    QTest::keyClick(&editor.EditBox(), Qt::Key_Escape);
    EXPECT_TRUE(editor.EditBox().isHidden());
    // The class names run from the control's own class up to the root. Only the first six are
    // compared.
    EXPECT_EQ(platform::ui::ControlClassNames(editor).mid(0, 6),
              (QStringList{"TTagEditor", "TCustomControl", "TWinControl", "TControl", "TComponent", "TObject"}));
}

TEST(TagEditor, TheCloseMarkRemovesATagWhenConfirmed)
{
    Editor fixture;
    links::TTagEditor& editor = fixture.editor;
    editor.SetTags({"one", "two"});
    // The tags were set after the fixture's first paint, so the chips need a new layout before the
    // close mark can be hit.
    fixture.Paint();
    QStringList removed;
    editor.OnTagRemoved = [&removed](QObject*, int index, const QString& text) {
        removed << QString::number(index) + ":" + text;
    };
    // Asked and left unanswered, the tag stays.
    editor.OnRemoveConfirm = [](QObject*, int, const QString&, bool&) {};
    QTest::mouseClick(&editor, Qt::LeftButton, {}, fixture.CloseMark(0));
    EXPECT_EQ(editor.Tags(), (QStringList{"one", "two"}));
    editor.OnRemoveConfirm = [](QObject*, int, const QString&, bool& canRemove) { canRemove = true; };
    QTest::mouseClick(&editor, Qt::LeftButton, {}, fixture.CloseMark(0));
    EXPECT_EQ(editor.Tags(), QStringList{"two"});
    EXPECT_EQ(removed, QStringList{"0:one"});
    QStringList clicked;
    editor.OnTagClick = [&clicked](QObject*, int index, const QString& text) {
        clicked << QString::number(index) + ":" + text;
    };
    // The removal moved the remaining chip to the front. Its old position would no longer match.
    fixture.Paint();
    // Three pixels inside the chip's top left corner, well away from the close mark, so this is a
    // plain click on the tag.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.TagRect(0).topLeft() + QPoint(3, 3));
    EXPECT_EQ(clicked, QStringList{"0:two"});
}

TEST(TagEditor, DraggingMovesATagToWhereItIsDropped)
{
    // Target 2 drops the first chip behind the last one, which gives 2, 3, 1. Target 0 drops it
    // just left of the next chip's centre, which still counts as its own place, so the order
    // stays.
    for (const auto& [target, expected] : {std::pair{2, QStringList{"2", "3", "1"}}, {0, QStringList{"1", "2", "3"}}}) {
        Editor fixture;
        links::TTagEditor& editor = fixture.editor;
        editor.SetTags({"1", "2", "3"});
        fixture.Paint();
        const QPoint from = fixture.ChipCentre(0);
        // Past the right edge of the last chip, or just after the dragged chip itself.
        const QPoint to =
            target == 2 ? editor.TagRect(2).topRight() + QPoint(4, 4) : fixture.ChipCentre(1) - QPoint(4, 0);
        QTest::mousePress(&editor, Qt::LeftButton, {}, from);
        // The event is made by hand so that it carries the left button as held down, which is what
        // makes the move a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), editor.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(&editor, &move);
        QTest::mouseRelease(&editor, Qt::LeftButton, {}, to);
        EXPECT_EQ(editor.Tags(), expected) << target;
    }
}

TEST(TagEditor, ANarrowControlShrinksItsChipsAndOffersNoCloseMarks)
{
    {
        // With no tags nothing is cut, however narrow the control.
        Editor narrow(60, 32);
        // Painting has to cope with an empty list, where there is no chip to share the missing
        // width among.
        EXPECT_FALSE(narrow.editor.grab().isNull());
        EXPECT_TRUE(narrow.editor.Shrunk());
    }
    Editor fixture(150, 32);
    links::TTagEditor& editor = fixture.editor;
    QStringList tags;
    for (int i = 0; i < 10; ++i)
        tags << QStringLiteral("etiket%1").arg(i);
    editor.SetTags(tags);
    fixture.Paint();
    EXPECT_TRUE(editor.Shrunk());
    // Ten chips do not fit into 150 pixels at full size, so the last one must have been narrowed
    // to end inside the control.
    EXPECT_LE(editor.TagRect(9).right(), 150);
    const QRect chip = editor.TagRect(0);
    // One pixel inside the right edge is where a close mark would be. The click must remove
    // nothing while the chips are shrunk.
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(chip.right() - 1, chip.center().y()));
    EXPECT_EQ(editor.Tags().size(), 10);
}

TEST(TagEditor, ExchangesTheTagsWithTheClipboardAsDelimitedText)
{
    Editor fixture;
    links::TTagEditor& editor = fixture.editor;
    editor.setFocus();
    // Pasted text is split at the same separators as typed text, so "x y" makes two tags.
    QApplication::clipboard()->setText(QStringLiteral("x y"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.Tags(), (QStringList{"x", "y"}));
    editor.SetTags({"a b", "c", "d\"e"});
    // A tag with a blank is put in quotes, and a quote inside a tag is doubled: d"e becomes
    // "d""e". The plain c stays bare.
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\"a b\",c,\"d\"\"e\""));
    QApplication::clipboard()->setText(QStringLiteral("f"));
    // Insert alone pastes as well, and pasting adds to the tags already there.
    QTest::keyClick(&editor, Qt::Key_Insert);
    EXPECT_EQ(editor.Tags(), (QStringList{"a b", "c", "d\"e", "f"}));
    // Cutting takes all tags, not a selected one, and puts them on the clipboard before the list
    // is emptied.
    QTest::keyClick(&editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(editor.Tags().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\"a b\",c,\"d\"\"e\",f"));
}

TEST(TagEditor, AMultiLineControlWrapsAndSizesItsHeightToTheRows)
{
    Editor fixture(120, 40);
    links::TTagEditor& editor = fixture.editor;
    editor.SetMultiLine(true);
    editor.SetAutoHeight(true);
    editor.SetTags({"birinci", "ikinci", "üçüncü"});
    fixture.Paint();
    // Events run between the two paints so that a change of height from the first layout has taken
    // effect before anything is measured.
    QApplication::processEvents();
    fixture.Paint();
    EXPECT_GT(editor.TagRect(2).top(), editor.TagRect(0).top());
    // The height should be one spacing plus a tag and a spacing for each row. With a tag height of
    // 20 and a spacing of 4, three rows make 76, and (76 - 4) / 24 gives 3 again. A height of 80
    // would also give 3 through the integer division, but the next line would then find 76 and
    // fail.
    const int rows = (editor.height() - editor.Spacing()) / (editor.TagHeight() + editor.Spacing());
    EXPECT_EQ(editor.Spacing() + rows * (editor.TagHeight() + editor.Spacing()), editor.height());
    EXPECT_GE(rows, 3);
}

} // namespace
