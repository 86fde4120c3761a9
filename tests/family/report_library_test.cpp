// The family's report library and form bridge: layouts and designs kept per report, programs opened by links.
#include "core/bridges.h"
#include "core/report_list.h"
#include "family/bridge_library.h"
#include "family/chart_window.h"
#include "family/report_library.h"
#include "forms/chart_caller.h"
#include "links/program_opener.h"
#include "platform/library.h"
#include "reports/list_report.h"
#include "reports/page_setup_form.h"
#include "reports/report_library.h"
#include "reports/sheet_book.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(ReportLibrary, KeepsPageLayoutsAndDesignsPerReport)
{
    const auto library = platform::FindLibrary(reports::ReportLibrary);
    ASSERT_TRUE(library);
    std::unique_ptr<reports::TPrinterForm> form(forms::TBasisVrnForm::Create<reports::TPrinterForm>(nullptr, -1, -1));
    form->ReportUnqId = "CARIFARK";
    reports::HeaderCells header{}, footer{}, read{}, readFooter{};
    header[0][1] = "Cari Fark Listesi";
    footer[3][2] = "Sayfa";
    EXPECT_FALSE(library->Call(reports::SayfaDuzeniOkuEntry, nullptr, form.get(), read, readFooter));
    library->Call(reports::SayfaDuzeniSaklaEntry, nullptr, form.get(), header, footer);
    ASSERT_TRUE(library->Call(reports::SayfaDuzeniOkuEntry, nullptr, form.get(), read, readFooter));
    EXPECT_EQ(read, header);
    EXPECT_EQ(readFooter, footer);
    form->ReportUnqId = "STOKFARK";
    EXPECT_FALSE(library->Call(reports::SayfaDuzeniOkuEntry, nullptr, form.get(), read, readFooter));

    core::SetUseFormulaOneBook(true);
    std::unique_ptr<reports::TRaporForm> window(forms::TBasisVrnForm::Create<reports::TRaporForm>(nullptr, -1, -1));
    window->ReportUniqueID = "CARIFARK";
    window->RaporBook().SetTextRC(2, 3, "saklı");
    library->Call(reports::RaporSaklaEntry, nullptr, window.get());
    window->RaporBook().SetTextRC(2, 3, "değişti");
    library->Call(reports::RaporOkuEntry, nullptr, window.get());
    EXPECT_EQ(window->RaporBook().GetTextRC(2, 3), "saklı");
}

TEST(ReportLibrary, TheFormBridgeOpensOurProgramsAndSaysSoForOthers)
{
    QStringList shown;
    family::SetDialogAnswerer([&](const QString& text, int) {
        shown << text;
        return 7;
    });
    QString opened;
    links::SetProgramOpener([&](int module, int program, const QString& payload) {
        if (module != 24)
            return false;
        opened = QStringLiteral("%1/%2 %3").arg(module).arg(program).arg(payload);
        return true;
    });
    core::ExecuteVorelkForm(24, 15, "{\"Controls\":[]}");
    EXPECT_EQ(opened, "24/15 {\"Controls\":[]}");
    EXPECT_TRUE(shown.isEmpty());
    core::ExecuteVorelkForm(4, 16, "{}");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains("16")) << shown.front().toStdString();
    links::SetProgramOpener(nullptr);
    family::SetDialogAnswerer(nullptr);
}

TEST(ReportLibrary, ChartsTheSelectionOfABook)
{
    QWidget owner;
    reports::SheetBook book(&owner);
    book.SetTextRC(1, 1, "");
    book.SetTextRC(1, 2, "Borç");
    book.SetTextRC(2, 1, "A");
    book.SetNumberRC(2, 2, 10);
    book.SetTextRC(3, 1, "B");
    book.SetNumberRC(3, 2, 5);
    book.SetSelection(1, 1, 3, 2);
    family::RegisterChartLibrary();
    const auto library = platform::FindLibrary(forms::ChartLibraryFile);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->Call(forms::PrepChartByReportEntry, static_cast<QObject&>(book)));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("family::ChartWindow"))
            top->close();
}

} // namespace
