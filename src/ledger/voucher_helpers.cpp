/*
 * Balances a voucher whose debit and credit totals differ by a small rounding amount, and checks
 * or formats account codes and voucher numbers. Balancing totals the voucher's lines in TBLMUHFIS,
 * compares the difference with the limit in the accounting parameters, then either inserts a
 * rounding line or adds the difference to an existing line. A context struct carries the totals,
 * parameters and queries from the entry point to the step that writes. Helpers work on the
 * caller's query when given one, so its previous result set is lost. Account codes are validated
 * against the session's plan levels before the plan table is read.
 */
#include "ledger/voucher_helpers.h"

#include "core/bridges.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <cmath>
#include <limits>
#include <memory>

namespace ledger {

using core::Message;
using core::Module;

namespace {

// Account-plan messages live in the voucher module's catalogue.
constexpr Module VoucherModule = static_cast<Module>(11);
constexpr Message NotAWorkingAccount{VoucherModule, 216};
constexpr Message VoucherFull{Module::Muhasebe, 1865};
constexpr Message MonthLabel{Module::Muhasebe, 1866};
constexpr Message VoucherLabel{Module::Muhasebe, 1867};
constexpr Message NoRoundingAccount{Module::Muhasebe, 1868};
constexpr Message NoLineOnSide{Module::Muhasebe, 1869};

// The program whose decimal counts give the rounding precision, and the count of amounts among them.
constexpr int DecimalsModule = 12;
constexpr int DecimalsProgram = 4;
constexpr int AmountDecimals = 3;
// Line numbers are 16-bit: a voucher whose last line has this number takes no further line.
constexpr int LastLineNumber = 32767;
// A difference is measured to this many decimals, below a cent and above the noise of doubles.
constexpr int DifferenceDecimals = 6;
// The parameter row is read by column name from YUVHESMASKE1 up to this number, so raising it
// needs matching columns.
constexpr int MaskCount = 10;

const QString CrLf = QStringLiteral("\r\n");

// Without a session or a stored setting the precision is 2 decimals; a negative stored count
// becomes 0.
std::uint8_t RoundingDecimals()
{
    core::TQJDVal counts{};
    const auto* session = core::CurrentG_V();
    if (session && core::GetQJDVal(session->Vorelk_User(), DecimalsModule, DecimalsProgram, counts))
        return static_cast<std::uint8_t>(std::max<std::int16_t>(0, counts[AmountDecimals]));
    return 2;
}

// The lines that pick one voucher: its number and its month.
QString VoucherCondition(const QString& FisNo, std::uint8_t Ay)
{
    return QStringLiteral("WHERE FISNO = ") + core::Trnk(FisNo) + QStringLiteral("\nAND AY_KODU = ") +
           QString::number(DBAyKodu(Ay));
}

[[noreturn]] void RaiseVoucherWarning(Message first, std::uint8_t Ay, const QString& FisNo)
{
    core::RaiseWarning(core::MesajGetir(first) + CrLf + core::MesajGetir(MonthLabel) + QString::number(Ay) + CrLf +
                       core::MesajGetir(VoucherLabel) + FisNo);
}

// A text value for an INSERT: quoted, or NULL when it is blank.
QString TextOrNull(const QString& value)
{
    return value.trimmed().isEmpty() ? core::DBNullConstant() : core::Trnk(value);
}

QString DateOrNull(const data::TXField& field)
{
    if (field.IsNull())
        return core::DBNullConstant();
    return TextOrNull(core::DBDateStr(field.AsDateTime()));
}

QString FirstChar(const data::TXField& field)
{
    return TextOrNull(field.AsString().left(1));
}

// The query a helper works on: the caller's, or one of its own for the call.
class WorkQuery {
public:
    // An own query is created only when none is given, and it is released with this object. A
    // given query is borrowed and must outlive the helper's call.
    explicit WorkQuery(data::TXQuery* given)
    {
        if (!given)
            own_ = std::make_unique<data::TXQuery>();
        query_ = given ? given : own_.get();
    }
    data::TXQuery& operator*() const { return *query_; }
    data::TXQuery* operator->() const { return query_; }

private:
    std::unique_ptr<data::TXQuery> own_;
    data::TXQuery* query_;
};

// Holds references to the caller's arguments and queries, so it must not outlive the balancing
// call. MSIRA and MINS are the voucher's highest and lowest line numbers, kept as plain values
// because Islem is reused for other statements.
struct RoundingContext {
    const QString& FisNo;
    std::uint8_t Ay;
    std::int16_t SubeKodu;
    const QString& BYuvHesIsim;
    const QString& AYuvHesIsim;
    TFisYuvRec& Sonuc;
    bool EntegRefKeyAl;
    bool Uygula;
    std::uint8_t D;
    data::TXQuery& Prm;
    data::TXQuery& Islem;
    int MSIRA;
    int MINS;
};

// With execute false the statement is only placed in the query and nothing is written, which is
// how a trial run stops short of the database.
void Run(data::TXQuery& query, const QString& sql, bool execute)
{
    query.Close();
    query.SetSQL(sql);
    if (execute)
        query.Execute();
}

// Adds a new line on the side with the smaller total. The voucher's lowest-numbered line serves as
// the template for dates, reference, project and the other shared fields, so the new line matches
// its voucher.
void YuvSatirEkle(RoundingContext& c)
{
    // Checked before anything is read or built, because the new line takes MSIRA + 1, which would
    // be 32768 here.
    if (c.MSIRA == LastLineNumber)
        RaiseVoucherWarning(VoucherFull, c.Ay, c.FisNo);
    const QString hint = data::NoLockHint();
    c.Islem.RecSQL(QStringLiteral("SELECT * FROM TBLMUHFIS ") + hint + QStringLiteral(" WHERE AY_KODU = ") +
                   QString::number(DBAyKodu(c.Ay)) + QStringLiteral(" AND FISNO = ") + core::Trnk(c.FisNo) +
                   QStringLiteral(" AND SIRA = ") + QString::number(c.MINS));
    // Fark is debit minus credit. Debit 100.00 against credit 100.03 gives -0.03, so a debit line
    // of 0.03 is added on YUVHESAPKODU; +0.03 gives a credit line on AYUVHESAPKODU.
    const bool debit = c.Sonuc.Fark <= 0;
    QString account =
        c.Prm.FieldByName(debit ? QStringLiteral("YUVHESAPKODU") : QStringLiteral("AYUVHESAPKODU")).AsString().left(35);
    const QString name = (debit ? c.BYuvHesIsim : c.AYuvHesIsim).left(50);
    if (account.trimmed().isEmpty())
        core::RaiseWarning(core::MesajGetir(NoRoundingAccount));
    auto field = [&](const char* column) -> const data::TXField& { return c.Islem.FieldByName(QLatin1String(column)); };
    const int sira = c.MSIRA + 1;
    const auto* session = core::CurrentG_V();
    // The values follow the column list of the INSERT below one for one, so a column added or
    // moved there must be changed here at the same position. They are all read before Run, which
    // closes the query that holds the template line. AY_KODU is copied from that line and is
    // already the database month, so it is not converted again.
    const QStringList values = {
        QString::number(field("AY_KODU").AsInteger()),
        core::Trnk(field("FISNO").AsString()),
        QString::number(sira),
        core::Trnk(account),
        DateOrNull(field("TARIH")),
        core::Trnk(debit ? QStringLiteral("1") : QStringLiteral("2")),
        TextOrNull(name),
        core::DBFloatStr(std::fabs(c.Sonuc.Fark)),
        core::DBFloatStr(0),
        TextOrNull(field("REF_KOD").AsString()),
        core::DBNullConstant(),
        QStringLiteral("0"),
        core::DBFloatStr(0),
        QStringLiteral("0"),
        core::DBFloatStr(0),
        FirstChar(field("UPDATEKODU")),
        DateOrNull(field("EVRAKTARIHI")),
        TextOrNull(name),
        FirstChar(field("YONTEM")),
        c.EntegRefKeyAl ? TextOrNull(field("ENTEGREFKEY").AsString()) : core::DBNullConstant(),
        TextOrNull(session ? session->Vorelk_User_Name() : QString()),
        core::DBDateLiteral(true, platform::TDateTime::Now()),
        TextOrNull(field("YEDEK5").AsString()),
        TextOrNull(field("PROJE_KODU").AsString()),
        QString::number(c.SubeKodu),
        core::Trnk(QStringLiteral("E")),
        QString::number(RoundingLineMark),
        TextOrNull(field("GUID").AsString()),
        QString::number(field("ISLEMSIRANO").AsInteger()),
        FirstChar(field("KAYITSEKLI")),
        TextOrNull(field("MGECDK").AsString()),
    };
    Run(c.Islem,
        QStringLiteral(R"(INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, MIKTAR,
    REF_KOD, ACIKLAMA2, DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT, UPDATEKODU, EVRAKTARIHI, HESAPISMI, YONTEM,
    ENTEGREFKEY, KAYITYAPANKUL, KAYITTARIHI, YEDEK5, PROJE_KODU, SUBE_KODU, SUBELI, YEDEK6, GUID, ISLEMSIRANO,
    KAYITSEKLI, MGECDK)
VALUES ()") +
            values.join(QLatin1Char(',')) + QLatin1Char(')'),
        c.Uygula);
    // Filled in on a trial run too, so the caller can learn which line number and account would be
    // used.
    c.Sonuc.Sira = sira;
    c.Sonuc.HesKod = account;
    c.Sonuc.HesIsim = name;
}

// Only digits and "-" make a mask that names one account; anything else is a pattern.
bool IsPattern(const QString& mask)
{
    for (const QChar ch : mask)
        if (!ch.isDigit() && ch != QLatin1Char('-'))
            return true;
    return false;
}

// Balances without a new line by raising the amount of an existing line on the smaller side. Sonuc
// receives just the line number here; HesKod and HesIsim keep the values they were reset to.
void YuvSatirGuncelle(RoundingContext& c)
{
    const QString side = c.Sonuc.Fark <= 0 ? QStringLiteral("1") : QStringLiteral("2");
    const QString month = QString::number(DBAyKodu(c.Ay));
    const QString firstLine = QStringLiteral("SELECT MIN(SIRA) FROM TBLMUHFIS ") + data::NoLockHint() +
                              QStringLiteral(" WHERE AY_KODU = ") + month + QStringLiteral(" AND FISNO = ") +
                              core::Trnk(c.FisNo) + QStringLiteral(" AND BA = ") + core::Trnk(side);
    // Returns the first column of the result, or 0 when there is no row. The callers treat 0 or
    // less as no match and carry on searching.
    auto lineOf = [&](const QString& sql) {
        c.Islem.RecSQL(sql);
        return c.Islem.Eof() ? 0 : static_cast<int>(c.Islem.Fields(0).AsInteger());
    };
    int line = 0;
    // Masks are tried in numeric order and the first with a matching line wins, so a
    // lower-numbered mask has priority. Empty masks are skipped.
    for (int i = 1; i <= MaskCount && line <= 0; ++i) {
        const QString mask = c.Prm.FieldByName(QStringLiteral("YUVHESMASKE") + QString::number(i)).AsString();
        if (mask.isEmpty())
            continue;
        line = lineOf(firstLine +
                      (IsPattern(mask) ? QStringLiteral(" AND HES_KOD LIKE ") : QStringLiteral(" AND HES_KOD = ")) +
                      core::Trnk(mask));
    }
    // When no mask matches, the lowest-numbered line of that side is taken, whatever its account.
    if (line <= 0)
        line = lineOf(firstLine);
    // A voucher with no line at all on the smaller side cannot be balanced this way, so the method
    // stops with a warning that names the month and voucher.
    if (line <= 0)
        RaiseVoucherWarning(NoLineOnSide, c.Ay, c.FisNo);
    // The amount is always added, since the side already accounts for the sign: Fark -0.03 raises
    // a debit line of 50.00 to 50.03.
    Run(c.Islem,
        QStringLiteral("UPDATE TBLMUHFIS SET TUTAR = TUTAR + ") +
            core::DBFloatStr(core::Yuvarla(c.D, std::fabs(c.Sonuc.Fark))) + QLatin1Char('\n') +
            VoucherCondition(c.FisNo, c.Ay) + QStringLiteral("\nAND SIRA = ") + QString::number(line),
        c.Uygula);
    c.Sonuc.Sira = line;
}

} // namespace

// Gives the month as AY_KODU stores it. It differs from the argument only under the Farsi culture,
// so SQL conditions need this value while results and messages keep the caller's month.
int DBAyKodu(int Month)
{
    if (core::IsFarsiCulture())
        return core::LocalizationConvert::FarsiMonthToDBMonth(static_cast<std::uint8_t>(Month));
    return Month;
}

// Returns NothingToDo for an empty or already balanced voucher, TooLarge when the difference
// exceeds the limit, and Balanced otherwise. Sonuc is reset first and keeps Fark on TooLarge, so
// the caller can report it. With Uygula false the same decisions are made but no line is changed.
std::uint8_t FisYuvarlamaDengele(const QString& FisNo, std::uint8_t Ay, std::int16_t SubeKodu, QString BYuvHesIsim,
                                 QString AYuvHesIsim, TFisYuvRec& Sonuc, bool EntegRefKeyAl, bool YuvSatirSil,
                                 data::TXQuery* PrmQuery, data::TXQuery* IslemQuery, bool Uygula)
{
    Sonuc = TFisYuvRec{};
    Sonuc.Ay = Ay;
    Sonuc.FisNo = FisNo;
    const std::uint8_t D = RoundingDecimals();
    const QString hint = data::NoLockHint();

    WorkQuery prm(PrmQuery);
    // A given PrmQuery must already stand on the parameter row, and the two account names are then
    // taken from the arguments. Otherwise the row is read for the branch's business and the names
    // passed in are overwritten.
    if (!PrmQuery) {
        prm->RecSQL(QStringLiteral("SELECT PRM.*,M1.HS_ADI BYUVHESISIM, M2.HS_ADI AYUVHESISIM FROM TBLMUHAPRM PRM") +
                    hint + QStringLiteral(" INNER JOIN TBLSUBELER SB ") + hint +
                    QStringLiteral(" ON (PRM.ISLETME_KODU = SB.ISLETME_KODU ) ") +
                    QStringLiteral(" LEFT OUTER JOIN TBLMUPLAN M1 ") + hint +
                    QStringLiteral(" ON (M1.HESAP_KODU = PRM.YUVHESAPKODU) ") +
                    QStringLiteral(" LEFT OUTER JOIN TBLMUPLAN M2 ") + hint +
                    QStringLiteral(" ON (M2.HESAP_KODU = PRM.AYUVHESAPKODU) ") +
                    QStringLiteral(" WHERE SB.SUBE_KODU = ") + QString::number(SubeKodu));
        BYuvHesIsim = prm->FieldByName(QStringLiteral("BYUVHESISIM")).AsString();
        AYuvHesIsim = prm->FieldByName(QStringLiteral("AYUVHESISIM")).AsString();
    }
    WorkQuery islem(IslemQuery);

    // Earlier rounding lines go first and the remaining amounts are rounded next, both before the
    // totals are read. In another order the difference would still include the old correction or
    // the fractions about to be dropped.
    if (YuvSatirSil && Uygula) {
        Run(*islem,
            QStringLiteral("DELETE FROM TBLMUHFIS \n") + VoucherCondition(FisNo, Ay) +
                QStringLiteral("\nAND YEDEK6 = 1"),
            true);
        // Only the lines that rounding changes are written: an update that leaves every amount as it was would
        // have the month totals of its accounts computed again from all their lines.
        Run(*islem,
            core::Sql(R"(UPDATE TBLMUHFIS SET TUTAR = ROUND(TUTAR,{decimals})
WHERE FISNO = {number}
AND AY_KODU = {month}
AND TUTAR <> ROUND(TUTAR,{decimals}))",
                      {{"decimals", QString::number(D)},
                       {"number", core::Trnk(FisNo)},
                       {"month", QString::number(DBAyKodu(Ay))}}),
            true);
    }

    QString totals = QStringLiteral("SELECT SUM(CASE WHEN BA = '1' THEN TUTAR ELSE 0 END) BTOP"
                                    ",SUM(CASE WHEN BA = '2' THEN TUTAR ELSE 0 END) ATOP"
                                    ",MAX(SIRA) MSIRA, MIN(SIRA) MINS FROM TBLMUHFIS") +
                     hint + QLatin1Char('\n') + VoucherCondition(FisNo, Ay);
    // A trial run has deleted nothing, so earlier rounding lines may still be present. Counting
    // them would hide the difference they were written to cover.
    if (!Uygula)
        totals += QStringLiteral("\nAND (YEDEK6 IS NULL OR YEDEK6<>1)");
    islem->RecSQL(totals);
    // An aggregate without GROUP BY yields a row even when no line matches, so a null MSIRA is
    // what shows an empty voucher.
    if (islem->Eof() || islem->FieldByName(QStringLiteral("MSIRA")).IsNull())
        return RoundingResult::NothingToDo;
    // Totals of doubles: the difference is measured to six decimals, so that noise is no difference and an
    // amount equal to the limit is not refused as larger.
    Sonuc.Fark = core::Yuvarla(DifferenceDecimals, islem->FieldByName(QStringLiteral("BTOP")).AsFloat() -
                                                       islem->FieldByName(QStringLiteral("ATOP")).AsFloat());
    if (Sonuc.Fark == 0)
        return RoundingResult::NothingToDo;
    // The limit itself is still accepted: with a limit of 0.05, a difference of 0.05 is balanced
    // and 0.06 is returned as too large, in either direction.
    if (std::fabs(Sonuc.Fark) > core::Yuvarla(D, prm->FieldByName(QStringLiteral("MAXYUVTUT")).AsFloat()))
        return RoundingResult::TooLarge;

    RoundingContext context{FisNo,
                            Ay,
                            SubeKodu,
                            BYuvHesIsim,
                            AYuvHesIsim,
                            Sonuc,
                            EntegRefKeyAl,
                            Uygula,
                            D,
                            *prm,
                            *islem,
                            static_cast<int>(islem->FieldByName(QStringLiteral("MSIRA")).AsInteger()),
                            static_cast<int>(islem->FieldByName(QStringLiteral("MINS")).AsInteger())};
    // Method 0 writes a separate rounding line; any other value changes an existing line.
    if (prm->FieldByName(QStringLiteral("YUVYONTEM")).AsInteger() == 0)
        YuvSatirEkle(context);
    else
        YuvSatirGuncelle(context);
    return RoundingResult::Balanced;
}

namespace {

// The account-plan levels of the session: fixed or free, and the length of each.
struct AccountLevels {
    bool fixed = false;
    std::vector<int> lengths;
};

// Without a session the plan counts as free with no levels, so codes with a separator pass the
// level check and codes without one fail.
AccountLevels SessionLevels()
{
    AccountLevels levels;
    if (const auto* session = core::CurrentG_V()) {
        const auto& muh = session->Muh_Ozel();
        levels.fixed = muh.Hes_Sev_Sab().toUpper() == QLatin1Char('E');
        for (int i = 1; i <= muh.Hs_Sev(); ++i)
            levels.lengths.push_back(muh.Get_Seviyeler(i));
    }
    return levels;
}

// Checks a code against the plan levels and may rewrite it in its separated form. With fixed
// levels of 3, 2 and 3, 12001001 becomes 120-01-001 and 12001 becomes 120-01, but 1200 is refused
// because its second level is incomplete.
bool ValidAccountCode(QString& code, const AccountLevels& levels)
{
    const bool separated = code.contains(QLatin1Char('-'));
    // A free plan has no fixed lengths to split by, so the separators must come with the code.
    if (!levels.fixed && !separated)
        return false;
    if (separated) {
        if (!levels.fixed)
            return !code.isEmpty();
        // Walks the code level by level, stepping over one separator after each. In 120-01-001 the
        // position goes 3 to 4, 6 to 7, then 10, the end. A code may stop after any whole level.
        int position = 0;
        for (const int length : levels.lengths) {
            if (position >= code.size())
                break;
            if (position + length > code.size())
                return false;
            position += length;
            if (position < code.size())
                ++position; // the separator
        }
        if (position < code.size() && code.size() - position > position - 1)
            return false;
        return !code.isEmpty();
    }
    int total = 0;
    for (const int length : levels.lengths)
        total += length;
    // An unseparated code needs at least the whole first level and at most the sum of all levels.
    if (levels.lengths.empty() || code.size() < levels.lengths.front() || code.size() > total)
        return false;
    QStringList segments;
    int position = 0;
    for (const int length : levels.lengths) {
        if (position >= code.size())
            break;
        if (position + length > code.size())
            return false;
        segments << code.mid(position, length);
        position += length;
    }
    code = segments.join(QLatin1Char('-'));
    return !code.isEmpty();
}

} // namespace

// Looks up an account with AGM "M" and returns its name. HesIsim is cleared at once, so it is
// empty after a failure; HesKod is replaced by its separated form only on success.
bool HesapAdiGetir(QString& HesKod, QString& HesIsim, data::TXQuery* Query, bool CalisBagKontrol)
{
    HesIsim.clear();
    QString code = HesKod;
    if (!ValidAccountCode(code, SessionLevels()))
        return false;
    WorkQuery query(Query);
    const QString sql = QStringLiteral("select HS_ADI,agm,calis_bag from muplan where hesap_kodu=") + core::Trnk(code) +
                        QStringLiteral(" And agm=") + core::Trnk(QStringLiteral("M"));
    if (!query->RecSQL(data::SQLWithNoLock(sql)) || query->Eof())
        return false;
    // This failure also shows the user a message, unlike an invalid code or an account that is not
    // found, which just return false.
    if (CalisBagKontrol && query->FieldByName(QStringLiteral("CALIS_BAG")).AsString().trimmed() != QLatin1String("E")) {
        core::ShowVorelkMesaj(core::MesajGetir(NotAWorkingAccount), core::MessageKind::Error);
        return false;
    }
    HesKod = code;
    HesIsim = query->FieldByName(QStringLiteral("HS_ADI")).AsString();
    return true;
}

// Checks that a voucher number starts with the session's branch. An empty Takip counts as "H", and
// every value except "E" in either case turns the check off and accepts any number.
bool SubeFisNoKontrol(const QString& FisNo, const QString& Takip)
{
    const QChar flag = Takip.isEmpty() ? QLatin1Char('H') : Takip.front().toUpper();
    if (flag != QLatin1Char('E'))
        return true;
    const auto* session = core::CurrentG_V();
    // The branch is filled with zeros to five characters, the length compared with the start of
    // the number.
    const QString branch = core::KarakterDoldur(session ? session->GetValue() : QString(), 5, QLatin1Char('0'));
    return FisNo.left(5) == branch;
}

qint64 KisaStrToInt64(const QString& S)
{
    return platform::StrToInt(S);
}

// Fills with zeros up to FisNoLength and cuts there, so the text is never longer than a voucher
// number may be.
QString FisNoFormatla(qint64 N)
{
    return core::KarakterDoldur(QString::number(N), FisNoLength, QLatin1Char('0')).left(FisNoLength);
}

void FisNoArttir(const QString& FisNo, int N, QString& Sonuc)
{
    qint64 sum = 0;
    // The sum is checked because signed overflow is undefined in C++. On overflow the exception
    // leaves Sonuc untouched, and as Sonuc is written last it may be the same string as FisNo.
    if (__builtin_add_overflow(KisaStrToInt64(FisNo), static_cast<qint64>(N), &sum))
        throw platform::Exception(QStringLiteral("Arithmetic overflow"));
    Sonuc = FisNoFormatla(sum);
}

// The caller's query supplies the answer and stays open on the rows found, so its former contents
// are gone after the call. A query that fails to run gives false, the same as no row.
bool StokHesDegVarMi(const QString& HesapKodu, data::TXQuery& Query)
{
    const QString sql = QStringLiteral("SELECT * FROM STOKHESDEG WHERE HESAPKODU = ") + core::Trnk(HesapKodu);
    return Query.RecSQL(data::SQLWithNoLock(sql)) && !Query.Eof();
}

} // namespace ledger
