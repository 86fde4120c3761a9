// The family's services behind the forms: message boxes answered without a window, the lookup list over a
// table, and sending a grid to a workbook, a text file and a chart.
#include "core/bridges.h"
#include "family/chart_window.h"
#include "family/grid_export.h"
#include "family/lookup_list.h"
#include "family/message_box.h"
#include "forms/chart_caller.h"
#include "forms/lookup_entries.h"
#include "forms/string_grid.h"
#include "reports/sheet_book.h"
#include "support/temp_folder.h"

#include "../forms/embedded_company.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxes, AnswerWithoutAWindowAndWriteWhatTheySaid)
{
    family::MessageBoxes boxes;
    QStringList written;
    boxes.SetSink([&](const QString& text) { written << text; });
    boxes.AnswerAutomatically(core::AnswerYes);
    EXPECT_EQ(boxes.ShowMessage({}, QStringLiteral("Devam?"), core::MessageKind::Question), core::AnswerYes);
    boxes.AnswerAutomatically(family::AnswerNo);
    EXPECT_EQ(boxes.ShowMessage({}, QStringLiteral("Sil?"), core::MessageKind::Question8), family::AnswerNo);
    EXPECT_EQ(boxes.ShowMessage({}, QStringLiteral("Bitti"), core::MessageKind::Information), family::AnswerOk);
    boxes.Show(QStringLiteral("EVorelkWarning"), QStringLiteral("Hata"));
    EXPECT_EQ(written, (QStringList{QStringLiteral("Devam? -> Evet"), QStringLiteral("Sil? -> Hayır"),
                                    QStringLiteral("Bitti"), QStringLiteral("Hata")}));
}

// A window closed by the click that led to a box, its delete posted before the box opened, outlives the box that
// is its child: the delete runs once the box is closed, not in the box's own event loop under it, and that for a
// question as for an error.
TEST(MessageBoxes, AWindowClosedBeforeItsBoxIsDeletedOnlyOnceTheBoxIsClosed)
{
    for (const bool question : {true, false}) {
        family::MessageBoxes boxes;
        QPointer<QWidget> form = new QWidget;
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->deleteLater();
        bool aliveWhileOpen = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveWhileOpen = !form.isNull();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        closer.start(10);
        if (question)
            boxes.ShowMessage({}, QStringLiteral("Devam?"), core::MessageKind::Question);
        else
            boxes.Show(QStringLiteral("EVorelkWarning"), QStringLiteral("Tarih boş bırakılamaz"));
        closer.stop();
        EXPECT_TRUE(aliveWhileOpen) << question;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << question;
        delete form.data();
    }
}

// An error is told in the user's words; what is technical stays in the detail.
TEST(MessageBoxes, TellAnErrorInTheUsersWordsAndKeepTheRestInTheDetail)
{
    const struct {
        const char* className;
        const char* message;
        QString text;
        bool detailed;
    } cases[] = {
        {"EVorelkWarning", "Tarih boş bırakılamaz.", QStringLiteral("Tarih boş bırakılamaz."), false},
        {"EVrnDataBaseError",
         "Lock request time out period exceeded.(VorelkMS-HYT00,1222)\r\nUPDATE TBLSTHAR SET STHAR_GCMIK = 1",
         core::MesajGetir({core::Module::Vorelk, 2590}), true},
        {"EVorelkADOLayerException", "Internal error of the storage: unrecognized token(VorelkMS-HY000,50000)",
         core::MesajGetir({core::Module::Vorelk, 2591}), true},
        {"EVrnDataBaseError",
         "Invalid object name 'TBLYOK'.(VorelkMS-42S02,208)\r\nSELECT * FROM TBLYOK WHERE KOD = 'A'",
         QStringLiteral("Invalid object name 'TBLYOK'."), true},
    };
    for (const auto& c : cases) {
        const family::ToldError told = family::TellError(QString::fromUtf8(c.className), QString::fromUtf8(c.message));
        EXPECT_EQ(told.text, c.text) << c.message;
        EXPECT_EQ(told.detail.isEmpty(), !c.detailed) << c.message;
        if (c.detailed) {
            EXPECT_TRUE(told.detail.contains(QString::fromUtf8(c.message))) << "the detail keeps all of it";
            EXPECT_TRUE(told.detail.startsWith(QString::fromUtf8(c.className)));
        }
    }
}

class LookupListTest : public testing::Test {
protected:
    void SetUp() override
    {
        company.Run(QStringLiteral("CREATE TABLE KUR (SIRA INT, ISIM VARCHAR(30), BIRIM INT)"));
        company.Run(QStringLiteral("INSERT INTO KUR VALUES (1, 'ABD DOLARI', 1), (2, 'JAPON YENI', 100), "
                                   "(3, 'EURO', 1), (4, 'ESKI', 1)"));
        request.table = QStringLiteral("KUR");
        request.fields = {QStringLiteral("SIRA"), QStringLiteral("ISIM"), QStringLiteral("BIRIM"), {}, {}};
        request.restriction = QStringLiteral("SIRA < 4");
        request.returnFieldId = 3;
    }

    // Runs a lookup entry and lets `user` work in the list while it is open.
    QString Choose(bool multiple, const std::function<void(family::LookupList&)>& user)
    {
        // The list's entries join the library's others for this call only.
        const auto before = platform::FindLibrary(forms::LookupLibraryFile);
        family::RegisterLookupListEntries();
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            user(*list);
        });
        const auto library = platform::FindLibrary(forms::LookupLibraryFile);
        const QString chosen = library->Call(multiple ? forms::SelectMultipleEntry : forms::ShowRehberEntry, request);
        if (before)
            platform::RegisterLibrary(*before);
        else
            platform::UnregisterLibrary(forms::LookupLibraryFile);
        return chosen;
    }

    forms_test::EmbeddedCompany company;
    forms::LookupRequest request;
};

TEST_F(LookupListTest, SingleChoiceGivesTheReturnColumnsOfTheRowFoundBySearching)
{
    const QString chosen = Choose(false, [](family::LookupList& list) {
        EXPECT_EQ(list.Rows()->rowCount(), 3) << "the restriction leaves row 4 out";
        QTest::keyClicks(list.SearchEdit(), QStringLiteral("yen"));
        list.accept();
    });
    EXPECT_EQ(chosen, QStringLiteral("2;JAPON YENI;100"));

    const QString nothing = Choose(false, [](family::LookupList& list) { list.reject(); });
    EXPECT_EQ(nothing, QString());
}

TEST_F(LookupListTest, MultipleChoiceGivesTheFirstColumnOfEveryCheckedRow)
{
    const QString chosen = Choose(true, [](family::LookupList& list) {
        list.Rows()->item(0, 0)->setCheckState(Qt::Checked);
        list.Rows()->item(2, 0)->setCheckState(Qt::Checked);
        list.accept();
    });
    EXPECT_EQ(chosen, QStringLiteral("1,3"));
}

// The bridges' multiple choice (a bank transfer's account range, for one) opens the same list with the values
// given ticked and gives the chosen ones back.
TEST_F(LookupListTest, TheBridgesMultipleChoiceTicksTheValuesGivenAndGivesTheChosen)
{
    const auto before = platform::FindLibrary(forms::LookupLibraryFile);
    family::RegisterLookupListEntries();
    QStringList ticked;
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->Rows()->rowCount(); ++row)
            if (list->Rows()->item(row, 0)->checkState() == Qt::Checked)
                ticked << list->Rows()->item(row, 0)->text();
        list->Rows()->item(0, 0)->setCheckState(Qt::Checked);
        list->accept();
    });
    core::SetRehberSonucu(QString());
    core::ShowRehber(QStringLiteral("KUR"), {QStringLiteral("SIRA"), QStringLiteral("Sıra")},
                     {core::LookupColumn{QStringLiteral("ISIM"), QStringLiteral("İsim")}}, QStringLiteral("Kurlar"),
                     QStringLiteral("SIRA < 4"), 0, {QStringLiteral("3")}, true);
    if (before)
        platform::RegisterLibrary(*before);
    else
        platform::UnregisterLibrary(forms::LookupLibraryFile);
    EXPECT_EQ(ticked, QStringList{QStringLiteral("3")});
    EXPECT_EQ(core::RehberSonucu(), QStringLiteral("1,3"));
}

class GridSending : public testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(4);
        grid.SetRowCount(3);
        for (const char* title : {"Kod", "Gizli", "Tutar"})
            grid.AddColumn().SetTitle(QLatin1String(title));
        grid.StrColumn(1).SetColVisible(false);
        const char* rows[][3] = {{"A", "x", "1.234,5"}, {"B", "y", "7"}};
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                grid.SetVrnCells(col + 1, row + 1, QLatin1String(rows[row][col]));
        sender.AskFileName = [this](forms::TStrGrid&, int kind) {
            return folder.File(kind == forms::SendToWorkbook ? QStringLiteral("liste.xlsx")
                                                             : QStringLiteral("liste.txt"));
        };
    }

    testing_support::TempFolder folder;
    forms::TStrGrid grid;
    family::GridSender sender;
};

TEST_F(GridSending, WritesTheShownColumnsToTextAndToAWorkbook)
{
    sender.Send(grid, forms::SendToText);
    QFile text(folder.File(QStringLiteral("liste.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()), QStringLiteral("Kod\tTutar\nA\t1.234,5\nB\t7\n"));

    sender.Send(grid, forms::SendToWorkbook);
    QFile book(folder.File(QStringLiteral("liste.xlsx")));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_TRUE(book.read(2) == "PK") << "a workbook is a zip package";

    EXPECT_THROW(family::WriteText({}, folder.File(QStringLiteral("yok/liste.txt"))), platform::Exception);
}

TEST_F(GridSending, ChartsTheNumericColumnsOfEachRow)
{
    const family::ChartData data = family::ChartDataOf(family::GridTable(grid));
    EXPECT_EQ(data.series, QStringList{QStringLiteral("Tutar")});
    EXPECT_EQ(data.categories, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(data.values, (std::vector<std::vector<double>>{{1234.5}, {7}}));
    auto* window = family::ShowChart(family::GridTable(grid));
    EXPECT_FALSE(window->grab().isNull());
    window->close();

    // The grid's chart goes through the chart library, which must be there.
    EXPECT_THROW(grid.ChartCizdir(), core::EVorelkWarning);
    family::RegisterChartLibrary();
    EXPECT_TRUE(grid.ChartCizdir());
    QObject book;
    EXPECT_FALSE(forms::ChartDLLCaller::LoadChartFunction(book)) << "a report book cannot be charted here";
    platform::UnregisterLibrary(forms::ChartLibraryFile);
}

// A report book charts its amounts, not the numbers that are codes (a business unit's), in a window that lies
// wholly on the screen however many rows it has.
TEST(ReportChart, ChartsTheAmountsNotTheCodesWhollyOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(900, 600, 300, 200);
    reports::SheetBook book(&owner);
    book.SetTextRC(1, 1, QStringLiteral("Kod"));
    book.SetTextRC(1, 2, QStringLiteral("Tutar"));
    book.SetTextRC(1, 3, QStringLiteral("İşletme Kodu"));
    for (int row = 2; row <= 201; ++row) {
        book.SetTextRC(row, 1, QStringLiteral("CARI-%1").arg(row));
        book.SetNumberRC(row, 2, row * 10.5);
        book.SetSelection(row, 2, row, 2);
        book.SetNumberFormat(QStringLiteral("#,##0.00"));
        book.SetNumberRC(row, 3, 0);
    }
    book.SetSelection(1, 1, 1, 1);
    family::RegisterChartLibrary();
    ASSERT_TRUE(forms::ChartDLLCaller::LoadChartFunction(book));
    platform::UnregisterLibrary(forms::ChartLibraryFile);
    family::ChartWindow* chart = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<family::ChartWindow*>(widget); found && found->isVisible())
            chart = found;
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Data().series, QStringList{QStringLiteral("Tutar")});
    EXPECT_EQ(chart->Data().categories.size(), 200);
    const QRect room = chart->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(chart->frameGeometry())) << "opens off the screen";
    chart->close();
}

} // namespace
