// The statements of both stock transfers on an Oracle login: one prefix per company, sequences for the new keys
// and no construct that only SQL Server accepts, over each option that changes a statement.
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/order_line_preparation.h"
#include "transfer/stock/serial_transfer.h"

#include "core/custom_params.h"
#include "data/query.h"

#include "transfer/oracle_company_fixture.h"

namespace {

using namespace transfer::stock;

// A stock without serials and a serial stock, each with a balance at the base date and a later movement.
const char* const History = R"(
    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GIRIS_SERI, CIKIS_SERI) VALUES ('T-A', 'A', 'H', 'H'), ('T-S', 'S', 'E', 'E')
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, SUBE_KODU, STHAR_HTUR,
                          STHAR_FTIRSIP, FISNO, DEPO_KODU)
    VALUES ('T-A', '20240110', 'G', 10, 5, 5, 0, 'F', '1', 'F1', 1), ('T-A', '20250110', 'C', 2, 5, 5, 0, 'F', '1', 'F2', 1),
           ('T-S', '20240110', 'G', 2, 5, 5, 0, 'F', '1', 'F3', 1), ('T-S', '20250110', 'C', 1, 5, 5, 0, 'F', '1', 'F4', 1)
    INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGETIP, SUBE_KODU, DEPOKOD)
    SELECT 'A', 'S1', 'T-S', INCKEYNO, '20240110', 'G', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F3'
    UNION ALL SELECT 'A', 'S2', 'T-S', INCKEYNO, '20240110', 'G', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F3'
    UNION ALL SELECT 'A', 'S1', 'T-S', INCKEYNO, '20250110', 'C', 1, 'F', 0, 1 FROM TBLSTHAR WHERE FISNO = 'F4')";

class OracleStockTransfer : public transfer_test::OracleCompanyFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be up first, because State and Target are its own.
        OracleCompanyFixture::SetUp();
        // At the base date T-A holds 10 and T-S holds serials S1 and S2; in January 2025 T-A loses
        // 2 and T-S loses S1. Each stock so has both an opening balance and a later movement to
        // carry. The serial rows look up INCKEYNO by FISNO because the inserts leave that key to
        // the database.
        State(QLatin1String(History));
    }

    transfer::stock::StockReports Reports()
    {
        transfer::stock::StockReports reports;
        reports.InfoYaz = [](const QString&) {};
        // The callback captures the fixture, so a transfer given these reports must not outlive
        // the test; the loops below build theirs as locals.
        reports.HataYaz = [this](const QString& text) { errors << text; };
        // A yes to each question lets a run go on without a user.
        reports.Soru = [](const QString&) { return true; };
        return reports;
    }

    // The two option types are handled alike through the names of their date fields, and the
    // caller has to name the type, as nothing in the arguments gives it. Fields other than the
    // dates keep their defaults.
    template <typename Options>
    static Options Dated()
    {
        Options options;
        options.PzvBazTar = platform::TDateTime::FromDate(2024, 12, 31);
        options.PzvTar = platform::TDateTime::FromDate(2025, 1, 1);
        return options;
    }
};

// The cases are filled by position, so a field added or moved here must be added or moved in each
// row of the table too.
struct NonSerialCase {
    const char* name;
    std::uint8_t method;
    bool detailed;
    // A condition in SQL over the stock card, qualified with STSABIT; an empty text leaves the
    // stocks unrestricted.
    const char* restriction;
    bool deliveryNotes;
    bool check;
};

TEST_F(OracleStockTransfer, TheNonSerialTransferSpeaksOracle)
{
    const NonSerialCase cases[] = {
        {"FIFO", MalTur::Fifo, false, "", false, false},
        {"detailed LIFO", MalTur::Lifo, true, "", false, false},
        {"weighted, restricted", MalTur::WeightedAverage, false, "STSABIT.STOK_KODU = 'A' OR STSABIT.GRUP_KODU = 'B'",
         false, false},
        {"moving, delivery notes", MalTur::MovingAverage, false, "", true, false},
        {"monthly, movement check", MalTur::MonthlyAverage, false, "", false, true},
        {"purchase price", MalTur::PurchasePrice, false, "", false, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Fresh options per case keep one case's settings out of the next.
        auto options = Dated<NonSerialOptions>();
        options.MalTur = item.method;
        options.PalsoDetayli = item.detailed;
        // The restricted case names stock 'A', while the history holds only T-A and T-S, so its
        // interest lies in the statements and not in the stocks picked.
        options.StokKisit = QLatin1String(item.restriction);
        options.IrsaliyePalso = item.deliveryNotes;
        options.HareketKont = item.check;
        NonSerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serisiz();
        const QString sent = Sent();
        // The HEDEF prefix tells the target company's table from the source's; case is ignored, as
        // Oracle ignores it in unquoted names.
        EXPECT_TRUE(sent.contains(QLatin1String("HEDEF.TBLSTHAR"), Qt::CaseInsensitive)) << sent.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // The list belongs to the fixture and outlives the iteration; left filled, one failing
        // case would fail those after it.
        errors.clear();
    }
}

struct SerialCase {
    const char* name;
    bool separate;
    std::uint8_t seriPzv;
    bool cell;
    bool serial2;
    bool entryOnly;
    // What some statement of the run must hold.
    const char* fragment;
};

// Besides the target table, each run must show the fragment that marks its mode. In the linked
// mode that is CURRVAL, which returns the key this session last drew from the sequence, so it is
// defined only after a NEXTVAL. The CASE fragments rest on Oracle treating an empty string as
// null: TRIM of a text of blanks is null, and the key becomes one blank.
TEST_F(OracleStockTransfer, TheSerialTransferSpeaksOracle)
{
    const SerialCase cases[] = {
        {"linked", false, 0, false, false, false, "SELECT STHAR_SEQ.CURRVAL FROM DUAL"},
        // A null second serial and cell are one blank key, which Oracle finds by TRIM.
        {"linked, cell and serial 2", false, 0, true, true, false,
         "(CASE WHEN SERITRA.YEDEK1 IS NULL OR TRIM(SERITRA.YEDEK1) IS NULL THEN ' ' ELSE SERITRA.YEDEK1 END) "
         "YEDEK1, (CASE WHEN SERITRA.ACIK1 IS NULL OR TRIM(SERITRA.ACIK1) IS NULL THEN ' ' ELSE SERITRA.ACIK1 END) "
         "ACIK1"},
        {"linked, entry only", false, 0, false, false, true, "-30000"},
        {"separate, every row", true, 0, false, false, false, "INSERT INTO HEDEF.TBLSERITRA"},
        // The balances key and write a blank for a null second serial and cell, not a NUL character.
        {"separate, balances", true, 1, true, true, false, "NVL(G.ACIK1,' ') ACIK1"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto options = Dated<SerialOptions>();
        options.SeriStokAyri = item.separate;
        options.SeriPzv = item.seriPzv;
        options.HucreKirilim = item.cell;
        options.Seri2 = item.serial2;
        options.SadeceGirisSeri = item.entryOnly;
        SerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serili();
        const QString sent = Sent();
        EXPECT_TRUE(sent.contains(QLatin1String("HEDEF.TBLSERITRA"), Qt::CaseInsensitive)) << sent.toStdString();
        // Sent() is searched as one text, so it is enough that one statement of the run holds the
        // fragment.
        EXPECT_TRUE(sent.contains(QLatin1String(item.fragment), Qt::CaseInsensitive)) << item.fragment << "\n"
                                                                                      << sent.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        errors.clear();
    }
}

// Blanks collapsed, so that statements compare by their tokens.
QString Tokens(const QString& text)
{
    // Line breaks and runs of blanks become one blank, but a single blank is never removed:
    // "HEDEF.  X" equals "HEDEF. X" and still differs from "HEDEF.X".
    return text.simplified().toUpper();
}

TEST_F(OracleStockTransfer, TheOrderLinesTakeTheirDepotTransferBalancesFromTheTargetsFunctions)
{
    // Set before the call, since this parameter is what asks for the depot transfer balances;
    // without it the order lines are only cleared.
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("SIPDEPTESAYRI"), QStringLiteral("E"));
    data::TXQuery query;
    HedefSiparisHazirla(query, Target().Prefix(), nullptr);
    const QString sent = Tokens(Sent());
    // The four functions take the same columns of the order line, in this order.
    const QString arguments = QStringLiteral("(FISNO,STRA_SIPKONT,STHAR_ACIKLAMA,STOK_KODU)");
    // The blank after "HEDEF." in some of these texts must match what is sent, because Tokens
    // keeps it. The branch condition in each UPDATE and DELETE keeps the work within the session's
    // branch 0.
    const QString statements[] = {
        QStringLiteral("UPDATE HEDEF. TBLSIPATRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0, F_YEDEK3 = 0, F_YEDEK4 = 0 "
                       "WHERE (SUBE_KODU = 0)"),
        QStringLiteral("UPDATE HEDEF.TBLSIPATRA SET FIRMA_DOVTUT = HEDEF.ZQW_DEPTESAYRI_FIRMA_DOVTUT") + arguments +
            QStringLiteral(",FIRMA_DOVMAL = HEDEF.ZQW_DEPTESAYRI_FIRMA_DOVMAL") + arguments +
            QStringLiteral(",F_YEDEK3 = HEDEF.ZQW_DEPTESAYRI_FYEDEK3") + arguments +
            QStringLiteral(",F_YEDEK4 = HEDEF.ZQW_DEPTESAYRI_FYEDEK4") + arguments +
            QStringLiteral(" WHERE (SUBE_KODU = 0)"),
        QStringLiteral("UPDATE HEDEF. TBLTEKLIFTRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0 WHERE (SUBE_KODU = 0)"),
        QStringLiteral("DELETE FROM HEDEF. STOKPH WHERE (SUBE_KODU = 0)"),
        QStringLiteral("UPDATE HEDEF. TBLSIPATRA SET F_YEDEK5=F_YEDEK5+1 WHERE (SUBE_KODU = 0)"),
        QStringLiteral("UPDATE HEDEF.TBLSTHAR SET F_YEDEK5=F_YEDEK5+1 WHERE (SUBE_KODU = 0)"),
        // The order line's key joins its texts with || and its line number through the schema's DBCAST.
        QStringLiteral("DBCAST(STRA_SIPKONT)"),
    };
    // Each text is looked for on its own, so the order in which the statements are sent is not
    // checked.
    for (const QString& statement : statements)
        EXPECT_TRUE(sent.contains(Tokens(statement))) << statement.toStdString() << "\n" << sent.toStdString();
}

} // namespace
