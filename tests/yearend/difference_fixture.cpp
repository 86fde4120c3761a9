/*
 * Fills the compared company with transferred amounts and an opening voucher that match account by
 * account, so that a row in a difference list can come only from what a test plants afterwards.
 * SetUp lays this data on top of the base fixture and leaves branch accounting on; a test may then
 * switch the mode, change rows or make voucher posting fail. The accounting mode lives in the
 * session and the amounts in the compared company, so either can change without the other.
 */
#include "yearend/difference_fixture.h"

#include "data/query_cache.h"
#include "erp/data_shortcuts.h"

namespace yearend_test {

namespace {

// Every area agrees: customers 1,000; bought stock 50 and finished goods 100; customer notes 300 and own
// cheques 200 (a payable); the bank 700. Rows that the transfers did not write, and bank movements that are
// not openings, lie beside them and must not count.
constexpr const char* ConsistentCompany = R"(
    INSERT INTO TBLISLETMELER (ISLETME_KODU) VALUES (1);
    INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, MERKEZMI) VALUES (1, 0, 'H');
    INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, MERKEZMI) VALUES (5, 1, 'H');
    INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES
        ('120-01', 'Alıcılar', 'M'), ('153-01', 'Ticari Mallar', 'M'), ('152-01', 'Mamuller', 'M'),
        ('121-01', 'Alacak Senetleri', 'M'), ('103-01', 'Verilen Çekler', 'M'), ('102-01', 'Bankalar', 'M'),
        ('659-01', 'Yuvarlama Gideri', 'M'), ('649-01', 'Yuvarlama Geliri', 'M');
    INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C1', 'Birinci Cari', '120-01');
    INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 1000, 0, 0, 1);
    INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 55, 0, 0, 0);
    INSERT INTO TBLSTSABIT (STOK_KODU, MUH_DETAYKODU) VALUES ('S1', 1), ('S2', 0);
    INSERT INTO TBLSTSABITEK (STOK_KODU, TUR, MGRUP) VALUES ('S1', NULL, NULL), ('S2', 'M', 'G1');
    INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, ALIS_HESABI) VALUES (0, 1, '153-01'), (1, 1, '153-01');
    INSERT INTO TBLMALIGRUP (GRUPKOD, MAMULHESKOD) VALUES ('G1', '152-01');
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU) VALUES
        ('S1', 'G', 10, 5, 'A', 0), ('S2', 'G', 4, 25, 'A', 0), ('S1', 'G', 3, 5, 'F', 0);
    UPDATE TBLPARAM SET MSEN_HES_KOD = '121-01', BCEK_HES_KOD = '103-01', MCEK_HES_KOD = '101-01',
        BSEN_HES_KOD = '321-01';
    INSERT INTO TBLMSEN (SC_NO, SUBE_KODU, SC_YERI, TUTAR, YEDEK7) VALUES ('N1', 0, 'P', 300, 1), ('N2', 0, 'P', 40, 0);
    INSERT INTO TBLBCEK (SC_NO, SUBE_KODU, SC_YERI, TUTAR, YEDEK7) VALUES ('B1', 0, 'C', 200, 1);
    INSERT INTO TBLBNKHESSABIT (VRNHESKODU, VRNMUHKODU, ACIKLAMA) VALUES ('H1', '102-01', 'Vadesiz');
    INSERT INTO TBLBNKHESTRA (VRNHESKODU, SUBE_KODU, BA, TUTAR, HARTURU) VALUES ('H1', 0, 'B', 700, 0);
    INSERT INTO TBLBNKHESTRA (VRNHESKODU, SUBE_KODU, BA, TUTAR, HARTURU) VALUES ('H1', 0, 'B', 999, 1);
    INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (1, '000000000000001', 'A', 0);
    INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
        (1, '000000000000001', 1, '120-01', '2025-01-01', '1', 1000, 0),
        (1, '000000000000001', 2, '153-01', '2025-01-01', '1', 50, 0),
        (1, '000000000000001', 3, '152-01', '2025-01-01', '1', 100, 0),
        (1, '000000000000001', 4, '121-01', '2025-01-01', '1', 300, 0),
        (1, '000000000000001', 5, '103-01', '2025-01-01', '2', 200, 0),
        (1, '000000000000001', 6, '102-01', '2025-01-01', '1', 700, 0);
)";

} // namespace

void DifferenceCompany::SetUp()
{
    CompanyFixture::SetUp();
    // The script holds Turkish letters, so it must be decoded as UTF-8; tests compare names such
    // as Alıcılar. Its stock amounts are quantity times price: S1 gives 10 x 5 = 50 on 153-01
    // through its detail code, and S2 gives 4 x 25 = 100 on 152-01 through group G1. Whoever
    // changes one of these rows must change the matching voucher line too, or the lists no longer
    // start empty.
    Exec(Target, QString::fromUtf8(ConsistentCompany));
    erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, true, -1);
    Mode(true);
}

// Touches the session alone, so a test can call it repeatedly and run the same rows in both modes.
// The two settings move together: branch accounting goes with the branch-wise customer kind, and
// the other mode with the normal kind.
void DifferenceCompany::Mode(bool branches)
{
    session->SetSubeliMuhasebe(branches);
    session->SetCariKulTipi(branches ? erp::TCariKulTipi::CktSubeli : erp::TCariKulTipi::CktNormal);
}

void DifferenceCompany::FailSecondVoucherLine()
{
    // The existing procedure has to go first, since CREATE PROCEDURE fails on a name already
    // taken. The two statements are sent separately because CREATE PROCEDURE must begin its own
    // batch.
    Exec(Target, QStringLiteral("DROP PROCEDURE ZQK_MUHFISINSERT"));
    Exec(Target, QStringLiteral(R"(CREATE PROCEDURE ZQK_MUHFISINSERT
        @FISNO VARCHAR(15), @SIRA SMALLINT, @HES_KOD VARCHAR(35), @TARIH DATETIME, @BA VARCHAR(1),
        @ACIKLAMA VARCHAR(50), @TUTAR DECIMAL(28,8), @MIKTAR DECIMAL(28,8), @REF_KOD VARCHAR(15),
        @ACIKLAMA2 VARCHAR(50), @DOVIZTIP SMALLINT, @DOVIZTUT DECIMAL(28,8), @FIRMADOVTIP SMALLINT,
        @FIRMADOVTUT DECIMAL(28,8), @UPDATEKODU VARCHAR(1), @EVRAKTARIHI DATETIME, @HESAPISMI VARCHAR(50),
        @YONTEM VARCHAR(1), @ENTEGREFKEY VARCHAR(50), @AY_KODU SMALLINT, @PROJE_KODU VARCHAR(15),
        @SUBE_KODU SMALLINT, @SUBELI VARCHAR(1)
    AS
    BEGIN
        IF @SIRA = 2
            RAISERROR('no second line', 16, 1)
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
        VALUES (@AY_KODU, @FISNO, @SIRA, @HES_KOD, @TARIH, @BA, @TUTAR, @SUBE_KODU)
    END)"));
}

std::pair<bool, reports::TColor> BoldAndColour(reports::IRaporBook& book, int row, int col)
{
    QString name;
    int size = 0;
    bool bold = false, italic = false, underline = false, strikeout = false, outline = false, shadow = false;
    reports::TColor colour = 0;
    // GetFont takes no cell and works on the selection, so the single cell is selected first. The
    // book's selection stays there afterwards.
    book.SetSelection(row, col, row, col);
    book.GetFont(name, size, bold, italic, underline, strikeout, colour, outline, shadow);
    return {bold, colour};
}

} // namespace yearend_test
