// The document snapshot: the keys in their order, dates as day counts, characters as texts, and the serial numbers
// only where the company tracks them on a kind that moves stock.
#include "documents/model/snapshot.h"
#include "transfer/company_fixture.h"

#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace documents;

// Turns documents into text with BelgeJsonOlustur and checks that text in two ways. Key order is
// checked on the raw text, because a parsed QJsonObject sorts its keys; values are checked on the
// parsed object. Serial numbers come from rows in the database, so that test fills TBLSERITRA and
// switches tracking on in the session.
class Snapshot : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind)
    {
        return std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
    }
    // incKeyNo ties the line to its serial rows: those with the same number in STRA_INC belong to
    // it.
    static TGnlKalem& AddLine(TGnlFat& doc, const char* code, int incKeyNo)
    {
        TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        line.IncKeyNo = incKeyNo;
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        return *doc.Kalemler()->SonKalem();
    }
    // A parse error is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the caller then gets an empty object.
    static QJsonObject Parsed(const QString& text)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return document.object();
    }
    // Whether the keys appear in the text in this order.
    static bool InOrder(const QString& text, std::initializer_list<const char*> keys)
    {
        qsizetype at = 0;
        for (const char* key : keys) {
            // Each search starts where the previous key was found, so a key that stands earlier
            // gives -1. Nesting is not looked at, but case is: Ftirsip and FtIrSip are different
            // keys.
            at = text.indexOf(QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":"), at);
            if (at < 0)
                return false;
        }
        return true;
    }
};

TEST_F(Snapshot, KeepsTheKeyOrderAndWritesDatesAsDayCountsAndCharactersAsTexts)
{
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.FatIrs_No = QStringLiteral("A\"1/Ş");
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
    doc->Ust.Kod1 = u'K';
    doc->Ust.DovGen_Isk[0] = {2.5, 10, 1};
    // The array counts from 0 and the keys from 1, so index 15 is written as Acik16.
    doc->Ek.Acik[15] = QStringLiteral("last");
    const QString text = BelgeJsonOlustur(*doc);

    EXPECT_TRUE(InOrder(
        text, {"FatirsNo",   "CariKod",      "Ftirsip",  "Ust",           "Isletme_Kodu", "Sube",       "Cari",
               "Sube_Kodu",  "EFatTicariMi", "TesCari",  "KasaKodu",      "FtIrSip",      "FatIrs_No",  "ExternalRefId",
               "Gen_Isk",    "Fat_AltM",     "KDVDetay", "GirisCikisKod", "Bolor",        "Gunler",     "RaporKodu",
               "VProjeKodu", "VadeTar",      "Siparis",  "RiskYapisi",    "CaMuhAcik",    "DovGen_Isk", "Fatuek",
               "FKOD",       "Acik1",        "Acik16",   "OKCSERINO",     "PROFILEID",    "Kalem"}));
    // Everything beyond ASCII and the quote are escaped.
    EXPECT_TRUE(text.contains(QStringLiteral(R"("FatirsNo":"A\"1/\u015e")")));
    const QJsonObject root = Parsed(text);
    EXPECT_EQ(root[u"FatirsNo"].toString(), QStringLiteral("A\"1/Ş"));
    EXPECT_EQ(root[u"Ftirsip"].toInt(), 0);
    const QJsonObject ust = root[u"Ust"].toObject();
    // The date is a plain number in the text, equal to the value of the TDateTime.
    EXPECT_EQ(ust[u"Tarih"].toDouble(), platform::TDateTime::FromDate(2024, 3, 1).Value());
    EXPECT_EQ(ust[u"Kod1"].toString(), QStringLiteral("K"));
    // An empty character is still one character; the reset's type and update code are kept as they stand.
    EXPECT_EQ(ust[u"Kod2"].toString(), QString(1, QChar()));
    EXPECT_EQ(ust[u"Update_Kodu"].toString(), QStringLiteral("Y"));
    EXPECT_EQ(ust[u"Tipi"].toInt(), static_cast<int>(TFatTip::ftAcik));
    EXPECT_EQ(ust[u"Bolor"].toArray().size(), VadeBolumSayisi);
    EXPECT_EQ(ust[u"KDVDetay"].toArray().size(), 7);
    const QJsonObject currencyDiscount = ust[u"DovGen_Isk"].toArray()[0].toObject();
    // keys() comes back sorted, so this proves which keys exist; their order in the text is
    // checked separately below.
    EXPECT_EQ(currencyDiscount.keys(), (QStringList{"O", "T", "Tip"}));
    EXPECT_EQ(currencyDiscount[u"O"].toDouble(), 2.5);
    EXPECT_EQ(currencyDiscount[u"T"].toDouble(), 10);
    EXPECT_EQ(currencyDiscount[u"Tip"].toInt(), 1);
    EXPECT_TRUE(InOrder(text, {"DovGen_Isk", "O", "T", "Tip"}));
    EXPECT_EQ(root[u"Fatuek"].toObject()[u"Acik16"].toString(), QStringLiteral("last"));
    EXPECT_EQ(root[u"Kalem"].toArray().size(), 0);
    // With no lines the list is still written, and it is the last key of the document.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"Kalem\":[]}")));
}

TEST_F(Snapshot, SerialNumbersComeOnlyWithSerialTrackingOnAKindThatMovesStock)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        INSERT INTO TBLSERITRA (SERI_NO, STOK_KODU, STRA_INC, GCKOD, MIKTAR, YEDEK4, SON_KULLANMA_TARIHI)
        VALUES ('S-1', 'X', 41, 'C', 1, 7, '2025-06-30'), ('S-2', 'X', 41, 'C', 2, NULL, NULL))"));
    const auto lineOf = [&](TAltFat kind) {
        auto doc = Make(kind);
        TGnlKalem& line = AddLine(*doc, "X", 41);
        line.KalemSatirAc.Aciklamalar[9] = QStringLiteral("note");
        line.KalemDetay.STHAR_FOB = 12.5;
        // Index 5 ends up at position 3 of the written list, because that list starts at unit 2: 5
        // - 2 = 3.
        line.BrCevrim[5] = 4;
        // This list starts at index 1, so index 6 is written at position 5.
        line.Sat_IskTipleri[6] = 2;
        AddLine(*doc, "Y", 42);
        return Parsed(BelgeJsonOlustur(*doc))[u"Kalem"].toArray();
    };
    // Without serial tracking no line carries the list.
    EXPECT_FALSE(lineOf(TAltFat::afSFat)[0].toObject().contains(u"KalemSeriList"));

    session->SetSeri_Takibi(u'E');
    const QJsonArray lines = lineOf(TAltFat::afSFat);
    // Stops the test here if a line is missing, as the code below reads both by index.
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = lines[0].toObject();
    const QJsonArray serials = first[u"KalemSeriList"].toArray();
    ASSERT_EQ(serials.size(), 2);
    EXPECT_EQ(serials[0].toObject()[u"SERI_NO"].toString(), QStringLiteral("S-1"));
    EXPECT_EQ(serials[0].toObject()[u"YEDEK4"].toInt(), 7);
    EXPECT_TRUE(serials[0].toObject().contains(u"SON_KULLANMA_TARIHI"));
    EXPECT_EQ(serials[1].toObject()[u"MIKTAR"].toDouble(), 2);
    // A NULL date leaves the key out altogether; it is not written as null or 0.
    EXPECT_FALSE(serials[1].toObject().contains(u"SON_KULLANMA_TARIHI"));
    // A line without serial rows carries an empty list.
    EXPECT_EQ(lines[1].toObject()[u"KalemSeriList"].toArray().size(), 0);
    EXPECT_EQ(first[u"KalemSatirAc"].toObject()[u"Aciklamalar"].toArray()[9].toString(), QStringLiteral("note"));
    EXPECT_EQ(first[u"KalemDetay"].toObject()[u"STHAR_FOB"].toDouble(), 12.5);
    // Units 2 to 5 and discount kinds 1 to 6.
    EXPECT_EQ(first[u"BrCevrim"].toArray(), (QJsonArray{0, 0, 0, 4}));
    EXPECT_EQ(first[u"Sat_IskTipleri"].toArray(), (QJsonArray{0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(first[u"OBR"].toArray().size(), 5);
    EXPECT_EQ(first[u"Fiyatlar"].toArray().size(), 7);

    // An order never does.
    EXPECT_FALSE(lineOf(TAltFat::afSSip)[0].toObject().contains(u"KalemSeriList"));
}

} // namespace
