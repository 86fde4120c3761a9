/*
 * Checks what an ERP session loads from its company's tables, which statements it sends and how it
 * takes part in the process-wide session slots. The fixture creates the databases on a recording
 * server and then a session on them; a test calls Load itself, after any change to the tables,
 * when it needs the parameters. Sent statements are read back from the server as text and split
 * into arguments. The slots, the debug output and the process parameters outlive a test, so they
 * have to be put back.
 */
#include "core/debug_log.h"
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_lists.h"
#include "core/sql_dialect.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "erp/erp_global.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/message_library.h"
#include "forms/form_session.h"
#include "platform/settings_store.h"
#include "platform/string_list.h"
#include "support/recording_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <ranges>

using namespace erp;

namespace {

// The row in SIRKETLER30 spells this name out again; the two have to change together for the
// company's year to be found.
constexpr const char* Company = "FIRMA2024";

// The arguments of a call, split at the commas outside its literals.
QStringList Arguments(const QString& text)
{
    // Starts with one empty argument so that last() is valid from the first character. An empty
    // text therefore gives one empty argument, not none.
    QStringList arguments{QString()};
    bool inside = false;
    for (const QChar c : text) {
        // A doubled apostrophe inside a literal switches twice and so changes nothing: 'O''Neil,
        // x',2 gives two arguments. Apostrophes and blanks are kept, so callers trim and compare
        // with the quotes.
        if (c == QLatin1Char('\''))
            inside = !inside;
        if (c == QLatin1Char(',') && !inside)
            arguments << QString();
        else
            arguments.last() += c;
    }
    return arguments;
}

// Global because the debug output is a plain function, which cannot carry a reference to the test.
// A test clears it before it starts listening.
QStringList debugLines;
void CollectDebugLine(const QString& line)
{
    debugLines << line;
}

// A 2024 company with a head office (branch 0), branches 1 and 2, and an inactive branch 3.
class ErpSession : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterMessageLibrary();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        // The services are installed before the session is created and loads anything.
        InstallSessionServices();
        server.Exec(QStringLiteral("VORELK"),
                    QStringLiteral("CREATE TABLE SIRKETLER30 (SIRKET VARCHAR(30), SIRKETYILI INT);"
                                   "INSERT INTO SIRKETLER30 VALUES ('FIRMA2024', 2024);"));
        // The whole company in one batch. The TBLPARAM row fills six columns and leaves the rest
        // NULL, which the tests use to see the defaults. The rate 18.004 has more decimals than
        // the session keeps.
        server.Exec(
            QLatin1String(Company),
            QStringLiteral(
                "CREATE TABLE TBLPARAM (SUBE_KODU INT, LOCAL_DEPO VARCHAR(50), PROMOSYON VARCHAR(50), FIAT_SISTEMI VARCHAR(50), HES_SEV_SAB VARCHAR(50), HS_SEV INT, BIRDEN_FAZLA_KASA VARCHAR(50), FIRMA_DOV_TIPI INT, PLASIYER_VAR VARCHAR(50), DOKUMAN INT, DOVIZ_TAKIBI VARCHAR(50), DOVIZ_CEVRIM INT, CRAPKOD VARCHAR(50), MH_HES_ENT VARCHAR(50), MSEN_ENT VARCHAR(50), MSEN_HES_KOD VARCHAR(50), MCEK_ENT VARCHAR(50), MCEK_HES_KOD VARCHAR(50), BSEN_ENT VARCHAR(50), BSEN_HES_KOD VARCHAR(50), BCEK_ENT VARCHAR(50), BCEK_HES_KOD VARCHAR(50), MUH_MUSTD VARCHAR(50), MUH_SATD VARCHAR(50), MUST_HES_KOD VARCHAR(50), SAT_HES_KOD VARCHAR(50), ALIS_HES_DET VARCHAR(50), ALIS_HES_KOD VARCHAR(50), IADEAL_HES_KOD VARCHAR(50), SATIS_HES_DET VARCHAR(50), SATIS_HES_KOD VARCHAR(50), IADESAT_HES_KOD VARCHAR(50), SAT_HES_KOD1 VARCHAR(50), SAT_HES_KOD2 VARCHAR(50), SAT_HES_KOD3 VARCHAR(50), SATIS_FATURA_ENT VARCHAR(50), ALIS_FATURA_ENT VARCHAR(50), DEPO_TRANS_ENT VARCHAR(50), OKOD1_SATMUHKODD VARCHAR(50), SATIS_KOD_ADEDI INT, SAT_ISK_ENT VARCHAR(50), ALIS_ISK_ENT VARCHAR(50), OZELKOD2DEGISIM VARCHAR(50), OZELKOD2DEGERI VARCHAR(50), MIK_MUHA_GECSIN VARCHAR(50), SAT_ISK_AL_DEGIS VARCHAR(50), BIRDEN_FAZLA_KDV VARCHAR(50), KAC_KDV INT, MALBAZINDA_ISKONTO VARCHAR(50), HANGI_ISKONTO VARCHAR(50), ALISK_MBAZ VARCHAR(50), SATISK_MBAZ VARCHAR(50), ALISK_HANGI_SATKOD VARCHAR(50), SATISK_HANGI_SATKOD VARCHAR(50), HANGI_MIKTAR VARCHAR(50), MALBAZKDV VARCHAR(50), YEDEK18 VARCHAR(50), YEDEK25 INT, YEDEK3 VARCHAR(50), YEDEK4 VARCHAR(50), SCRIPTSYSTEM VARCHAR(50), YEDEK60 VARCHAR(50), YUVARLAMA_KODU VARCHAR(50), YEDEK33 INT, ISLTIPBAZHESKODDEGISIM VARCHAR(50), YEDEK1 VARCHAR(50), YEDEK2 VARCHAR(50), KF_ENT_BORCKOD VARCHAR(50), KF_ENT_ALACKOD VARCHAR(50), USER_SOR VARCHAR(50), OTOMATIK_ISLEM_TIPI VARCHAR(50), YEDEK31 INT, YEDEK32 INT, YEDEK11 VARCHAR(50), YEDEK12 VARCHAR(50), YEDEK16 VARCHAR(50), YEDEK17 VARCHAR(50), EPOSTAVAR VARCHAR(50), YEDEK19 VARCHAR(50), SMTPSNAME VARCHAR(50), SMTPUNAME VARCHAR(50), SMTPUPWD VARCHAR(50), YEDEK14 VARCHAR(50), YEDEK15 VARCHAR(50), YEDEK20 VARCHAR(50), DETAYLI_FIAT_LISTESI VARCHAR(50), ILERIGUVENLIKSISTEMI VARCHAR(50), WORKPLACEVARMI VARCHAR(50), YEDEK34 INT, FORMBAZIGUVENLIK VARCHAR(50), HIZLIREHBERKULLAN VARCHAR(50), YEDEK6 VARCHAR(50), YEDEK7 VARCHAR(50), MUHENTEG INT, MUHCEVRIMICI INT, MUHTERSKAYIT INT, YEDEK21 INT, YEDEK22 INT, YEDEK23 INT, YEDEK24 INT, SEVIYELER1 INT, SEVIYELER2 INT, SEVIYELER3 INT, SEVIYELER4 INT, SEVIYELER5 INT, SEVIYELER6 INT, SEVIYELER7 INT, SEVIYELER8 INT, KODUN_DEGERI_1 VARCHAR(50), KODUN_DEGERI_2 VARCHAR(50), KODUN_DEGERI_3 VARCHAR(50), KODUN_DEGERI_4 VARCHAR(50), SATIS_KODU_1 VARCHAR(50), SATIS_KODU_2 VARCHAR(50), SATIS_KODU_3 VARCHAR(50), SATIS_KODU_4 VARCHAR(50), ALISM_HES_KOD_1 VARCHAR(50), ALISM_HES_KOD_2 VARCHAR(50), SATISM_HES_KOD_1 VARCHAR(50), SATISM_HES_KOD_2 VARCHAR(50), KDV_ORAN_1 FLOAT, KDV_ORAN_2 FLOAT, KDV_ORAN_3 FLOAT, KDV_ORAN_4 FLOAT, KDV_ORAN_5 FLOAT, KDV_ORAN_6 FLOAT, KDV_ORAN_7 FLOAT, IND_KDV_HES_KOD_1 VARCHAR(50), IND_KDV_HES_KOD_2 VARCHAR(50), IND_KDV_HES_KOD_3 VARCHAR(50), IND_KDV_HES_KOD_4 VARCHAR(50), IND_KDV_HES_KOD_5 VARCHAR(50), IND_KDV_HES_KOD_6 VARCHAR(50), IND_KDV_HES_KOD_7 VARCHAR(50), TAHED_KDV_HES_KOD_1 VARCHAR(50), TAHED_KDV_HES_KOD_2 VARCHAR(50), TAHED_KDV_HES_KOD_3 VARCHAR(50), TAHED_KDV_HES_KOD_4 VARCHAR(50), TAHED_KDV_HES_KOD_5 VARCHAR(50), TAHED_KDV_HES_KOD_6 VARCHAR(50), TAHED_KDV_HES_KOD_7 VARCHAR(50), IADEKDVIND_1 VARCHAR(50), IADEKDVIND_2 VARCHAR(50), IADEKDVIND_3 VARCHAR(50), IADEKDVIND_4 VARCHAR(50), IADEKDVIND_5 VARCHAR(50), IADEKDVIND_6 VARCHAR(50), IADEKDVIND_7 VARCHAR(50), IADEKDVODE_1 VARCHAR(50), IADEKDVODE_2 VARCHAR(50), IADEKDVODE_3 VARCHAR(50), IADEKDVODE_4 VARCHAR(50), IADEKDVODE_5 VARCHAR(50), IADEKDVODE_6 VARCHAR(50), IADEKDVODE_7 VARCHAR(50));"
                "INSERT INTO TBLPARAM (SUBE_KODU, YEDEK33, LOCAL_DEPO, KDV_ORAN_1, HS_SEV, SEVIYELER1) VALUES (0, 2, 'E', 18.004, 2, 3);"
                "CREATE TABLE TBLMUHAPRM (ISLETME_KODU INT, DOVIZLI_MUHASEBE VARCHAR(1), REF VARCHAR(1), YEDEK4 VARCHAR(1),"
                " YEDEK8 VARCHAR(1));"
                "INSERT INTO TBLMUHAPRM VALUES (0, 'N', 'E', 'E', '');"
                "CREATE TABLE TBLCARIPARAM (ISLETME_KODU INT, C_YEDEK1 INT); INSERT INTO TBLCARIPARAM VALUES (0, 2);"
                "CREATE TABLE TBLSTOKPARAM (ISLETME_KODU INT, OZEL_MALIYET VARCHAR(1), C_YEDEK2 VARCHAR(1), C_YEDEK5 VARCHAR(1),"
                " C_YEDEK6 VARCHAR(1), C_YEDEK7 VARCHAR(1), C_YEDEK8 VARCHAR(1));"
                "INSERT INTO TBLSTOKPARAM VALUES (0, 'E', 'H', 'E', 'E', '', NULL);"
                "CREATE TABLE TBLLOGPARAM (SUBE_KODU INT, LOGTUTULSUN VARCHAR(1), RAPLOGAYAZILSIN VARCHAR(1),"
                " DUZELTESKITUT VARCHAR(1));"
                "INSERT INTO TBLLOGPARAM VALUES (0, '1', '1', '0');"
                "CREATE TABLE TBLSUBELER (SUBE_KODU INT, MERKEZMI VARCHAR(1), AKTIF VARCHAR(1), ISLETME_KODU INT);"
                "INSERT INTO TBLSUBELER VALUES (0, 'E', 'E', 0), (1, 'H', 'E', 0), (2, 'H', 'E', 0), (3, 'H', 'H', 0),"
                " (4, 'H', NULL, 0);"
                "CREATE TABLE TBLPRGPRM (PRGID INT, SUBE_KODU INT, ANAHTAR VARCHAR(50), DEGER VARCHAR(250));"
                "INSERT INTO TBLPRGPRM VALUES (0, 0, 'SMSACIK', 'E');"));
        session = core::TBasisClass::Create<TG_VClass>(core::TVorelkProgram::npProf);
        session->SetDataBaseName(QLatin1String(Company));
        // Branch 0 is the head office and also the branch of the parameter rows, so Load finds
        // them.
        session->SetVorelk_Sube(0);
        session->SetVorelk_User(1);
        session->SetVorelk_User_Name(QStringLiteral("ADMIN"));
        session->SetAdminMi(true);
    }
    void TearDown() override
    {
        // Tracing is switched off before the session is released, so nothing more reaches
        // debugLines. A test that stopped halfway is put back here as well.
        core::SetDebugOutput(nullptr);
        core::SetProcessParameters({});
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    // Not part of SetUp, so that a test can change the tables first or do without the parameters.
    // A second call loads everything again into the same session.
    void Load()
    {
        data::TXQuery query;
        session->ParamDoldur(query);
    }

    testing_support::TempFolder settings;
    // Declared before the session, so the server is destroyed after it.
    testing_support::RecordingServer server;
    std::unique_ptr<TG_VClass> session;
};

} // namespace

TEST_F(ErpSession, LoadsTheCompanyParametersAndItsActiveBranches)
{
    Load();
    EXPECT_TRUE(session->ParamLoaded());
    EXPECT_EQ(session->YuvarlamaBazi(), 2);
    EXPECT_EQ(session->SirketYili(), 2024);
    EXPECT_EQ(session->MerkezKodu(), 0);
    EXPECT_EQ(session->SubelerListesi().ToQStringList(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(session->Sube_Sayisi(), 2);
    // The index counts from 0 in the list of active branches {1, 2}, so index 1 is branch 2.
    EXPECT_EQ(session->GetSube_Kodu(1), 2);
    EXPECT_EQ(session->WhereXValue(), QStringLiteral(" (SUBE_KODU = 0) "));
    EXPECT_EQ(core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("DOVIZ")),
              QStringLiteral("VORELK..YTLDOVIZ"));
    EXPECT_EQ(session->Local_Depo(), QLatin1Char('E'));
    // PROMOSYON is NULL in the row and reads as 'H', that is, no.
    EXPECT_EQ(session->Promosyon(), QLatin1Char('H'));
    // 18.004 is rounded to two decimals, 18.00.
    EXPECT_DOUBLE_EQ(session->GetKdvOranArr(1), 18.0);
    EXPECT_EQ(session->Muh_Ozel().Get_Seviyeler(1), 3);
    // 'N' in variant 0 with an empty YEDEK8 reads as 'F'.
    EXPECT_EQ(session->Dovizli_Muhasebe(), QLatin1Char('F'));
    EXPECT_TRUE(session->SubeliMuhasebe());
    EXPECT_TRUE(session->RefKullanim());
    EXPECT_EQ(session->CariKulTipi(), TCariKulTipi::CktSubeli);
    // C_YEDEK6 is 'E' and C_YEDEK7 is empty here. TheOwnErpStoreAndItsHolders sets the reverse
    // pair and gets csTSYok.
    EXPECT_EQ(session->CSKulTip(), TCSKulTip::csTSVar);
    EXPECT_EQ(session->EsnekAcikTipi(), QLatin1Char('Y'));
    // The log table holds '1' where the session gives 'E'.
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));
    EXPECT_TRUE(session->VorelkSMSAcik());
    EXPECT_EQ(session->Vorelk_Modul(), 100);
    EXPECT_EQ(session->DefaultDBValues().ToQStringList(),
              QStringList({QStringLiteral("SUBE_KODU=0"), QStringLiteral("ISLETME_KODU=0")}));

    // Without the parameter row of the record scope nothing counts as loaded.
    server.Exec(QLatin1String(Company), QStringLiteral("DELETE FROM TBLPARAM"));
    // Loading again must also clear what the first load left: LOCAL_DEPO falls back from 'E' to
    // 'H' instead of keeping its old value.
    Load();
    EXPECT_EQ(session->YuvarlamaBazi(), -1);
    EXPECT_FALSE(session->ParamLoaded());
    EXPECT_EQ(session->Local_Depo(), QLatin1Char('H'));
}

TEST_F(ErpSession, TheSessionRowFollowsTheBranchAndKeepsItsPasswordOutOfTracesAndErrors)
{
    // Needed for MerkezKodu, with which the steps below decide whether a branch is the head
    // office.
    Load();
    // Replaces the session procedure by one with 13 text parameters and the given body. It drops
    // the old one first because the test installs two in turn: one that accepts the call and one
    // that fails.
    const auto session13 = [this](const char* body) {
        server.Exec(QLatin1String(Company), QStringLiteral("IF OBJECT_ID('ZQK_ODQVRNSESGUNCELLE') IS NOT NULL "
                                                           "DROP PROCEDURE ZQK_ODQVRNSESGUNCELLE"));
        QStringList parameters;
        for (int i = 1; i <= 13; ++i)
            parameters << QStringLiteral("@P%1 VARCHAR(100)").arg(i);
        server.Exec(QLatin1String(Company), QStringLiteral("CREATE PROCEDURE ZQK_ODQVRNSESGUNCELLE %1 AS %2")
                                                .arg(parameters.join(QStringLiteral(", ")), QLatin1String(body)));
    };
    session13("RETURN");
    server.Exec(QLatin1String(Company), QStringLiteral("CREATE PROCEDURE ZQK_VRNSESSIL AS RETURN"));
    // The arguments of the last call of a procedure that was sent.
    const auto lastCall = [this](const QString& procedure) {
        // Goes from the newest text to the oldest, and takes the last match in a text, as one
        // batch can hold several calls.
        for (const QString& sent : server.SentTexts() | std::views::reverse) {
            const qsizetype at = sent.lastIndexOf(QStringLiteral("EXEC ") + procedure);
            if (at < 0)
                continue;
            // The 5 is the length of "EXEC ". What follows the name is cut at the end of its line
            // and loses a closing semicolon: "EXEC P 1,'E';" gives "1,'E'" for P.
            QString arguments = sent.mid(at + 5 + procedure.size()).section(QStringLiteral("\r\n"), 0, 0).trimmed();
            if (arguments.endsWith(QLatin1Char(';')))
                arguments.chop(1);
            return arguments;
        }
        // Differs from an empty text, which means that the procedure was called without arguments.
        return QStringLiteral("<none>");
    };
    // The password is looked for as it would stand inside a statement, with its apostrophes
    // doubled; the bare form could be missed.
    const QString secret = core::EscapeSingleQuotes(core::DBOturumSifresi());

    struct Step {
        int branch;
        const char* headOffice;
    };
    // Goes back to branch 1 at the end, to show that the row follows each change and not only the
    // first.
    for (const Step& step : {Step{1, "'H'"}, Step{0, "'E'"}, Step{1, "'H'"}}) {
        session->SetVorelk_Sube(static_cast<std::int16_t>(step.branch));
        // Changing the branch does not settle the head office flag in this test, so it is set
        // along with it, before the statement is built.
        session->SetMerkezMi(step.branch == session->MerkezKodu());
        session->VrnSessionAyarla(true);
        const QString call = lastCall(QStringLiteral("ZQK_ODQVRNSESGUNCELLE"));
        const QStringList arguments = Arguments(call);
        // Must hold before arguments 3 and 4 are read. The count is that of the procedure's
        // parameters.
        ASSERT_EQ(arguments.size(), 13) << call.toStdString();
        EXPECT_EQ(arguments[3].trimmed(), QString::number(step.branch));
        EXPECT_EQ(arguments[4].trimmed(), QLatin1String(step.headOffice));
    }
    // Forgets the earlier statements, so that the closing call found below is one sent from here
    // on.
    server.ClearSent();
    session->VrnSessionAyarla(false);
    EXPECT_EQ(lastCall(QStringLiteral("ZQK_VRNSESSIL")), QString());

    session->SetVorelk_UserGrp(-999);
    // Only the text is built, not sent: the procedure with the _EX ending does not exist on this
    // server.
    EXPECT_TRUE(session->SessionStatement(true).startsWith(QStringLiteral("EXEC ZQK_ODQVRNSESGUNCELLE_EX ")));
    // Back to an ordinary group, so that the failing call below goes to the procedure that
    // session13 replaces.
    session->SetVorelk_UserGrp(0);

    debugLines.clear();
    core::SetDebugOutput(&CollectDebugLine);
    // Collector and DEBUG parameter are both set before the failing call, so that its statement is
    // traced.
    core::SetProcessParameters({QStringLiteral("DEBUG")});
    // Severity 16 reaches the client as an error, which the session has to report as an exception.
    session13("RAISERROR('refused', 16, 1)");
    try {
        session->VrnSessionAyarla(true);
        FAIL() << "a failing session statement was not reported";
    } catch (const platform::Exception& error) {
        EXPECT_FALSE(error.Message().contains(secret)) << error.Message().toStdString();
    }
    const QString trace = debugLines.join(QLatin1Char('\n'));
    // First shows that the statement was traced at all; without that, the missing password would
    // prove nothing.
    EXPECT_TRUE(trace.contains(QStringLiteral("ZQK_ODQVRNSESGUNCELLE"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(secret));
}

TEST_F(ErpSession, BindingAnErpSessionWritesBothSlots)
{
    // Both slots are emptied, so whatever is found in them afterwards was put there by the
    // activation.
    core::SetCurrentSession(nullptr);
    core::SetCurrentG_V(nullptr);
    core::ActivateDataGlobal(core::NewDataGlobal(session.get(), nullptr, 0, nullptr));
    EXPECT_EQ(core::CurrentSession(), session.get());
    EXPECT_EQ(CurrentGV(), session.get());

    // A plain session leaves the ERP slot as it was; leaving an ERP block restores both to the saved session.
    auto plain = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    // From here the slots differ: the core slot holds the plain session and the ERP slot still the
    // ERP one.
    core::ActivateDataGlobal(core::NewDataGlobal(plain.get(), nullptr, 0, nullptr));
    EXPECT_EQ(CurrentGV(), session.get());
    const auto block = std::make_shared<TGVStackGlobal>(core::NewDataGlobal(session.get(), nullptr, 0, nullptr));
    block->EnterIPSBlock();
    EXPECT_EQ(core::CurrentSession(), session.get());
    block->LeaveIPSBlock();
    EXPECT_EQ(core::CurrentSession(), plain.get());
    // Leaving writes the saved core session into both slots, so the ERP slot now has the plain
    // session and not the one it held before the block.
    EXPECT_EQ(core::CurrentG_V(), plain.get());
    // The plain session ends with this test, so the ERP slot must not keep its pointer.
    core::SetCurrentG_V(nullptr);
}

TEST_F(ErpSession, TheOwnErpStoreAndItsHolders)
{
    // Nothing is loaded in this test: the values come from the store the session has of its own.
    auto& gv = session->GV();
    EXPECT_EQ(session->TblWhrFN(), QStringLiteral("SUBE_KODU"));
    // The same object each time, so a value written through one call is seen through the next.
    EXPECT_EQ(gv.Get_InvoiceIntegration(), gv.Get_InvoiceIntegration());
    session->SetKdvOranArr(2, 8.005);
    // The half is rounded up: 8.005 becomes 8.01.
    EXPECT_DOUBLE_EQ(session->GetKdvOranArr(2), 8.01);
    // The valid indexes are 1 to 5; the write to 5 below is the upper end.
    for (int index : {0, 6})
        EXPECT_THROW(session->Get_ResHesKod(index), platform::Exception);
    session->Set_ResHesKod(5, QStringLiteral("100"));
    EXPECT_EQ(session->Get_ResHesKod(5), QStringLiteral("100"));
    session->Ent_F().Set_satis_fatura_ent(QLatin1Char('E'));
    // The holder keeps no copy of its own: an 'E' written through Ent_F shows up in the store as
    // WordTrue.
    EXPECT_EQ(gv.Get_InvoiceIntegration()->Get_SalesInvIntegrated(), core::WordTrue);
    session->SetEsnekAcikTipi(QLatin1Char('Y'));
    // The letter is stored as a number, 'Y' as 2.
    EXPECT_EQ(gv.Get_VariantConfDescType(), 2);
    session->SetC_Yedek6(QString());
    session->SetC_Yedek7(QStringLiteral("E"));
    EXPECT_EQ(session->CSKulTip(), TCSKulTip::csTSYok);
    session->SetVorelkPrgId(2);
    session->SetSubeliMuhasebe(true);
    // With program id 2 the flag reads false even though it has just been set. In the loading
    // test, which sets no id, it reads true.
    EXPECT_FALSE(session->SubeliMuhasebe());
}

TEST_F(ErpSession, AccountCodeSubstitutionsOfTheUnitAndBranch)
{
    server.Exec(QLatin1String(Company),
                QStringLiteral("CREATE TABLE TBLHESKODESLES (ISLETME_KODU INT, SUBE_KODU INT, ISLEMTIPI VARCHAR(10),"
                               " KAYNAKHESKOD VARCHAR(40), HEDEFHESKOD VARCHAR(40));"
                               "INSERT INTO TBLHESKODESLES VALUES (1, -1, 'SATIS', '600', '601'),"
                               " (-1, -1, 'ALIS123456', '153', '157'), (2, -1, 'SATIS', '600', '602'),"
                               " (1, 5, 'IADE', '610', '611');"));
    // Unit, branch and head office flag choose the rows, so they are set before the list is
    // filled.
    session->SetIsletme_Kodu(1);
    session->SetVorelk_Sube(3);
    session->SetMerkezMi(false);
    session->FillIslemHesKodlari();
    const auto* list = dynamic_cast<core::TIslemHesKodlari*>(session->IslemHesKodlari());
    ASSERT_NE(list, nullptr);
    // Of the four rows two remain for unit 1 and branch 3: the one of unit 1 without a branch and
    // the one tied to neither. The others belong to unit 2 and to branch 5.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->get_Items(0).HedefMuhKod, QStringLiteral("601"));
    // The operation type is cut to eight characters: ALIS123456 becomes ALIS1234.
    EXPECT_EQ(list->get_Items(1).IslemTipi, QStringLiteral("ALIS1234"));

    QString text = QStringLiteral("gizli");
    // The text is changed in place, and the coded form starts with a marker of five characters,
    // which mid(5) below takes off.
    core::ZXBCodingText(text, true, 7, false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("#ZXB#")));
    QString unmarked = text.mid(5);
    core::ZXBCodingText(unmarked, false, 7, false);
    EXPECT_NE(unmarked, QStringLiteral("gizli")); // without the marker nothing is decoded unless forced
    // The same text can still be decoded here because the refused call above left it as it was.
    core::ZXBCodingText(unmarked, false, 7, true);
    EXPECT_EQ(unmarked, QStringLiteral("gizli"));
    // With the marker in place no force is needed, and the marker is gone from the result.
    core::ZXBCodingText(text, false, 7, false);
    EXPECT_EQ(text, QStringLiteral("gizli"));
}

TEST_F(ErpSession, FormsReadTheCompanysCurrencyConversionFromTheBoundSession)
{
    // Changed before Load, as the session keeps the values it read then.
    server.Exec(QLatin1String(Company), QStringLiteral("UPDATE TBLPARAM SET DOVIZ_CEVRIM = 3"));
    Load();
    // The session is loaded but not yet bound, so forms see the default 0 and not its 3.
    EXPECT_EQ(forms::CurrentFormSession().CurrencyConversion(), 0);
    core::SetCurrentG_V(session.get());
    EXPECT_EQ(forms::CurrentFormSession().CurrencyConversion(), 3);
    // The slot is emptied before TearDown releases the session it points to.
    core::SetCurrentG_V(nullptr);
}
