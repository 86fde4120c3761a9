// The grid's stored layout: saved from the popup menu, shown again by a new form, kept per user, program and
// number of columns, and removed by the standard view.
#include "forms/control_session.h"
#include "grids/cx_grid.h"
#include "grids/data_sources.h"
#include "transfer/company_fixture.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace {

// Saves a grid's layout through its menu actions and checks which newly built forms show it again.
// The form here holds one grid with a chosen number of columns, and the GridLayout fixture sets
// the program number the layout is kept under. ShowsSaved builds another form for each question,
// so the arrangement it finds is not left over from an earlier widget. The tests change user,
// program and column count one at a time.
class TLayoutTestForm : public QWidget {
    Q_OBJECT
public:
    // The grid is a child of the form and is freed with it, so a plain pointer is enough.
    explicit TLayoutTestForm(int columns) : grid(new grids::TVorelkCxGrid(this))
    {
        // This name becomes part of the layout key, as does the form's class name; renaming either
        // changes the key expected below.
        grid->setObjectName(QStringLiteral("Grid1"));
        for (int i = 0; i < columns; ++i)
            grid->View().CreateColumn().Caption = QStringLiteral("Kolon %1").arg(i + 1);
        grid->Loaded();
    }
    void Choose(const char* item)
    {
        // Finds the action by its object name, so the caption's language does not matter. A failed
        // ASSERT leaves only Choose, and the calling test goes on.
        const auto found = grid->PopupMenu()->findChildren<QAction*>(QLatin1String(item));
        ASSERT_FALSE(found.isEmpty()) << item;
        found.front()->trigger();
    }
    grids::TVorelkCxGrid* grid;
};

class GridLayout : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        session->SetVorelk_Program(15);
    }
    // Whether a new form of that many columns shows the saved arrangement.
    bool ShowsSaved(int columns)
    {
        TLayoutTestForm form(columns);
        // Both changes must be back: column 2 moved to the front and column 1 hidden.
        return form.grid->Grid().VisualPosition(2) == 0 && form.grid->Grid().ColumnHidden(1);
    }
    // Counts the whole registry table without a filter, so the expected "1" and "0" hold only
    // while nothing else is stored there.
    QString Stored() { return Value(QStringLiteral("VORELK"), QStringLiteral("SELECT COUNT(*) FROM VORELKREGISTRY")); }
};

TEST_F(GridLayout, ShowsTheSavedArrangementOnlyForItsUserProgramAndColumns)
{
    {
        // The inner block destroys this form after saving, before other forms are asked.
        TLayoutTestForm form(4);
        form.grid->Grid().MoveColumn(2, 0);
        form.grid->Grid().SetColumnHidden(1, true);
        form.Choose("mnInternalSaveLayOut");
    }
    EXPECT_EQ(Stored(), QStringLiteral("1"));
    EXPECT_TRUE(ShowsSaved(4));
    EXPECT_FALSE(ShowsSaved(5)); // a grid with one more designed column

    session->SetVorelk_User(6);
    EXPECT_FALSE(ShowsSaved(4));
    // The user is put back before the program changes, so each refusal has a single cause.
    session->SetVorelk_User(1);
    session->SetVorelk_Program(16);
    EXPECT_FALSE(ShowsSaved(4));
    session->SetVorelk_Program(15);

    {
        TLayoutTestForm form(4);
        EXPECT_EQ(form.grid->LayoutKey(),
                  QStringLiteral("TVorelkCxGrid_Grid1_TLayoutTestForm_ORNEK_Grid1_YONETICI_%1_24_15")
                      .arg(session->VorelkPrgId()));
        form.Choose("mnInternaldeleteLayOut");
        // The view on the screen keeps its arrangement until it is built again.
        EXPECT_EQ(form.grid->Grid().VisualPosition(2), 0);
    }
    EXPECT_EQ(Stored(), QStringLiteral("0"));
    EXPECT_FALSE(ShowsSaved(4));
}

TEST_F(GridLayout, PutsItsItemsOnTheFormsMenuInPlaceOfOnesOfTheSameCaption)
{
    QWidget form;
    QMenu menu(&form);
    menu.addAction(QStringLiteral("Yazdır"));
    // Takes the caption from the session's messages, so the old item carries the same text as the
    // grid's own grouping item.
    const QString grouping = forms::CurrentControlSession().CommonMessage(5421);
    // A QPointer turns null when its object is destroyed, which lets the test tell a freed action
    // from one merely taken off the menu.
    const QPointer<QAction> old = menu.addAction(grouping);
    auto* grid = new grids::TVorelkCxGrid(&form);
    grid->SetPopupMenu(&menu);
    QStringList captions;
    for (QAction* item : menu.actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_TRUE(old.isNull()); // freed
    EXPECT_EQ(captions.count(grouping), 1) << captions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(captions.first(), QStringLiteral("Yazdır"));
    EXPECT_EQ(captions[1], QStringLiteral("-"));

    // One trigger must show the group-by box and tick the item together.
    grid->GroupingItem()->trigger();
    EXPECT_TRUE(grid->Grid().GroupByBoxVisible());
    EXPECT_TRUE(grid->GroupingItem()->isChecked());
}

} // namespace

#include "grid_layout_test.moc"
