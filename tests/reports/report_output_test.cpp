// What a report window saves, as outside readers see it: a workbook with its numbers as numbers and its texts as
// texts, and a PDF of the pages the report takes.
#include "core/report_list.h"
#include "reports/list_report.h"
#include "support/qt_printers.h"
#include "support/save_dialog.h"
#include "support/temp_folder.h"
#include "workbook_part.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using reports::TRaporForm;

// The pages of a PDF file: the page objects, and the count its page tree gives.
std::pair<int, int> PdfPages(const QByteArray& pdf)
{
    const int objects = static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral(R"(/Type\s*/Page(?![s\w]))"))));
    const auto tree =
        QRegularExpression(QStringLiteral(R"(/Type\s*/Pages\b[^>]*/Count\s+(\d+))")).match(QString::fromLatin1(pdf));
    return {objects, tree.hasMatch() ? tree.captured(1).toInt() : -1};
}

TEST(ReportOutput, SavedWorkbookAndPdfReadAsAnOutsideReaderWould)
{
    const testing_support::TempFolder folder;
    core::SetUseFormulaOneBook(false);
    std::unique_ptr<TRaporForm> form(forms::TBasisVrnForm::Create<TRaporForm>(nullptr, -1, -1));
    core::SetUseFormulaOneBook(true);
    reports::IRaporBook& book = form->RaporBook();
    book.SetTextRC(1, 1, "=SUM(B2:B3)");
    book.SetTextRC(1, 2, "Tutar");
    for (int r = 2; r <= 120; ++r) {
        book.SetTextRC(r, 1, QStringLiteral("Satır %1").arg(r));
        book.SetNumberRC(r, 2, r * 1000.25);
    }
    form->ReportExcelFileName = folder.File("rapor");
    form->ReportPDFFileName = folder.File("rapor");
    form->DigerDosyalariSakla();

    const QString xml = reports_test::WorkbookPart(folder.File("rapor.XLS"), "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(xml.isEmpty());
    // Numbers carry no type, so they are numbers; every text is a shared string, the one with "=" too.
    EXPECT_TRUE(xml.contains(QRegularExpression(R"(<c r="B2"( s="\d+")?><v>2000.5</v></c>)"))) << xml.toStdString();
    const QRegularExpression numberCell(R"re(<c r="B(\d+)"[^>]*>)re");
    for (auto it = numberCell.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) != "1") {
            EXPECT_FALSE(match.captured(0).contains(" t=")) << match.captured(0).toStdString();
        }
    }
    EXPECT_FALSE(xml.contains("inlineStr"));
    EXPECT_FALSE(xml.contains("<f>"));
    EXPECT_TRUE(xml.contains(QRegularExpression(R"(<c r="A1"( s="\d+")? t="s">)"))) << xml.toStdString();
    EXPECT_TRUE(reports_test::WorkbookPart(folder.File("rapor.XLS"), "xl/sharedStrings.xml").contains("=SUM(B2:B3)"));

    QFile pdf(folder.File("rapor.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1."));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // 120 rows of 12.75 points on A4 with the default margins: 54 rows a page.
    EXPECT_EQ(PdfPages(bytes), std::make_pair(3, 3));
}

TEST(ReportOutput, SaveAsOnTheSecondBookOffersItsOwnKindsAndNamesTheFileByTheChosenOne)
{
    const testing_support::TempFolder folder;
    core::SetUseFormulaOneBook(false);
    std::unique_ptr<TRaporForm> form(forms::TBasisVrnForm::Create<TRaporForm>(nullptr, -1, -1));
    core::SetUseFormulaOneBook(true);
    unsigned row = 1;
    form->RaporBas(0, "Tutar", 0, row, 1, 0, false, forms::TQJDType::ndstNone);
    form->RaporBas(0, "12,5", 1, row, 2, 0, true, forms::TQJDType::ndstNone);
    const struct {
        const char* pattern;
        const char* file;
        const char* start;
    } kinds[] = {{"(*.xlsx)", "liste.xlsx", "PK"},
                 {"(*.txt)", "liste.txt", "Tutar\t"},
                 {"(*.html)", "liste.html", "<!DOCTYPE html>"},
                 {"(*.Pdf)", "liste.Pdf", "%PDF-"}};
    for (const auto& kind : kinds) {
        testing_support::AnswerSaveDialog(QLatin1String(kind.pattern), folder.File("liste"));
        form->FindAction(QStringLiteral("mnKaydet"))->trigger();
        QFile file(folder.File(QLatin1String(kind.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kind.file;
        EXPECT_TRUE(file.readAll().startsWith(kind.start)) << kind.file;
    }
    EXPECT_FALSE(QFile::exists(folder.File("liste")));
}

} // namespace
