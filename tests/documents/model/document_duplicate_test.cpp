// Copying a saved document on the embedded server: a partly delivered order copied with only its undelivered
// rest (free goods delivered counted once), and one whose every line is delivered, which writes nothing.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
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

} // namespace
