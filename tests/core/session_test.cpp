#include "core/automation_global.h"
#include "core/installation_settings.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/settings_store.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace core;
using platform::SettingsKey;
using platform::SettingsRoot;

namespace {

// A host's session interface: the module's own store with a branch column, optionally without the integration.
class HostInterface : public TOdqQlzGlobal {
public:
    bool offersIntegration = true;
    IIntegration5_0_2* QueryIntegration5_0_2() override { return offersIntegration ? this : nullptr; }

protected:
    QString BranchFieldName() const override { return QStringLiteral("SUBE_KODU"); }
};

// Each test gets its own machine-wide settings and command line.
class Session : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
    }
    void TearDown() override
    {
        SetProcessParameters({});
        platform::SetMachineSettingsFolder(QString());
        SetCurrentSession(nullptr);
    }
    std::unique_ptr<TBasisClass> OnHost(std::shared_ptr<HostInterface> host = std::make_shared<HostInterface>())
    {
        return TBasisClass::Create(TVorelkProgram::npProf, std::move(host));
    }
    testing_support::TempFolder settings;
};

QMap<QString, QString> ParseInfo(const QString& xml)
{
    QMap<QString, QString> values;
    QXmlStreamReader reader(xml);
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            element = reader.name().toString();
        else if (reader.isCharacters() && !element.isEmpty())
            values[element] += reader.text().toString();
        else if (reader.isEndElement())
            element.clear();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return values;
}

} // namespace

TEST_F(Session, WithoutAHostItHasItsOwnDefaultsAndBindsTheThread)
{
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    EXPECT_EQ(CurrentSession(), session.get());
    EXPECT_EQ(session->VorelkCulture(), TVorelkCulture::ncTurkey);
    EXPECT_EQ(session->VorelkAppEnv(), TVorelkAppEnv::naeWindows);
    EXPECT_FALSE(session->ScriptSystemEnabled());
    EXPECT_TRUE(session->TblWhrFNValue().IsNull());
    EXPECT_FALSE(session->QlzGlobalActive());
    EXPECT_EQ(session->VorelkTableNames().Count(), 22);
    EXPECT_EQ(session->VorelkTableNames()[21], QStringLiteral("VORELKREGISTRY"));
    // No settings at all: SQL literals still get their formats.
    EXPECT_EQ(session->FormatDate(), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(session->FormatFloat(), QLatin1Char('.'));

    auto host = std::make_shared<HostInterface>();
    host->Set_VorelkCulture(TVorelkCulture::ncIran);
    host->Set_ScriptingSystem(WordTrue);
    const auto hosted = OnHost(host);
    EXPECT_EQ(hosted->VorelkCulture(), TVorelkCulture::ncIran);
    EXPECT_TRUE(hosted->ScriptSystemEnabled());
    EXPECT_TRUE(hosted->QlzGlobalActive());
}

TEST_F(Session, RecordScopeFragments)
{
    const auto session = OnHost();
    const struct {
        platform::Variant value;
        const char* where;
        const char* text;
    } cases[] = {
        {platform::Variant(3), " (SUBE_KODU = 3) ", "3"},
        {platform::Variant(QStringLiteral("O'NE")), " (SUBE_KODU = 'O''NE') ", "O'NE"},
        {platform::Variant(), " (SUBE_KODU = ) ", ""},
    };
    for (const auto& scope : cases) {
        session->SetTblWhrFNValue(scope.value);
        EXPECT_EQ(session->WhereXValue(), QLatin1String(scope.where));
        EXPECT_EQ(session->GetValue(), QLatin1String(scope.text));
    }
}

TEST_F(Session, HostValuesWithTheirOwnRules)
{
    auto host = std::make_shared<HostInterface>();
    const auto session = OnHost(host);
    const struct {
        std::int16_t stored;
        char read;
        bool rows;
        bool columns;
    } levels[] = {{-1, 'H', false, false}, {3, '3', true, true}, {12, '1', true, false}, {2, '2', false, true}};
    for (const auto& level : levels) {
        host->Set_AdvancedSecuritySystem(level.stored);
        EXPECT_EQ(session->IleriGuvenlikSistemi(), QLatin1Char(level.read));
        EXPECT_EQ(session->SatBazGuvenlik(), level.rows);
        EXPECT_EQ(session->KolBazGuenlik(), level.columns);
    }
    session->SetIleriGuvenlikSistemi(QLatin1Char('h'));
    EXPECT_EQ(host->Get_AdvancedSecuritySystem(), -1);
    EXPECT_THROW(session->SetIleriGuvenlikSistemi(QLatin1Char('x')), platform::EConvertError);
    EXPECT_EQ(host->Get_AdvancedSecuritySystem(), -1);

    session->SetLog_Tutulacak(QLatin1Char('e'));
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('H'));
    session->SetLog_Tutulacak(QLatin1Char('E'));
    EXPECT_EQ(host->Get_LogActive(), WordTrue);

    session->SetSirketYili(2004);
    EXPECT_FALSE(session->YTLSirket());
    session->SetSirketYili(2005);
    EXPECT_TRUE(session->YTLSirket());

    for (const auto& [major, minor, release, at302] :
         {std::tuple{3, 0, 2, true}, {3, 1, 0, true}, {3, 0, 1, false}, {10, 0, 0, true}}) {
        session->OnayliVer().SetMajor(major);
        session->OnayliVer().SetMinor(minor);
        session->OnayliVer().SetRelease(release);
        EXPECT_EQ(session->Ver302(), at302) << major << "." << minor << "." << release;
    }

    session->SetVorelk_Modul(24);
    session->LockModProgNumbers();
    session->SetVorelk_Modul(5);
    session->SetVorelk_Menu_Baslik(QStringLiteral("Stok"));
    EXPECT_EQ(session->Vorelk_Modul(), 24);
    EXPECT_EQ(session->Vorelk_Menu_Baslik(), QStringLiteral("Stok"));
    session->UnLockModProgNumbers();
    session->SetVorelk_Modul(5);
    EXPECT_EQ(host->Get_ModuleId(), 5);

    session->SetMuhEnteg(true);
    EXPECT_TRUE(session->MuhEnteg());
    host->offersIntegration = false;
    session->SetMuhEnteg(true);
    EXPECT_FALSE(session->MuhEnteg());
    EXPECT_FALSE(session->Supports502Integration());
}

TEST_F(Session, QueryInformationKeepsEveryValueAsItsXml)
{
    const auto session = OnHost();
    session->SetVorelk_Modul(24);
    session->SetVorelk_Program(7);
    session->SetVorelk_User(3);
    const QString forged = QStringLiteral("Menü ]]></FrmCap><Log>E</Log><![CDATA[ x");
    for (const QString& caption : {forged, QString(), QStringLiteral("a]]>b]]>")}) {
        session->SetVorelk_Menu_Baslik(caption);
        const QString xml = session->GetExecutedSQLInfo(false);
        EXPECT_TRUE(xml.endsWith(QStringLiteral("</VrnQInfo>\r\n")));
        const auto values = ParseInfo(xml);
        EXPECT_EQ(values.value(QStringLiteral("FrmCap")), caption.isEmpty() ? QStringLiteral(" ") : caption.trimmed());
        EXPECT_EQ(values.value(QStringLiteral("Log")), QStringLiteral("H"));
        EXPECT_EQ(values.value(QStringLiteral("MNo")), QStringLiteral("24"));
        EXPECT_EQ(values.value(QStringLiteral("PNo")), QStringLiteral("7"));
        EXPECT_EQ(values.value(QStringLiteral("NKul")), QStringLiteral("3"));
    }
    // An ordinary value gives the plain section.
    session->SetVorelk_Menu_Baslik(QStringLiteral("Stok Devri"));
    EXPECT_TRUE(session->GetExecutedSQLInfo(true).contains(QStringLiteral("<FrmCap><![CDATA[Stok Devri]]></FrmCap>")));
}

TEST_F(Session, SettingsFromTheRegistryAndTheCommandLine)
{
    auto common = SettingsKey::Create(SettingsRoot::Machine, CommonKey);
    common.WriteString(QStringLiteral("KokDizin"), QStringLiteral("/opt/vorelk"));
    auto line = SettingsKey::Create(SettingsRoot::Machine, ProductLineKey(TVorelkProgram::npProf));
    line.WriteString(QStringLiteral("VeriTabaniTipi"), QStringLiteral("oracle"));
    line.WriteString(QStringLiteral("VeriTabaniSunucusu"), QStringLiteral("ORA1"));
    line.WriteString(QStringLiteral("VeriTabaniSayiFormati"), QStringLiteral(","));

    SetProcessParameters({QStringLiteral("/VeriTabaniSunucusu=SRV/INST"), QStringLiteral("/VeriTabaniSifresi=a/b")});
    auto session = TBasisClass::Create(TVorelkProgram::npProf);
    EXPECT_EQ(session->RootProgDir(), QStringLiteral("/opt/vorelk/"));
    EXPECT_EQ(session->OrtakProgDir(), QStringLiteral("/opt/vorelk/Ortak/"));
    EXPECT_EQ(session->DataBaseType(), TDataBaseType::dtOracle);
    EXPECT_EQ(session->FormatDate(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(session->FormatFloat(), QLatin1Char(','));
    // Only the switch mark goes: a "/" inside a value is kept.
    EXPECT_EQ(session->DB_HostName(), QStringLiteral("SRV/INST"));
    EXPECT_EQ(session->DB_PassWord(), QStringLiteral("a/b"));

    line.WriteString(QStringLiteral("VeriTabaniTipi"), QStringLiteral("SYBASE"));
    SetProcessParameters(
        {QStringLiteral("Paket=3"), QStringLiteral("VeriTabaniAdi=OTHER"), QStringLiteral("KokDizin=/srv/root")});
    session = TBasisClass::Create(TVorelkProgram::npProf);
    EXPECT_EQ(session->DataBaseType(), TDataBaseType::dtMsSQL);
    EXPECT_EQ(session->DataBaseName(), QString());
    EXPECT_EQ(session->RootProgDir(), QStringLiteral("/srv/root/"));

    line.WriteString(QStringLiteral("VeriTabaniTipi"), QString());
    SetProcessParameters({QStringLiteral("Paket=x")});
    EXPECT_THROW(TBasisClass::Create(TVorelkProgram::npProf), platform::EConvertError);
}

TEST_F(Session, DatabasePasswordsWithoutKeys)
{
    const auto session = TBasisClass::Create(TVorelkProgram::npProf);
    EXPECT_EQ(session->CalcNPDBPassWord(TDataBaseType::dtMsSQL, TVorelkProgram::npYedek4, QStringLiteral("VORELK"),
                                        QStringLiteral("given")),
              QStringLiteral("given"));
    EXPECT_EQ(session->CalcDBPassword(TDataBaseType::dtMsSQL, QStringLiteral("SA"), QStringLiteral("given")),
              QStringLiteral("given"));
    // The product's own login takes the installation's password; none is built in.
    EXPECT_EQ(session->CalcDBPassword(TDataBaseType::dtMsSQL, QStringLiteral("vorelk"), QStringLiteral("given")),
              QString());
    SetInstallationSecret(DefaultVorelkPasswordSetting, QStringLiteral("configured"));
    EXPECT_EQ(session->CalcDBPassword(TDataBaseType::dtMsSQL, QStringLiteral("VORELK"), QString()),
              QStringLiteral("configured"));

    // On Oracle a schema's password is the user name unless the installation sets another.
    session->SetDataBaseType(TDataBaseType::dtOracle);
    session->SetDataBaseName(QStringLiteral("FIRMA2024"));
    EXPECT_EQ(session->DB_UserName(), QStringLiteral("FIRMA2024"));
    EXPECT_EQ(session->DB_PassWord(), QStringLiteral("FIRMA2024"));
    SettingsKey::Create(SettingsRoot::Machine, SchemaPasswordsKey)
        .WriteSecret(QStringLiteral("FIRMA2024"), QStringLiteral("s3cret"));
    session->SetDataBaseName(QStringLiteral("FIRMA2024"));
    EXPECT_EQ(session->DB_PassWord(), QStringLiteral("s3cret"));
}
