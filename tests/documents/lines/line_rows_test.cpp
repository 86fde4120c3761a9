// A line as rows: the discount's kind by the company's year, parcel quantities, the due date and approval kind
// written, the permit numbers of a detail and the depot check, each through the real movement tables.
#include "documents/lines/line_rows.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"

#include <functional>

namespace {

using namespace documents;
using platform::TDateTime;

// Sends document lines through the real movement tables and checks both the stored columns and
// what the readers give back. A test builds a TGnlKalem from Line, posts it with Write, and uses
// the returned key with Column for the raw row or Read for the reader's view. Where only one side
// is under test, the row is changed by SQL between the two. The depot and account code tests skip
// the writers and look up rows inserted by SQL. The session's company year decides how a first
// discount is scaled, so it is set before a line is written or read.
class LineRows : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The lowest code in the stock table gives a card that exists and stays the same from run
        // to run, without naming one from the sample data.
        card = Value(Company, QStringLiteral("SELECT MIN(STOK_KODU) FROM TBLSTSABIT"));
    }
    TGnlKalem Line() const
    {
        TGnlKalem line;
        line.STra_KOD = card;
        line.STra_FATIRSNO = QStringLiteral("F00000000000077");
        line.STra_FTIRSIP = u'1';
        line.STra_GC = u'C';
        line.STra_ACIK = QStringLiteral("C1");
        line.STra_TAR = TDateTime::FromDate(2024, 3, 1);
        // The quantity of 3 is the figure the parcel and free goods tests calculate with; changing
        // it changes their expected columns.
        line.STra_GCMIK = 3;
        return line;
    }
    // Inserts one row of the table through an insert cursor of its plain view, as the document's saving does.
    static void InsertRow(const char* table, const std::function<void(data::TXQuery&)>& write)
    {
        data::TXQuery q;
        q.SetTableName(QStringLiteral("TBL") + QLatin1String(table));
        // The condition is never true, so the cursor opens with the view's columns but no rows,
        // and Append has an empty set to add to.
        q.RecSQL(QStringLiteral("SELECT * FROM %1 WHERE 1 = 2").arg(QLatin1String(table)));
        q.Append();
        // The fields have to be filled between Append, which opens the new row, and Post, which
        // sends it.
        write(q);
        q.Post();
    }
    // Writes the line as a new movement and gives its key.
    int Write(const TGnlKalem& line, const PARAM& prm = {})
    {
        InsertRow("STHAR", [&](data::TXQuery& q) { KalemHareketYaz(q, line, prm); });
        // The highest key is taken as the new row's, which holds only while keys grow and nothing
        // else inserts between the two statements.
        return Value(Company, QStringLiteral("SELECT MAX(INCKEYNO) FROM TBLSTHAR")).toInt();
    }
    // The line comes in by value so that a test can preset fields the reader looks at, such as
    // KoliStok or MALADI, without its own copy changing.
    TGnlKalem Read(int key, TGnlKalem line = {})
    {
        data::TXQuery q;
        q.RecSQL(QStringLiteral("SELECT * FROM STHAR WHERE INCKEYNO = %1").arg(key));
        KalemHareketOku(q, line, false);
        return line;
    }
    // Reads the table itself instead of going through KalemHareketOku, so a mistake made alike in
    // writing and reading cannot cancel itself out.
    QString Column(int key, const char* columns)
    {
        return TextRows(
                   Company,
                   QStringLiteral("SELECT %1 FROM TBLSTHAR WHERE INCKEYNO = %2").arg(QLatin1String(columns)).arg(key))
            .join(QLatin1Char('\n'));
    }
    const QString Company = QStringLiteral("ORNEK");
    QString card;
};

TEST_F(LineRows, TheFirstDiscountKeepsItsKindByTheCompanysYear)
{
    struct Case {
        int year;
        const char* stored;
        double value;
        TIskTipi kind;
    };
    // In 2019 a rate is stored divided by 100000: 0.0002 reads as 20, and 0.001 is the full 100
    // percent and still a rate. In 2003 the divisor is 100, so 0.2 reads as 20. A stored 150 is an
    // amount in both years.
    for (const Case& item : {Case{2019, "0.0002", 20, TIskTipi::itOran},
                             {2019, "150", 150, TIskTipi::itTutar},
                             {2019, "0.001", 100, TIskTipi::itOran},
                             {2003, "0.2", 20, TIskTipi::itOran},
                             {2003, "150", 150, TIskTipi::itTutar}}) {
        session->SetSirketYili(static_cast<std::uint16_t>(item.year));
        const int key = Write(Line());
        // The stored value is put in by SQL, so the reader's choice of kind is tested apart from
        // what the writer would have stored.
        Exec(Company, QStringLiteral("UPDATE TBLSTHAR SET STHAR_SATISK = %1 WHERE INCKEYNO = %2")
                          .arg(QLatin1String(item.stored))
                          .arg(key));
        const TGnlKalem line = Read(key);
        EXPECT_DOUBLE_EQ(line.STra_SatIsk, item.value) << item.year << " " << item.stored;
        EXPECT_EQ(line.Isk_Flag, item.kind) << item.year << " " << item.stored;
    }

    session->SetSirketYili(2019);
    TGnlKalem rate = Line();
    rate.STra_SatIsk = 20;
    // Isk_Flag is left at its default, and the writer stores 20 / 100000 = 0.0002, the same scale
    // the 2019 cases read.
    EXPECT_EQ(Column(Write(rate), "STHAR_SATISK"), QStringLiteral("0.00020000"));

    // Up to 2004 the kind is not kept: an amount of 80 comes back as a rate of 80.
    session->SetSirketYili(2003);
    TGnlKalem amount = Line();
    amount.STra_SatIsk = 80;
    amount.Isk_Flag = TIskTipi::itTutar;
    const TGnlKalem back = Read(Write(amount));
    EXPECT_DOUBLE_EQ(back.STra_SatIsk, 80);
    EXPECT_EQ(back.Isk_Flag, TIskTipi::itOran);
}

TEST_F(LineRows, AParcelLineWritesItsSecondQuantityAndFreeGoodsOnly)
{
    TGnlKalem parcel = Line();
    parcel.KoliStok = true;
    parcel.STra_GCMIK2 = 5;
    parcel.KKMalF = 2;
    const int key = Write(parcel);
    // For a parcel line the first quantity is written as 0 although the line holds 3, and the
    // second takes 5 + 2 free goods = 7.
    EXPECT_EQ(Column(key, "STHAR_GCMIK, STHAR_GCMIK2, KKMALF"), QStringLiteral("0.00000000 7.00000000 2.00000000"));

    // Read as a parcel line, the free goods come off the second quantity.
    TGnlKalem asParcel;
    asParcel.KoliStok = true;
    EXPECT_EQ(Read(key, asParcel).STra_GCMIK2, 5);
    // The same row read without KoliStok set beforehand keeps the stored 7, so a caller has to set
    // the flag before reading.
    EXPECT_EQ(Read(key).STra_GCMIK2, 7);

    // A fifth discount computed on a sales invoice keeps its base in the second quantity.
    TGnlKalem invoice = Line();
    invoice.STra_GCMIK2 = 4;
    invoice.BolgFarr = 9;
    PARAM prm;
    prm.ISKONTO5_HESAPLANSI = u'E';
    // With the parameter at E the second quantity stores the base of 9 in place of the line's 4,
    // while the first keeps its 3.
    EXPECT_EQ(Column(Write(invoice, prm), "STHAR_GCMIK, STHAR_GCMIK2"), QStringLiteral("3.00000000 9.00000000"));
}

TEST_F(LineRows, TheRowTakesTheDueDateAndApprovalKindAndComesBackWhole)
{
    TGnlKalem line = Line();
    line.STra_ODEGUN = 30;
    line.STra_MALFISK = 1;
    line.Ekalan = QStringLiteral("Özel ad");
    // With this mark at 1 the line's own name in Ekalan takes the place of the card name when the
    // row is read back.
    line.Ekalanneden = u'1';
    line.MALADI = QStringLiteral("Kart adı");
    line.ReferansKodu = QStringLiteral("R1");
    // The index equals the number in the column name, so element 3 lands in SATISK3TIP.
    line.Sat_IskTipleri[3] = 2;
    line.STra_testar = TDateTime::FromDate(2024, 3, 15);
    const int key = Write(line);
    // The stored quantity includes the free goods, 3 + 1 = 4, and the due date is 1 March plus 30
    // days. The approval kind comes out as A although the test sets none.
    EXPECT_EQ(Column(key, "STHAR_GCMIK, STHAR_MALFISK, VADE_TARIHI, ONAYTIPI, S_YEDEK1, SATISK3TIP"),
              QStringLiteral("4.00000000 1.00000000 2024-03-31 00:00:00 A R1 2"));

    TGnlKalem back;
    // The card name is preset so that the check on MALADI shows it being replaced, not merely
    // filled in.
    back.MALADI = line.MALADI;
    back = Read(key, back);
    EXPECT_EQ(back.STra_GCMIK, 3);
    EXPECT_EQ(back.STra_MALFISK, 1);
    EXPECT_EQ(back.MALADI, QStringLiteral("Özel ad"));
    EXPECT_EQ(back.S_Yedek1, QStringLiteral("R1"));
    EXPECT_EQ(back.Vadetar, TDateTime::FromDate(2024, 3, 31));
    EXPECT_EQ(back.STra_testar, line.STra_testar);
    EXPECT_EQ(back.Sat_IskTipleri[3], 2);
    EXPECT_EQ(back.IncKeyNo, key);

    // A line kept beside an invoice reads its quantities from the parked columns.
    Exec(Company, QStringLiteral("UPDATE TBLSTHAR SET STHAR_FTIRSIP = 'A', F_YEDEK3 = 10, F_YEDEK4 = 4"
                                 " WHERE INCKEYNO = %1")
                      .arg(key));
    const TGnlKalem kept = Read(key);
    EXPECT_EQ(kept.STra_GCMIK, 6);
    EXPECT_EQ(kept.STra_MALFISK, 4);
}

TEST_F(LineRows, ADetailReadsEveryPermitNumber)
{
    TGnlKalem line = Line();
    // The key is set by hand, since the detail rows refer to it by value and no movement row is
    // written here.
    line.IncKeyNo = 4711;
    line.KalemDetay.STHAR_GTIP = QStringLiteral("8471.30");
    line.KalemDetay.MENSEI = QStringLiteral("TR");
    // A text of 4000 characters shows that a long note survives the round trip uncut.
    line.KalemDetay.EKBILGI1 = QString(4000, u'x');
    InsertRow("KALEMDETAY", [&](data::TXQuery& q) { KalemDetayYaz(q, line); });
    // The numbers are padded to two digits, D01 to D21, so that their order as text is also their
    // order as numbers.
    for (int i = 1; i <= 21; ++i)
        Exec(Company, QStringLiteral("INSERT INTO TBLKALEMDETAYDIIBNO (TABLOTIPI, REFINCKEYNO, DIIBNO)"
                                     " VALUES (1, 4711, 'D%1')")
                          .arg(i, 2, 10, QLatin1Char('0')));

    TGnlKalemDetay detail;
    data::TXQuery read;
    KalemDetayGetir(read, detail, line);
    EXPECT_EQ(detail.REFINCKEYNO, 4711);
    EXPECT_EQ(detail.TABLOTIPI, 1);
    EXPECT_EQ(detail.STHAR_GTIP, QStringLiteral("8471.30"));
    EXPECT_EQ(detail.MENSEI, QStringLiteral("TR"));
    EXPECT_EQ(detail.EKBILGI1.size(), 4000);
    // Stops the test on a wrong count, because front and back may not be called on an empty list.
    ASSERT_EQ(detail.DiibNoList.size(), 21);
    EXPECT_EQ(detail.DiibNoList.front(), QStringLiteral("D01"));
    EXPECT_EQ(detail.DiibNoList.back(), QStringLiteral("D21"));
    EXPECT_EQ(detail.DiibNoArr.size(), 21u);

    // A line without a detail gets an empty one.
    line.IncKeyNo = 4712;
    // The query and the detail are reused on purpose: the 21 numbers of the previous line must not
    // remain when nothing is found. The array goes back to DiibNoAdedi elements, not to none.
    KalemDetayGetir(read, detail, line);
    EXPECT_TRUE(detail.DiibNoList.isEmpty());
    EXPECT_EQ(detail.DiibNoArr.size(), static_cast<std::size_t>(DiibNoAdedi));
}

TEST_F(LineRows, ALockedDepotIsRefused)
{
    // The three depots differ in lock and in I_YEDEK1: 91 is open with 1, 92 is locked with 1, and
    // 93 has a NULL lock with 0.
    Exec(Company,
         QStringLiteral("INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI, SUBE_KODU, DEPO_KILITLE, I_YEDEK1)"
                        " VALUES (91, 'Açık', 0, 'H', 1), (92, 'Kilitli', 0, 'E', 1), (93, 'Pasif', 0, NULL, 0)"));
    data::TXQuery q;
    EXPECT_TRUE(KalemDepoKontrol(q, 91, 0, false, false, true));
    // The lock refuses 92 even with the last argument false. Depot 93 passes that way, so a NULL
    // lock counts as open, and is refused only when the last argument asks for I_YEDEK1 as well.
    EXPECT_FALSE(KalemDepoKontrol(q, 92, 0, false, false, false));
    EXPECT_TRUE(KalemDepoKontrol(q, 93, 0, false, false, false));
    EXPECT_FALSE(KalemDepoKontrol(q, 93, 0, false, false, true));
    // A branch without local depots refuses a local-depot question at once.
    EXPECT_FALSE(KalemDepoKontrol(q, 91, 7, false, true, false));
}

TEST_F(LineRows, ADescriptionRowComesBackByTheLinesKey)
{
    TGnlKalem line = Line();
    line.Sira = 3;
    line.IncKeyNo = 812;
    line.KalemSatirAc.Aciklamalar[0] = QStringLiteral("Birinci satır");
    line.KalemSatirAc.Aciklamalar[9] = QString(40, u'z'); // cut to its 35 characters
    line.KalemSatirAc.F_YEDEK[3] = 2.5;
    InsertRow("SSATIRAC", [&](data::TXQuery& q) { KalemSatirAcYaz(q, line); });
    EXPECT_EQ(
        TextRows(Company, QStringLiteral("SELECT INCKEYNO, BGTIP, FATNO, CKOD, SIRANO, ACIKLAMA1 FROM TBLSSATIRAC")),
        QStringList{QStringLiteral("812 1 F00000000000077 C1 3 Birinci satır")});

    TGnlKalemSatirAck read;
    data::TXQuery lookup;
    KalemSatirAcGetir(lookup, read, line);
    EXPECT_EQ(read.Aciklamalar[0], QStringLiteral("Birinci satır"));
    EXPECT_EQ(read.Aciklamalar[9], QString(35, u'z'));
    EXPECT_EQ(read.F_YEDEK[3], 2.5);
    // The key is still 812, yet no row is found: the lookup also goes by the line's position. The
    // texts read before are cleared.
    line.Sira = 4;
    KalemSatirAcGetir(lookup, read, line);
    EXPECT_TRUE(read.Aciklamalar[0].isEmpty());
}

TEST_F(LineRows, TheAccountCodesOfAStockComeByBranchAndDetailCode)
{
    // Both rows share detail code 77 and differ in branch, so a lookup that ignored the branch
    // would give the wrong accounts.
    Exec(Company, QStringLiteral("INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, ALIS_HESABI, SATIS_HESABI,"
                                 " ALISTAN_IADE, SATISTAN_IADE, SATIS_DIGER_8) VALUES"
                                 " (0, 77, '153-01', '600-01', '153-09', '610-01', '602-08'),"
                                 " (1, 77, '153-11', '600-11', '', '', '')"));
    data::TXQuery q;
    // The caller prepares the query before the first lookup: these two columns are the ones the
    // branch and the detail code are matched against.
    q.SetMasterFields(QStringList{QStringLiteral("SUBE_KODU"), QStringLiteral("MUH_DETAYKOD")});
    q.SetTableName(QStringLiteral("TBLSTMUHDETAY"));
    q.SetSQL(QStringLiteral("SELECT * FROM TBLSTMUHDETAY"));
    TKalemMuhKodlari codes;
    ASSERT_TRUE(KalemMuhKodlariGetir(q, codes, 77, 0, TFatTip::ftAcik));
    EXPECT_EQ(codes.Alis_Hesabi, QStringLiteral("153-01"));
    EXPECT_EQ(codes.ALISTAN_IADE, QStringLiteral("153-09"));
    EXPECT_EQ(codes.Satistan_Iade, QStringLiteral("610-01"));
    // The array counts from zero, so column SATIS_DIGER_8 is element 7.
    EXPECT_EQ(codes.Satis_Diger[7], QStringLiteral("602-08"));
    ASSERT_TRUE(KalemMuhKodlariGetir(q, codes, 77, 1, TFatTip::ftAcik));
    EXPECT_EQ(codes.Satis_Hesabi, QStringLiteral("600-11"));
    EXPECT_FALSE(KalemMuhKodlariGetir(q, codes, 78, 0, TFatTip::ftAcik));
    // A failed lookup empties the codes; otherwise those of branch 1 from the call before would
    // still be there.
    EXPECT_TRUE(codes.Alis_Hesabi.isEmpty());
}

} // namespace
