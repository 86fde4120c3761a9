/*
 * Puts the source company ORNEK and the target company HEDEF into a known state around each stock
 * test. SetUp empties the source's stock history, fixes the session switches and plants two
 * foreign rows in the target; Card and Movement then write the history a test needs. The transfers
 * under test take Target() and Reports(), and TargetRows and SourceRows read the outcome back as
 * comparable text. The redenomination switch and the costing check live outside the fixture
 * object, so TearDown sets them back before the base class closes the companies.
 */
#include "transfer/stock/stock_fixture.h"

#include "core/helper_library.h"
#include "costing/movement_table.h"
#include "family/libraries.h"
#include "transfer/base/company_context.h"

namespace transfer_test {

namespace {

// The sample's stock rows that the transfers read, emptied so that each test states its own history.
const char* const EmptyStockHistory = R"(
    TRUNCATE TABLE TBLSTHAR
    TRUNCATE TABLE TBLSERITRA
    DELETE FROM TBLDEPHAR
    DELETE FROM TBLSSATIRAC
    DELETE FROM TBLKALEMDETAY
    DELETE FROM TBLFATKALEMILISKI
    DELETE FROM TBLHIZMETMALIYETSTHARFISTRA
    DELETE FROM TBLHIZMETMALIYETFISTRA
    DELETE FROM TBLHIZMETMALIYETFISMAS
    DELETE FROM TBLBKMSBISSTOKTRA
    DELETE FROM TBLKKHAREKET
    DELETE FROM TBLURETKAYNAKHAR
    DELETE FROM TBLSTOKPH
    DELETE FROM TBLSTSABITEK)";

Lines AsLines(const std::vector<QStringList>& rows)
{
    Lines lines;
    for (const auto& row : rows) {
        QStringList fields;
        for (const auto& value : row) {
            // Whatever parses as a number is rewritten with up to 12 significant digits, so
            // "10.0000" reads "10"; a code of digits only, such as "007", would read "7". Text
            // that does not parse, the empty text included, stays as it is.
            bool number = false;
            const double amount = value.toDouble(&number);
            fields << (number ? QString::number(amount, 'g', 12) : value);
        }
        lines.push_back(fields.join(QLatin1Char(' ')).toStdString());
    }
    return lines;
}

} // namespace

void StockFixture::SetUp()
{
    CompanyFixture::SetUp();
    family::RegisterLibraries();
    core::UnloadHelperDLL(core::HelperSlot::Aciklama);
    session->SetSirk_Adi(QStringLiteral("ORNEK"));
    session->SetLocal_Depo(QLatin1Char('H'));
    session->SetOzelMaliyet(QLatin1Char('H'));
    session->SetDovizli_Muhasebe(QLatin1Char('T'));
    session->SetSeri_Takibi(QLatin1Char('E'));
    session->SetProje_Uygulamasi(QLatin1Char('H'));
    session->SetEsnekYapVarMi(false);
    session->SetSubeDahilMaliyetSis(false);
    costing::ResetStharekMaliyetKontrol();
    Source(QLatin1String(EmptyStockHistory));
    // Only cards whose code begins with T- are removed here, so tests give their cards that
    // prefix; the sample's other cards stay.
    Source(QStringLiteral("DELETE FROM TBLSTSABIT WHERE STOK_KODU LIKE 'T-%'"));
    // Target rows of the new year that no transfer wrote, so that keys of both companies overlap.
    TargetSql(QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_HTUR)"
                             " VALUES ('T-NEW', 1, 'G', '20250105', 'B'), ('T-NEW', 1, 'G', '20250106', 'B')"));
}

void StockFixture::TearDown()
{
    transfer::SetRedenominationOn(false);
    target_.reset();
    costing::ResetStharekMaliyetKontrol();
    CompanyFixture::TearDown();
}

Lines StockFixture::TargetRows(const QString& sql)
{
    return AsLines(Rows(QStringLiteral("HEDEF"), sql));
}

Lines StockFixture::SourceRows(const QString& sql)
{
    return AsLines(Rows(QStringLiteral("ORNEK"), sql));
}

void StockFixture::Card(const QString& code, const QString& entrySerial, const QString& exitSerial,
                        double purchasePrice)
{
    // The code fills both %1 places and so serves as the card's name too. The same statement runs
    // in both companies.
    const QString insert = QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GIRIS_SERI, CIKIS_SERI,"
                                          " ALIS_FIAT1) VALUES ('%1', '%1', '%2', '%3', %4)")
                               .arg(code, entrySerial, exitSerial, QString::number(purchasePrice));
    Source(insert);
    TargetSql(insert);
}

int StockFixture::Movement(const QString& code, const QString& date, const QString& direction, double quantity,
                           double price, int branch, const QString& extra)
{
    // Extra is cut at its first '=': "DEPO_KODU=2" gives ", DEPO_KODU" and ", 2". The value goes
    // into the statement unchanged, so a text value must bring its own quotes.
    const QString column = extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 0, 0);
    const QString value = extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 1);
    // The price fills both STHAR_NF and STHAR_BF, and FISNO is F plus the date, so movements of
    // one day share a number. QString::number keeps six significant digits of quantity and price.
    Source(QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF,"
                          " STHAR_BF, SUBE_KODU, STHAR_HTUR, STHAR_FTIRSIP, FISNO, STHAR_ACIKLAMA%1)"
                          " VALUES ('%2', '%3', '%4', %5, %6, %6, %7, 'F', '1', 'F%3', 'C1'%8)")
               .arg(column, code, date, direction, QString::number(quantity), QString::number(price),
                    QString::number(branch), value));
    // The highest key is the new row's, as long as keys ascend and nothing else inserts in
    // between.
    return Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAX(INCKEYNO) FROM TBLSTHAR")).toInt();
}

const transfer::TargetCompany& StockFixture::Target()
{
    // The check runs on the first call only; later calls in the same test return the same object,
    // and the reference holds until TearDown resets it.
    if (!target_) {
        auto check = transfer::TargetCheck::Run(QStringLiteral("HEDEF"), {}, true);
        EXPECT_TRUE(check.target.has_value());
        target_ = check.target;
    }
    return *target_;
}

transfer::stock::StockReports StockFixture::Reports()
{
    transfer::stock::StockReports reports;
    reports.InfoYaz = [this](const QString& text) { progress << text; };
    reports.HataYaz = [this](const QString& text) { errors << text; };
    // The answer is read when the question comes, so a test may set it after calling Reports().
    // The callbacks hold this fixture and must not outlive it.
    reports.Soru = [this](const QString& text) {
        questions << text;
        return answer;
    };
    return reports;
}

} // namespace transfer_test
