// The spreadsheet under the report books: formulas, number texts, files and printing.
#include "platform/format_settings.h"
#include "reports/devx_book.h"
#include "reports/sheet/cell_text.h"
#include "reports/sheet/formula.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet/sheet_printing.h"
#include "reports/sheet_book.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "workbook_part.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace reports::sheet;

// Turkish separators for the length of a test.
class TurkishSeparators {
public:
    // FormatSettings() hands out the process-wide settings by reference. The copy has to be taken
    // before they are overwritten, and the destructor writes it back so that other tests see the
    // separators they had.
    TurkishSeparators() : saved_(platform::FormatSettings())
    {
        platform::FormatSettings() = platform::TFormatSettings::Turkish();
    }
    ~TurkishSeparators() { platform::FormatSettings() = saved_; }

private:
    platform::TFormatSettings saved_;
};

TEST(SheetFormula, EvaluatesReferencesFunctionsAndOperators)
{
    Workbook book;
    Sheet& sheet = book.Active();
    sheet.SetNumber(1, 1, 10);
    sheet.SetNumber(2, 1, 20);
    sheet.SetNumber(3, 1, 5);
    // A text inside a range is skipped by SUM and COUNT: A1:A4 adds up to 10 + 20 + 5 = 35 and
    // counts 3. Used directly in arithmetic, as in A4+1, it gives #VALUE!.
    sheet.SetText(4, 1, "x");
    // Rounded to two places this must go away from zero, to -2.35 rather than -2.34.
    sheet.SetNumber(1, 2, -2.345);
    // A null text means that the number is compared. The arithmetic case checks precedence: (10 +
    // 20) * 2 is 60, 5^1 is taken before the division, 5 / 5 is 1, and 60 - 1 is 59. A comparison
    // gives 1 when it holds.
    const struct {
        const char* formula;
        double number;
        const char* text;
    } cases[] = {
        {"SUM(A1:A4)", 35, nullptr},
        {"AVERAGE(A1:A3)", 35.0 / 3, nullptr},
        {"MIN(A1:A3)", 5, nullptr},
        {"MAX(A1:A3, 40)", 40, nullptr},
        {"COUNT(A1:A4)", 3, nullptr},
        {"IF(A1>A3, 1, 2)", 1, nullptr},
        {"ROUND(B1, 2)", -2.35, nullptr},
        {"ABS(B1)", 2.345, nullptr},
        {"(A1+A2)*2-A3/5^1", 59, nullptr},
        {"A1<>A2", 1, nullptr},
        {"A4&\"-\"&A3", 0, "x-5"},
        {"A1/0", 0, "#DIV/0!"},
        {"A4+1", 0, "#VALUE!"},
        {"NOSUCH(1)", 0, "#NAME?"},
    };
    for (const auto& c : cases) {
        // The formula sits in I9, outside the ranges it sums, and each pass replaces the one
        // before.
        sheet.SetFormula(9, 9, QString::fromLatin1(c.formula));
        const FormulaValue value = CellValue(sheet, 9, 9);
        if (c.text)
            EXPECT_EQ(value.text, QString::fromLatin1(c.text)) << c.formula;
        else
            EXPECT_DOUBLE_EQ(value.number, c.number) << c.formula;
    }
}

TEST(SheetFormula, FindsCyclesAndRefusesWhatDoesNotParse)
{
    Workbook book;
    Sheet& sheet = book.Active();
    // A1 needs B1, B1 needs C1 and C1 needs A1 again. Asking for B1, in the middle of the ring,
    // must end with the marker text instead of going round without end.
    sheet.SetFormula(1, 1, "B1+1");
    sheet.SetFormula(1, 2, "C1");
    sheet.SetFormula(1, 3, "A1");
    EXPECT_EQ(CellValue(sheet, 1, 2).text, "#CYCLE!");
    // One example each of a missing operand, an unclosed bracket, an unclosed string and half a
    // range.
    for (const char* bad : {"1+", "SUM(A1", "\"open", "A1:"})
        EXPECT_THROW(CheckFormula(QString::fromLatin1(bad)), EFormulaError) << bad;
}

TEST(SheetText, FormatsNumbersWithTheBooksSeparators)
{
    // The separators are changed before the workbook is made, so that the book's own
    // numberSettings start out Turkish.
    const TurkishSeparators turkish;
    Workbook book;
    Sheet& sheet = book.Active();
    sheet.SetNumber(1, 1, 1234.5);
    book.numberFormat = "#,##0.00";
    EXPECT_EQ(DisplayText(sheet, 1, 1), "1.234,50");
    // A percent format multiplies by 100 first: 0.125 becomes 12.5 and is shown with one decimal.
    EXPECT_EQ(FormatNumber(0.125, "0.0%", book.numberSettings), "12,5%");
    // A book given other separators shows its numbers with them, whatever the process's are.
    book.numberSettings = platform::TFormatSettings::English();
    EXPECT_EQ(DisplayText(sheet, 1, 1), "1,234.50");
    book.numberSettings = platform::FormatSettings();
    // Only the display is empty: the cell still holds the number 0, and showZeroValues decides
    // whether it is seen.
    sheet.SetNumber(2, 1, 0);
    sheet.showZeroValues = false;
    EXPECT_EQ(DisplayText(sheet, 2, 1), "");
}

TEST(ReportBook, KeepsTextsAsTextsAndRefusesBadFormulas)
{
    for (const bool formulaOne : {true, false}) {
        QWidget owner;
        std::unique_ptr<reports::IRaporBook> book(reports::CreateRaporBook(&owner, formulaOne));
        EXPECT_EQ(book->GetIsClassic(), formulaOne);
        // SetTextRC stores what it is given, even with a leading "="; a formula comes only from
        // SetFormulaRC, which takes it without that sign.
        book->SetTextRC(1, 1, "=1+2");
        EXPECT_EQ(book->GetTextRC(1, 1), "=1+2");
        book->SetNumberRC(2, 1, 4);
        book->SetFormulaRC(3, 1, "A2*2");
        EXPECT_DOUBLE_EQ(book->GetNumberRC(3, 1), 8);
        try {
            // The formula is refused before the cell changes, so the earlier A2*2 stays and the
            // cell still gives 8.
            book->SetFormulaRC(3, 1, "A2*(");
            ADD_FAILURE() << "a formula that does not parse was taken";
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), "Invalid Formulas");
        }
        EXPECT_DOUBLE_EQ(book->GetNumberRC(3, 1), 8);
        EXPECT_EQ(book->GetMaxRow(), formulaOne ? 16384 : 100000000);
    }
}

TEST(ReportBook, SecondBookAddressesCellZeroAsOneAndAddsSheets)
{
    QWidget owner;
    reports::TRaporBookDevX book(&owner);
    book.SetTextRC(0, 0, "a");
    EXPECT_EQ(book.GetTextRC(1, 1), "a");
    // The book starts with fewer sheets than this; choosing sheet 3 adds what is lacking instead
    // of failing.
    book.SetSheet(3);
    EXPECT_EQ(book.GetNumSheets(), 3);
    EXPECT_EQ(book.GetSheet(), 3);
    // An empty format does not clear the setting but gives the default with thousands separators
    // and two decimals.
    book.SetNumberFormat("");
    EXPECT_EQ(book.GetNumberFormat(), "#,###,0.00");
    book.AddRowPageBreak(10);
    book.AddRowPageBreak(20);
    EXPECT_EQ(book.PageBreakRow(), 20);
    // This book has no cell format object to give, so callers must be ready for a null pointer.
    EXPECT_EQ(book.GetCellFormat(), nullptr);
}

TEST(SheetFiles, WritesEveryKindAndKeepsNumbersAsNumbers)
{
    const testing_support::TempFolder folder;
    Workbook book;
    Sheet& sheet = book.Active();
    // Carries the characters that HTML must escape, and a letter outside Latin-1.
    sheet.SetText(1, 1, "Ad <&> \"Ş\"");
    sheet.SetNumber(1, 2, 1234.5);
    sheet.SetText(2, 1, "=A1");
    sheet.SetFormula(2, 2, "B1*2");
    WriteXlsx(book, folder.File("b.xlsx"));
    const QString xml = reports_test::WorkbookPart(folder.File("b.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(QRegularExpression(R"(<c r="B1"( s="\d+")?><v>1234.5</v></c>)"))) << xml.toStdString();
    // The formula goes out together with its computed value, 1234.5 * 2 = 2469, so a reader that
    // does not calculate still has the number. The text "=A1" must not turn into a formula on the
    // way.
    EXPECT_TRUE(xml.contains("<f>B1*2</f><v>2469</v>")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<f>A1</f>"));

    WriteHtml(book, folder.File("b.html"));
    QFile html(folder.File("b.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(html.readAll()).contains("Ad &lt;&amp;&gt; &quot;Ş&quot;"));

    WriteText(sheet, folder.File("b.txt"));
    QFile text(folder.File("b.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Section 1 is the second line, as sections count from 0. Plain text gets the result of the
    // formula, while the text "=A1" stays literal.
    EXPECT_EQ(QString::fromUtf8(text.readAll()).section("\r\n", 1, 1), "=A1\t2469");

    WriteVts(book, folder.File("b.vts"));
    Workbook read;
    ReadVts(read, folder.File("b.vts"));
    // The book file stores the kind of each cell, so "=A1" comes back as a text and the formula
    // beside it can still be calculated.
    EXPECT_EQ(read.Active().Find(2, 1)->kind, CellKind::Text);
    EXPECT_DOUBLE_EQ(CellValue(read.Active(), 2, 2).number, 2469);
}

// While it lives, the thread obeys file permissions also when it runs as the superuser.
class ObeyFilePermissions {
public:
    // Capabilities belong to the thread, and version 3 of the interface splits them over two
    // 32-bit words: cap / 32 picks the word and cap % 32 the bit. Only the effective set is
    // reduced. The permitted set keeps the bits, which is what allows the destructor to raise them
    // again.
    ObeyFilePermissions()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        syscall(SYS_capset, &header_, reduced);
    }
    ~ObeyFilePermissions() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

TEST(SheetFiles, AReadOnlyFolderGivesAnErrorAndKeepsTheEarlierFile)
{
    const ObeyFilePermissions obey;
    const testing_support::TempFolder folder;
    Workbook book;
    book.Active().SetText(1, 1, "new");
    const QString path = folder.File("old.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Without write permission on the folder no file can be created, renamed or removed in it,
    // although old.txt itself may still be writable. Each writer must report that and leave
    // old.txt alone.
    QFile::setPermissions(folder.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { WriteText(book.Active(), path); }, [&] { WriteXlsx(book, path); }, [&] { WriteVts(book, path); },
             [&] { WriteHtml(book, path); }, [&] { WritePdf(book, path); }})
        EXPECT_THROW(write(), EFileWriteError);
    // Write permission is given back so that the temporary folder can be removed when the test
    // ends.
    QFile::setPermissions(folder.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

// In a child process whose files cannot grow beyond a few bytes, as on a full disk, every kind of file gives a
// clear error and the earlier file stays as it was.
TEST(SheetFiles, AFullDiskGivesAnErrorAndKeepsTheEarlierFile)
{
    const testing_support::TempFolder folder;
    Workbook book;
    // Forty letters of two UTF-8 bytes in each of 50 rows make 4000 bytes of text, far above the
    // 64 bytes allowed below.
    for (int r = 1; r <= 50; ++r) {
        book.Active().SetText(r, 1, QString(40, QChar(u'Ş')));
        book.Active().SetNumber(r, 2, r * 1.5);
    }
    const QString path = folder.File("old");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const struct {
        const char* kind;
        std::function<void()> write;
    } kinds[] = {{"text", [&] { WriteText(book.Active(), path); }},
                 {"workbook", [&] { WriteXlsx(book, path); }},
                 {"book", [&] { WriteVts(book, path); }},
                 {"html", [&] { WriteHtml(book, path); }},
                 {"pdf", [&] { WritePdf(book, path); }}};
    for (const auto& kind : kinds) {
        // EXPECT_EXIT runs this in a separate process, so neither the ignored signal nor the size
        // limit reaches the test itself.
        const auto child = [&] {
            // By default SIGXFSZ ends a process that passes its file size limit. Ignored, it lets
            // the write fail with an error that the writer can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            try {
                kind.write();
                std::fprintf(stderr, "written");
                // _Exit leaves without running destructors, so the child does not remove the
                // temporary folder that the parent still reads. Code 1 means the file was written
                // after all, 2 that the message does not begin with the path, and 0 that the error
                // is as wanted.
                std::_Exit(1);
            } catch (const EFileWriteError& error) {
                std::fprintf(stderr, "%s", error.Message().toUtf8().constData());
                std::_Exit(error.Message().startsWith(path) ? 0 : 2);
            }
        };
        EXPECT_EXIT(child(), testing::ExitedWithCode(0), "") << kind.kind;
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old") << kind.kind;
        // Hidden files are listed too, so a half-written temporary file left beside the old one
        // would be noticed.
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old"}) << kind.kind;
    }
}

TEST(SheetPrinting, PaginatesWithBreaksTitlesAndFit)
{
    Workbook book;
    Sheet& sheet = book.Active();
    for (int r = 1; r <= 120; ++r)
        sheet.SetNumber(r, 1, r);
    // A4 in points; 0.75 + 0.75 inch sides, 1 + 1 inch top and bottom: 698 points of rows of 12.75 points.
    const double width = 595, height = 842;
    // 698 / 12.75 leaves room for 54 whole rows, so 120 rows take pages of 54, 54 and 12.
    EXPECT_EQ(SheetPrinter(sheet).Paginate(width, height).size(), 3u);
    // A break is named by the row that starts the new page, so a break at 11 ends the first page
    // with row 10.
    sheet.RowBreaks().insert(11);
    const auto broken = SheetPrinter(sheet).Paginate(width, height);
    ASSERT_GE(broken.size(), 2u);
    EXPECT_EQ(broken[0].rows.back(), 10);
    // The title row is repeated at the head of the second page, and the page's own rows follow
    // from 11.
    sheet.Layout().titles = "$A$1:$IV$1";
    const auto titled = SheetPrinter(sheet).Paginate(width, height);
    EXPECT_EQ(titled[1].rows.front(), 1);
    EXPECT_EQ(titled[1].rows[1], 11);
    sheet.RowBreaks().clear();
    sheet.Layout().titles.clear();
    sheet.Layout().fitToPage = true;
    sheet.Layout().fitHPages = 1;
    sheet.Layout().fitVPages = 1;
    EXPECT_EQ(SheetPrinter(sheet).Paginate(width, height).size(), 1u);
    // Fitted to one page wide, the last of a list's columns stays on the page however the widths round.
    const int widths[] = {2560, 2560, 3950, 5047, 2414, 2853, 2853, 3803, 4242, 4242, 2377, 2779};
    for (int c = 1; c <= 12; ++c) {
        sheet.Column(c).width = widths[c - 1];
        sheet.SetNumber(1, c, c);
    }
    // So many pages are allowed downwards that the height no longer limits the scale, and the
    // width alone decides it.
    sheet.Layout().fitVPages = 30000;
    // A hundred neighbouring widths give as many slightly different scales. One whose rounding
    // pushed column 12 off the page would show up as a page with fewer than 12 columns.
    for (int last = 2000; last < 2100; ++last) {
        sheet.Column(12).width = last;
        for (const PrintedPage& page : SheetPrinter(sheet).Paginate(width, height))
            ASSERT_EQ(page.cols.size(), 12u) << last;
    }

    // &L, &C and &R open the sections, and font codes belong to the section they stand in. &P and
    // &N become page 2 of 5, a quoted name sets the font, and the digits after "&" up to the first
    // other character set the size. In "&RR &&" the second R is text and the double sign gives one
    // "&".
    const HeaderParts parts = ParseHeader("&LLeft &B&P/&N&C&\"Courier\"&12Mid&RR &&", 2, 5, "x.vts", "S");
    EXPECT_EQ(parts.left.text, "Left 2/5");
    EXPECT_TRUE(parts.left.bold);
    EXPECT_EQ(parts.centre.text, "Mid");
    EXPECT_EQ(parts.centre.fontName, "Courier");
    EXPECT_EQ(parts.centre.fontSize, 12);
    EXPECT_EQ(parts.right.text, "R &");
}

TEST(SheetPrinting, SecondBookWritesPdfWithoutADialog)
{
    const testing_support::TempFolder folder;
    QWidget owner;
    reports::TRaporBookDevX book(&owner);
    book.SetTextRC(1, 1, "Toplam");
    book.SetNumberRC(1, 2, 42);
    // The kind is passed along with the path, so nothing has to be asked; a dialog would hold the
    // test up here.
    book.Write(folder.File("r.pdf"), reports::FileKind::Pdf);
    QFile pdf(folder.File("r.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
