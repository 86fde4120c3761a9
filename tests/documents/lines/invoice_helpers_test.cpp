// The small helpers of document flows: module numbers, inflation-difference accounts, document numbers without
// their zero fill, exchange-rate kinds, and the relation rows between documents and lines.
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Takes its parameters, session and document factory from the shared rules fixture. The helpers
// mostly return their result through a reference, so one string is reused from call to call and
// each call has to overwrite it.
class InvoiceHelpers : public documents_test::RulesFixture {};

TEST_F(InvoiceHelpers, DocumentNumbersLoseTheFillAfterTheirSeries)
{
    QString result;
    BelgeNoDuzenle(u"ABC000123"_s, result);
    EXPECT_EQ(result, u"ABC000123"_s) << "the switch is off";
    Set("GENEL", "BELGENODUZENLE");
    struct Case {
        const char* number;
        const char* expected;
    };
    // Zeros go until the first other digit, even before or between letters: 0000A0001 becomes A1
    // and AB0C001 becomes ABC1. In A10012 they follow a 1 and stay. The number of sixteen
    // characters is kept whole, although the shorter ABC000123 is cut.
    for (const Case& c : {Case{"0000A0001", "A1"},
                          {"ABC000123", "ABC123"},
                          {"ABC0000000000123", "ABC0000000000123"},
                          {"A10012", "A10012"},
                          {"AB0C001", "ABC1"},
                          {"000123", "123"},
                          {"ABC", "ABC"},
                          {"", ""}}) {
        BelgeNoDuzenle(QLatin1String(c.number), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.number;
    }
}

TEST_F(InvoiceHelpers, ModuleNumbersAccountsAndRateKinds)
{
    QString text;
    ModulNoYaz(text, 5);
    EXPECT_EQ(text, u"05"_s);
    ModulNoYaz(text, 12);
    EXPECT_EQ(text, u"12"_s);
    // Without a number the helper writes 24.
    ModulNoYaz(text);
    EXPECT_EQ(text, u"24"_s);

    // Accounts 7X3 and 7Z4 are main accounts with AGM 'A'. Rows marked 'F' in CALIS_BAG are the
    // ones that count as inflation accounts, and 7Q9 has no row at all.
    Exec(Ornek, uR"(
        INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, CALIS_BAG, ENF_FARK_HESKOD) VALUES
            ('7X3', 'A', 'E', '7Y8-01'), ('7X3-01', 'M', 'E', '7Y8-02'), ('7X3-02', 'M', 'E', NULL),
            ('7Y8-01', 'M', 'F', NULL), ('7Y8-02', 'M', 'F', NULL), ('7Z4', 'A', 'E', '7Q9'))"_s);
    data::TXQuery query;
    struct Case {
        const char* account;
        const char* expected;
    };
    // Its own account first, then its main account's; an account that is no inflation account does not count.
    for (const Case& c : {Case{"7X3-01", "7Y8-02"}, {"7X3-02", "7Y8-01"}, {"7Z4-01", "7Z4-01"}, {"", ""}}) {
        EnfFarkHesKodu(QLatin1String(c.account), query, text);
        EXPECT_EQ(text, QLatin1String(c.expected)) << c.account;
    }

    Exec(Ornek, u"INSERT INTO TBLBFORMMAS (ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR) VALUES ('A', 'S', 'D')"_s);
    // The rate kinds are read only while currency tracking is 'E'; switched to 'H' below, even
    // kind 1 gives an empty text.
    session->SetDoviz_Takibi(u'E');
    // Kinds 1, 2 and 3 pick the purchase, sales and other column; 4 has no column and clears the
    // text.
    for (const auto& [kind, expected] : {std::pair{1, "A"}, {2, "S"}, {3, "D"}, {4, ""}}) {
        FatDovKurTipi(kind, text);
        EXPECT_EQ(text, QLatin1String(expected)) << kind;
    }
    session->SetDoviz_Takibi(u'H');
    FatDovKurTipi(1, text);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(InvoiceHelpers, RelationRowsAreCountedAtTheLinesPlace)
{
    const auto doc = Make(TAltFat::afSIrs, u"I0001"_s, u"C1"_s);
    // The reference points into the object held by doc, which must outlive it.
    TGnlFat& fat = *doc;
    QString key;
    IliskiAnahtari(fat.Ust, key);
    // The key is number, kind digit and customer joined without a separator: I0001, 3 and C1.
    EXPECT_EQ(key, u"I00013C1"_s);
    // Despite its name the function answers yes or no, and true means that no counted relation row
    // was found.
    EXPECT_TRUE(FatKalemIliskiSayisi(fat, false));
    Exec(Ornek, uR"(
        INSERT INTO TBLFATKALEMILISKI (SATIRINCKEYNO, ANAHTAR, KALEMYERI, UPDATE_KODU) VALUES
            (1, 'I00013C1', '3', 'Y'), (2, 'I00013C1', '2', NULL))"_s);
    EXPECT_FALSE(FatKalemIliskiSayisi(fat, false));
    // The same two rows no longer count once the flag is true.
    EXPECT_TRUE(FatKalemIliskiSayisi(fat, true));
    // The rows are still in the table, but a database without the view is treated as having no
    // relations instead of failing.
    Exec(Ornek, u"DROP VIEW FATKALEMILISKI"_s);
    EXPECT_TRUE(FatKalemIliskiSayisi(fat, false));

    struct Case {
        char place;
        TAltFat kind;
        bool expected;
    };
    // Place '1' accepts the order but not a waybill, '2' a waybill and '3' an invoice. Place '4'
    // takes in the sales offer yet not the depot kind, and '0' refuses the invoice.
    for (const Case& c : {Case{'1', TAltFat::afSSip, true},
                          {'1', TAltFat::afSIrs, false},
                          {'2', TAltFat::afAIrs, true},
                          {'3', TAltFat::afAFat, true},
                          {'4', TAltFat::afSatTeklif, true},
                          {'4', TAltFat::afDepo, false},
                          {'0', TAltFat::afSFat, false}}) {
        prm.KOSGRUPUYGULAMAYERI = QChar::fromLatin1(c.place);
        EXPECT_EQ(KosGrupUygulanir(c.kind, prm), c.expected) << c.place << static_cast<int>(c.kind);
    }
}

} // namespace
