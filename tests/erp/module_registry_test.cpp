#include "core/binary_tree.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_lists.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "erp/erp_global.h"
#include "erp/erp_session.h"
#include "erp/module_registry.h"
#include "erp/session_services.h"
#include "family/message_library.h"
#include "messages/catalogue.h"
#include "platform/settings_store.h"
#include "support/recording_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace erp;

namespace {

class ModuleNames : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterMessageLibrary();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        InstallSessionServices();
        ClearModulProgNames();
        session = core::TBasisClass::Create<TG_VClass>(core::TVorelkProgram::npProf);
        session->SetDataBaseName(QStringLiteral("FIRMA2024"));
        session->SetVorelk_Sube(0);
        QString scrambled = QStringLiteral("ayse");
        core::ScrambleText10(scrambled, true);
        server.Exec(QStringLiteral("FIRMA2024"),
                    QStringLiteral("CREATE TABLE KULLANP (KULLANICI_NO INT, KULLANICI_ISIM VARCHAR(30), SUBE_KODU INT);"
                                   "INSERT INTO KULLANP VALUES (4, '%1', 0);")
                        .arg(scrambled.replace(QLatin1Char('\''), QStringLiteral("''"))));
        server.Exec(QStringLiteral("VORELK"), QStringLiteral("CREATE TABLE MODUL (MODUL_NO INT, MODUL_AD INT);"
                                                             "INSERT INTO MODUL VALUES (24, 537);"));
    }
    void TearDown() override
    {
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    testing_support::RecordingServer server;
    std::unique_ptr<TG_VClass> session;
};

} // namespace

TEST_F(ModuleNames, UserNamesAreUnscrambledAndCached)
{
    data::TXQuery query;
    core::TBinaryTree cache;
    EXPECT_EQ(KullaniciAdiBul(&cache, QStringLiteral("4"), query), QStringLiteral("AYSE"));
    server.ClearSent();
    EXPECT_EQ(KullaniciAdiBul(&cache, QStringLiteral("4"), query), QStringLiteral("AYSE"));
    EXPECT_EQ(KullaniciAdiBul(&cache, QStringLiteral("-1"), query), QString());
    EXPECT_TRUE(server.SentTexts().isEmpty());
    int position = 0;
    EXPECT_GE(cache.FindIndex(QStringLiteral("Kul-1"), position), 0);
    EXPECT_EQ(StrToWFDBOpType(QStringLiteral("U")), TWFDBOpType::wfOpUpdate);
    EXPECT_EQ(StrToWFDBOpType(QStringLiteral("x")), TWFDBOpType::wfOpInsert);
}

TEST_F(ModuleNames, TheModuleAndProgramLines)
{
    const auto& catalogue = messages::Catalogue::Instance();
    EXPECT_EQ(ModulFindIt(24), 537);
    EXPECT_EQ(ModulFindIt(5), -1);
    // The program table is missing here: the program line stays without a name.
    EXPECT_THROW(GetModulPrgramNameStr(24, 7), platform::Exception);
    server.Exec(QStringLiteral("VORELK"),
                QStringLiteral("CREATE TABLE PROGRAM (MODUL_NO INT, PROGRAM_NO INT, PROGRAM_AD INT);"));
    const QString common537 = catalogue.Text(255, 537, 0);
    const QString common557 = catalogue.Text(255, 557, 0);
    EXPECT_EQ(GetModulPrgramNameStr(24, 7), common537 + QStringLiteral(": ") + catalogue.Text(0, 537, 0) +
                                                QStringLiteral(" (24)\r\n") + common557 + QStringLiteral(":  (7)"));
}

TEST_F(ModuleNames, ThePackagesProgramsAreNamedFromTheSessionsList)
{
    server.Exec(QStringLiteral("VORELK"),
                QStringLiteral("CREATE TABLE PROGRAM (MODUL_NO INT, PROGRAM_NO INT, PROGRAM_AD INT);"
                               "INSERT INTO PROGRAM VALUES (%1, 7, 0), (%1, 8, 0);")
                    .arg(session->GetZXBPaketNo()));
    session->SetZXBVarMi(true);
    session->FillZXBPrograms();
    auto* programs = dynamic_cast<core::TZXBPrgObj*>(session->ZXBProgramObj());
    ASSERT_NE(programs, nullptr);
    core::TZXBProgramlari shipment;
    shipment.ProgNo = 7;
    shipment.Baslik = QStringLiteral("Sevk Planı");
    programs->Add(shipment);
    EXPECT_EQ(ProgFindIt(session->GetZXBPaketNo(), 7), QStringLiteral("Sevk Planı"));
    // A program the list does not hold keeps no name, and the empty name is kept.
    EXPECT_EQ(ProgFindIt(session->GetZXBPaketNo(), 8), QString());
    shipment.ProgNo = 8;
    programs->Add(shipment);
    EXPECT_EQ(ProgFindIt(session->GetZXBPaketNo(), 8), QString());
}
