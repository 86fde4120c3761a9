// Copying a saved document on the embedded server: a partly delivered order copied with only its undelivered
// rest (free goods delivered counted once), and one whose every line is delivered, which writes nothing; a copy
// of a document with an e-document number takes one of its own.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class DocumentDuplicate : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // The form's items, for a failure's message.
    std::string Told() const
    {
        std::string text;
        for (const THataKayit& item : form.Hatalar())
            text += item.Aciklama.toStdString() + "\n";
        return text;
    }

    // Order O1: K1 10 paid and 2 free with 5 and 1 delivered, K2 4 paid and all delivered. A stored order line's
    // quantity counts its free goods too, and so do its delivered quantities.
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir'), ('K2', 'Iki');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1'), ('K2');
            INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
            VALUES (0, '6', 'O1', 'C1', '2024-03-01', 2, 140);
            INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU, SIRA,
                                    STRA_SIPKONT, STHAR_TARIH, STHAR_GCMIK, STHAR_MALFISK, STHAR_NF, STHAR_BF,
                                    STHAR_HTUR, FIRMA_DOVTUT, FIRMA_DOVMAL)
            VALUES ('K1', 'O1', '6', 'C', 'I', 'C1', 0, 1, 1, '2024-03-01', 12, 2, 10, 10, 'H', 6, 1),
                   ('K2', 'O1', '6', 'C', 'I', 'C1', 0, 2, 2, '2024-03-01', 4, 0, 10, 10, 'H', 4, 0))"_s);
    }
    std::unique_ptr<TGnlFat> Order()
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, TAltFat::afSSip, prm);
        EXPECT_TRUE(doc->BulVeGetir(TAltFat::afSSip, u"O1"_s, false, false, false, u"C1"_s));
        doc->Flagler.Include(TFlag::fgVrnOpen);
        return doc;
    }
    std::string Lines(const char* number)
    {
        return Text(Ornek, u"SELECT STOK_KODU, SIRA, STHAR_GCMIK, STHAR_MALFISK, FIRMA_DOVTUT, STHAR_HTUR"
                           " FROM TBLSIPATRA WHERE FISNO = '"_s +
                               QLatin1String(number) + u"' ORDER BY SIRA"_s);
    }
    bool Said(int number) const
    {
        const QString text = core::MesajGetir(number, 1);
        for (const THataKayit& item : form.Hatalar())
            if (item.Aciklama == text)
                return true;
        return false;
    }
};

TEST_F(DocumentDuplicate, AnOrderCopiedWithoutWhatIsDeliveredKeepsTheRestAndClosesTheOldOne)
{
    auto order = Order();
    TFaturaDocNumber numbers(&form);
    TGnlFatNo number = u"O2"_s;
    QString customer = u"C1"_s;
    ASSERT_NO_THROW(order->Faturakopyala(number, customer, &numbers, true, false, true, false, true)) << Told();
    EXPECT_EQ(number, u"O2"_s);
    // 10 + 2 with 5 + 1 delivered leaves 5 + 1; the fully delivered K2 is dropped.
    EXPECT_EQ(Lines("O2"), "K1|1|6.00000000|1.00000000|0.00000000|H");
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO, TIPI FROM TBLSIPAMAS WHERE FATIRS_NO LIKE 'O%' ORDER BY FATIRS_NO"_s),
              "O1|1\nO2|2");
    EXPECT_EQ(Text(Ornek, u"SELECT DISTINCT STHAR_HTUR FROM TBLSIPATRA WHERE FISNO = 'O1'"_s), "K");
    EXPECT_TRUE(Said(3174));
}

TEST_F(DocumentDuplicate, AnOrderWithEverythingDeliveredIsNotCopied)
{
    Exec(Ornek, u"UPDATE TBLSIPATRA SET FIRMA_DOVTUT = STHAR_GCMIK + STHAR_MALFISK, FIRMA_DOVMAL = STHAR_MALFISK"_s);
    const std::string before = Lines("O1");
    auto order = Order();
    TFaturaDocNumber numbers(&form);
    TGnlFatNo number = u"O2"_s;
    QString customer = u"C1"_s;
    EXPECT_THROW(order->Faturakopyala(number, customer, &numbers, true, false, true, false, true), platform::EAbort);
    EXPECT_TRUE(Said(3090)) << Told();
    EXPECT_TRUE(Said(3233));
    EXPECT_EQ(Lines("O2"), "");
    EXPECT_EQ(Lines("O1"), before);
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO, TIPI FROM TBLSIPAMAS WHERE FATIRS_NO LIKE 'O%'"_s), "O1|2");
}

// A document that carries an e-document number, copied under a new number: the copy is a paper of its own, so it
// takes the number formed from its own (an e-waybill's in the e-waybill form) and the source keeps its number.
struct GibCopy {
    const char* name;
    TAltFat kind;
    QString rows; // the source's header and line
    const char* source;
    const char* number; // of the copy
    // The headers of the kind and its counterpart afterwards: kind and number, e-document number.
    const char* headers;
};

// The rows of document `number` of kind `kind` for C1: its header with e-document number `gib` and mark `eBelge`,
// and one line of 2 K1 at 10 of line kind `lineKind`.
QString OneLineDocument(const char* kind, const char* number, const char* lineKind, const char* gib, int eBelge)
{
    return core::Sql(R"(
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GIB_FATIRS_NO, EBELGE)
        VALUES (0, {kind}, {number}, 'C1', '2024-03-01', 2, {gib}, {eBelge});
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU, SIRA,
                              STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_HTUR)
        VALUES ('K1', {number}, {kind}, 'C', {lineKind}, 'C1', 0, 1, '2024-03-01', 2, 10, 10, 'J'))",
                     {{"kind", core::Trnk(QLatin1String(kind))},
                      {"number", core::Trnk(QLatin1String(number))},
                      {"lineKind", core::Trnk(QLatin1String(lineKind))},
                      {"gib", core::Trnk(QLatin1String(gib))},
                      {"eBelge", QString::number(eBelge)}});
}

void PrintTo(const GibCopy& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentWithGibNumber : public DocumentDuplicate, public testing::WithParamInterface<GibCopy> {};

TEST_P(DocumentWithGibNumber, IsCopiedUnderANumberOfItsOwn)
{
    const GibCopy& c = GetParam();
    Exec(Ornek, c.rows);
    TGnlFat doc(&form, 0, nullptr, false, c.kind, prm);
    ASSERT_TRUE(doc.BulVeGetir(c.kind, QLatin1String(c.source), false, false, false, u"C1"_s));
    doc.Flagler.Include(TFlag::fgVrnOpen);
    TFaturaDocNumber numbers(&form);
    TGnlFatNo number = QLatin1String(c.number);
    QString customer = u"C1"_s;
    ASSERT_NO_THROW(doc.Faturakopyala(number, customer, &numbers, false, false, false, false, true)) << Told();
    EXPECT_EQ(number, QLatin1String(c.number));
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP + FATIRS_NO, GIB_FATIRS_NO FROM TBLFATUIRS WHERE FATIRS_NO IN ('%1', '%2')"
                          " ORDER BY 1"_s.arg(QLatin1String(c.source), QLatin1String(c.number))),
              c.headers);
}
INSTANTIATE_TEST_SUITE_P(
    DocumentDuplicate, DocumentWithGibNumber,
    testing::Values(GibCopy{"Invoice", TAltFat::afSFat,
                            OneLineDocument("1", "F00000000000001", "F", "GIB2024000000001", 0), "F00000000000001",
                            "F00000000000002", "1F00000000000001|GIB2024000000001\n1F00000000000002|F00000000000002"},
                    GibCopy{"EWaybill", TAltFat::afSIrs,
                            OneLineDocument("3", "IRS000000000001", "I", "IRS2024000000001", 1), "IRS000000000001",
                            "IRS000000000002", "3IRS000000000001|IRS2024000000001\n3IRS000000000002|IRS2024000000002"},
                    // The transfer's receipt names the paper of its own transfer.
                    GibCopy{"DepotTransfer", TAltFat::afDepo, R"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_KOD2, TARIH, TIPI, GIB_FATIRS_NO,
                                    EBELGE)
            VALUES (0, '8', 'IRS000000000001', 'C1', 'C2', '2024-03-01', 0, 'IRS2024000000001', 1),
                   (0, '9', 'IRS000000000001', 'C2', 'C1', '2024-03-01', 0, 'IRS2024000000001', 0);
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C2', 'Iki');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C2');
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_HTUR, DEPO_KODU)
            VALUES ('K1', 'IRS000000000001', '8', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 10, 10, 'D', 1),
                   ('K1', 'IRS000000000001', '9', 'G', 'I', 'C2', 0, 1, '2024-03-01', 2, 10, 10, 'D', 2))",
                            "IRS000000000001", "IRS000000000002",
                            "8IRS000000000001|IRS2024000000001\n8IRS000000000002|IRS2024000000002\n"
                            "9IRS000000000001|IRS2024000000001\n9IRS000000000002|IRS2024000000002"}),
    [](const testing::TestParamInfo<GibCopy>& info) { return std::string(info.param.name); });

// A transfer whose asked number is taken is saved under the next one, and its receipt with it, beside the lines.
TEST_F(DocumentDuplicate, ARenumberedDepotTransferAndItsReceiptShareTheSavedNumber)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C2', 'Iki');
        INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C2');
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARI_KOD2, TARIH, TIPI)
        VALUES (0, '8', 'IRS000000000001', 'C1', 'C2', '2024-03-01', 0),
               (0, '9', 'IRS000000000001', 'C2', 'C1', '2024-03-01', 0),
               (0, '8', 'IRS000000000002', 'C3', 'C2', '2024-03-01', 0);
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                              SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_HTUR, DEPO_KODU)
        VALUES ('K1', 'IRS000000000001', '8', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 10, 10, 'D', 1),
               ('K1', 'IRS000000000001', '9', 'G', 'I', 'C2', 0, 1, '2024-03-01', 2, 10, 10, 'D', 2))"_s);
    TGnlFat doc(&form, 0, nullptr, false, TAltFat::afDepo, prm);
    ASSERT_TRUE(doc.BulVeGetir(TAltFat::afDepo, u"IRS000000000001"_s, false, false, false, u"C1"_s));
    doc.Flagler.Include(TFlag::fgVrnOpen);
    TFaturaDocNumber numbers(&form);
    TGnlFatNo number = u"IRS000000000002"_s;
    QString customer = u"C1"_s;
    ASSERT_NO_THROW(doc.Faturakopyala(number, customer, &numbers, false, false, false, false, true)) << Told();
    EXPECT_EQ(number, u"IRS000000000003"_s);
    EXPECT_EQ(
        Text(Ornek,
             u"SELECT FTIRSIP + FATIRS_NO + '/' + CARI_KODU FROM TBLFATUIRS WHERE FATIRS_NO LIKE 'IRS%' ORDER BY 1"_s),
        "8IRS000000000001/C1\n8IRS000000000002/C3\n8IRS000000000003/C1\n9IRS000000000001/C2\n"
        "9IRS000000000003/C2");
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_FTIRSIP + FISNO FROM TBLSTHAR WHERE FISNO LIKE 'IRS%' ORDER BY 1"_s),
              "8IRS000000000001\n8IRS000000000003\n9IRS000000000001\n9IRS000000000003");
}

} // namespace
