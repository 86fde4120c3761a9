#include "core/automation_global.h"
#include "core/binary_tree.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/data_session.h"
#include "erp/rights.h"
#include "family/message_library.h"
#include "messages/catalogue.h"
#include "platform/settings_store.h"
#include "support/family_fakes.h"
#include "support/recording_server.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace erp;
using platform::TDateTime;

namespace {

constexpr const char* Company = "FIRMA2024";

class BranchInterface : public core::TOdqQlzGlobal {
protected:
    QString BranchFieldName() const override { return QStringLiteral("SUBE_KODU"); }
};

// A user (5, in group 9) of branch 0 running program 24/7, with the rights tree the host would fill.
class Rights : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterMessageLibrary();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        InstallDataSession();
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf, std::make_shared<BranchInterface>());
        session->SetDataBaseName(QLatin1String(Company));
        session->SetTblWhrFNValue(0);
        session->SetVorelk_User(5);
        session->SetVorelk_Modul(24);
        session->SetVorelk_Program(7);
        session->SetVrnUser_tKilit_Bas(TDateTime::FromDate(2020, 1, 1));
        session->SetVrnUser_TKilit_Bit(TDateTime::FromDate(2030, 12, 31));
        AddRightsRecord(tree, 24, 7, {true, true, true, false, {}, {}});
        AddRightsRecord(tree, 24, 8, {true, false, false, false, {}, {}});
        core::SetCurrentModulRights(&tree);
        server.Exec(QLatin1String(Company),
                    QStringLiteral(
                        "CREATE TABLE TBLKULLANP (KULLANICI_NO INT, GRUPKODU INT, SUBE_KODU INT);"
                        "CREATE TABLE TBLKULLANPROGP (KULLANICI_NO INT, MODUL_NO INT, PROGRAM_NO INT, SUBE_KODU INT,"
                        " YEDEK3 VARCHAR(1), YEDEK4 VARCHAR(1), YEDEK5 DATETIME, YEDEK6 DATETIME);"
                        "CREATE TABLE LOCKEDDATAMAS (MODUL_NO INT, PROGRAM_NO INT, KEYDATA VARCHAR(100), USERID INT);"
                        "INSERT INTO TBLKULLANP VALUES (5, 9, 0);"
                        "INSERT INTO TBLKULLANPROGP VALUES (9, 24, 7, 0, 'E', 'V', '2024-01-01T00:00:00.000',"
                        " '2024-12-31T00:00:00.000');"
                        "INSERT INTO LOCKEDDATAMAS VALUES (24, 7, 'STK#$#001', 6), (24, 7, 'STK#$#002', 5);"));
    }
    void TearDown() override
    {
        core::SetCurrentModulRights(nullptr);
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    QString Common(int number) const
    {
        return messages::Catalogue::Instance().Text(255, number, session->Vorelk_Dil());
    }

    testing_support::TempFolder settings;
    testing_support::RecordingServer server;
    core::TRecordTree tree{RightsRecordSize};
    std::unique_ptr<core::TBasisClass> session;
};

} // namespace

TEST_F(Rights, TheUsersRangeOfTheRunningProgramLimitsTheRecordDate)
{
    testing_support::MessageBox box;
    const TDateTime lastYear = TDateTime::FromDate(2023, 12, 31);
    for (const auto& [module, program] : {std::pair<std::int16_t, std::int16_t>{24, 7}, {-1, -1}}) {
        EXPECT_FALSE(HakKontrol(module, program, Operation::Update, lastYear, true, false, QString()));
        ASSERT_FALSE(box.Texts().isEmpty());
        EXPECT_TRUE(
            box.Texts().last().startsWith(Common(303) + QStringLiteral(" (31.12.2023)\r\n01.01.2024-31.12.2024")))
            << box.Texts().last().toStdString();
        EXPECT_TRUE(HakKontrol(module, program, Operation::Update, TDateTime::FromDate(2024, 6, 1), true, false, {}));
    }
    EXPECT_EQ(box.Texts().size(), 2);

    // Without a right the right's own message comes, with the module and program lines when asked.
    EXPECT_FALSE(HakKontrol(24, 7, Operation::Delete, TDateTime::FromDate(2024, 6, 1), true, true, {}));
    EXPECT_EQ(box.Texts().last(), Common(20) + QStringLiteral("\r\nModül numarası: 24\r\nProgram numarası: 7"));

    // An administrator has every right and no date limit.
    session->SetAdminMi(true);
    EXPECT_TRUE(HakKontrol(24, 7, Operation::Delete, lastYear, true, false, {}));
}

TEST_F(Rights, ARecordWithoutADateIsCheckedForALockOfAnotherUser)
{
    testing_support::MessageBox box;
    EXPECT_FALSE(HakKontrol(24, 7, Operation::Update, TDateTime(), true, false, QStringLiteral("STK#$#001")));
    EXPECT_EQ(box.Texts().last(), Common(6198));
    EXPECT_TRUE(HakKontrol(24, 7, Operation::Update, TDateTime(), true, false, QStringLiteral("STK#$#002")));
    EXPECT_TRUE(KayitKilitsizMi(QString()));
    session->SetAdminMi(true);
    EXPECT_FALSE(KayitKilitsizMi(QStringLiteral("STK#$#001")));
}

TEST_F(Rights, RightsBitsFlagsAndMenus)
{
    EXPECT_EQ(ProgramHakki(24, 7), Right::View | Right::Insert | Right::Update);
    EXPECT_EQ(ProgramHakki(24, 9), 0);
    EXPECT_EQ(ProgramHakki(-1, 0), Right::All);

    QString flag;
    KulMuhCevrimIci(24, 7, flag);
    EXPECT_EQ(flag, QStringLiteral("E"));
    EXPECT_FALSE(KulMuhTersKayitMi(24, 7)); // "V" follows the session, which has no reverse entries

    QMenu menu;
    menu.setObjectName(QStringLiteral("Palso__24"));
    auto* allowed = menu.addAction(QStringLiteral("Stok"));
    allowed->setObjectName(QStringLiteral("Stok__24__7"));
    auto* refused = menu.addAction(QStringLiteral("Cari"));
    refused->setObjectName(QStringLiteral("Cari__24__9"));
    QMenu* operations = menu.addMenu(QStringLiteral("Islemler"));
    operations->setObjectName(QStringLiteral("Islemler_Mi"));
    operations->addAction(QStringLiteral("Görüntüle"))->setObjectName(QStringLiteral("Gor__24__8"));
    operations->addSeparator();
    ApplyMenuRights(&menu);
    EXPECT_TRUE(allowed->isEnabled());
    EXPECT_FALSE(refused->isEnabled());
    EXPECT_FALSE(operations->isEnabled()); // view only under the operations, then nothing but a separator
    EXPECT_TRUE(menu.isEnabled());

    EXPECT_EQ(MenuItemLevel(QStringLiteral("A__24__7")), 2);
    EXPECT_EQ(MenuModulNo(QStringLiteral("A__24__7")), 24);
    EXPECT_EQ(MenuProgramNo(QStringLiteral("A__24__7")), 7);
    EXPECT_THROW(MenuModulNo(QStringLiteral("A__x")), platform::EConvertError);

    session = core::TBasisClass::Create(core::TVorelkProgram::npIsletme, std::make_shared<BranchInterface>());
    EXPECT_FALSE(MuhFisHakKontrol(Operation::Insert, false, TDateTime()));
}
