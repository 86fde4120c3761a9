// The ERP session on the embedded server: the same statements as on SQL Server, through the family's
// connection library.
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_global.h"
#include "erp/erp_session.h"
#include "erp/program_params.h"
#include "erp/record_log.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/libraries.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace erp;

namespace {

// Builds a shared VORELK database and one company database in a temporary folder of its own for
// each test, so a test may create tables without meeting those of another. Statements reach the
// server in two ways: through the session and the family's connection library, or straight through
// Run.
class ErpOnTheEmbeddedServer : public testing::Test {
protected:
    void SetUp() override
    {
        // The process-wide state comes first: settings folder, parameters and libraries have to be
        // in place before the session is created and uses them.
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterLibraries();
        // Empties the slot, so that a helper loaded by an earlier test is not carried over into
        // this one.
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        // The same folder as in Run, so that the session sees the tables which Run creates.
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data.Path(), QString()});
        InstallSessionServices();
        // The empty braces give a null database name: the databases cannot be connected to before
        // they exist.
        Run({}, "CREATE DATABASE VORELK");
        Run({}, "CREATE DATABASE FIRMA2024");
        Run("VORELK", "CREATE TABLE SIRKETLER30 (SIRKET VARCHAR(30), SIRKETYILI INT)");
        // The company's year is kept here, outside its own database; SirketYili reads 2024 from
        // this row.
        Run("VORELK", "INSERT INTO SIRKETLER30 VALUES ('FIRMA2024', 2024)");
        Run("FIRMA2024",
            "CREATE TABLE TBLPARAM (SUBE_KODU INT, LOCAL_DEPO VARCHAR(50) NULL, PROMOSYON VARCHAR(50) NULL, FIAT_SISTEMI VARCHAR(50) NULL, HES_SEV_SAB VARCHAR(50) NULL, HS_SEV INT NULL, BIRDEN_FAZLA_KASA VARCHAR(50) NULL, FIRMA_DOV_TIPI INT NULL, PLASIYER_VAR VARCHAR(50) NULL, DOKUMAN INT NULL, DOVIZ_TAKIBI VARCHAR(50) NULL, DOVIZ_CEVRIM INT NULL, CRAPKOD VARCHAR(50) NULL, MH_HES_ENT VARCHAR(50) NULL, MSEN_ENT VARCHAR(50) NULL, MSEN_HES_KOD VARCHAR(50) NULL, MCEK_ENT VARCHAR(50) NULL, MCEK_HES_KOD VARCHAR(50) NULL, BSEN_ENT VARCHAR(50) NULL, BSEN_HES_KOD VARCHAR(50) NULL, BCEK_ENT VARCHAR(50) NULL, BCEK_HES_KOD VARCHAR(50) NULL, MUH_MUSTD VARCHAR(50) NULL, MUH_SATD VARCHAR(50) NULL, MUST_HES_KOD VARCHAR(50) NULL, SAT_HES_KOD VARCHAR(50) NULL, ALIS_HES_DET VARCHAR(50) NULL, ALIS_HES_KOD VARCHAR(50) NULL, IADEAL_HES_KOD VARCHAR(50) NULL, SATIS_HES_DET VARCHAR(50) NULL, SATIS_HES_KOD VARCHAR(50) NULL, IADESAT_HES_KOD VARCHAR(50) NULL, SAT_HES_KOD1 VARCHAR(50) NULL, SAT_HES_KOD2 VARCHAR(50) NULL, SAT_HES_KOD3 VARCHAR(50) NULL, SATIS_FATURA_ENT VARCHAR(50) NULL, ALIS_FATURA_ENT VARCHAR(50) NULL, DEPO_TRANS_ENT VARCHAR(50) NULL, OKOD1_SATMUHKODD VARCHAR(50) NULL, SATIS_KOD_ADEDI INT NULL, SAT_ISK_ENT VARCHAR(50) NULL, ALIS_ISK_ENT VARCHAR(50) NULL, OZELKOD2DEGISIM VARCHAR(50) NULL, OZELKOD2DEGERI VARCHAR(50) NULL, MIK_MUHA_GECSIN VARCHAR(50) NULL, SAT_ISK_AL_DEGIS VARCHAR(50) NULL, BIRDEN_FAZLA_KDV VARCHAR(50) NULL, KAC_KDV INT NULL, MALBAZINDA_ISKONTO VARCHAR(50) NULL, HANGI_ISKONTO VARCHAR(50) NULL, ALISK_MBAZ VARCHAR(50) NULL, SATISK_MBAZ VARCHAR(50) NULL, ALISK_HANGI_SATKOD VARCHAR(50) NULL, SATISK_HANGI_SATKOD VARCHAR(50) NULL, HANGI_MIKTAR VARCHAR(50) NULL, MALBAZKDV VARCHAR(50) NULL, YEDEK18 VARCHAR(50) NULL, YEDEK25 INT NULL, YEDEK3 VARCHAR(50) NULL, YEDEK4 VARCHAR(50) NULL, SCRIPTSYSTEM VARCHAR(50) NULL, YEDEK60 VARCHAR(50) NULL, YUVARLAMA_KODU VARCHAR(50) NULL, YEDEK33 INT NULL, ISLTIPBAZHESKODDEGISIM VARCHAR(50) NULL, YEDEK1 VARCHAR(50) NULL, YEDEK2 VARCHAR(50) NULL, KF_ENT_BORCKOD VARCHAR(50) NULL, KF_ENT_ALACKOD VARCHAR(50) NULL, USER_SOR VARCHAR(50) NULL, OTOMATIK_ISLEM_TIPI VARCHAR(50) NULL, YEDEK31 INT NULL, YEDEK32 INT NULL, YEDEK11 VARCHAR(50) NULL, YEDEK12 VARCHAR(50) NULL, YEDEK16 VARCHAR(50) NULL, YEDEK17 VARCHAR(50) NULL, EPOSTAVAR VARCHAR(50) NULL, YEDEK19 VARCHAR(50) NULL, SMTPSNAME VARCHAR(50) NULL, SMTPUNAME VARCHAR(50) NULL, SMTPUPWD VARCHAR(50) NULL, YEDEK14 VARCHAR(50) NULL, YEDEK15 VARCHAR(50) NULL, YEDEK20 VARCHAR(50) NULL, DETAYLI_FIAT_LISTESI VARCHAR(50) NULL, ILERIGUVENLIKSISTEMI VARCHAR(50) NULL, WORKPLACEVARMI VARCHAR(50) NULL, YEDEK34 INT NULL, FORMBAZIGUVENLIK VARCHAR(50) NULL, HIZLIREHBERKULLAN VARCHAR(50) NULL, YEDEK6 VARCHAR(50) NULL, YEDEK7 VARCHAR(50) NULL, MUHENTEG INT NULL, MUHCEVRIMICI INT NULL, MUHTERSKAYIT INT NULL, YEDEK21 INT NULL, YEDEK22 INT NULL, YEDEK23 INT NULL, YEDEK24 INT NULL, SEVIYELER1 INT NULL, SEVIYELER2 INT NULL, SEVIYELER3 INT NULL, SEVIYELER4 INT NULL, SEVIYELER5 INT NULL, SEVIYELER6 INT NULL, SEVIYELER7 INT NULL, SEVIYELER8 INT NULL, KODUN_DEGERI_1 VARCHAR(50) NULL, KODUN_DEGERI_2 VARCHAR(50) NULL, KODUN_DEGERI_3 VARCHAR(50) NULL, KODUN_DEGERI_4 VARCHAR(50) NULL, SATIS_KODU_1 VARCHAR(50) NULL, SATIS_KODU_2 VARCHAR(50) NULL, SATIS_KODU_3 VARCHAR(50) NULL, SATIS_KODU_4 VARCHAR(50) NULL, ALISM_HES_KOD_1 VARCHAR(50) NULL, ALISM_HES_KOD_2 VARCHAR(50) NULL, SATISM_HES_KOD_1 VARCHAR(50) NULL, SATISM_HES_KOD_2 VARCHAR(50) NULL, KDV_ORAN_1 FLOAT NULL, KDV_ORAN_2 FLOAT NULL, KDV_ORAN_3 FLOAT NULL, KDV_ORAN_4 FLOAT NULL, KDV_ORAN_5 FLOAT NULL, KDV_ORAN_6 FLOAT NULL, KDV_ORAN_7 FLOAT NULL, IND_KDV_HES_KOD_1 VARCHAR(50) NULL, IND_KDV_HES_KOD_2 VARCHAR(50) NULL, IND_KDV_HES_KOD_3 VARCHAR(50) NULL, IND_KDV_HES_KOD_4 VARCHAR(50) NULL, IND_KDV_HES_KOD_5 VARCHAR(50) NULL, IND_KDV_HES_KOD_6 VARCHAR(50) NULL, IND_KDV_HES_KOD_7 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_1 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_2 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_3 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_4 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_5 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_6 VARCHAR(50) NULL, TAHED_KDV_HES_KOD_7 VARCHAR(50) NULL, IADEKDVIND_1 VARCHAR(50) NULL, IADEKDVIND_2 VARCHAR(50) NULL, IADEKDVIND_3 VARCHAR(50) NULL, IADEKDVIND_4 VARCHAR(50) NULL, IADEKDVIND_5 VARCHAR(50) NULL, IADEKDVIND_6 VARCHAR(50) NULL, IADEKDVIND_7 VARCHAR(50) NULL, IADEKDVODE_1 VARCHAR(50) NULL, IADEKDVODE_2 VARCHAR(50) NULL, IADEKDVODE_3 VARCHAR(50) NULL, IADEKDVODE_4 VARCHAR(50) NULL, IADEKDVODE_5 VARCHAR(50) NULL, IADEKDVODE_6 VARCHAR(50) NULL, IADEKDVODE_7 VARCHAR(50) NULL)");
        // Only three columns get a value, so loading has to cope with NULL in all the others. The
        // row belongs to branch 0, the one the session is set to below.
        Run("FIRMA2024", "INSERT INTO TBLPARAM (SUBE_KODU, YEDEK33, LOCAL_DEPO) VALUES (0, 2, 'E')");
        // This table and the three parameter tables after it stay without rows, and the parameters
        // must still count as loaded.
        Run("FIRMA2024", "CREATE TABLE TBLMUHAPRM (ISLETME_KODU INT, DOVIZLI_MUHASEBE VARCHAR(1), REF VARCHAR(1),"
                         " YEDEK4 VARCHAR(1), YEDEK8 VARCHAR(1))");
        Run("FIRMA2024", "CREATE TABLE TBLCARIPARAM (ISLETME_KODU INT, C_YEDEK1 INT)");
        Run("FIRMA2024", "CREATE TABLE TBLSTOKPARAM (ISLETME_KODU INT, OZEL_MALIYET VARCHAR(1), C_YEDEK2 VARCHAR(1),"
                         " C_YEDEK5 VARCHAR(1), C_YEDEK6 VARCHAR(1), C_YEDEK7 VARCHAR(1), C_YEDEK8 VARCHAR(1))");
        Run("FIRMA2024", "CREATE TABLE TBLLOGPARAM (SUBE_KODU INT, LOGTUTULSUN VARCHAR(1), RAPLOGAYAZILSIN VARCHAR(1),"
                         " DUZELTESKITUT VARCHAR(1))");
        Run("FIRMA2024",
            "CREATE TABLE TBLSUBELER (SUBE_KODU INT, MERKEZMI VARCHAR(1), AKTIF VARCHAR(1), ISLETME_KODU INT)");
        // Branch 0 is the head office. Of the others only 1 and 2 are active: 3 says 'H' and 4 has
        // NULL, which does not count as active either.
        Run("FIRMA2024", "INSERT INTO TBLSUBELER VALUES (0, 'E', 'E', 0), (1, 'H', 'E', 0), (2, 'H', 'E', 0),"
                         " (3, 'H', 'H', 0), (4, 'H', NULL, 0)");
        Run("FIRMA2024", "CREATE TABLE TBLPRGPRM (ID INT IDENTITY(1,1) PRIMARY KEY, PRGID INT, SUBE_KODU INT,"
                         " ANAHTAR VARCHAR(50), DEGER VARCHAR(250))");
        // The schema's procedure that takes the query information of each write; here it keeps nothing.
        Run("FIRMA2024",
            "CREATE PROCEDURE ZQK_SETQUERYINFO @INFO VARCHAR(4000), @EXTRA VARCHAR(100) AS BEGIN RETURN END");
        // Created last, when the libraries, services and tables it works with are all there.
        session = core::TBasisClass::Create<TG_VClass>(core::TVorelkProgram::npProf);
        session->SetDataBaseName(QStringLiteral("FIRMA2024"));
        session->SetVorelk_Sube(0);
        session->SetVorelk_User(1);
        session->SetVorelk_User_Name(QStringLiteral("ADMIN"));
        session->SetAdminMi(true);
        // Translation of characters is on for every test; LiteralsComeBackUnchanged also switches
        // it off.
        session->SetAutoTranslateChar(true);
    }
    void TearDown() override
    {
        // The session is released while its settings folder is still in force; then the process
        // stops pointing at a folder that goes away with the fixture.
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    // Runs one statement on a connection of its own, past the session, so that test data does not
    // depend on the code under test. The result is dropped; a test that needs rows has to connect
    // by itself.
    void Run(const char* database, const char* sql)
    {
        platform::db::ConnectionSettings connection;
        connection.driver = "embedded";
        connection.dataFolder = data.Path();
        connection.database = database ? QLatin1String(database) : QString();
        platform::db::Connect(connection)->Run(QString::fromUtf8(sql));
    }

    // Both folders are declared before the session, so they are destroyed after it even if
    // TearDown did not run.
    testing_support::TempFolder settings;
    testing_support::TempFolder data;
    std::unique_ptr<TG_VClass> session;
};

} // namespace

TEST_F(ErpOnTheEmbeddedServer, LoadsTheParametersAndKeepsProgramParameters)
{
    data::TXQuery query;
    // The query belongs to the caller and is only lent for the loading; what was read stays in the
    // session.
    session->ParamDoldur(query);
    EXPECT_TRUE(session->ParamLoaded());
    EXPECT_EQ(session->SirketYili(), 2024);
    EXPECT_EQ(session->MerkezKodu(), 0);
    // The head office is left out of the list as well as the inactive branches, so of 0 to 4 only
    // 1 and 2 remain.
    EXPECT_EQ(session->SubelerListesi().ToQStringList(), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(session->Local_Depo(), QLatin1Char('E'));
    // The table name itself changes too: DOVIZ is looked up as YTLDOVIZ, and the two dots leave
    // the schema to the server's default.
    EXPECT_EQ(core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("DOVIZ")),
              QStringLiteral("VORELK..YTLDOVIZ"));

    VrnPrgParams shared(PrgIds::piPzv);
    // The value has an apostrophe and Turkish letters, so it only survives if it is quoted and
    // encoded properly on the way in and out. It is read back through a second object, not the one
    // that saved it.
    shared.SaveParam(QStringLiteral("HEDEF"), QStringLiteral("Şığ O'Neil"));
    EXPECT_EQ(VrnPrgParams(PrgIds::piPzv).GetParam(QStringLiteral("HEDEF")), QStringLiteral("Şığ O'Neil"));
}

TEST_F(ErpOnTheEmbeddedServer, ShortcutsAndTheRecordLog)
{
    Run("FIRMA2024", "CREATE TABLE KASAMAS (KSMAS_KOD VARCHAR(8), SUBE_KODU INT)");
    Run("FIRMA2024", "INSERT INTO KASAMAS VALUES ('K0', 1)");
    // The only cash desk belongs to branch 1 while the session is in branch 0, so the fallback
    // code is returned.
    EXPECT_EQ(IlkKasaKodu(), QStringLiteral("00"));
    Run("FIRMA2024", "INSERT INTO KASAMAS VALUES ('K2', 0), ('K1', 0)");
    // K2 was inserted before K1, so the answer follows the code and not the order of insertion.
    EXPECT_EQ(IlkKasaKodu(), QStringLiteral("K1"));
    EXPECT_FALSE(FatuIrsDovInfoVarMi());

    Run("FIRMA2024", "CREATE TABLE LOGKAYIT (ANAHTAR VARCHAR(50), BILGI VARCHAR(4000))");
    // Keeps the key and the information of a log call, the two arguments the test looks at. The
    // table and this procedure must exist before OperationLog runs.
    Run("FIRMA2024",
        "CREATE PROCEDURE ZQK_INTERNALLOGISLE @ANAHTAR VARCHAR(50), @TIP VARCHAR(1), @BILGI VARCHAR(4000),"
        " @ESKI VARCHAR(10), @SORGU VARCHAR(4000) AS BEGIN INSERT INTO LOGKAYIT VALUES (@ANAHTAR, @BILGI) END");
    // The parameters are not loaded in this test, so logging is switched on by hand.
    session->SetLog_Tutulacak(QLatin1Char('E'));
    // Each argument holds what could end its own quoting: an apostrophe in the key and the end
    // mark of a CDATA section in the text.
    EXPECT_TRUE(OperationLog(QStringLiteral("ST'OK"), QStringLiteral("a ]]> b")));
    platform::db::ConnectionSettings connection;
    connection.driver = "embedded";
    connection.dataFolder = data.Path();
    connection.database = QStringLiteral("FIRMA2024");
    const auto result = platform::db::Connect(connection)->Run(QStringLiteral("SELECT ANAHTAR, BILGI FROM LOGKAYIT"));
    // These two assertions protect the indexing below from a missing or empty row set.
    ASSERT_NE(result.LastRowSet(), nullptr);
    ASSERT_EQ(result.LastRowSet()->rows.size(), 1u);
    EXPECT_EQ(result.LastRowSet()->rows[0][0].ToString(), QStringLiteral("ST'OK"));
    // The end mark in the text is split over two sections: the first ends after its two brackets,
    // the second starts with the '>'. An XML reader joins them to the original "a ]]> b".
    EXPECT_EQ(result.LastRowSet()->rows[0][1].ToString(),
              QStringLiteral("<VORELK_LOG><INFO><![CDATA[a ]]]]><![CDATA[> b]]></INFO></VORELK_LOG>"));
}

TEST_F(ErpOnTheEmbeddedServer, LiteralsComeBackUnchanged)
{
    Run("FIRMA2024", "CREATE TABLE DEGERLER (ADI VARCHAR(30), TUTAR FLOAT, ADET FLOAT, TARIH DATETIME)");
    const auto date = platform::TDateTime::FromDate(2024, 2, 29);
    EXPECT_EQ(core::DBFloatStr(1234.5), QStringLiteral("1234.5"));
    // A whole number also gets a decimal part, so that the server reads the literal as a fraction
    // and not as an integer.
    EXPECT_EQ(core::DBFloatStr(12), QStringLiteral("12.0"));
    // Month first; 29 February cannot be mistaken for a day-first date, as there is no month 29.
    EXPECT_EQ(core::DBDateStr(date), QStringLiteral("02/29/2024"));
    // The text must come back the same whether or not characters are translated, since both ways
    // are used on the same kind of column.
    for (const bool translate : {true, false}) {
        session->SetAutoTranslateChar(translate);
        data::TXQuery writer;
        // The insert names no columns, so the values have to follow the order of CREATE TABLE:
        // ADI, TUTAR, ADET, TARIH.
        writer.Execute(QStringLiteral("INSERT INTO DEGERLER VALUES (") + core::Trnk(QStringLiteral("Şığ O'Neil")) +
                       QLatin1Char(',') + core::DBFloatStr(1234.5) + QLatin1Char(',') + core::DBFloatStr(12) +
                       QLatin1Char(',') + core::DBDateLiteral(false, date) + QLatin1Char(')'));
        data::TXQuery reader;
        // Searching with the same literal shows that it also compares equal to the stored text,
        // not just that it can be read back.
        reader.SetSQL(QStringLiteral("SELECT * FROM DEGERLER WHERE ADI = ") + core::Trnk(QStringLiteral("Şığ O'Neil")));
        reader.Open();
        ASSERT_FALSE(reader.Eof()) << "translate " << translate;
        EXPECT_EQ(reader.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Şığ O'Neil"));
        EXPECT_DOUBLE_EQ(reader.FieldByName(QStringLiteral("TUTAR")).AsFloat(), 1234.5);
        EXPECT_DOUBLE_EQ(reader.FieldByName(QStringLiteral("ADET")).AsFloat(), 12.0);
        EXPECT_EQ(reader.FieldByName(QStringLiteral("TARIH")).AsDateTime(), date);
        // Without this the second pass could find the row of the first and pass without having
        // written its own.
        Run("FIRMA2024", "DELETE FROM DEGERLER");
    }
}
