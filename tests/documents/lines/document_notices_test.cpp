// What a saved document tells the outside world, against the embedded server: the SMS to the party of the document
// (a local-depot document's receiving depot) or to the users of an event, its text, and the accounting-integration
// record of an order through the staging provider.
#include "documents/lines/document_notices.h"

#include "core/family_entries.h"
#include "core/session.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "ledger/provider_factory.h"
#include "platform/library.h"
#include "support/company_login.h"
#include "support/family_fakes.h"

#include <gtest/gtest.h>

namespace {

using documents::TAltFat;
using messaging::TIcIslemTipi;

struct SentSms {
    QString numbers;
    QString text;
    QString documentNo;
    QString customer;
    QString sender;
};

class DocumentNotices : public ::testing::Test {
protected:
    DocumentNotices()
    {
        // C1 is the party of the documents, and D9 owns depot 5. Each has its own phone number, so
        // a test can tell who was addressed. Users 21 and 22 are subscribed to the event codes Q
        // and H.
        company_.Rows(QStringLiteral(
            "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Bir Ticaret', '120.01'), "
            "('D9', 'Depo Sahibi', '120.09'); "
            "INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, SMSISLEMTIPI, CEPTEL, YETKILIKISI) VALUES "
            "('C1', 1, 'Z', '5321110001', 'Ayşe Bir'), ('D9', 1, 'Z', '5321110009', 'Depo Yetkilisi'); "
            "INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI, CARI_KODU) VALUES (5, 'Bayi deposu', 'D9'); "
            "INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, CEPTEL) VALUES (21, 'TEKLIFCI', '5550021'), "
            "(22, 'FATURACI', '5550022'); "
            "INSERT INTO TBLKULEMAIL (ISLEMTIPI, SMSKULID) VALUES ('Q', '21'), ('H', '22')"));
        login_ = testing_support::AdministratorLogin(company_);
        // SMS has to be switched on in the session; the last part of the first test shows that
        // nothing goes out without it. The currency name set next appears after the total in the
        // text.
        login_->Session().SetVorelkSMSAcik(true);
        login_->Session().SetTamSayiParaBr(QStringLiteral("TL"));
        platform::Library sms(core::VrnSMSLibrary);
        // The callback keeps a pointer to this fixture and returns true, which reports the message
        // as sent. It must not be callable once sent_ is gone.
        sms.Add(core::SendSMSEntry,
                [this](core::DataGlobalRef, const QString& numbers, const QString& text, const QString& documentNo,
                       const QString& customer, const QString& receiver, std::uint8_t) {
                    sent_.push_back({numbers, text, documentNo, customer, receiver});
                    return true;
                });
        library_.emplace(std::move(sms), core::HelperSlot::Reserved);
    }
    ~DocumentNotices() override
    {
        // The library goes first because its callback writes into this fixture, then the document,
        // and last the login under which the document was made.
        library_.reset();
        doc_.reset();
        login_.reset();
    }

    // Builds a fresh document of the given kind with the same header each time. It replaces the
    // one held in doc_, so a reference returned by an earlier call is dead after the next one.
    documents::TGnlFat& Document(TAltFat kind)
    {
        doc_ = std::make_unique<documents::TGnlFat>(&form_, 0, nullptr, false, kind, prm_);
        documents::TUstBilgiler& ust = doc_->Ust;
        ust.FtIrSip = kind;
        ust.FatIrs_No = QStringLiteral("A00000000000012");
        ust.Cari.Kod = QStringLiteral("C1");
        ust.Cari.M_KOD = QStringLiteral("120.01");
        ust.Tarih = platform::TDateTime::FromDate(2024, 3, 5);
        ust.OdemeGunu = 30;
        ust.GenelToplam = 1234.5;
        return *doc_;
    }

    // Adds a line that moves stock from depot 1 to the given depot. Depot 5 has a row with an
    // owner, and depot 6 has none.
    static void AddLine(documents::TGnlFat& doc, std::int16_t receivingDepot)
    {
        documents::TGnlKalem line;
        line.STra_KOD = QStringLiteral("S1");
        line.DEPO_KODU = 1;
        line.Gir_Depo_Kodu = receivingDepot;
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    }

    // Flattens a result into one string, with bars between columns and line breaks between rows,
    // so a whole table can be compared at once. No rows give an empty string.
    std::string Rows(const QString& sql)
    {
        data::TXQuery query;
        QStringList rows;
        for (query.RecSQL(sql); !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i)
                values << query.Fields(i).AsString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    // Members are destroyed in reverse order, so the company outlives the login, and the form and
    // parameters outlive the document that was given them.
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
    documents::THataForm form_;
    documents::PARAM prm_;
    std::unique_ptr<documents::TGnlFat> doc_;
    std::vector<SentSms> sent_;
    std::optional<testing_support::ScopedLibrary> library_;
};

TEST_F(DocumentNotices, TheSmsOfADocumentGoesToItsPartyWithItsNumberDateKindTotalAndDueDate)
{
    // With no event named, the message goes to the document's own party, here C1.
    documents::BelgeSmsGonder(Document(TAltFat::afSFat), nullptr, TIcIslemTipi::icitNone);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].numbers, QStringLiteral("5321110001"));
    EXPECT_EQ(sent_[0].documentNo, QStringLiteral("A00000000000012"));
    EXPECT_EQ(sent_[0].customer, QStringLiteral("C1"));
    EXPECT_EQ(sent_[0].sender, QStringLiteral("Ayşe Bir"));
    // The total is written the Turkish way, 1234.5 as 1.234,5. The due date is the document date
    // plus OdemeGunu: 5 March plus 30 days is 4 April, as March has 31 days.
    EXPECT_EQ(sent_[0].text, QStringLiteral("Belge No: A00000000000012 Tarih: 05.03.2024 Belge Türü: Satış Faturası "
                                            "Toplam Tutar: 1.234,5 TL, Son Ödeme Tarihi: 04.04.2024."));

    // A cancelled invoice tells the users of invoice cancellation, the kind marked; a cancelled offer those of offer
    // cancellation.
    sent_.clear();
    // Both calls pass the same event, and the document's kind picks the subscribers: the invoice
    // reaches user 22 through code H, the offer user 21 through code Q.
    documents::BelgeSmsGonder(Document(TAltFat::afSFat), nullptr, TIcIslemTipi::icitFaturaIptal);
    documents::BelgeSmsGonder(Document(TAltFat::afSatTeklif), nullptr, TIcIslemTipi::icitFaturaIptal);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[0].numbers, QStringLiteral("5550022"));
    EXPECT_TRUE(sent_[0].text.contains(QStringLiteral("Satış Faturası [İptal Edildi] Toplam")))
        << sent_[0].text.toStdString();
    EXPECT_EQ(sent_[1].numbers, QStringLiteral("5550021"));
    EXPECT_EQ(sent_[1].sender, login_->Session().Vorelk_User_Name());

    // SMS off: nothing.
    sent_.clear();
    login_->Session().SetVorelkSMSAcik(false);
    // This goes through the general notice call rather than the SMS one, so the switch is checked
    // to hold there as well.
    documents::BelgeBildirimGonder(Document(TAltFat::afSFat), nullptr, TIcIslemTipi::icitNone);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(DocumentNotices, ALocalDepotDocumentTellsTheOwnerOfItsReceivingDepotAndNobodyForADepotWithoutARow)
{
    documents::TGnlFat& doc = Document(TAltFat::afLokalDepo);
    // The header still names C1, so a message to 5321110009 shows that the owner of depot 5 took
    // the place of the document's customer.
    AddLine(doc, 5);
    documents::BelgeSmsGonder(doc, nullptr, TIcIslemTipi::icitNone);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].numbers, QStringLiteral("5321110009"));
    EXPECT_EQ(sent_[0].sender, QStringLiteral("Depo Yetkilisi"));

    sent_.clear();
    documents::TGnlFat& other = Document(TAltFat::afLokalDepo);
    // For a depot without a row there is no falling back to the header's customer: nobody is told.
    AddLine(other, 6);
    documents::BelgeSmsGonder(other, nullptr, TIcIslemTipi::icitNone);
    // The streamed text is evaluated just when the check fails, so sent_[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(sent_.empty()) << sent_[0].numbers.toStdString();
}

TEST_F(DocumentNotices, AnOrdersIntegrationRecordPutsItsTotalOnTheCustomerAndAgainstTheOrdersAccount)
{
    erp::TG_VClass& session = login_->Session();
    session.SetMuhEnteg(true);
    session.SetMuhCevrimIci(false);
    session.SetVorelk_Modul(1);
    auto provider = ledger::TBazkitProviderFactory::createARProvider({});

    // Without accounting integration nothing is written, and that is no failure.
    session.SetMh_Hes_Ent(QLatin1Char('H'));
    documents::TGnlFat& order = Document(TAltFat::afSSip);
    // This is the account that takes the other side of the entry; the customer's side comes from
    // M_KOD in the header, 120.01.
    order.Ust.Siparis.ChKodMKod = QStringLiteral("340.01");
    EXPECT_TRUE(documents::SiparisEntegrasyonKaydi(order, false, *provider));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TBLMUHAGEC")), "0");

    session.SetMh_Hes_Ent(QLatin1Char('E'));
    ASSERT_TRUE(documents::SiparisEntegrasyonKaydi(order, false, *provider)) << provider->LastError().toStdString();
    // Two rows share one key, which ends in the document number and the customer code. For a sales
    // order the customer's account gets -1234.5 and the order's account 1234.5, so the pair adds
    // up to zero. SIRA puts the customer's row first.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MGECDK, KOD, TUTAR, ENTEGREFKEY, KAYITTIPI, ACIKLAMA FROM TBLMUHAGEC "
                                  "ORDER BY SIRA")),
              "DD|120.01|-1234.5|01S6A00000000000012C1|1|SIPARIS NO : A00000000000012\n"
              "DD|340.01|1234.5|01S6A00000000000012C1|1|SIPARIS NO : A00000000000012");

    // A supplier order carries the total as it is.
    company_.Rows(QStringLiteral("DELETE FROM TBLMUHAGEC"));
    // The earlier rows were deleted, so just this order's pair is read. Account codes and amount
    // are the same as before; the kind alone turns the signs round.
    documents::TGnlFat& purchase = Document(TAltFat::afASip);
    purchase.Ust.Siparis.ChKodMKod = QStringLiteral("340.01");
    ASSERT_TRUE(documents::SiparisEntegrasyonKaydi(purchase, false, *provider));
    EXPECT_EQ(Rows(QStringLiteral("SELECT KOD, TUTAR FROM TBLMUHAGEC ORDER BY SIRA")), "120.01|1234.5\n340.01|-1234.5");
}

} // namespace
