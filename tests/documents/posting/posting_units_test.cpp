// The reduced-VAT library call without its library, and the product-configuration switch of document kinds.
#include "documents/posting/posting_units.h"
#include "transfer/company_fixture.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "family/bridge_library.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Each test runs with the program's dialogs answered by a recorder, so a message that would wait
// for the user lands in shown and gets a yes. The library test reads its text back from there; the
// configuration test instead changes the approved version and the parameter table, and asks
// BelgedeKonfigurasyonVarmi again after each change.
class PostingUnits : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        family::SetDialogAnswerer([this](const QString& text, int) {
            shown << text;
            return core::AnswerYes;
        });
    }
    void TearDown() override
    {
        // The answerer holds this, so it is taken out before the fixture goes away; a later dialog
        // would otherwise call into a destroyed object.
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    QStringList shown;
};

TEST_F(PostingUnits, WithoutTheReducedVatLibraryTheUserSeesItsPath)
{
    int block = 0;
    EXPECT_FALSE(IndKDVFatGirisCagir(u"A00000000000001"_s, 1, u"C1"_s, &block));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(session->Prog_Dir() + u"IndKDV.DLL "_s)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(core::MesajGetir(1362, 11) + u"\r\nHata Kodu "_s)) << shown[0].toStdString();
    // 126 is the Windows error for a module that cannot be found.
    EXPECT_TRUE(shown[0].endsWith(u"Hata Kodu 126"_s));
}

TEST_F(PostingUnits, ConfigurationFollowsTheColumnOfTheSalesKinds)
{
    session->OnayliVer().SetMajor(5);
    session->OnayliVer().SetMinor(0);
    session->OnayliVer().SetRelease(10);
    Exec(u"ORNEK"_s, u"DELETE FROM TBLCONFIGPARAMS; INSERT INTO TBLCONFIGPARAMS VALUES ('E', 'H', 'E')"_s);
    // Plain SQL changes the table behind the cache, so the query is run again after each change,
    // before the next question.
    erp::GetCachedSQLQuery(u"CONFIGPARAMS"_s, u"SELECT * FROM CONFIGPARAMS"_s, true);
    EXPECT_TRUE(BelgedeKonfigurasyonVarmi(TAltFat::afSSip));
    EXPECT_FALSE(BelgedeKonfigurasyonVarmi(TAltFat::afSatTalep));
    EXPECT_TRUE(BelgedeKonfigurasyonVarmi(TAltFat::afSatTeklif));
    EXPECT_FALSE(BelgedeKonfigurasyonVarmi(TAltFat::afASip));

    Exec(u"ORNEK"_s, u"UPDATE TBLCONFIGPARAMS SET SIPARIS_KONFIG = NULL"_s);
    erp::GetCachedSQLQuery(u"CONFIGPARAMS"_s, u"SELECT * FROM CONFIGPARAMS"_s, true);
    // NULL counts as not configured, the same as 'H'.
    EXPECT_FALSE(BelgedeKonfigurasyonVarmi(TAltFat::afSSip));

    // Before the approved version nothing is configured.
    session->OnayliVer().SetRelease(9);
    EXPECT_FALSE(BelgedeKonfigurasyonVarmi(TAltFat::afSatTeklif));
}

} // namespace
