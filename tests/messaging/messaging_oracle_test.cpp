// The Oracle statements of the workflow policies, of SMS storing and polling and of the print objects' look-ups,
// as the recording server sees them on an Oracle login.
#include "core/custom_params.h"
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/posting/invoice_print.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/libraries.h"
#include "messaging/receipt_print.h"
#include "messaging/sms_bridge.h"
#include "messaging/workflow.h"
#include "platform/settings_store.h"
#include "support/oracle_texts.h"
#include "support/recording_server.h"
#include "support/soap_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;
using testing_support::OracleAnswers;
using testing_support::RowSet;

// Gives each test an Oracle session with no database behind it. A test calls Start, adds the
// answers its statements need, runs the code and then compares the statements that the recording
// server kept.
class OracleMessaging : public ::testing::Test {
protected:
    // Must run first in each test, since the code under test works through the current session set
    // here. The program is a parameter because the set of policies depends on it.
    void Start(core::TVorelkProgram program)
    {
        // Machine settings go to a temporary folder, so settings written by a test do not touch
        // those of the machine.
        platform::SetMachineSettingsFolder(settings_.Path());
        core::SetProcessParameters({});
        family::RegisterLibraries();
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(program);
        session_->SetDataBaseName(QStringLiteral("ORNEK"));
        session_->SetVorelk_Sube(0);
        session_->SetVorelk_User(1);
        session_->SetVorelk_User_Name(QStringLiteral("YONETICI"));
        session_->SetAdminMi(true);
        // This makes the code choose its Oracle wording; the expected texts below depend on it, as
        // they do on branch 0 and the user name set around it.
        session_->SetDataBaseType(core::TDataBaseType::dtOracle);
        session_->SetDB_UserName(QStringLiteral("ORNEK"));
        core::SetCurrentG_V(session_.get());
        // The answers are looked up when a statement arrives, so those a test adds after Start
        // still count.
        server_.oracleAnswer = [this](const QString& sql) { return answers_(sql); };
    }
    // The current session is cleared before the object is destroyed, so the global pointer does
    // not outlive it. The settings folder is then set back for the tests that follow.
    void TearDown() override
    {
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    // Returns the recorded statements that contain the fragment, in recorded order. The match is
    // case-sensitive, so a fragment has to be written as the statement spells it.
    QStringList Sent(const QString& fragment) const
    {
        QStringList texts;
        for (const QString& text : server_.SentTexts())
            if (text.contains(fragment))
                texts << text;
        return texts;
    }

    testing_support::TempFolder settings_;
    testing_support::RecordingServer server_;
    OracleAnswers answers_;
    std::unique_ptr<erp::TG_VClass> session_;
};

TEST_F(OracleMessaging, PoliciesAreDroppedWhereTheyExistAndAddedForEveryControlledTable)
{
    Start(core::TVorelkProgram::npProf);
    // Only the look-up for WFPLC_STHAR finds a policy; the general answer below has the column but
    // no row. The narrow fragment is added first because the STHAR statement is meant to match it
    // and not the general one.
    answers_.Add(QStringLiteral("POLICY_NAME='WFPLC_STHAR'"),
                 RowSet({QStringLiteral("POLICY_NAME")}, {{Variant(QStringLiteral("WFPLC_STHAR"))}}));
    answers_.Add(QStringLiteral("USER_POLICIES"), RowSet({QStringLiteral("POLICY_NAME")}, {}));
    messaging::TWorkFlowTra::PolicyProcess(messaging::TWFPLCProcessType::wfPlcAdd);
    // There is one look-up for each of the 32 policies and 32 additions later, but a single drop,
    // because only STHAR was reported as existing. Adding thus replaces a policy that is there and
    // creates the others directly.
    EXPECT_EQ(Sent(QStringLiteral("USER_POLICIES")).size(), 32);
    EXPECT_EQ(Sent(QStringLiteral("DBMS_RLS.DROP_POLICY")),
              QStringList({"BEGIN   DBMS_RLS.DROP_POLICY(SYS_CONTEXT ('USERENV', 'SESSION_USER'),'STHAR',"
                           "'WFPLC_STHAR'); END;"}));
    const QStringList added = Sent(QStringLiteral("DBMS_RLS.ADD_POLICY"));
    ASSERT_EQ(added.size(), 32);
    // Only the outer blanks are ignored. The line ends and the indents inside the statement are
    // part of the comparison, so a change in its layout fails here too.
    EXPECT_EQ(added[0].trimmed(),
              QStringLiteral("BEGIN    DBMS_RLS.ADD_POLICY \r\n              (SYS_CONTEXT ('USERENV', "
                             "'SESSION_USER'), \r\n               'STSABIT', \r\n               "
                             "'WFPLC_STSABIT',\r\n               SYS_CONTEXT ('USERENV', 'SESSION_USER'),\r\n"
                             "               'WFPOLICY',\r\n               'SELECT'); \r\n END;"));
    // The quotes keep out longer names that merely contain STOKFIAT. This table gets two policies,
    // so 32 statements do not mean 32 different tables.
    EXPECT_EQ(Sent(QStringLiteral("ADD_POLICY")).filter(QStringLiteral("'STOKFIAT'")).size(), 2);
}

TEST_F(OracleMessaging, TheFixedAssetLineDropsOnlyItsOwnPolicy)
{
    Start(core::TVorelkProgram::npDemirbas);
    // Here each look-up reports an existing policy. A drop for another table could therefore not
    // stay hidden behind an empty answer.
    answers_.Add(QStringLiteral("USER_POLICIES"),
                 RowSet({QStringLiteral("POLICY_NAME")}, {{Variant(QStringLiteral("X"))}}));
    messaging::TWorkFlowTra::PolicyProcess(messaging::TWFPLCProcessType::wfPlcDrop);
    // The fragment covers both dropping and adding, so a list with this one text shows that
    // DEMIRMAS was the only table touched.
    EXPECT_EQ(Sent(QStringLiteral("DBMS_RLS")), QStringList({"BEGIN   DBMS_RLS.DROP_POLICY(SYS_CONTEXT ('USERENV', "
                                                             "'SESSION_USER'),'DEMIRMAS','WFPLC_DEMIRMAS'); END;"}));
    EXPECT_TRUE(Sent(QStringLiteral("ADD_POLICY")).isEmpty());
}

// Follows one message through both halves: it is stored and sent, the service returns queue number
// 7, and the poll uses that number to find the stored row again.
TEST_F(OracleMessaging, StoringOpensItsTransactionFromDualAndThePollUpdatesByASubSelect)
{
    Start(core::TVorelkProgram::npProf);
    testing_support::SoapServer soap;
    ASSERT_TRUE(soap.Ready());
    messaging::SmsServiceSettings settings;
    settings.baseAddress = soap.BaseAddress();
    settings.serviceNamespace = QStringLiteral("http://tempuri.org");
    settings.caFile = soap.AuthorityFile();
    // The settings have to be written before the bridge is used, as they lead it to the local SOAP
    // server and to the authority file that vouches for it.
    messaging::WriteSmsServiceSettings(settings);
    soap.Answer(QStringLiteral("Login"), QStringLiteral("<LoginResult>true</LoginResult><sessionID>S</sessionID>"));
    soap.Answer(QStringLiteral("Logout"), QStringLiteral("<LogoutResult>true</LogoutResult>"));
    // The queue number 7 here must equal the one in the getSMSResult answer below, since it ties
    // the delivery result to the sent message.
    soap.Answer(QStringLiteral("sendSMS"), QStringLiteral("<sendSMSResult>{\"queueId\":7}</sendSMSResult>"));
    // The delivery date holds an apostrophe on purpose: d'1 has to arrive in the update as 'd''1'.
    soap.Answer(QStringLiteral("getSMSResult"),
                QStringLiteral("<getSMSResultResult>[{\"queueId\":7,\"status\":1,\"deliveryDate\":\"d'1\"}]"
                               "</getSMSResultResult>"));
    // Builds an answer with column names and no rows. That is what a query with WHERE 1=2 returns:
    // it gives the shape of a table, from which the code can prepare a new record.
    const auto columns = [](std::initializer_list<const char*> names) {
        QStringList list;
        for (const char* name : names)
            list << QLatin1String(name);
        return RowSet(list, {});
    };
    // The listed columns stand in for the real table, so a field that the storing code starts to
    // write must be added here as well.
    answers_.Add(QStringLiteral("FROM SMSMAS WHERE 1=2"),
                 columns({"INCKEYNO", "SUBE_KODU", "VRNSESSIONID", "DURUM", "GONDERILECEKTARIH", "SONTARIH", "GONDEREN",
                          "PACKAGEUSERNAME", "REFERANS", "GONDERILDIGITARIH", "YEDEK9"}));
    answers_.Add(QStringLiteral("FROM SMSTRA WHERE 1=2"),
                 columns({"INCKEYNO", "SUBE_KODU", "MASINCKEYNO", "MESAJ", "KOD", "ISIM", "TELNO", "DURUM", "SIRANO",
                          "C_YEDEK1", "ILETILMETARIHI"}));
    answers_.Add(QStringLiteral("FROM SMSLOG WHERE 1=2"),
                 columns({"INCKEYNO", "TRAINCKEYNO", "ERRORCODE", "RESPMESSAGE", "QUEUEID", "CONTACTCOUNT",
                          "MESSAGECOUNT", "BLACKLISTCOUNT", "ZOMBIECOUNT", "RESPONSE"}));
    // Each question for a sequence's current value gets 41, so the master and the detail rows of
    // this test share one key number.
    answers_.Add(QStringLiteral("CURRVAL"), RowSet({QStringLiteral("K")}, {{Variant(41)}}));
    answers_.Add(QStringLiteral("MCOUNT"), RowSet({QStringLiteral("MCOUNT")}, {{Variant(1)}}));

    messaging::SMSKopru bridge(3, 7, QStringLiteral("F1"), false);
    // The session is opened first, the message is added to it, and only then is it sent; the two
    // empty dates leave the sending times unset.
    bridge.yeniMesajOturumu(platform::TDateTime(), platform::TDateTime());
    bridge.MesajEkle(QStringLiteral("Mesaj"), QStringLiteral("5321112233"), 1, QString(), QString(), QLatin1Char('C'));
    bridge.MesajlariGonder(false, true, false);
    const QStringList transaction = Sent(QStringLiteral("FORTRANSACTION"));
    ASSERT_EQ(transaction.size(), 1);
    // Capitals are forced because only the wording matters here: Oracle needs a FROM clause, hence
    // DUAL. The size check before it shows that storing opened one transaction.
    EXPECT_EQ(transaction[0].toUpper(), QStringLiteral("SELECT 'FORTRANSACTION' FROM DUAL"));
    EXPECT_FALSE(Sent(QStringLiteral("SMSMAS_SEQ.CURRVAL")).isEmpty());

    // The range runs from today to tomorrow, so that it includes the message just sent.
    bridge.MesajDurumSorgulaEx(platform::TDateTime::Today(), platform::TDateTime::Today().AddDays(1));
    // The update reaches the message through the log, where queue number 7 is stored beside the
    // detail key. Status 1 from the service becomes DURUM = 1.
    EXPECT_EQ(Sent(QStringLiteral("UPDATE SMSTRA TMP")),
              QStringList({"UPDATE SMSTRA TMP  SET DURUM = 1, ILETILMETARIHI = 'd''1' WHERE TMP.INCKEYNO = ( SELECT "
                           "TRAINCKEYNO FROM SMSLOG WHERE QUEUEID = 7 )"}));
}

// Runs the receipt and the invoice page against answers without rows and compares whole
// statements, so a table hint after any of these table names would fail the test.
TEST_F(OracleMessaging, ThePrintObjectsLookUpsCarryNoSqlServerHint)
{
    Start(core::TVorelkProgram::npProf);
    // These answers have columns but no rows: the code can ask for its fields and finds no record,
    // and the statement text is all that counts.
    answers_.Add(QStringLiteral("FROM CASABIT"), RowSet({QStringLiteral("CARI_ISIM")}, {}));
    answers_.Add(QStringLiteral("FROM TAHSILAT"),
                 RowSet({QStringLiteral("SOZKODU"), QStringLiteral("TAKSITSAY"), QStringLiteral("DOVTIP"),
                         QStringLiteral("DOVTUTAR"), QStringLiteral("TUTAR"), QStringLiteral("PROJE_KODU"),
                         QStringLiteral("PLASIYER_KODU"), QStringLiteral("REFERANS_KODU"), QStringLiteral("ACIKLAMA")},
                        {}));
    answers_.Add(QStringLiteral("FROM SSATIRAC"), RowSet({QStringLiteral("ACIKLAMA")}, {}));
    answers_.Add(QStringLiteral("FROM KASAMAS"), RowSet({QStringLiteral("KSMAS_KOD")}, {}));
    answers_.Add(
        QStringLiteral("FROM TBLKULLANONDALIK"),
        RowSet(QStringLiteral("MIKTAR ORAN TUTAR DOVTUTAR FIRMADOVTUTAR FIYAT KUR DOVFIYAT ONDALIKTIPI").split(' '),
               {}));
    messaging::TTahsilatBasimObj receipt(nullptr, true, messaging::TIcIslemTipi::icitNone);
    // The key K1 given here comes back from GetWhereQuery as the condition of the TAHSILAT
    // statement below.
    receipt.SetParams(QStringLiteral("B1"), QStringLiteral("C1"), platform::TDateTime(), QStringLiteral("K1"));
    (void)messaging::CariIsmi(QStringLiteral("C1"));
    (void)messaging::TahsilatMakbuzSayfasi(QStringLiteral("Makbuz"), QStringLiteral("B1"), QStringLiteral("C1"),
                                           platform::TDateTime(), receipt.GetWhereQuery());

    documents::THataForm form;
    documents::PARAM prm;
    documents::TGnlFat invoice(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
    invoice.Ust.FatIrs_No = QStringLiteral("F1");
    invoice.Ust.Cari.Kod = QStringLiteral("C1");
    documents::TGnlKalem line;
    line.STra_KOD = QStringLiteral("S1");
    // The line is added first, and its number is then set on the one held by the list, not on the
    // local variable. That 3 appears below as SIRANO = 3.
    invoice.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    invoice.Kalemler()->GetKalem(0)->Sira = 3;
    // The value 2 selects the second description column, so the statement is expected to read
    // ACIKLAMA2 under the name ACIKLAMA. It must be set before the page is built.
    session_->PrgParam()->AddPrgItem(QStringLiteral("FATURA"), QStringLiteral("EPOSTASATIRACIKLAMA"),
                                     QStringLiteral("2"));
    (void)documents::FaturaStandartSayfasi(invoice, QStringLiteral("Sayfa"), nullptr);

    // One of the two texts comes from the direct CariIsmi call, and the other from building the
    // pages, where the customer is C1 as well.
    EXPECT_EQ(Sent(QStringLiteral("FROM CASABIT")),
              QStringList({"SELECT CARI_ISIM FROM CASABIT  WHERE CARI_KOD = 'C1'",
                           "SELECT CARI_ISIM FROM CASABIT  WHERE CARI_KOD = 'C1'"}));
    EXPECT_EQ(Sent(QStringLiteral("FROM TAHSILAT")),
              QStringList({"SELECT SOZKODU, TAKSITSAY, DOVTIP, DOVTUTAR, TUTAR, PROJE_KODU, PLASIYER_KODU, "
                           "REFERANS_KODU, ACIKLAMA FROM TAHSILAT  WHERE ENTEGREFKEY = 'K1' ORDER BY INCKEYNO"}));
    EXPECT_EQ(Sent(QStringLiteral("FROM SSATIRAC")),
              QStringList({"SELECT ACIKLAMA2 AS ACIKLAMA FROM SSATIRAC  WHERE BGTIP = '1' AND FATNO = 'F1' AND CKOD = "
                           "'C1' AND SIRANO = 3 AND  (SUBE_KODU = 0)"}));
}

} // namespace
