// The string grid over the grid view: cells appended up to where they are written, typed numbers and dates,
// message texts, check boxes, field rights, the in-cell search and the exports.
#include "grids/string_grid2.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "forms/field_rights.h"
#include "forms/string_grid.h"
#include "platform/string_list.h"
#include "platform/ui/handles.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

using grids::TStrGrid2;

class StringGrid2 : public transfer_test::CompanyFixture {};

TEST_F(StringGrid2, BothFamiliesAnswerTheFieldRightsMessageOnlyForAHandedOutRecord)
{
    using platform::ui::SendMessageToHandle;
    TStrGrid2 grid;
    for (const char* field : {"KOD", "ISIM"})
        grid.StrColumns().Add().DataField = QLatin1String(field);
    grid.InitGrid2();
    const std::int32_t window = platform::ui::WindowHandle(grid);
    auto gone = std::make_shared<forms::TFieldRights>(forms::TFieldRights{2, false, false});
    const std::int32_t goneNumber = forms::FieldRightsHandle(gone);
    gone.reset();
    // Numbers that name no live field-rights record: made up, another kind's (the grid's own window) and freed.
    for (const std::int32_t forged : {0, 2, 12345, window, goneNumber}) {
        EXPECT_EQ(SendMessageToHandle(window, forms::FieldRightsMessage, forged, 0), 0) << forged;
        EXPECT_TRUE(grid.StrColumns().GetStrColumn(1).ColVisible) << forged;
    }
    const auto rights = std::make_shared<forms::TFieldRights>(forms::TFieldRights{2, false, false});
    EXPECT_EQ(SendMessageToHandle(window, forms::FieldRightsMessage, forms::FieldRightsHandle(rights), 0), 1);
    EXPECT_FALSE(grid.StrColumns().GetStrColumn(1).ColVisible);
    EXPECT_FALSE(grid.StrColumns().GetStrColumn(1).ColEnabled);
    EXPECT_TRUE(grid.DataView().ColumnHidden(2));
    EXPECT_TRUE(grid.StrColumns().GetStrColumn(0).ColVisible) << "only the column at that position";

    forms::TStrGrid first;
    first.AddColumn();
    first.AddColumn();
    const std::int32_t firstWindow = platform::ui::WindowHandle(first);
    EXPECT_EQ(SendMessageToHandle(firstWindow, forms::FieldRightsMessage, window, 0), 0);
    rights->Position = 1;
    rights->Visible = true;
    EXPECT_EQ(SendMessageToHandle(firstWindow, forms::FieldRightsMessage, forms::FieldRightsHandle(rights), 0), 1);
    EXPECT_FALSE(first.StrColumn(1).ColEnabled());
    EXPECT_TRUE(first.StrColumn(0).ColEnabled());
    rights->Position = 7;
    try {
        SendMessageToHandle(firstWindow, forms::FieldRightsMessage, forms::FieldRightsHandle(rights), 0);
        ADD_FAILURE() << "a position outside the columns is a warning";
    } catch (const core::EVorelkWarning& warning) {
        EXPECT_EQ(warning.Message(), QStringLiteral("Form bazı güvenlik hatası\r\nList index out of bounds (7)"));
    }
}

TEST_F(StringGrid2, AppendsRowsAndColumnsUpToACellWrittenAndKeepsTypedValues)
{
    TStrGrid2 grid;
    EXPECT_EQ(grid.Cells(3, 4), QString());
    grid.SetCells(3, 4, QStringLiteral("son"));
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.Cells(3, 4), QStringLiteral("son"));
    EXPECT_EQ(grid.Cells(4, 4), QString());
    EXPECT_EQ(grid.DataView().Model().Columns()[3].name, QStringLiteral("Col4"));

    grid.SetTypedCell(1, 0, core::TFieldType::ftFloat, QStringLiteral("1.234,50"));
    EXPECT_EQ(grid.DataView().Model().Source()->Value(0, 1).toDouble(), 1234.5);
    grid.SetTypedCell(1, 1, core::TFieldType::ftInteger, QStringLiteral("12.000"));
    EXPECT_EQ(grid.DataView().Model().Source()->Value(1, 1).toInt(), 12000);
    grid.SetTypedCell(1, 2, core::TFieldType::ftFloat, QStringLiteral("bir"));
    grid.Flush();
    EXPECT_EQ(grid.DataView().Model().CellText(2, 1), QStringLiteral("bir")); // shown as it was given
    grid.SetCells(2, 0, QStringLiteral("önce"));
    grid.SetTypedCell(2, 0, core::TFieldType::ftDateTime, QStringLiteral("tarih değil"));
    EXPECT_EQ(grid.Cells(2, 0), QStringLiteral("önce"));

    grid.SetCells(2, 1, QStringLiteral("__@@##__23,547"));
    grid.SetCells(2, 2, QStringLiteral("__@@##__99999,547"));
    grid.Flush();
    EXPECT_EQ(grid.DataView().Model().CellText(1, 2), core::MesajGetir(547, 255));
    EXPECT_EQ(grid.DataView().Model().CellText(2, 2), QStringLiteral("__@@##__99999,547"));

    // Reading a row gives its cells; RowCount cannot be set and AddNewLine adds nothing.
    EXPECT_EQ(grid.Rows(4)->IndexOf(QStringLiteral("son")), 3);
    grid.SetRowCount(10);
    grid.AddNewLine();
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST_F(StringGrid2, BuildsItsColumnsFromDefinitionsAndAnswersFieldRights)
{
    TStrGrid2 grid;
    grid.setObjectName(QStringLiteral("Liste"));
    const std::pair<const char*, grids::TCxCustomColType> definitions[] = {{"SEC", grids::TCxCustomColType::ctCheckBox},
                                                                           {"KOD", grids::TCxCustomColType::ctText},
                                                                           {"ISIM", grids::TCxCustomColType::ctText}};
    for (const auto& [field, kind] : definitions) {
        auto& column = grid.StrColumns().Add();
        column.DataField = QLatin1String(field);
        column.SetTitle(QLatin1String(field));
        column.CustomColType = kind;
    }
    grid.InitGrid2();
    ASSERT_EQ(grid.ColCount(), 4); // the fixed column first
    EXPECT_TRUE(grid.DataView().ColumnHidden(0));
    EXPECT_EQ(grid.StrColumns().OrderIndexOf(QStringLiteral("kod")), 2);
    for (int row = 0; row < 3; ++row) {
        grid.SetCells(2, row, QStringLiteral("K%1").arg(row));
        grid.SetCells(3, row, QStringLiteral("it's %1").arg(row));
    }
    grid.CheckRowValue(true, 1, 0);
    grid.CheckRowValue(true, 1, 2);
    const auto checked = grid.GetCheckedValueList(1, true, 3);
    EXPECT_EQ(checked.Items->CommaText(), QStringLiteral("\"'it''s 0'\",\"'it''s 2'\""));
    EXPECT_EQ(checked.Objects, (std::vector<int>{0, 2}));

    // A double click on a check box turns it over.
    grid.Flush();
    grid.SelectAndFocusCell(1, 1);
    emit grid.DataView().RecordDoubleClicked(1, 1);
    EXPECT_TRUE(grid.DataView().Model().Source()->Value(1, 1).toBool());

    const QString shownLayout = grid.DataView().SaveLayout(QStringLiteral("v"));
    EXPECT_EQ(grid.FieldRights(3, false, false), grids::FieldRightsAnswer);
    EXPECT_FALSE(grid.StrColumns().GetStrColumn(2).ColVisible);
    EXPECT_FALSE(grid.StrColumns().GetStrColumn(2).ColEnabled);
    EXPECT_TRUE(grid.DataView().ColumnHidden(3));
    // Taken away by rights: out of the header's column chooser, and a layout cannot show it again.
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (auto* action : menu->actions())
            if (action->menu() && action->text() == QLatin1String("Columns"))
                for (auto* item : action->menu()->actions())
                    offered << item->text();
        menu->close();
    });
    emit grid.DataView().Tree().header()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(offered.contains(QStringLiteral("KOD"))) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("ISIM")));
    ASSERT_TRUE(grid.DataView().RestoreLayout(shownLayout, QStringLiteral("v")));
    EXPECT_TRUE(grid.DataView().ColumnHidden(3));
    EXPECT_EQ(grid.FieldRights(42, true, true), grids::FieldRightsAnswer); // no such position: nothing changes

    grid.SetColWidths(2, 0);
    EXPECT_TRUE(grid.DataView().ColumnHidden(2));
    EXPECT_EQ(grid.ColWidths(99), grid.DefaultColWidth);
    EXPECT_EQ(grid.LayoutKey(), QStringLiteral("VCXGRIDVIEW_ORNEK_Liste_YONETICI_%1_24_0").arg(session->VorelkPrgId()));
}

TEST_F(StringGrid2, ExportsEveryRowToAWorkbookAndToText)
{
    TStrGrid2 grid;
    for (int row = 0; row < 200; ++row) {
        grid.SetCells(1, row, QStringLiteral("S%1").arg(row, 3, 10, QLatin1Char('0')));
        grid.SetTypedCell(2, row, core::TFieldType::ftFloat, QString::number(row));
    }
    grid.DataView().Model().SetFindText(QStringLiteral("S0")); // the first 100 pass the find panel
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("liste.txt"));
    EXPECT_EQ(grid.ExportToFile(text), text);
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count("\r\n"), 101);
    EXPECT_EQ(grid.ExportToFile(folder.filePath(QStringLiteral("yok/liste.txt"))), QString());

    grid.DataView().Model().SetFindText(QString());
    const QString book = folder.filePath(QStringLiteral("liste.xlsx"));
    grid.DataView().ExportXlsx(book);
    QProcess reader;
    reader.start(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QByteArray sheet = reader.readAllStandardOutput();
    EXPECT_EQ(sheet.count("<row "), 201); // the captions and 200 rows
    EXPECT_TRUE(sheet.contains("<v>199</v>"));
}

} // namespace
