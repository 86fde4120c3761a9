// The personnel session on the embedded server: binding, its parameters, and the registration of its session.
#include "core/debug_log.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "erp/personnel_session.h"
#include "platform/string_list.h"
#include "sibling_fixture.h"

#include <thread>

using namespace erp;

namespace {

QStringList traced;

class PersonnelSession : public testing_support::SiblingDatabase {
protected:
    void SetUp() override
    {
        Load("PERSONEL", schema::Area::Personnel);
        Run(QStringLiteral("PERSONEL"), QStringLiteral(R"(
            INSERT INTO TBLSIRKET (ISYERI, UNVAN, MERKEZ, SIMDIKIYIL, SUBE_KODU) VALUES ('IST', 'Şişli Dökümcülük', 'E', 2024, 0)
            INSERT INTO TBLKODPRM (ISYERI, LOGTUT, HIZLIREHBERKULLAN, TAMSAYIPARABR, ONDALIKPARABR, ILERIGUVENLIKSISTEMI,
                                   ENTEGRE_DB_NAME, ENTEGRE_DB_USERNAME, ENTEGRE_DB_PASSWORD)
                VALUES ('IST', 'E', 'X', 'TL', 'Kr', 'h', 'ORNEK', 'sa', 'x')
            INSERT INTO TBLISLETMELER VALUES (1, 'Merkez', 'A3', 'A4')
            INSERT INTO TBLLOGPARAM VALUES ('IST', '1', '1', '0')
            INSERT INTO TBLPRGPRM (PRGID, ISYERI, ANAHTAR, DEGER) VALUES (0, 'IST', 'SMSACIK', 'E'))"));
        session = core::TBasisClass::Create<TPG_VClass>(core::TVorelkProgram::npPersonel);
        session->SetDataBaseName(QStringLiteral("PERSONEL"));
        session->SetIsYeri(QStringLiteral("IST"));
        session->SetIsletme_Kodu(1);
        session->SetVorelk_User(7);
        session->SetVorelk_UserGrp(2);
        session->SetVorelk_User_Name(QStringLiteral("AYŞE"));
        session->SetAutoTranslateChar(true);
        session->OnayliVer().SetMajor(9);
        session->OnayliVer().SetRelease(25);
        core::ActivateDataGlobal(core::NewDataGlobal(session.get(), nullptr, 0, nullptr));
    }
    void TearDown() override
    {
        core::SetDebugOutput(nullptr);
        session.reset();
        SiblingDatabase::TearDown();
    }
    std::unique_ptr<TPG_VClass> session;
};

} // namespace

TEST_F(PersonnelSession, BindsAndLoadsTheWorkPlacesParameters)
{
    EXPECT_EQ(CurrentPG_V(), session.get());
    EXPECT_EQ(core::CurrentSession(), session.get());
    EXPECT_EQ(session->WhereXValue(), QStringLiteral(" (ISYERI = 'IST') "));
    session->SetLookUpType(core::TLookUpType::lutLikeDOS);

    data::TXQuery query;
    session->ParamDoldur(query);
    EXPECT_TRUE(session->ParamLoaded());
    EXPECT_EQ(session->Sirk_Adi(), QStringLiteral("Şişli Dökümcülük"));
    EXPECT_TRUE(session->MerkezMi);
    EXPECT_EQ(session->SirketYili(), 2024);
    EXPECT_EQ(session->Log_Tutulacak(), QLatin1Char('E'));
    EXPECT_EQ(session->RapLogYazilsin(), true);
    EXPECT_EQ(session->OldLogRec(), QLatin1Char('H'));
    // 'X' is no lookup kind: the one set before stays.
    EXPECT_EQ(session->LookUpType(), core::TLookUpType::lutLikeDOS);
    EXPECT_EQ(session->TamSayiParaBr(), QStringLiteral("TL"));
    EXPECT_EQ(session->IleriGuvenlikSistemi(), QLatin1Char('H'));
    EXPECT_TRUE(session->VorelkSMSAcik());
    EXPECT_EQ(session->DefaultDBValues().ToQStringList(),
              QStringList({QStringLiteral("ISYERI=IST"), QStringLiteral("ISLETME_KODU=1")}));

    // Another thread bound through the provider sees the same personnel session.
    const auto stackGlobal = core::GetSessionStackGlobal(session.get());
    TPG_VClass* seen = nullptr;
    std::thread([&] {
        core::IPSBlock block(stackGlobal);
        seen = CurrentPG_V();
    }).join();
    EXPECT_EQ(seen, session.get());
}

TEST_F(PersonnelSession, RegistersTheSessionOnBothSidesWithoutShowingThePassword)
{
    core::SetProcessParameters({QStringLiteral("DEBUG")});
    traced.clear();
    core::SetDebugOutput([](const QString& line) { traced << line; });
    data::TXQuery query;
    session->ParamDoldur(query);
    QString scrambled = QStringLiteral("AYŞE");
    core::ScrambleText10(scrambled, true);
    // A session row belongs to its database connection: the host keeps both connections open meanwhile.
    data::TXQuery personnel;
    personnel.SetSQL(QStringLiteral("SELECT 1 N"));
    personnel.Open();
    data::TXQuery erp;
    erp.SwitchMultiLogin(core::TVorelkProgram::npProf, core::TDataBaseType::dtMsSQL, QStringLiteral("ORNEK"),
                         QStringLiteral("sa"), QStringLiteral("x"));
    erp.SetSQL(QStringLiteral("SELECT 1 N"));
    erp.Open();

    session->VrnSessionAyarla(true, false);
    EXPECT_EQ(Rows(QStringLiteral("PERSONEL"), QStringLiteral("SELECT KULLANICI_NO, ISYERI, ISLETME_KODU, MERKEZMI, "
                                                              "C_YEDEK3, C_YEDEK4 FROM TBLVRNSES")),
              QStringList{QStringLiteral("7|IST|1|E|A3|A4")});
    EXPECT_TRUE(Rows(QLatin1String(ErpDatabase), QStringLiteral("SELECT * FROM TBLVRNSES")).isEmpty());

    session->VrnSessionAyarla(true, true);
    EXPECT_EQ(Rows(QLatin1String(ErpDatabase), QStringLiteral("SELECT KULLANICI_NO, KULLANICI_ISIM, SUBE_KODU, "
                                                              "MERKEZMI, GRUP_NO FROM TBLVRNSES")),
              QStringList{QStringLiteral("7|") + scrambled + QStringLiteral("|0|E|2")});
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();

    const QString calls = traced.filter(QStringLiteral("ZQK_ODQVRNSESGUNCELLE")).join(QLatin1Char('\n'));
    EXPECT_FALSE(calls.isEmpty());
    EXPECT_FALSE(calls.contains(core::DBOturumSifresi()));

    session->VrnSessionAyarla(false, true);
    EXPECT_TRUE(Rows(QStringLiteral("PERSONEL"), QStringLiteral("SELECT * FROM TBLVRNSES")).isEmpty());
    EXPECT_TRUE(Rows(QLatin1String(ErpDatabase), QStringLiteral("SELECT * FROM TBLVRNSES")).isEmpty());

    // With the kernel taking the ERP side, the session registers on the personnel side only.
    session->PrgParam()->AddPrgItem(QStringLiteral("ENTEGRASYON"), QStringLiteral("VRNEXTAPI"), QString());
    session->VrnSessionAyarla(true, true);
    EXPECT_EQ(Rows(QStringLiteral("PERSONEL"), QStringLiteral("SELECT COUNT(*) FROM TBLVRNSES")), QStringList{"1"});
    EXPECT_TRUE(Rows(QLatin1String(ErpDatabase), QStringLiteral("SELECT * FROM TBLVRNSES")).isEmpty());
}

TEST_F(PersonnelSession, AFailedRegistrationIsShownWithoutThePassword)
{
    Run(QStringLiteral("PERSONEL"), QStringLiteral("DROP PROCEDURE ZQK_ODQVRNSESGUNCELLE"));
    session->VrnSessionAyarla(true, false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Veritabanı bilgilerini kontrol ediniz.\r\n")));
    EXPECT_FALSE(shown[0].contains(core::DBOturumSifresi()));
}

TEST_F(PersonnelSession, KeepsOneLoginRowPerDatabaseProcess)
{
    data::TXQuery query;
    session->personelLoginInsert(true, query);
    session->personelLoginInsert(true, query);
    query.SetSQL(QStringLiteral("SELECT ISYERI, USERID FROM ##PERLOGIN"));
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName(QStringLiteral("ISYERI")).AsString(), QStringLiteral("IST"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("USERID")).AsInteger(), 7);
    query.Next();
    EXPECT_TRUE(query.Eof());
    query.Close();
    session->personelLoginInsert(false, query);
    data::TXQuery after;
    after.SetSQL(QStringLiteral("SELECT ISYERI FROM ##PERLOGIN"));
    after.Open();
    EXPECT_TRUE(after.Eof());
}

TEST_F(PersonnelSession, DecimalCountsWorkPlaceAndSessionInstruction)
{
    struct Case {
        std::int16_t year, flag;
        std::int16_t amount, price;
        std::uint16_t companyYear;
    };
    for (const Case& c : {Case{2004, 0, 0, 0, 2004}, Case{2010, 100, 2, 5, 2010}, Case{2010, 0, 2, 5, 2004}}) {
        session->InitQJDVals(c.year, c.flag);
        EXPECT_EQ(session->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)], c.amount) << c.year << "/" << c.flag;
        EXPECT_EQ(session->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)], c.price) << c.year << "/" << c.flag;
        EXPECT_EQ(session->QJDVal[core::QJDIndex(core::TQJDType::ndstFirmaDovTut)], 8);
        EXPECT_EQ(session->SirketYili(), c.companyYear);
    }

    session->SetIsYeri(QStringLiteral("ANKARA0123"));
    EXPECT_EQ(session->IsYeri(), QStringLiteral("ANKARA01"));

    std::optional<std::vector<core::SessionParameter>> parameters;
    session->SetDBEncSifre(QStringLiteral("sifre"));
    EXPECT_TRUE(session->GetSessInitPckInstructionSet(parameters).isEmpty());
    EXPECT_FALSE(parameters);
    session->SetDataBaseType(core::TDataBaseType::dtOracle);
    const QString instruction = session->GetSessInitPckInstructionSet(parameters);
    EXPECT_TRUE(instruction.startsWith(QStringLiteral("Begin\r\n  setsifre(:X);\r\nEXCEPTION")));
    EXPECT_FALSE(instruction.contains(QStringLiteral("sifre'")));
    ASSERT_TRUE(parameters && parameters->size() == 1);
    EXPECT_EQ((*parameters)[0].name, QStringLiteral(":X"));
    EXPECT_EQ((*parameters)[0].value.ToString(), QStringLiteral("sifre"));
}
