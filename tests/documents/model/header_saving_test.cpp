// Header saving: a taken number moved on in both headers, refusals that write nothing, the currency row, suppliers'
// numbers, and deleting a header with its papers and nobody else's.
#include "documents/lines/document.h"
#include "documents/model/doc_number.h"
#include "transfer/company_fixture.h"

#include "core/debug_log.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace documents;

// The tests build a document with Make, store it with Save, then compare the headers in memory
// with the rows in the company's tables. All documents of a test get the same form, which gathers
// their messages. As a member it outlives the documents, which are locals of the test body and
// hold its address.
class HeaderSaving : public transfer_test::CompanyFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Company, QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir'), ('S1', 'Bir'),"
                                     " ('S2', 'Iki');"
                                     "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1'), ('S1'), ('S2')"));
    }
    std::unique_ptr<TGnlFat> Make(TAltFat kind, const char* number, const char* customer = "C1")
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = QLatin1String(number);
        doc->Ust.Cari.Kod = QLatin1String(customer);
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
        return doc;
    }
    // Without a header, the document's own Ust is saved and a changed number shows there. With
    // one, that header is saved, and renumberOwn decides whether Ust follows it to the new number.
    bool Save(TGnlFat& doc, TUstBilgiler* header = nullptr, bool renumberOwn = true)
    {
        TFaturaDocNumber numbers(&form);
        return doc.UstBilgileriKaydet(false, header, &numbers, renumberOwn);
    }
    // Messages of other kinds are left out. An expected text without a bar therefore also proves
    // that there was exactly one warning.
    QString Warnings() const
    {
        QStringList texts;
        for (const auto& item : form.Hatalar())
            if (item.HataTip == THataTip::htIkaz)
                texts << item.Aciklama;
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(HeaderSaving, ATakenSalesInvoiceNumberMovesOnInBothHeadersWithANewEDocumentNumber)
{
    auto first = Make(TAltFat::afSFat, "Z00001");
    first->Ust.Gib_Fatirs_No = QStringLiteral("Z00001");
    ASSERT_TRUE(Save(*first));
    auto second = Make(TAltFat::afSFat, "Z00001");
    second->Ust.Gib_Fatirs_No = QStringLiteral("Z00001");
    // A copy by value, taken once both numbers are set: from here on the two headers are separate,
    // and the save has to renumber each of them.
    TUstBilgiler header = second->Ust;
    ASSERT_TRUE(Save(*second, &header));
    EXPECT_EQ(header.FatIrs_No, QStringLiteral("Z00002"));
    EXPECT_EQ(second->Ust.FatIrs_No, QStringLiteral("Z00002"));
    EXPECT_EQ(header.Gib_Fatirs_No, QStringLiteral("Z00002"));
    EXPECT_EQ(second->Ust.Gib_Fatirs_No, QStringLiteral("Z00002"));
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FATIRS_NO, GIB_FATIRS_NO, TIPI, C_YEDEK6 FROM TBLFATUIRS"
                                           " WHERE FATIRS_NO LIKE 'Z0000%' ORDER BY FATIRS_NO")),
              "Z00001|Z00001|2|X\nZ00002|Z00002|2|X");

    // A copy under a new header leaves its source's header as it is; the saved number is the new header's.
    auto source = Make(TAltFat::afSFat, "Z00001");
    TUstBilgiler copy = source->Ust;
    // Z00001 and Z00002 are both taken by now, so the copy gets the next number. Passing false is
    // what keeps the source at Z00001.
    ASSERT_TRUE(Save(*source, &copy, false));
    EXPECT_EQ(copy.FatIrs_No, QStringLiteral("Z00003"));
    EXPECT_EQ(source->Ust.FatIrs_No, QStringLiteral("Z00001"));
}

TEST_F(HeaderSaving, ANumberLongerThanAHeaderKeepsIsCutBeforeItIsReserved)
{
    // This number has 16 characters and the header keeps 15, so the final 1 is lost and seven
    // zeros remain. A lookup of all 16 characters would not find the stored 15, and the second
    // save would miss that its number is in use.
    auto first = Make(TAltFat::afSFat, "ABCDEFGH00000001");
    ASSERT_TRUE(Save(*first)) << Warnings().toStdString();
    EXPECT_EQ(first->Ust.FatIrs_No, QStringLiteral("ABCDEFGH0000000"));
    // The same long number again: its cut form is taken, so it moves on from there.
    auto second = Make(TAltFat::afSFat, "ABCDEFGH00000001");
    ASSERT_TRUE(Save(*second)) << Warnings().toStdString();
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FATIRS_NO FROM TBLFATUIRS WHERE FATIRS_NO LIKE 'ABCDEFGH%'"
                                           " ORDER BY FATIRS_NO")),
              "ABCDEFGH0000000\nABCDEFGH0000001");
}

TEST_F(HeaderSaving, ALastNumberThatCannotBeKeptStopsTheSave)
{
    // The trigger answers inserts and updates alike, so writing the last number fails whether or
    // not the table already has a row for it. Severity 16 makes it an error for the caller, not
    // just a message.
    Exec(Company, QStringLiteral("CREATE TRIGGER TR_FATUNO_RED ON TBLFATUNO AFTER INSERT, UPDATE AS"
                                 " BEGIN RAISERROR('son numara kapali', 16, 1) END"));
    // Static, so that the output function can reach it without capturing anything. It outlives the
    // test, hence the clearing in case the test runs again in the same process.
    static QStringList debugLines;
    debugLines.clear();
    core::SetDebugOutput([](const QString& line) { debugLines << line; });
    EXPECT_THROW(Save(*Make(TAltFat::afSFat, "Z00001")), platform::EAbort);
    // EXPECT_THROW catches other exceptions as well and lets the test go on, so the output is
    // reset even when the save fails in an unexpected way.
    core::SetDebugOutput(nullptr);
    EXPECT_EQ(Warnings(), QStringLiteral("Belgenin son numarası kaydedilemedi; belge kaydedilmedi."));
    // Why it was not kept goes to the debug log: the server's own words.
    EXPECT_TRUE(debugLines.join(u'\n').contains(QLatin1String("son numara kapali")))
        << debugLines.join(u'\n').toStdString();
}

// The two refusals differ: a taken proforma number raises EAbort, while an empty type makes the
// save return false. A proforma is not moved on to the next number as a sales invoice is.
TEST_F(HeaderSaving, ATakenProformaNumberOrAnEmptyTypeIsRefusedAndWritesNothing)
{
    auto first = Make(TAltFat::afSProforma, "P00001");
    ASSERT_TRUE(Save(*first));
    auto second = Make(TAltFat::afSProforma, "P00001");
    second->Ust.Aciklama = QStringLiteral("second");
    // The refusal is shown at once; the user closes it.
    QString shown;
    // Must be set before Save, because the form is open while Save is still running: the timer
    // fires in the event loop that runs meanwhile. If the form is not visible then, shown stays
    // empty and the comparison after the save fails.
    QTimer::singleShot(0, &form, [this, &shown] {
        if (!form.isVisible())
            return;
        shown = Warnings();
        form.TamamBtn->click();
    });
    EXPECT_THROW(Save(*second), platform::EAbort);
    EXPECT_EQ(shown, QStringLiteral("P00001 numarası başka bir belgede kullanılmış."));
    // Only the second document had a description, so a single row with NULL proves that the first
    // was neither joined by another row nor overwritten.
    EXPECT_EQ(
        Text(Company, QStringLiteral("SELECT FATIRS_NO, ACIKLAMA FROM TBLPROFORMAMAS WHERE FATIRS_NO LIKE 'P0000%'")),
        "P00001|NULL");

    auto empty = Make(TAltFat::afSFat, "Z00009");
    empty->Ust.Tipi = TFatTip::ftBos;
    EXPECT_FALSE(Save(*empty));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO = 'Z00009'")),
              QStringLiteral("0"));
}

TEST_F(HeaderSaving, AHeaderPrintedOrClosedMeanwhileIsNotRewritten)
{
    auto doc = Make(TAltFat::afSFat, "Z00001");
    ASSERT_TRUE(Save(*doc));
    auto loaded = Make(TAltFat::afSFat, "");
    ASSERT_TRUE(loaded->BulVeGetir(TAltFat::afSFat, QStringLiteral("Z00001"), false, false, false, {}));
    loaded->Ust.Aciklama = QStringLiteral("changed");
    // This update goes through because the row is still as it was loaded. The later refusal
    // therefore comes from the change made in between, not from updating a loaded document.
    ASSERT_TRUE(loaded->UstBilgileriDuzelt(false, nullptr));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT ACIKLAMA FROM TBLFATUIRS WHERE FATIRS_NO = 'Z00001'")),
              QStringLiteral("changed"));

    // Direct SQL changes the row without the document's knowledge, so loaded still holds the state
    // it read earlier.
    Exec(Company, QStringLiteral("UPDATE TBLFATUIRS SET UPDATE_KODU = 'X' WHERE FATIRS_NO = 'Z00001'"));
    loaded->Ust.Aciklama = QStringLiteral("again");
    EXPECT_THROW(loaded->UstBilgileriDuzelt(false, nullptr), platform::EAbort);
    EXPECT_EQ(loaded->SonHataKodu, 999);
    EXPECT_EQ(Warnings(), QStringLiteral("Belge sizden sonra değiştirildi (basıldı veya kapatıldı); kaydedilemez."));
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT ACIKLAMA, UPDATE_KODU FROM TBLFATUIRS WHERE FATIRS_NO = 'Z00001'")),
              "changed|X");
}

// A supplier's number has to be unique only for that supplier: X1 from S1 and X1 from S2 both
// stay, where a repeated sales invoice number would move on. The two kinds are stored in different
// tables, so each is checked in its own.
TEST_F(HeaderSaving, SuppliersPapersKeepTheSuppliersNumbers)
{
    for (const TAltFat kind : {TAltFat::afAFat, TAltFat::afAProforma}) {
        ASSERT_TRUE(Save(*Make(kind, "X1", "S1")));
        ASSERT_TRUE(Save(*Make(kind, "X1", "S2")));
    }
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FATIRS_NO, CARI_KODU FROM TBLFATUIRS WHERE FTIRSIP = '2'"
                                           " AND FATIRS_NO = 'X1' ORDER BY CARI_KODU")),
              "X1|S1\nX1|S2");
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT FATIRS_NO, CARI_KODU FROM TBLPROFORMAMAS WHERE FTIRSIP = 'R'"
                                           " AND FATIRS_NO = 'X1' ORDER BY CARI_KODU")),
              "X1|S1\nX1|S2");
}

// The discount is kept twice: 300 in the header row and 10 in the currency row, in columns of the
// same name. The join returns nothing if the currency row is lost on the way.
TEST_F(HeaderSaving, AnExportInvoiceKeepsItsCurrencyDiscountThroughLoadAndSave)
{
    auto doc = Make(TAltFat::afSFat, "E00001");
    doc->Ust.Tipi = TFatTip::ftIhracat;
    doc->Ust.DovizTip = 1;
    doc->Ust.Gen_Isk[0].Tutar = 300;
    doc->Ust.DovGen_Isk[0].Tutar = 10;
    ASSERT_TRUE(Save(*doc));
    auto loaded = Make(TAltFat::afSFat, "");
    ASSERT_TRUE(loaded->BulVeGetir(TAltFat::afSFat, QStringLiteral("E00001"), false, false, false, {}));
    EXPECT_EQ(loaded->Ust.DovGen_Isk[0].Tutar, 10);
    ASSERT_TRUE(loaded->UstBilgileriDuzelt(false, nullptr));
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT H.GEN_ISK1T, D.GEN_ISK1T FROM TBLFATUIRS H"
                                           " JOIN TBLFATUIRSDOVINFO D ON D.FATIRS_NO = H.FATIRS_NO"
                                           " WHERE H.FATIRS_NO = 'E00001'")),
              "300.00000000|10.00000000");

    // A depot receipt's currency row is marked as a depot document's even without a currency.
    auto receipt = Make(TAltFat::afAmbarG, "G00001");
    ASSERT_TRUE(Save(*receipt));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT C_YEDEK1 FROM TBLFATUIRSDOVINFO WHERE FATIRS_NO = 'G00001'")),
              QStringLiteral("X"));
}

TEST_F(HeaderSaving, DeletingAWaybillRemovesItsOwnPapersOnly)
{
    ASSERT_TRUE(Save(*Make(TAltFat::afAIrs, "W1", "C1")));
    // The papers to go have keys made of 4, the number W1 and the customer C1, bare under type 11
    // and with a suffix under 28. The other three are near misses: customer C10, a leading X, and
    // type 29. An unescaped underscore in a LIKE pattern matches any character, so 4W1C1_% would
    // take 4W1C10_7 as well.
    Exec(Company, QStringLiteral("INSERT INTO TBLEVRAK (KOD, TABLOTIPI) VALUES ('4W1C1', '11'), ('4W1C1_7', '28'),"
                                 " ('4W1C10_7', '28'), ('X4W1C1_7', '28'), ('4W1C1_8', '29')"));
    auto doc = Make(TAltFat::afAIrs, "");
    ASSERT_TRUE(doc->BulVeGetir(TAltFat::afAIrs, QStringLiteral("W1"), false, false, false, QStringLiteral("C1")));
    ASSERT_TRUE(doc->UstBilgileriSil(false, nullptr));
    EXPECT_EQ(Value(Company, QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO = 'W1'")),
              QStringLiteral("0"));
    // "_" sorts before the digits, as in the Windows collations.
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT KOD FROM TBLEVRAK ORDER BY KOD")), "4W1C1_8\n4W1C10_7\nX4W1C1_7");
}

} // namespace
