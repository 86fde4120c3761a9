#include "core/automation_global.h"
#include "core/custom_params.h"
#include "core/helper_library.h"
#include "core/internal_object.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/program_params.h"
#include "erp/record_log.h"
#include "erp/session_services.h"
#include "family/message_library.h"
#include "platform/settings_store.h"
#include "support/recording_server.h"
#include "support/temp_folder.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace erp;

namespace {

constexpr const char* Company = "FIRMA2024";

class BranchInterface : public core::TOdqQlzGlobal {
protected:
    QString BranchFieldName() const override { return QStringLiteral("SUBE_KODU"); }
};

QString InfoOf(const QString& xml)
{
    QXmlStreamReader reader(xml);
    QString info;
    bool inInfo = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            inInfo = reader.name() == QLatin1String("INFO");
        else if (reader.isEndElement())
            inInfo = false;
        else if (reader.isCharacters() && inInfo)
            info += reader.text().toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return info;
}

class SessionData : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterMessageLibrary();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        InstallSessionServices();
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf, std::make_shared<BranchInterface>());
        session->SetDataBaseName(QLatin1String(Company));
        session->SetTblWhrFNValue(3);
        session->SetVorelk_User(1);
        session->SetVorelk_User_Name(QStringLiteral("ADMIN"));
        session->SetAdminMi(true);
    }
    void TearDown() override
    {
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    testing_support::RecordingServer server;
    std::unique_ptr<core::TBasisClass> session;
};

} // namespace

TEST_F(SessionData, ProgramParametersKeepToTheirProgramAndBranch)
{
    server.Exec(
        QLatin1String(Company),
        QStringLiteral("CREATE TABLE TBLPRGPRM (ID INT IDENTITY(1,1) PRIMARY KEY, PRGID INT, SUBE_KODU INT,"
                       " ANAHTAR VARCHAR(50), DEGER VARCHAR(250), KAYITYAPANKUL VARCHAR(20),"
                       " KAYITTARIHI DATETIME, DUZELTMEYAPANKUL VARCHAR(20), DUZELTMETARIHI DATETIME);"
                       "INSERT INTO TBLPRGPRM (PRGID, SUBE_KODU, ANAHTAR, DEGER) VALUES (0, 3, 'HEDEF', 'sms');"));
    {
        VrnPrgParams shared(PrgIds::piPzv);
        EXPECT_EQ(shared.GetParam(QStringLiteral("HEDEF")), QString());
        shared.SaveParam(QStringLiteral("HEDEF"), QStringLiteral("ilk"));
        EXPECT_EQ(shared.GetParam(QStringLiteral("HEDEF")), QStringLiteral("ilk"));
    }
    {
        VrnPrgParams shared(PrgIds::piPzv);
        EXPECT_EQ(shared.GetParam(QStringLiteral("HEDEF")), QStringLiteral("ilk"));
        shared.SaveParam(QStringLiteral("HEDEF"), QStringLiteral("ikinci"));
    }
    const auto rows = server.Rows(QLatin1String(Company),
                                  QStringLiteral("SELECT PRGID, SUBE_KODU, DEGER FROM TBLPRGPRM ORDER BY PRGID"));
    ASSERT_EQ(rows.size(), 2u);
    // The other program's row with the same key is left alone.
    EXPECT_EQ(rows[0][0].ToInt(), 0);
    EXPECT_EQ(rows[0][2], platform::Variant(QStringLiteral("sms")));
    EXPECT_EQ(rows[1][0].ToInt(), 1);
    EXPECT_EQ(rows[1][1].ToInt(), -1);
    EXPECT_EQ(rows[1][2], platform::Variant(QStringLiteral("ikinci")));

    EXPECT_EQ(VrnPrgParams(PrgIds::piSMS).GetParam(QStringLiteral("HEDEF")), QStringLiteral("sms"));
    session->SetTblWhrFNValue(4);
    VrnPrgParams branch4(PrgIds::piSMS);
    EXPECT_EQ(branch4.GetParam(QStringLiteral("HEDEF")), QString());
    branch4.SaveParam(QStringLiteral("HEDEF"), QStringLiteral("dort"));
    EXPECT_EQ(
        server
            .Rows(QLatin1String(Company), QStringLiteral("SELECT SUBE_KODU FROM TBLPRGPRM WHERE DEGER = 'dort'"))[0][0]
            .ToInt(),
        4);
}

TEST_F(SessionData, TheRecordLogKeepsItsDataAsXml)
{
    server.Exec(QLatin1String(Company), QStringLiteral(R"(
        CREATE TABLE TBLLOGCAGRI (ID INT IDENTITY(1,1) PRIMARY KEY, ANAHTAR VARCHAR(100), KAYITTIPI VARCHAR(1),
                                  LOGDATA VARCHAR(MAX), EKBILGI VARCHAR(MAX), SORGUBILGI VARCHAR(MAX)))"));
    server.Exec(QLatin1String(Company), QStringLiteral(R"(
        CREATE PROCEDURE ZQK_INTERNALLOGISLE @ANAHTAR VARCHAR(100), @KAYITTIPI VARCHAR(1), @LOGDATA VARCHAR(MAX),
                                             @EKBILGI VARCHAR(MAX), @SORGUBILGI VARCHAR(MAX) AS
            INSERT INTO TBLLOGCAGRI (ANAHTAR, KAYITTIPI, LOGDATA, EKBILGI, SORGUBILGI)
            VALUES (@ANAHTAR, @KAYITTIPI, @LOGDATA, @EKBILGI, @SORGUBILGI))"));
    const auto calls = [this] {
        return server.Rows(QLatin1String(Company),
                           QStringLiteral("SELECT ANAHTAR, KAYITTIPI, LOGDATA, EKBILGI, SORGUBILGI FROM TBLLOGCAGRI "
                                          "ORDER BY ID"));
    };
    const QString data = QStringLiteral("O'Neil ]]></INFO><INFO>forged");

    session->SetLog_Tutulacak(QLatin1Char('H'));
    EXPECT_FALSE(OperationLog(QStringLiteral("STOK"), data));
    EXPECT_TRUE(calls().empty());

    session->SetLog_Tutulacak(QLatin1Char('E'));
    EXPECT_TRUE(OperationLog(QStringLiteral("ST'OK"), data));
    auto rows = calls();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].ToString(), QStringLiteral("ST'OK"));
    EXPECT_EQ(rows[0][1].ToString(), QStringLiteral("O"));
    EXPECT_EQ(InfoOf(rows[0][2].ToString()), data);
    EXPECT_TRUE(rows[0][3].IsNull());
    EXPECT_TRUE(rows[0][4].ToString().contains(QStringLiteral("<Log><![CDATA[E]]></Log>")));

    // The detailed log writes only when it is switched on.
    DetayLogYaz(QStringLiteral("K"), QStringLiteral("x"));
    EXPECT_EQ(calls().size(), 1u);
    session->PrgParam()->AddPrgItem(QStringLiteral("GENEL"), QStringLiteral("DETAYLOG"), QString());
    DetayLogYaz(QStringLiteral("K"), QStringLiteral("x"));
    rows = calls();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(InfoOf(rows[1][2].ToString()), QStringLiteral(" DetayLog | x"));
}

TEST_F(SessionData, CustomParametersLoadOnlyThisProcesssObjects)
{
    struct Probe : core::InternalObject {
        bool* alive;
        explicit Probe(bool* flag) : alive(flag) { *alive = true; }
        ~Probe() override { *alive = false; }
    };
    bool alive = false;
    session->SetInternalObj(QStringLiteral("PROBE"), std::make_unique<Probe>(&alive));
    ASSERT_TRUE(alive);
    ASSERT_NE(session->GetInternalObj(QStringLiteral("PROBE")), nullptr);

    // Rows as the central table gives them: the first of two equal keys stays, and a stored address from another
    // process is neither used nor freed.
    server.Exec(QStringLiteral("VORELK"),
                QStringLiteral("CREATE TABLE PRGOZELPRM (PAKETNO INT, GRUPKOD VARCHAR(50), ANAHTAR VARCHAR(50),"
                               " DEGER VARCHAR(254));"
                               "INSERT INTO PRGOZELPRM VALUES (0, 'G', 'K', '1'), (0, 'G', 'K', '2'),"
                               " (0, 'INTERNALOBJ', 'TREPORTLIST', '1'), (1, 'G', 'OTHER', 'x');"));
    const auto params = session->PrgParam();
    params->LoadPrgItems();
    EXPECT_FALSE(alive); // the object registered before the load is freed by it
    EXPECT_EQ(params->Get_Count(), 1);
    EXPECT_EQ(params->Get_GrpIntVal(QStringLiteral("G"), QStringLiteral("K")), 1);
    EXPECT_EQ(session->ReportList(), nullptr);
    EXPECT_THROW(params->Get_GrpIntVal(QStringLiteral("G"), QStringLiteral("NONE")), platform::EConvertError);

    // A missing table leaves the store empty without an error.
    server.Exec(QStringLiteral("VORELK"), QStringLiteral("DROP TABLE PRGOZELPRM"));
    params->LoadPrgItems();
    EXPECT_EQ(params->Get_Count(), 0);
    InstallSessionServices();
}
