#include "core/report_list.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>
#include <thread>

using core::TReportList;

TEST(ReportList, ItemsTravelAsXml)
{
    TReportList list;
    EXPECT_EQ(list.XMLData().trimmed(), QStringLiteral("<RaporListesi/>"));
    auto items = list.Items();
    EXPECT_TRUE(list.XMLData().contains(QStringLiteral("<Raporlar/>")));
    items.Add().SetBaslik(QStringLiteral("ikinci"));
    items.Add().SetBaslik(QStringLiteral("üçüncü"));
    auto first = items.Insert(0);
    first.SetTip(3);
    first.SetModul(24);
    first.SetBaslik(QStringLiteral("Stok listesi"));
    first.SetDosyaAdi(QStringLiteral("stok.rep"));
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Rapor(0).Baslik(), QStringLiteral("Stok listesi"));
    EXPECT_EQ(items.Rapor(2).Baslik(), QStringLiteral("üçüncü"));

    TReportList copy;
    copy.SetXMLData(list.XMLData());
    const auto copied = copy.Items().Rapor(0);
    EXPECT_EQ(copied.Tip(), 3);
    EXPECT_EQ(copied.Modul(), 24);
    EXPECT_EQ(copied.DosyaAdi(), QStringLiteral("stok.rep"));
    EXPECT_THROW(copy.Items().Rapor(1).Tip(), platform::EConvertError);
    EXPECT_THROW(copy.Items().Rapor(3), platform::Exception);

    EXPECT_THROW(copy.SetXMLData(QStringLiteral("<RaporListesi>")), platform::Exception);
    EXPECT_THROW(copy.SetXMLData(QStringLiteral("<Other/>")), platform::Exception);
    EXPECT_EQ(copy.Items().Count(), 3); // a refused text leaves the list as it was

    list.ClearReportList();
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(items.Count(), 3); // an earlier view keeps the old document
}

TEST(ReportList, TheLoadingThreadUsesTheFirstBook)
{
    EXPECT_TRUE(core::UseFormulaOneBook());
    bool other = true;
    std::thread([&other] { other = core::UseFormulaOneBook(); }).join();
    EXPECT_FALSE(other);
}
