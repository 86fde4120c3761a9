// The side records of a document on the embedded server: the approval it starts or refreshes, its CRM sales
// activity, and the log row of a deleted document with its text.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/family_entries.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "platform/library.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class SideRecords : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;
    // The path the family's chooser names for every record.
    static inline QString path;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        platform::Library paths(core::WorkFlowLibrary);
        // The lambda captures nothing and can still read path because that member is static.
        paths.Add(core::PathGosterEntry, [](core::DataGlobalRef, std::int32_t, std::int32_t, std::int32_t, std::uint8_t,
                                            QObject*, const QString&, std::uint8_t, std::uint8_t) { return path; });
        platform::RegisterLibrary(std::move(paths));
        // Set anew for each test: a static outlives the fixture object, and the approval test
        // leaves it cleared.
        path = u"SATIS"_s;
        // A path SATIS in branch 0 with a single step, for user 1.
        Exec(Ornek, u"INSERT INTO TBLWORKPATH (SUBE_KODU, PATHKODU, ACIKLAMA, DZNKOD, GONDERIMSEKLI, C_YEDEK1)"
                    " VALUES (0, 'SATIS', 'Satış', 0, 0, 'E');"
                    "INSERT INTO TBLWORKPATHTRA (SUBE_KODU, PATHKODU, KULLANICINO, SIRA, SURE, TAKVIMEBAKILSIN,"
                    " OVERDUETIPI) VALUES (0, 'SATIS', 1, 1, 0, 'H', 'N')"_s);
    }
    // The library is registered outside the fixture object and would not go away with it, so it is
    // taken back here, before the base class cleans up.
    void TearDown() override
    {
        platform::UnregisterLibrary(core::WorkFlowLibrary);
        CompanyFixture::TearDown();
    }
    // The total of 120 matters to the approval test: it appears in the description as 120.0 and is
    // what a later total is compared with.
    std::unique_ptr<TGnlFat> Make(TAltFat kind, const char* number)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = QLatin1String(number);
        doc->Ust.Cari.Kod = u"C1"_s;
        doc->Ust.Cari.Isim = u"Bir"_s;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
        doc->Ust.GenelToplam = 120;
        return doc;
    }
    // Runs a statement or reads the first column of the rows through the data layer, which writes Turkish
    // letters as the database keeps them.
    static void Run(const QString& sql)
    {
        data::TXQuery q;
        q.Execute(sql);
    }
    static QStringList Read(const QString& sql)
    {
        data::TXQuery q;
        q.RecSQL(sql);
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.Fields(0).AsString();
        return rows;
    }
    std::string Approvals()
    {
        return Text(Ornek, u"SELECT ONAYNUMARASI, PATHKODU, DBOPTYPE, WFONTABLES FROM TBLWORKFLOWTRA"
                           " ORDER BY INCKEYNO"_s);
    }
};

TEST_F(SideRecords, ASavedDocumentStartsItsApprovalAndAChangedOneRefreshesOrRestartsIt)
{
    session->SetWorkPlaceVarMi(true);
    auto doc = Make(TAltFat::afSFat, "F1");
    // The second argument tells a new document (true) from a changed one (false). The call writes
    // the approval number and type back into the header it is given.
    doc->WFIslem(&doc->Ust, true, 0);
    const int first = doc->Ust.OnayNum;
    EXPECT_GT(first, 0);
    EXPECT_EQ(doc->Ust.OnayTipi, u'I');
    EXPECT_EQ(Approvals(), QString::number(first).toStdString() + "|SATIS|I|TblFatuIrs,TblStHar,TblCahar");
    const QString description = Read(u"SELECT ILKACIKLAMA FROM TBLWORKFLOWTRA"_s).value(0);
    EXPECT_TRUE(description.contains(u"Cari Kodu:C1 / Cari İsmi:Bir / Belge No:F1 / Tutar:120.0"_s))
        << description.toStdString();

    // Awaiting approval with the same total: nothing changes; with another total the description follows.
    doc->EskiUst = doc->Ust;
    doc->WFIslem(&doc->Ust, false, 0);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLWORKFLOWTRA"_s), u"1"_s);
    doc->Ust.GenelToplam = 150;
    doc->WFIslem(&doc->Ust, false, 0);
    const QString refreshed = Read(u"SELECT ILKACIKLAMA FROM TBLWORKFLOWTRA"_s).value(0);
    EXPECT_TRUE(refreshed.startsWith(u"[Yeni Kayıt] ["_s)) << refreshed.toStdString();
    EXPECT_TRUE(refreshed.contains(u"Tutar:150.0 / "_s)) << refreshed.toStdString();

    // An approved document that changes goes through a new round as a change, under its approval number.
    doc->Ust.OnayTipi = u'A';
    // Unlike the refresh above, this adds a row: the document was marked approved, so its
    // description is not simply rewritten.
    doc->WFIslem(&doc->Ust, false, 0);
    EXPECT_EQ(doc->Ust.OnayTipi, u'U');
    EXPECT_EQ(doc->Ust.OnayNum, first);
    EXPECT_EQ(Value(Ornek, u"SELECT MAX(DBOPTYPE) + MIN(DBOPTYPE) FROM TBLWORKFLOWTRA"_s), u"UI"_s);

    // A closed invoice goes to cash as well; no path means no approval, and the header stays as it was.
    auto closed = Make(TAltFat::afSFat, "F2");
    closed->Ust.Tipi = TFatTip::ftKapali;
    // Being closed, the invoice lists TblKasa where the open one listed TblCahar.
    closed->WFIslem(&closed->Ust, true, 0);
    EXPECT_EQ(Value(Ornek, u"SELECT WFONTABLES FROM TBLWORKFLOWTRA WHERE INCKEYNO = "_s +
                               QString::number(closed->Ust.OnayNum)),
              u"TblFatuIrs,TblStHar,TblKasa"_s);
    path.clear();
    auto none = Make(TAltFat::afSSip, "S1");
    none->WFIslem(&none->Ust, true, 0);
    EXPECT_EQ(none->Ust.OnayNum, 0);
    EXPECT_TRUE(none->Ust.OnayTipi.isNull());
}

TEST_F(SideRecords, SavingAnOrderReplacesItsOwnCrmActivityOnly)
{
    Run(u"INSERT INTO TBLCRMKULLANP (KULLANICI_NO, CRMKULKOD) VALUES (1, 'CRM1')"_s);
    // Three near matches: the order's own code, a longer number that begins with it, and an
    // invoice of the same number. Matching by prefix or by number alone would delete too much.
    Run(u"INSERT INTO TBLCRMSATAKT (SATAKTKOD, SATAKTTIPKOD) VALUES ('Sipariş:A0001', '2'), "
        "('Sipariş:A00012', '2'), ('Fatura:A0001', '1')"_s);
    auto order = Make(TAltFat::afSSip, "A0001");
    QString error;
    ASSERT_TRUE(order->CRMSatisAktivitesiYaz(error)) << error.toStdString();
    // The second call must replace the row the first one wrote; the list below holds a single row
    // for this order.
    ASSERT_TRUE(order->CRMSatisAktivitesiYaz(error)) << error.toStdString();
    // The order's row comes last because it was deleted and inserted again under a higher key.
    // ISNULL keeps an empty column from turning the whole joined text into NULL.
    EXPECT_EQ(Read(u"SELECT SATAKTKOD + '|' + SATAKTTIPKOD + '|' + ISNULL(CARI_KOD, '') + '|' +"
                   " ISNULL(SATAKTYAPILAN, '') + '|' + ISNULL(DURUM, '') + '|' + ISNULL(CRMKULKOD, '') + '|' +"
                   " ISNULL(ACIKLAMA, '') FROM TBLCRMSATAKT ORDER BY INCKEYNO"_s),
              QStringList({u"Sipariş:A00012|2|||||"_s, u"Fatura:A0001|1|||||"_s,
                           u"Sipariş:A0001|2|C1|C|K|CRM1|A0001 numaralı müşteri siparişi kaydedildi."_s}));

    // Without the table the write has to fail, and the failure must come back as false with a
    // text, not as an exception.
    Exec(Ornek, u"DROP TABLE TBLCRMSATAKT"_s);
    EXPECT_FALSE(order->CRMSatisAktivitesiYaz(error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SideRecords, ADeletedInvoiceIsLoggedWithItsTextAsUtf16)
{
    // Letters such as Ş, ğ and İ are outside Latin-1, so a store through a narrow code page would
    // show up in the comparison.
    const QString snapshot = u"{\"Isim\":\"Şığ Çöü İnce\"}"_s;
    auto invoice = Make(TAltFat::afAFat, "A1");
    invoice->SilinenKayitYaz(snapshot);
    EXPECT_EQ(Text(Ornek, u"SELECT KEY1, KEY2, INFOCOLUMN3 FROM TBLSILINENKAYITLAR"_s), "A1|C1|NULL");
    data::TXQuery q;
    q.RecSQL(u"SELECT SILINEN_KAYIT FROM TBLSILINENKAYITLAR"_s);
    const QByteArray bytes = q.Fields(0).AsBytes();
    // Two bytes for each UTF-16 unit, which leaves no room for a byte order mark or a terminator.
    ASSERT_EQ(bytes.size(), snapshot.size() * 2);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2), snapshot);
}

} // namespace
