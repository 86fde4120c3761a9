// The report window frame: its books, cell keys, links, number formats, column widths and menus.
#include "core/report_list.h"
#include "reports/list_report.h"
#include "reports/sheet_book.h"
#include "support/decimal_session.h"
#include "support/qt_printers.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

using reports::TRaporForm;
using testing_support::DecimalSession;

std::unique_ptr<TRaporForm> Window(bool formulaOne)
{
    core::SetUseFormulaOneBook(formulaOne);
    std::unique_ptr<TRaporForm> form(forms::TBasisVrnForm::Create<TRaporForm>(nullptr, -1, -1));
    core::SetUseFormulaOneBook(true);
    return form;
}

TEST(ReportFrame, BooksKeysLinksAndNumberFormats)
{
    const DecimalSession decimals;
    auto first = Window(true);
    auto second = Window(false);
    EXPECT_EQ(first->MaxRow(), 16384);
    EXPECT_EQ(second->MaxRow(), 2147483646);
    EXPECT_TRUE(first->RaporBook().GetIsClassic());
    EXPECT_FALSE(second->RaporBook().GetIsClassic());

    first->RaporBook().SetNumSheets(2);
    first->RaporBook().SetSheet(2);
    EXPECT_EQ(first->GetLinkKey(15, 3), "2#15#3");
    auto link = std::make_unique<links::TVrnFormLink>();
    link->ModulNo = 4;
    first->StoreLink(15, 3, std::move(link));
    auto later = std::make_unique<links::TVrnFormLink>();
    later->ModulNo = 5;
    first->StoreLink(15, 3, std::move(later));
    ASSERT_TRUE(first->LinkAt(15, 3));
    EXPECT_EQ(first->LinkAt(15, 3)->ModulNo, 5);
    EXPECT_FALSE(first->LinkAt(1, 1));

    EXPECT_EQ(first->GetNumberFormat("#,##0", forms::TQJDType::ndstTutar, 2), "#,##0");
    EXPECT_EQ(second->GetNumberFormat("", forms::TQJDType::ndstTutar, 2), "#,###,0.00");
    EXPECT_EQ(second->GetNumberFormat("", forms::TQJDType::ndstMiktar, 3), "#,###,0");
    EXPECT_EQ(second->ColumnKind(3), forms::TQJDType::ndstMiktar);
}

TEST(ReportFrame, CapsWideColumnsAndLocksDesignCommandsWithoutAnIdentifier)
{
    auto form = Window(true);
    form->RaporBook().SetTextRC(1, 1, QString(400, QLatin1Char('x')));
    form->VrnSetColWidth(-1, 1, -1, 1, false);
    EXPECT_EQ(form->RaporBook().GetColWidth(1), reports::MaxColumnWidth);
    form->SetBitti(false, false);
    for (const char* name : {"mnOzelSakla", "mnOzelOku", "mnTaslakAyar"})
        EXPECT_FALSE(form->FindAction(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form->OptionsMenu()->isEnabled());
    form->ReportUniqueID = "CARIFARK";
    form->SetBitti(true, false);
    EXPECT_TRUE(form->FindAction("mnOzelSakla")->isEnabled());
    EXPECT_TRUE(form->Finished());
}

} // namespace
