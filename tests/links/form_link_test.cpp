// Form links: validity, their JSON with its escapes, reading back, the link text and the link file.
#include "forms/desktop_host.h"
#include "links/form_link.h"
#include "support/qt_printers.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using links::TVrnFormLink;

TEST(FormLink, IsValidOnlyWithATargetAndAFirstValue)
{
    // A fresh link counts as empty and also as valid, so running it has to be harmless. Once a
    // module or program is set, validity depends on the target and the first value.
    TVrnFormLink empty;
    EXPECT_TRUE(empty.EmptyLink());
    EXPECT_TRUE(empty.isValid());
    empty.LinkExecute(); // nothing to run
    TVrnFormLink link;
    link.ModulNo = 4;
    link.ProgramNo = 16;
    EXPECT_FALSE(link.isValid());
    // A value of blanks alone does not count as a first value, so adding a control is not enough
    // to make the link valid.
    link.Add().CtrlValue = "  ";
    EXPECT_FALSE(link.isValid());
    link.GetLinkControl(0).CtrlValue = "A1";
    EXPECT_TRUE(link.isValid());
    // Program 16 without a module is neither empty nor valid: the two checks are not opposites of
    // each other.
    link.ModulNo = 0;
    EXPECT_FALSE(link.EmptyLink());
    EXPECT_FALSE(link.isValid());
}

TEST(FormLink, WritesEscapedJsonAndReadsItBack)
{
    TVrnFormLink link;
    link.ModulNo = 1;
    link.ProgramNo = 2;
    link.Description = "Fatura";
    auto& first = link.Add();
    first.CtrlName = "FisNo";
    first.CtrlValue = QStringLiteral("İ\"/");
    first.CtrlPropName = "Text";
    // This control gets no value. Writing the JSON gives it a single space, and the control itself
    // then reads as one space too.
    auto& second = link.Add();
    second.CtrlName = "Cari";
    const QString json = link.ToJsonFull();
    EXPECT_TRUE(json.contains(R"("Value":"\u0130\"\/")")) << json.toStdString();
    EXPECT_TRUE(json.contains(R"("Value":" ")"));
    EXPECT_EQ(second.CtrlValue, " ");
    EXPECT_EQ(link.ToJson().left(12), R"({"Controls":)");

    const auto read = TVrnFormLink::Deserilize(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ModulNo, 1);
    EXPECT_EQ(read->ProgramNo, 2);
    EXPECT_EQ(read->Description, "Fatura");
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->GetLinkControl(0).CtrlValue, QStringLiteral("İ\"/"));
    EXPECT_EQ(read->GetLinkControl(0).CtrlName, "FisNo");
    // The property name "Text" set above does not come back: reading leaves it empty.
    EXPECT_EQ(read->GetLinkControl(0).CtrlPropName, "");
    // Text that is not JSON gives no link at all, while an empty object gives a link with zero
    // numbers and no controls.
    EXPECT_FALSE(TVrnFormLink::Deserilize("abc"));
    const auto bare = TVrnFormLink::Deserilize("{}");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->ModulNo, 0);
    EXPECT_EQ(bare->Count(), 0);

    const QString text = links::LinkText(link);
    ASSERT_TRUE(text.startsWith("vorelkapp://"));
    EXPECT_EQ(QString::fromLatin1(QByteArray::fromBase64(text.mid(12).toLatin1())), link.ToJsonFull());
    EXPECT_EQ(links::Base64Kodla("a"), "YQ==");
    EXPECT_EQ(links::Base64Kodla("ab"), "YWI=");
}

TEST(FormLink, SavesTheLinkFileOnlyInTheTemporaryFolder)
{
    TVrnFormLink link;
    link.ModulNo = 4;
    link.ProgramNo = 16;
    EXPECT_EQ(link.Savetofile(), "");
    link.Add().CtrlValue = "STK001";
    const QString path = link.Savetofile();
    // The file is named after the first control's value, which is why the call above, made without
    // controls, had no path to give.
    ASSERT_EQ(path, forms::GetTempDir() + "STK001.vorelkLnk");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), link.ToJsonFull().toLatin1() + "\r\n");
    // The value becomes a file name, so one with a slash, a backslash or a step to the parent
    // folder could lead out of the temporary folder. Such a value gives an empty path.
    for (const char* outside : {"../x", "a/b", "..\\x"}) {
        link.GetLinkControl(0).CtrlValue = QString::fromLatin1(outside);
        EXPECT_EQ(link.Savetofile(), "") << outside;
    }
}

} // namespace
