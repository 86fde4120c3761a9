// Document numbers: the last-number rows of ordinary and e-documents, the GIB numbers formed from a document
// number, the series checks and the check that a GIB number is unused.
#include "documents/lines/document_numbers.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "data/transactions.h"
#include "platform/date_time.h"
#include "platform/string_list.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// The company database that the statements below run in. The series test also names it, in lower
// case, in a switch.
const QString Ornek = QStringLiteral("ORNEK");

platform::TDateTime Date(int year, int month, int day)
{
    return platform::TDateTime::FromDate(year, month, day);
}

class DocumentNumbers : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        // The base setup has to come first, because the session used on the next line is made
        // there.
        RulesFixture::SetUp();
        // The branch that a login's new rows get.
        session->InitDefaultValues();
    }
    // Reads the whole last-number table as text. Missing series and sub types are shown as the
    // word NULL, while the sorting uses the real columns, where SQL Server puts nulls first.
    // Expected strings rely on that order.
    std::string LastNumbers()
    {
        return Text(Ornek, QStringLiteral("SELECT SUBE_KODU, TIP, ISNULL(SERI, 'NULL'), ISNULL(ALTTIP, 'NULL'), NUMARA "
                                          "FROM TBLFATUNO ORDER BY TIP, SERI, ALTTIP"));
    }
};

TEST_F(DocumentNumbers, GibNumbersJoinTheSeriesTheYearAndTheLastNineCharacters)
{
    struct Case {
        const char* number;
        const char* expected;
    };
    // ABC000000123 splits into ABC, the year 2024 and 000000123. A number shorter than nine
    // characters is used whole for the last part, so AB12 gives AB1, 2024 and AB12, and its first
    // characters appear twice.
    for (const Case& c : {Case{"ABC000000123", "ABC2024000000123"}, {"AB12", "AB12024AB12"}})
        EXPECT_EQ(EBelgeNoOlustur(QString::fromLatin1(c.number), Date(2024, 5, 1)), QString::fromLatin1(c.expected))
            << c.number;

    // An A in C_YEDEK1 marks an e-archive series; NULL leaves it an e-invoice series. ABC and ARS
    // stand for one of each.
    Exec(Ornek, QStringLiteral("INSERT INTO TBLEFATSERI (SERI, C_YEDEK1) VALUES ('ABC', NULL), ('ARS', 'A')"));
    const auto date = Date(2024, 5, 1);
    // A registered e-invoice series keeps its name; an unregistered one, or an e-archive series, becomes "GIB".
    EXPECT_EQ(EFaturaNoOlustur(u"abc000000123"_s, u"ABC"_s, true, true, date), u"ABC2024000000123"_s);
    EXPECT_EQ(EFaturaNoOlustur(u"ARS000000123"_s, u"ARS"_s, true, true, date), u"GIB2024000000123"_s);
    // The series argument decides the prefix, not the number's own letters: XYZ gives way to ABC.
    EXPECT_EQ(EFaturaNoOlustur(u"XYZ000000123"_s, u"ABC"_s, true, true, date), u"ABC2024000000123"_s);
    // KLM is not registered either, but with the fourth argument false the table is not consulted
    // and the series keeps its name.
    EXPECT_EQ(EFaturaNoOlustur(u"XYZ000000123"_s, u"KLM"_s, true, false, date), u"KLM2024000000123"_s);
    // Without building it, the number upper-cased by ASCII rules: a dotless i stays as it is.
    EXPECT_EQ(EFaturaNoOlustur(u"abcı1"_s, u"ABC"_s, false, true, date), u"ABCı1"_s);
    // E-archive numbers mirror the rule: here ARS keeps its name and the e-invoice series ABC
    // becomes GIB.
    EXPECT_EQ(EArsivNoOlustur(u"ARS000000001"_s, u"ARS"_s, true, date), u"ARS2024000000001"_s);
    EXPECT_EQ(EArsivNoOlustur(u"ABC000000001"_s, u"ABC"_s, true, date), u"GIB2024000000001"_s);
    // With the series variable the number keeps its own first three characters.
    Set("EFATURA", "FATNOSERIDEGISKEN");
    // XYZ is not registered and the check is still asked for, yet the result starts with XYZ, so
    // the switch overrides both the series argument and the table.
    EXPECT_EQ(EFaturaNoOlustur(u"XYZ000000123"_s, u"ABC"_s, true, true, date), u"XYZ2024000000123"_s);
}

TEST_F(DocumentNumbers, ALastNumberWithoutABranchDefaultIsKeptUnderTheSessionsBranch)
{
    // A login without default values: the session's own branch stands in, and the row is found again.
    session->DefaultDBValues().Clear();
    ASSERT_TRUE(FatuNoKaydet(u'A', false, TAltFat::afSFat, u"S0001"_s));
    // The second save must find and update the row of the first, which is why a single row is
    // expected. The apostrophe checks that the number is quoted properly on its way into the
    // statement.
    ASSERT_TRUE(FatuNoKaydet(u'A', false, TAltFat::afSFat, u"S'0002"_s));
    EXPECT_EQ(LastNumbers(), "0|1|NULL|NULL|S'0002");
}

TEST_F(DocumentNumbers, EachKindOfCodeEightKeepsItsOwnLastNumber)
{
    // Depot transfers and ambar-outs share code 8 and series A and are told apart by the sub type:
    // NULL for the first, X for the second. Without it A0100 and A0002 would overwrite each other.
    ASSERT_TRUE(FatuNoKaydet(u'A', true, TAltFat::afDepo, u"A0001"_s));
    ASSERT_TRUE(FatuNoKaydet(u'A', true, TAltFat::afAmbarC, u"A0100"_s));
    ASSERT_TRUE(FatuNoKaydet(u'A', true, TAltFat::afDepo, u"A0002"_s));
    // The local depot owns the depot transfer's row and leaves the ambar-out's alone.
    ASSERT_TRUE(FatuNoKaydet(u'A', true, TAltFat::afLokalDepo, u"A0003"_s));
    // A series that is no upper-case letter, or one not used, is no series.
    int last = 0;
    // The three saves write S0001, S0002 and S0003 to the same row without a series, so the last
    // one is what remains. Ğ is a capital but lies outside A to Z, so it is no series either.
    for (const QChar series : {QChar(u'1'), QChar(u'a'), QChar(u'Ğ')})
        ASSERT_TRUE(FatuNoKaydet(series, true, TAltFat::afSFat, u"S000"_s + QString::number(++last)));
    // B would be a valid series, but the second argument says that series are not used, so the row
    // is stored without one.
    ASSERT_TRUE(FatuNoKaydet(u'B', false, TAltFat::afSIrs, u"I0009"_s));
    EXPECT_EQ(LastNumbers(), "0|1|NULL|NULL|S0003\n"
                             "0|3|NULL|NULL|I0009\n"
                             "0|8|A|NULL|A0003\n"
                             "0|8|A|X|A0100");
}

TEST_F(DocumentNumbers, TheLastNumberJoinsTheOpenTransaction)
{
    data::TXQuery document;
    document.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS"));
    // The transaction is opened on the connection of this query, while FatuNoKaydet is not handed
    // any connection. It has to find the open transaction by itself.
    ASSERT_TRUE(data::BeginTransac(document.Connection()));
    document.Execute(QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU) "
                                    "VALUES (0, '1', 'R0001', 'C1')"));
    EXPECT_TRUE(FatuNoKaydet(u'R', true, TAltFat::afSFat, u"R0001"_s));
    ASSERT_TRUE(data::RollbackTransac(document.Connection()));
    // Had the number been saved outside the transaction, its row would survive the rollback and
    // the series would skip a number for a document that does not exist.
    EXPECT_EQ(LastNumbers(), "");
    EXPECT_EQ(Value(Ornek, QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO = 'R0001'")), u"0"_s);
}

TEST_F(DocumentNumbers, ELastNumbersAreKeptPerBranchOrUnderTheSharedBranch)
{
    data::TXQuery query;
    // Two saves for the same series and kind leave one row holding the later number. The waybill
    // saved next gets a row of its own, because the kind is part of the key.
    ASSERT_TRUE(EFatuNoKaydet(query, u"ABC"_s, TAltFat::afSFat, u"ABC000000000005"_s));
    ASSERT_TRUE(EFatuNoKaydet(query, u"ABC"_s, TAltFat::afSFat, u"ABC000000000006"_s));
    ASSERT_TRUE(EFatuNoKaydet(query, u"ABC"_s, TAltFat::afSIrs, u"ABC000000000001"_s));
    // From here on e-document numbers are kept under branch 7, whatever the session's branch; the
    // rows already saved under branch 0 stay there.
    Set("EFATURA", "EFATNOSUBELERDEORTAK", "7");
    // The highest stored number of the series; none stored keeps the given number.
    Set("EFATURA", "SONNUMARAKULLAN");
    // No XYZ document is stored yet, so the given number is taken as it is.
    ASSERT_TRUE(EFatuNoKaydet(query, u"XYZ"_s, TAltFat::afSFat, u"XYZ000000000002"_s));
    Exec(Ornek, QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU) VALUES "
                               "(7, '1', 'XYZ000000000009', 'C1'), (7, '1', 'XYZ000000000011', 'C2'), "
                               "(0, '1', 'XYZ000000000099', 'C1')"));
    // The given number is 12, but 11 is saved, the highest one stored for XYZ in branch 7. The 99
    // in branch 0 does not count, as the search keeps to the shared branch.
    ASSERT_TRUE(EFatuNoKaydet(query, u"XYZ"_s, TAltFat::afSFat, u"XYZ000000000012"_s));
    EXPECT_EQ(Text(Ornek, QStringLiteral("SELECT SUBE_KODU, TIP, SERI, NUMARA FROM TBLEFATUNO ORDER BY 1, 2, 3")),
              "0|1|ABC|ABC000000000006\n"
              "0|3|ABC|ABC000000000001\n"
              "7|1|XYZ|XYZ000000000011");
    // A failing statement answers False.
    Exec(Ornek, QStringLiteral("DROP TABLE TBLEFATUNO"));
    EXPECT_FALSE(EFatuNoKaydet(query, u"XYZ"_s, TAltFat::afSFat, u"XYZ000000000012"_s));
}

TEST_F(DocumentNumbers, ANumberIsInSeriesByItsUnitPrefixOrByTheRegisteredSeries)
{
    // C_YEDEK1 separates e-archive series from e-invoice series, and C_YEDEK2 narrows their use:
    // EXP is for export, and AR2 for e-archive type 1.
    Exec(Ornek, QStringLiteral("INSERT INTO TBLEFATSERI (SERI, C_YEDEK1, C_YEDEK2) VALUES "
                               "('EXP', NULL, 'I'), ('EFT', NULL, NULL), ('AR1', 'A', NULL), ('AR2', 'A', 'E')"));
    // These prefixes are accepted without being in the series table, GIB for e-invoices and ARS
    // for e-archive.
    prm.EFATBIRIMKOD = u"GIB"_s;
    prm.EARSIVBIRIMKOD = u"ARS"_s;
    struct Case {
        const char* number;
        bool earsiv;
        int earsivTuru;
        bool ihracat;
        bool expected;
    };
    // The cases come in pairs that change one condition at a time. GIB passes in lower case too,
    // but not for export, where EXP is needed. ARS and AR1 pass for e-archive type 0, AR2 for type
    // 1, and the e-invoice series EFT is refused for e-archive.
    for (const Case& c : {Case{"gib000000000001", false, 0, false, true},
                          {"EFT000000000001", false, 0, false, true},
                          {"EXP000000000001", false, 0, false, false},
                          {"EXP000000000001", false, 0, true, true},
                          {"GIB000000000001", false, 0, true, false},
                          {"ARS000000000001", true, 0, false, true},
                          {"AR1000000000001", true, 0, false, true},
                          {"AR2000000000001", true, 0, false, false},
                          {"AR2000000000001", true, 1, false, true},
                          {"ARS000000000001", true, 1, false, false},
                          {"EFT000000000001", true, 0, false, false}})
        EXPECT_EQ(
            EFatSeriKontrol(prm, QString::fromLatin1(c.number), nullptr, c.earsiv, c.earsivTuru, c.ihracat, false),
            c.expected)
            << c.number << ' ' << c.earsiv << c.earsivTuru << c.ihracat;
    // A list of series given stands for the table.
    const QStringList list{u"XYZ"_s};
    EXPECT_TRUE(EFatSeriKontrol(prm, u"xyz000000000001"_s, &list, false, 0, true, false));
    // EXP is registered for export and passed above, but it is missing from the list, so the table
    // was not consulted.
    EXPECT_FALSE(EFatSeriKontrol(prm, u"EXP000000000001"_s, &list, false, 0, true, false));
    // Export numbers go unchecked with the export switch, unless forced.
    Set("EFATURA", "IHRACATNUMARAKONTROL");
    EXPECT_TRUE(EFatSeriKontrol(prm, u"QQQ000000000001"_s, nullptr, false, 0, true, false));
    // The last argument brings the check back in spite of the switch.
    EXPECT_FALSE(EFatSeriKontrol(prm, u"QQQ000000000001"_s, nullptr, false, 0, true, true));
    // A company database listed accepts every number.
    Set("EFATURA", "NUMARAKONTROLYAPMA", "BASKA;ornek");
    // The list is split at semicolons and compared without regard to case, so ornek matches the
    // company ORNEK. The forced check is off here.
    EXPECT_TRUE(EFatSeriKontrol(prm, u"QQQ000000000001"_s, nullptr, true, 1, false, false));
}

TEST_F(DocumentNumbers, AUsedGibNumberIsFoundUnlessTheCheckIsOff)
{
    // Number 1 is on a code 3 row marked as an e-document, number 2 on a code 2 row without the
    // mark, and number 3 on a proforma.
    Exec(Ornek, QStringLiteral(R"(
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO, EBELGE) VALUES
            (0, '3', 'I1', 'C1', 'GIB2024000000001', 1), (0, '2', 'A1', 'C1', 'GIB2024000000002', 0);
        INSERT INTO TBLPROFORMAMAS (FTIRSIP, FATIRS_NO, GIB_FATIRS_NO) VALUES ('P', 'P1', 'GIB2024000000003'))"));
    struct Case {
        TAltFat kind;
        const char* gib;
        bool expected;
    };
    // A sales invoice looks beyond its own kind: it finds numbers 1 and 3, on the code 3 row and
    // the proforma. A proforma finds just the proforma's number, and the purchase invoice does not
    // find number 1. An empty number is not in use.
    for (const Case& c : {Case{TAltFat::afSFat, "GIB2024000000001", true},
                          {TAltFat::afSFat, "GIB2024000000002", false},
                          {TAltFat::afSFat, "GIB2024000000003", true},
                          {TAltFat::afSProforma, "GIB2024000000001", false},
                          {TAltFat::afSProforma, "GIB2024000000003", true},
                          {TAltFat::afAFat, "GIB2024000000001", false},
                          {TAltFat::afSIrs, "", false}})
        EXPECT_EQ(GibFatIrsNoKontrol(c.kind, QString::fromLatin1(c.gib), false), c.expected) << c.gib;
    // This lookup goes by other kinds: the number on the code 3 row counts as used for afAmbarC
    // and not for afSFat, though GibFatIrsNoKontrol finds it for afSFat.
    EXPECT_TRUE(GibFatIrsNoKullanildiMi(TAltFat::afAmbarC, u"GIB2024000000001"_s));
    EXPECT_FALSE(GibFatIrsNoKullanildiMi(TAltFat::afSFat, u"GIB2024000000001"_s));

    Set("FATURA", "IRS_IHR_CARI_ISLE");
    // With this switch on, a call whose third argument is true skips the check; with false the
    // number is still found. The switch set afterwards ends the check for the false case as well.
    EXPECT_FALSE(GibFatIrsNoKontrol(TAltFat::afSFat, u"GIB2024000000001"_s, true));
    EXPECT_TRUE(GibFatIrsNoKontrol(TAltFat::afSFat, u"GIB2024000000001"_s, false));
    Set("FATURA", "GIBFATIRSNOKONTROL");
    EXPECT_FALSE(GibFatIrsNoKontrol(TAltFat::afSFat, u"GIB2024000000001"_s, false));
}

TEST_F(DocumentNumbers, ADocumentTakesOverTheNumberOfItsEInvoiceRow)
{
    // The rows are built to catch an update that reaches too far: envelope Z2 exists in branches 3
    // and 0, and number F0001 belongs to both C1 and C2.
    Exec(Ornek, QStringLiteral(R"(
        INSERT INTO TBLEFATURA (SUBE_KODU, FTIRSIP, CARI_KODU, FATIRS_NO, GIB_FATIRS_NO, ZARFID) VALUES
            (0, '1', 'C1', 'F0001', 'ABC2024000000001', 'Z1'), (3, '1', 'ESKI', NULL, 'ABC2024000000002', 'Z2');
        INSERT INTO TBLEFATZARF (ZARFID, SUBE_KODU, CARI_KODU) VALUES ('Z2', 3, 'ESKI'), ('Z2', 0, 'ESKI');
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) VALUES
            (0, '1', 'F0001', 'C1', 'ABC2024000000001'), (0, '1', 'F0001', 'C2', NULL))"));
    const auto doc = Make(TAltFat::afSFat, u"F0001"_s, u"C1"_s);
    TGnlFat& fat = *doc;
    // Without a linked row nothing changes.
    EFaturaNumaraGuncelle(fat);
    EXPECT_EQ(Value(Ornek, u"SELECT FATIRS_NO FROM TBLEFATURA WHERE INCKEYNO = 1"_s), u"F0001"_s);

    // The link is the e-invoice row's identity value. Row 2 is the second one inserted above, the
    // one without a document number.
    fat.fFatnoLinkedEfatnoId = 2;
    EFaturaNumaraGuncelle(fat);
    // The number moves rather than being copied: row 1 gives up F0001, and row 2 takes it together
    // with the document's customer in place of ESKI.
    EXPECT_EQ(Text(Ornek, u"SELECT INCKEYNO, ISNULL(FATIRS_NO, 'NULL'), CARI_KODU FROM TBLEFATURA ORDER BY 1"_s),
              "1|NULL|C1\n2|F0001|C1");
    // The invoice of C1 takes the GIB number of the linked row. The invoice of C2 with the same
    // number stays empty, so the customer is part of the match.
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KODU, ISNULL(GIB_FATIRS_NO, 'NULL') FROM TBLFATUIRS WHERE FATIRS_NO = 'F0001' "
                          "ORDER BY 1"_s),
              "C1|ABC2024000000002\nC2|NULL");
    // The envelope gets the new customer just in branch 3, the linked row's own branch; its
    // namesake in branch 0 keeps ESKI.
    EXPECT_EQ(Text(Ornek, u"SELECT SUBE_KODU, CARI_KODU FROM TBLEFATZARF ORDER BY 1"_s), "0|ESKI\n3|C1");
}

TEST_F(DocumentNumbers, ANewDocumentIsProposedTheGibNumberOfItsService)
{
    // KAYITLI is registered from 1 January 2024, before the document date of 1 May. DIGER has no
    // row and so stands for a customer without e-invoices.
    Exec(Ornek, QStringLiteral(R"(
        INSERT INTO TBLEFATSERI (SERI, C_YEDEK1) VALUES ('EFT', NULL), ('ARS', 'A');
        INSERT INTO TBLEFATCARIEKR (VRNCARI, EFATTARIH) VALUES ('KAYITLI', '2024-01-01'))"));
    const auto date = Date(2024, 5, 1);
    prm.EFATUYGULANSIN = u'E';
    prm.EARSIVUYGULANSIN = u'E';
    prm.EFATIHRACAT = true;
    struct Case {
        TAltFat kind;
        const char* customer;
        const char* number;
        TFatTip type;
        const char* expected;
    };
    for (const Case& c : {// A registered customer gets an e-invoice number, another an e-archive number.
                          // An empty expected text means that no number is proposed. An
                          // unregistered series such as XYZ turns into GIB, as when the number is
                          // built directly.
                          Case{TAltFat::afSFat, "KAYITLI", "EFT000000000007", TFatTip::ftAcik, "EFT2024000000007"},
                          {TAltFat::afSFat, "DIGER", "ARS000000000007", TFatTip::ftAcik, "ARS2024000000007"},
                          {TAltFat::afSFat, "DIGER", "XYZ000000000007", TFatTip::ftAcik, "GIB2024000000007"},
                          // A purchase invoice of a registered supplier waits for its own number.
                          {TAltFat::afAFat, "KAYITLI", "EFT000000000007", TFatTip::ftAcik, ""},
                          {TAltFat::afAFat, "DIGER", "EFT000000000007", TFatTip::ftAcik, "EFT000000000007"},
                          // A waybill only as an export e-invoice.
                          {TAltFat::afSIrs, "DIGER", "EFT000000000007", TFatTip::ftAcik, ""},
                          {TAltFat::afSIrs, "DIGER", "EFT000000000007", TFatTip::ftIhracat, "EFT2024000000007"},
                          {TAltFat::afSSip, "KAYITLI", "EFT000000000007", TFatTip::ftAcik, ""}})
        EXPECT_EQ(OtoAlisFatNo(c.kind, prm, QLatin1String(c.customer), TIhrIthTip::ftFob, c.type,
                               QLatin1String(c.number), date),
                  QLatin1String(c.expected))
            << static_cast<int>(c.kind) << ' ' << c.customer << ' ' << c.number;
    // The export waybill that got EFT2024000000007 above gets nothing once export e-invoices are
    // off.
    prm.EFATIHRACAT = false;
    EXPECT_EQ(OtoAlisFatNo(TAltFat::afSIrs, prm, u"DIGER"_s, TIhrIthTip::ftFob, TFatTip::ftIhracat,
                           u"EFT000000000007"_s, date),
              QString());
    Set("FATURA", "OTOALISFATNO");
    // With this switch the purchase invoice of a registered supplier, left empty above, is given a
    // number. ABC is not in the series table here and still keeps its name.
    EXPECT_EQ(OtoAlisFatNo(TAltFat::afAFat, prm, u"KAYITLI"_s, TIhrIthTip::ftFob, TFatTip::ftAcik, u"ABC000000000007"_s,
                           date),
              u"ABC2024000000007"_s);
    // Without e-invoices, e-archive numbers or the number itself.
    prm.EFATUYGULANSIN = u'H';
    // KAYITLI is still registered, but with e-invoices off the sale is handled as e-archive, where
    // ARS is a registered series.
    EXPECT_EQ(OtoAlisFatNo(TAltFat::afSFat, prm, u"KAYITLI"_s, TIhrIthTip::ftFob, TFatTip::ftAcik, u"ARS000000000007"_s,
                           date),
              u"ARS2024000000007"_s);
    prm.EARSIVUYGULANSIN = u'H';
    // With both services off the number comes back unchanged, without a year.
    EXPECT_EQ(OtoAlisFatNo(TAltFat::afSFat, prm, u"KAYITLI"_s, TIhrIthTip::ftFob, TFatTip::ftAcik, u"ARS000000000007"_s,
                           date),
              u"ARS000000000007"_s);
}

} // namespace
