/*
 * Posts accounting lines directly into the voucher tables, MUHFIS for lines and MUHMAS for
 * headers, after undoing what the same key posted before. ReverseOldRecord or ReplaceOldRecord
 * runs first and only gathers what is to be undone; PostNewRecord then does the writing, picks or
 * creates a voucher, posts AccList and closes the difference with a rounding line. The steps hand
 * over the voucher number in BFisNo, the line counter in bsira, the group identifier in ARGuid and
 * the running totals, so their order matters. Several finders set bsira besides returning a
 * voucher number, and EndPosting clears this state for the next posting.
 */
#include "ledger/online_provider.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query_text.h"
#include "forms/accounting_integration.h"
#include "ledger/form_integration.h"
#include "ledger/integration_helpers.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace ledger {

namespace {

using core::Message;
using core::Module;

constexpr Message ApprovalPending{Module::WorkFlow, 297};
constexpr Message UserLabel{Module::Entegre, 1215};
constexpr Message RoundingDescription{Module::Entegre, 1207};
constexpr Message RoundingAccountMissing{Module::Entegre, 1251};

// The online provider rounds with the decimals of the voucher program.
constexpr int VoucherForm = 12;
constexpr int VoucherFormPart = 4;
// PostLine lets lines of this kind through even when both amounts are zero.
constexpr int RecordKindLog = 5;
// Bounds the search for a free voucher number, so that a number the count cannot pass stops with an error.
constexpr int VoucherNumberTries = 100;
// Width of the branch part that opens a voucher number. The LIKE filters on the start of the
// number depend on it, so the number builder and the filters must use the same width.
constexpr int BranchDigits = 5;

const QString Muhasebe = QStringLiteral("MUHASEBE");

// The header description of a voucher by the kind of its postings.
int HeaderMessage(const QString& kind)
{
    static const std::pair<const char*, int> messages[] = {{"KB", 1208}, {"KA", 1209}, {"CB", 1210}, {"CA", 1211},
                                                           {"SB", 1212}, {"SA", 1213}, {"DD", 1214}};
    for (const auto& [code, number] : messages)
        if (kind == QLatin1String(code))
            return number;
    // Zero stands for a kind without a header text; WriteVoucherHeader then passes an empty
    // description.
    return 0;
}

QString Pad(const QString& text, int width)
{
    return core::KarakterDoldur(text, width, QLatin1Char('0'));
}

QString Pad(int value, int width)
{
    return Pad(QString::number(value), width);
}

bool IsOneOf(const QString& kind, std::initializer_list<const char*> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return kind == QLatin1String(k); });
}

// The side of a posted line comes from its kind: for KB, CB and SB a positive amount is a credit.
QChar Side(const QString& kind, double amount, double currencyAmount)
{
    // Zero falls on the debit side here, and the currency amount is not consulted. A KB line of
    // -50 becomes a debit, and PostLine stores it as 50.
    if (IsOneOf(kind, {"KB", "CB", "SB"}))
        return amount > 0 ? QLatin1Char('2') : QLatin1Char('1');
    if (amount > 0)
        return QLatin1Char('1');
    if (amount < 0)
        return QLatin1Char('2');
    // With a zero local amount the currency amount decides: 20 gives a debit, -20 a credit.
    return currencyAmount > 0 ? QLatin1Char('1') : QLatin1Char('2');
}

std::uint8_t LocalMonth(platform::TDateTime date)
{
    return static_cast<std::uint8_t>(core::LocalizationConvert::GetLocalMonthFromDateTime(date).toInt());
}

int LocalDay(platform::TDateTime date)
{
    return core::LocalizationConvert::GetLocalDayFromDateTime(date).toInt();
}

QString DateText(platform::TDateTime date)
{
    return core::DBDateLiteral(false, date);
}

// Without a session the product counts as npProf, which switches on the early rounding in PostLine
// and the balancing in PostNewRecord.
core::TVorelkProgram ProductLine()
{
    const auto* session = core::CurrentSession();
    return session ? session->VorelkPrg() : core::TVorelkProgram::npProf;
}

int SessionModule()
{
    const auto* session = core::CurrentSession();
    return session ? session->Vorelk_Modul() : 0;
}

int SessionUser()
{
    const auto* session = core::CurrentSession();
    return session ? session->Vorelk_User() : 0;
}

// A bare MAX gives one row holding NULL when nothing matched: that is "none".
QString FirstText(data::TXQuery& query)
{
    return query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString();
}

// The cash-box description of a posting, cut before the first of the words that begin its tax details.
QString CashDescription(const QString& text)
{
    // The search starts at index 1, so a text that opens with KDVSI is not cut down to nothing at
    // this point. "KIRA KDVSI 18" becomes "KIRA ".
    const int kdv = static_cast<int>(text.indexOf(QLatin1String("KDVSI"), 1));
    if (kdv >= 1)
        return text.left(kdv);
    for (const char* word : {"KUR FARKI", "STOPAJ", "SSDF"}) {
        const int at = static_cast<int>(text.indexOf(QLatin1String(word)));
        if (at >= 0)
            return text.left(at);
    }
    return text;
}

} // namespace

// Sums by side, taking the amounts as they are because the side carries the direction; a line with
// any other BA value is left out. The gap between debit and credit is what WriteRoundingLine
// posts.
void TOnlineARProvider::Totals::Add(const VoucherLine& line)
{
    if (line.BA == QLatin1Char('1')) {
        debit += line.TUTAR;
        currencyDebit += line.DOVIZTUT;
    } else if (line.BA == QLatin1Char('2')) {
        credit += line.TUTAR;
        currencyCredit += line.DOVIZTUT;
    }
}

TOnlineARProvider::TOnlineARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                                     const ProviderFlags& Flags)
    : TQelmarARProvider(AccData, std::move(Connect), Flags), QMPar(NewQuery())
{
    // NextVoucherNo looks up the key's group identifier in this table.
    FTableName = QStringLiteral("MUHFIS");
    ReadCurrencyAccountingSettings();
    // Needs QMPar, which the initializer list has already created. BalanceVoucher later passes the
    // same query on.
    ReadParameters();
}

// Loads the flags that decide which postings may share a voucher: by day, branch, user, operation
// type or invoice period. They come partly from columns of MUHAPRM and partly from a program
// parameter.
void TOnlineARProvider::ReadParameters()
{
    const QString hint = data::NoLockHint();
    // The outer joins keep the parameter row even when an account code is not in TBLMUPLAN. With
    // inner joins one such code would lose the row and all the flags with it.
    QMPar->RecSQL(QStringLiteral("SELECT PRM.*,M1.HS_ADI BYUVHESISIM, M2.HS_ADI AYUVHESISIM FROM MUHAPRM PRM") + hint +
                  QStringLiteral(" LEFT OUTER JOIN TBLMUPLAN M1 ") + hint +
                  QStringLiteral(" ON (M1.HESAP_KODU = PRM.YUVHESAPKODU) ") +
                  QStringLiteral(" LEFT OUTER JOIN TBLMUPLAN M2 ") + hint +
                  QStringLiteral(" ON (M2.HESAP_KODU = PRM.AYUVHESAPKODU) "));
    // A flag is on only for the value E. When there is no parameter row, each flag read through
    // this helper is off.
    auto on = [&](const char* column) {
        return !QMPar->Eof() && QMPar->FieldByName(QLatin1String(column)).AsString() == QLatin1String("E");
    };
    if (!QMPar->Eof()) {
        TmpBYuvHesIsim = QMPar->FieldByName(QStringLiteral("BYUVHESISIM")).AsString();
        TmpAYuvHesIsim = QMPar->FieldByName(QStringLiteral("AYUVHESISIM")).AsString();
    }
    // Gunbaz keeps the plain column value, while gunBazinda is also forced on by GetWithoutGuid.
    // FindDailyVoucher tests both, so they must stay separate.
    gunBazinda = on("GUNBAZAKTARIM") || GetWithoutGuid;
    Gunbaz = on("GUNBAZAKTARIM");
    gunFisNo = on("GUNBAZFISNO");
    subeBazinda = on("YEDEK3");
    kulbazinda = on("KULBAZAKTARIM");
    islemtipbazinda = on("ISLEMTIPIBAZAKTARIM");
    EDefterFaturaBazinda = core::PrgParamBool(Muhasebe, QStringLiteral("EDEFTERFATURAAYNIFIS"));
    if (EDefterFaturaBazinda) {
        const auto* session = core::CurrentSession();
        const auto params = session ? session->PrgParam() : nullptr;
        // The value holds two numbers split by a semicolon: the period length in days and the
        // limit of distinct keys in one voucher. "10;50" gives 10 and 50; a part that is absent or
        // not a number gives 0.
        const QStringList parts =
            params ? params->Get_GrpStrValue(Muhasebe, QStringLiteral("EDEFTERFATURAAYNIFIS")).split(QLatin1Char(';'))
                   : QStringList();
        EDefterFatGun = parts.value(0).trimmed().toInt();
        // With a limit of 0 FindEDefterVoucher accepts no voucher, since no count is below 0, and
        // the invoice goes into a new one.
        EDefterFatAdet = parts.value(1).trimmed().toInt();
        // A period needs a positive length; without one invoices are not grouped by period.
        if (EDefterFatGun <= 0)
            EDefterFaturaBazinda = false;
    }
}

// Does nothing here, because ReplaceOldRecord and ReverseOldRecord find the earlier posting in
// MUHFIS itself.
void TOnlineARProvider::DoProcessLogRecord(const QString&, const QString&) {}

// WriteVoucherHeader stores the result in FISTIP and ChooseVoucher compares it with the stored
// value, so a changed mapping would make existing vouchers look like another type.
QString TOnlineARProvider::VoucherTypeOf(const QString& Kind) const
{
    if (Kind == QLatin1String("KB"))
        return QStringLiteral("T");
    if (Kind == QLatin1String("KA"))
        return QStringLiteral("E");
    return QStringLiteral("M");
}

// A blank or non-numeric branch code converts to 0 and gives 00000.
QString TOnlineARProvider::BranchNumberPrefix() const
{
    return Pad(FSubeKodu.trimmed().toInt(), BranchDigits);
}

// Only looks up and remembers; the rows are deleted later, when PostNewRecord calls
// ReplaceEarlierLines. It notes the old voucher's number, month, day, user and operation type,
// from which the later steps judge whether that voucher can be kept.
void TOnlineARProvider::ReplaceOldRecord(const QString& EntegrefKey)
{
    ARGuid = GetGuidOfKey(EntegrefKey, QStringLiteral("MUHFIS"));
    FOldRecFound = true;
    GunBazKayit = false;
    IsInverse = false;
    BAy_Kodu = 0;
    BGun_Kodu = 0;
    // -10 stands for "no user known" and also replaces a NULL KULL_ID below. It differs from 0,
    // the user number of a missing session, so the two are not taken for the same user.
    OldKullID = -10;
    OldIslemTipi.clear();
    QString condition;
    if (!ARGuid.isEmpty()) {
        condition = QStringLiteral(" GUID=") + core::Trnk(ARGuid);
    } else {
        condition = KeyCondition(QStringLiteral("ENTEGREFKEY"), EntegrefKey) + BranchScopeCondition(EntegrefKey);
        // Without a group identifier the lines can be found only by key, so the key is queued for
        // ReplaceEarlierLines.
        FSilEnRefList << EntegrefKey;
    }
    // Only the first row is used, so one voucher is remembered even if the lines are spread over
    // several.
    if (Work->RecSQL(QStringLiteral("SELECT DISTINCT FISNO,AY_KODU,TARIH,KULL_ID,ISLEMTIPI FROM MUHFIS WHERE ") +
                     condition)) {
        BFisNo = Work->FieldByName(QStringLiteral("FISNO")).AsString();
        BAy_Kodu = static_cast<std::uint8_t>(Work->FieldByName(QStringLiteral("AY_KODU")).AsInteger());
        BGun_Kodu = LocalDay(Work->FieldByName(QStringLiteral("TARIH")).AsDateTime());
        OldKullID = Work->FieldByName(QStringLiteral("KULL_ID")).IsNull()
                        ? -10
                        : static_cast<int>(Work->FieldByName(QStringLiteral("KULL_ID")).AsInteger());
        OldIslemTipi = Work->FieldByName(QStringLiteral("ISLEMTIPI")).AsString();
    }
    // Looks in the same voucher for lines outside this group. If there are some, GunBazKayit makes
    // ReplaceEarlierLines keep the voucher and go on numbering after them.
    if (!BFisNo.isEmpty() &&
        Work->RecSQL(core::Sql(
            "SELECT FISNO,AY_KODU,TARIH FROM MUHFIS WHERE ((GUID<>{guid}) OR (GUID IS NULL)) "
            "AND AY_KODU={month} AND FISNO={number}",
            {{"guid", core::Trnk(ARGuid)}, {"month", QString::number(BAy_Kodu)}, {"number", core::Trnk(BFisNo)}}))) {
        GunBazKayit = true;
        BAy_Kodu = static_cast<std::uint8_t>(Work->FieldByName(QStringLiteral("AY_KODU")).AsInteger());
        BGun_Kodu = LocalDay(Work->FieldByName(QStringLiteral("TARIH")).AsDateTime());
    }
    // A replacement starts the operation count at 1 again, whereas a reversal continues above the
    // highest number.
    islemsira = 1;
}

// Builds mirrored copies of the key's latest direct lines in OldList. Nothing is written here;
// PostNewRecord stores them ahead of the new lines.
void TOnlineARProvider::ReverseOldRecord(const QString& EntegrefKey)
{
    ARGuid = GetGuidOfKey(EntegrefKey, QStringLiteral("MUHFIS"));
    FOldRecFound = true;
    bsira = 0;
    IsInverse = true;
    const QString condition = !ARGuid.isEmpty() ? QStringLiteral(" GUID=") + core::Trnk(ARGuid)
                                                : KeyCondition(QStringLiteral("ENTEGREFKEY"), EntegrefKey);
    // The next sequence number is above every one the key's lines carry, whatever day they were posted on.
    Work->RecSQL(QStringLiteral("SELECT MAX(ISLEMSIRANO) FROM MUHFIS WHERE ") + condition);
    // A NULL maximum reads as empty text and converts to 0, so a key without lines gets 1; a
    // highest number of 3 gives 4.
    islemsira = FirstText(*Work).toInt() + 1;

    // With this parameter on, the mirrored lines take today's date and month and go into a voucher
    // of their own. Otherwise each keeps the date and month of the line it reverses.
    const bool ownVoucher = core::PrgParamBool(QStringLiteral("MUH"), QStringLiteral("TERSKAYITAYRIFIS"));
    const platform::TDateTime today = platform::TDateTime::Today();
    // The inner maximum covers lines of both kinds, while the outer query takes only direct ones.
    // If the latest operation was a reversal alone, its number belongs to T lines, nothing
    // matches, and the same lines are not reversed twice.
    Work->RecSQL(core::Sql("SELECT * FROM MUHFIS WHERE {condition} AND KAYITSEKLI={direct} AND ISLEMSIRANO="
                           "(SELECT MAX(ISLEMSIRANO) FROM MUHFIS WHERE {condition}) ORDER BY AY_KODU, FISNO, SIRA",
                           {{"condition", condition}, {"direct", core::Trnk(QStringLiteral("D"))}}));
    struct Row {
        VoucherLine line;
        QString description;
    };
    // All rows are copied out before any voucher is searched, because FindDailyVoucher runs its
    // statements on the same Work query and would replace the result being read.
    std::vector<Row> found;
    for (; !Work->Eof(); Work->Next()) {
        auto in = [&](const char* name) -> const data::TXField& { return Work->FieldByName(QLatin1String(name)); };
        VoucherLine line;
        if (ownVoucher) {
            line.TARIH = today;
            line.AY_KODU = LocalMonth(today);
        } else {
            line.TARIH = in("TARIH").AsDateTime();
            line.AY_KODU = static_cast<std::uint8_t>(in("AY_KODU").AsInteger());
        }
        line.MGECDK = in("MGECDK").AsString();
        line.ISLEMTIPI = in("ISLEMTIPI").AsString();
        line.HES_KOD = in("HES_KOD").AsString();
        line.ACIKLAMA = in("ACIKLAMA").AsString();
        line.TUTAR = in("TUTAR").AsFloat();
        line.MIKTAR = in("MIKTAR").AsFloat();
        line.REF_KOD = in("REF_KOD").AsString();
        line.DOVIZTIP = static_cast<std::uint8_t>(in("DOVIZTIP").AsInteger());
        line.DOVIZTUT = in("DOVIZTUT").AsFloat();
        // The company-currency amount is reversed with the rest of the line.
        line.FIRMADOVTIP = static_cast<std::uint8_t>(in("FIRMADOVTIP").AsInteger());
        line.FIRMADOVTUT = in("FIRMADOVTUT").AsFloat();
        line.EVRAKTARIHI = in("EVRAKTARIHI").AsDateTime();
        line.HESAPISMI = in("HESAPISMI").AsString();
        line.ENTEGREFKEY = in("ENTEGREFKEY").AsString();
        line.PROJE_KODU = in("PROJE_KODU").AsString();
        line.SUBE_KODU = static_cast<int>(in("SUBE_KODU").AsInteger());
        line.GUID = in("GUID").AsString();
        const QString update = in("UPDATEKODU").AsString();
        const QString method = in("YONTEM").AsString();
        if (!update.isEmpty())
            line.UPDATEKODU = update.front();
        if (!method.isEmpty())
            line.YONTEM = method.front();
        // Swapping the side is the reversal itself. The amounts keep their sign, so a debit of 100
        // comes back as a credit of 100.
        line.BA = in("BA").AsString() == QLatin1String("1") ? QLatin1Char('2') : QLatin1Char('1');
        // T keeps the mirrored line out of the next reversal, which selects only D.
        line.KAYITSEKLI = QLatin1Char('T');
        line.ISLEMSIRANO = islemsira;
        found.push_back({line, line.ACIKLAMA});
    }
    for (Row& row : found) {
        VoucherLine& line = row.line;
        // FindDailyVoucher already leaves bsira one above the last used number, so the counter
        // advances only for lines after the find. If the day's voucher ends at 7, the mirrored
        // lines get 8, 9 and 10. When no voucher is found at all, PostNewRecord creates one and
        // numbers the lines itself.
        if (!BFisNo.isEmpty())
            ++bsira;
        else
            BFisNo = FindDailyVoucher(line.MGECDK, QString(), EntegrefKey, row.description, line.ISLEMTIPI, line.TARIH);
        line.FISNO = BFisNo;
        line.SIRA = bsira;
        OldList.push_back(line);
    }
}

// Runs one posting from BeginPosting to CommitPosting. The earlier lines are dealt with first,
// because that settles whether their voucher can be kept; then the first new line chooses the
// voucher, the rest follow it, and the rounding line, the removal of an unused header and the
// balancing come last, when the totals are complete. A platform exception on the way ends in
// FailPosting instead.
void TOnlineARProvider::PostNewRecord(const QString& SubeKodu)
{
    // ReadParameters combined the two flags at construction; this also covers GetWithoutGuid being
    // set since then.
    if (GetWithoutGuid)
        gunBazinda = true;
    FSubeKodu = SubeKodu;
    if (!BeginPosting(*Work)) {
        // The posting did not begin, so what the reverse or replace step gathered is dropped
        // rather than carried into the next posting.
        EndPosting();
        return;
    }
    try {
        IslemTipi = posting::CommonOperationType(true);
        postingMonth_ = 0;
        lastLine_ = Enteg_rec{};
        if (OldProcessingActive()) {
            if (IsInverse) {
                const bool ownVoucher = core::PrgParamBool(QStringLiteral("MUH"), QStringLiteral("TERSKAYITAYRIFIS"));
                bool newVoucher = false;
                for (std::size_t i = 0; i < OldList.size(); ++i) {
                    VoucherLine line = OldList[i];
                    // Done once, before the first mirrored line, since WriteVoucherHeader sets
                    // BFisNo and the remaining lines take that number.
                    if (i == 0 && (BFisNo.isEmpty() || ownVoucher)) {
                        WriteVoucherHeader(line.MGECDK, line.ENTEGREFKEY, LocalDay(line.TARIH), line.AY_KODU);
                        // False means the current header was created by this posting and may still
                        // be without lines. WriteVoucherHeader and the end of this method use it
                        // to remove such a header.
                        MuhFisVar = false;
                        newVoucher = true;
                    }
                    line.FISNO = BFisNo;
                    // A reversal in a voucher of its own numbers its lines from 1.
                    if (newVoucher)
                        line.SIRA = static_cast<int>(i) + 1;
                    NormalizeVoucherLine(line);
                    WriteVoucherLine(line, MuhFisVar);
                    // The mirrored lines feed the totals and lastLine_ so that a reversal without
                    // new lines can still be closed by a rounding line. When new lines follow,
                    // ChooseVoucher resets the totals.
                    totals_.Add(line);
                    postingMonth_ = line.AY_KODU;
                    lastLine_.MGecDK = line.MGECDK;
                    lastLine_.EntegrefKey = line.ENTEGREFKEY;
                    lastLine_.Tarih = line.TARIH;
                    lastLine_.EvrakTarihi = line.EVRAKTARIHI;
                    lastLine_.Aciklama = line.ACIKLAMA;
                    lastLine_.Doviz_Tipi = line.DOVIZTIP;
                }
            } else {
                ReplaceEarlierLines();
            }
        }
        // When vouchers are kept apart by user or operation type, the old voucher is given up if
        // it belongs to another one. The empty number makes ChooseVoucher find or create a
        // voucher.
        if ((kulbazinda && SessionUser() != OldKullID) || (islemtipbazinda && IslemTipi != OldIslemTipi))
            BFisNo.clear();
        // From here on no new header is waiting for lines; ChooseVoucher turns this off again when
        // it writes one.
        MuhFisVar = true;

        const posting::Decimals decimals = posting::UserDecimals(VoucherForm, VoucherFormPart);
        for (std::size_t i = 0; i < AccList.size(); ++i) {
            const Enteg_rec& line = AccList[i];
            // A blank approval state counts as A. Any other state on a line with an approval
            // number raises the warning before that line is posted.
            const QChar approval =
                line.OnayTipi.isNull() || line.OnayTipi == QLatin1Char(' ') ? QLatin1Char('A') : line.OnayTipi;
            if (line.OnayNum > 0 && approval != QLatin1Char('A'))
                core::RaiseWarning(core::MesajGetir(ApprovalPending));
            if (i == 0) {
                const std::uint8_t month = LocalMonth(line.Tarih);
                ChooseVoucher(line, month, LocalDay(line.Tarih));
                postingMonth_ = month;
            }
            // Every line goes into the voucher's month, which is the first line's.
            PostLine(line, postingMonth_, decimals);
        }

        const posting::Decimals amounts = decimals;
        // WriteRoundingLine compares the totals with ==, and sums of doubles carry tiny
        // remainders: 0.1 + 0.2 is not equal to 0.3. Without this rounding a balanced voucher
        // could get a rounding line.
        totals_.debit = core::Yuvarla(static_cast<std::int16_t>(amounts.amount), totals_.debit);
        totals_.credit = core::Yuvarla(static_cast<std::int16_t>(amounts.amount), totals_.credit);
        totals_.currencyDebit = core::Yuvarla(static_cast<std::int16_t>(amounts.currency), totals_.currencyDebit);
        totals_.currencyCredit = core::Yuvarla(static_cast<std::int16_t>(amounts.currency), totals_.currencyCredit);
        if (!MahsupKapatma && !BFisNo.isEmpty())
            WriteRoundingLine(lastLine_.Aciklama, postingMonth_);
        // The new header may have received no line, for instance when PostLine skipped them all
        // for zero amounts.
        if (!MuhFisVar && !BFisNo.isEmpty())
            DeleteEmptyHeader(BFisNo, postingMonth_);
        if (ProductLine() == core::TVorelkProgram::npProf && !BFisNo.isEmpty())
            BalanceVoucher(postingMonth_, BFisNo, FSubeKodu.trimmed().toInt());
    } catch (const platform::Exception& error) {
        // The state is cleared before FailPosting, so the next posting starts clean however that
        // call ends.
        EndPosting();
        ARGuid.clear();
        FailPosting(error.Message());
        return;
    }
    const std::uint8_t month = postingMonth_;
    EndPosting();
    CommitPosting();
    PrintVoucher(month);
    ARGuid.clear();
}

// Clears what one posting must not leave to the next. ARGuid stays, because PrintVoucher still
// hands it to the print callback; PostNewRecord clears it after that.
void TOnlineARProvider::EndPosting()
{
    fProcessOld = false;
    BFisNo.clear();
    islemsira = 0;
    bsira = 0;
    totals_ = Totals{};
    OldList.clear();
    FSilEnRefList.clear();
}

// Deletes the lines of the earlier posting and then decides about its voucher: either numbering
// continues in it, or its header goes too if nothing is left in it.
void TOnlineARProvider::ReplaceEarlierLines()
{
    std::vector<QString> conditions;
    // The group identifier covers all lines of the posting with one condition. Without it there is
    // one condition for each queued key.
    if (!ARGuid.isEmpty()) {
        conditions.push_back(QStringLiteral("GUID=") + core::Trnk(ARGuid));
    } else {
        for (const QString& key : FSilEnRefList) {
            // A blank key identifies no posting, so it must not turn into a delete condition.
            if (key.trimmed().isEmpty())
                continue;
            QString condition = KeyCondition(QStringLiteral("ENTEGREFKEY"), key);
            if (AccountData().SubeliMuh && SessionModule() == 28)
                condition += QStringLiteral(" And Sube_kodu = ") + QString::number(FSubeKodu.trimmed().toInt());
            else
                condition += BranchScopeCondition(key);
            conditions.push_back(condition);
        }
    }
    for (const QString& condition : conditions) {
        // The detail rows of the lines go with them, so that the voucher can take new lines of those numbers.
        Work->RecSQL(QStringLiteral("SELECT AY_KODU, FISNO, SIRA FROM MUHFIS WHERE ") + condition +
                     QStringLiteral(" ORDER BY AY_KODU, FISNO, SIRA"));
        if (Work->Eof())
            continue;
        std::vector<std::pair<QString, QStringList>> vouchers;
        for (; !Work->Eof(); Work->Next()) {
            const QString voucher = QStringLiteral("MUHAY_KODU = ") + QString::number(Work->Fields(0).AsInteger()) +
                                    QStringLiteral(" AND MUHFISNO = ") + core::Trnk(Work->Fields(1).AsString());
            if (vouchers.empty() || vouchers.back().first != voucher)
                vouchers.push_back({voucher, {}});
            vouchers.back().second << QString::number(Work->Fields(2).AsInteger());
        }
        // The deletes wait until the read loop has ended, since they run on the same Work query.
        for (const auto& [voucher, lines] : vouchers)
            Work->Execute(QStringLiteral("DELETE FROM MUHFISEK WHERE ") + voucher +
                          QStringLiteral(" AND MUHSIRA IN (") + lines.join(QLatin1Char(',')) + QLatin1Char(')'));
        Work->Execute(QStringLiteral("DELETE FROM MUHFIS WHERE ") + condition);
    }
    if (BFisNo.isEmpty())
        return;
    const bool sameUser = !kulbazinda || SessionUser() == OldKullID;
    const bool sameType = !islemtipbazinda || IslemTipi == OldIslemTipi;
    // The voucher is kept if other lines stand in it, or if there are new lines whose user and
    // type fit. If lines up to 3 remain, bsira becomes 3 and the next line gets 4; if none remain,
    // the maximum is NULL and numbering starts at 1.
    if (GunBazKayit || (!AccList.empty() && sameUser && sameType)) {
        Work->RecSQL(
            data::SQLWithNoLock(core::Sql(" SELECT MAX(SIRA) FROM MUHFIS WHERE FISNO={number} AND AY_KODU={month}",
                                          {{"number", core::Trnk(BFisNo)}, {"month", QString::number(BAy_Kodu)}})));
        bsira = FirstText(*Work).toInt();
    } else {
        DeleteEmptyHeader(BFisNo, BAy_Kodu);
    }
}

// Settles BFisNo for the whole posting. The old voucher stays only if month, day and type agree;
// next comes the day's voucher or the invoice period's voucher, and if none fits, a new header. On
// return bsira is the last used number, since PostLine advances it before use, and ARGuid is
// filled.
void TOnlineARProvider::ChooseVoucher(const Enteg_rec& first, std::uint8_t month, int day)
{
    const QString dbMonth = QString::number(DBAyKodu(month));
    QString sql = QStringLiteral("select max(mas_fisno) from muhmas  where ay_kodu=") + dbMonth;
    if (AccountData().SubeliMuh)
        sql += QStringLiteral(" And Sube_kodu=") + QString::number(FSubeKodu.trimmed().toInt());
    if (subeBazinda)
        sql += QStringLiteral(" AND MAS_FISNO LIKE ") + core::Trnk(BranchNumberPrefix() + QLatin1Char('%'));
    Work->RecSQL(data::SQLWithNoLock(sql));
    const bool monthHasVoucher = !FirstText(*Work).isEmpty();

    // BFisNo may be cleared or replaced below, and the check at the end still needs the voucher
    // the posting came from.
    const QString previous = BFisNo;
    const std::uint8_t previousMonth = BAy_Kodu;
    // The old voucher can be kept only when the new first line falls on its month and day.
    if (BAy_Kodu != month || BGun_Kodu != day)
        BFisNo.clear();
    // The month's first voucher is made for this posting, so it is the day's and the period's voucher too.
    const bool fresh = !monthHasVoucher;
    if (fresh) {
        BFisNo.clear();
        WriteVoucherHeader(first.MGecDK, first.EntegrefKey, day, month);
        bsira = 0;
        MuhFisVar = false;
    }
    // The type is fixed in the header, so a voucher of another type cannot take these lines. A
    // correction from KB to KA turns T into E and leaves the old voucher.
    if (OldProcessingActive() && !BFisNo.isEmpty() &&
        Work->RecSQL(core::Sql("select fistip from muhmas  where ay_kodu={month} and mas_fisno={number}",
                               {{"month", dbMonth}, {"number", core::Trnk(BFisNo)}})) &&
        Work->Fields(0).AsString() != VoucherTypeOf(first.MGecDK))
        BFisNo.clear();

    const bool checked = core::PrgParamBool(Muhasebe, QStringLiteral("DOGRUDANAKTARIMDENETLE"));
    if (!fresh && gunBazinda && BFisNo.isEmpty()) {
        BFisNo = FindDailyVoucher(first.MGecDK, QString(), QString(), first.Aciklama, IslemTipi, first.Tarih);
        --bsira;
        if (checked && !BFisNo.isEmpty() && DirectTransferChecked(BFisNo, month))
            BFisNo.clear();
        if (ARGuid.isEmpty() && OldProcessingActive())
            ARGuid = GetGuidOfKey(first.EntegrefKey, QStringLiteral("MUHFIS"));
        // A new group identifier opens a new operation, so the sequence number rises with it.
        if (ARGuid.isEmpty()) {
            ARGuid = NewGuidText();
            ++islemsira;
        }
    } else if (!fresh && gunBazinda) {
        // Passing the old number limits the search to that voucher, which tests whether it still
        // meets the daily rules. If it does not, the result is empty and a new header follows.
        BFisNo = FindDailyVoucher(first.MGecDK, BFisNo, QString(), first.Aciklama, IslemTipi, first.Tarih);
        --bsira;
        if (checked && !BFisNo.isEmpty() && DirectTransferChecked(BFisNo, month))
            BFisNo.clear();
    } else if (!fresh && EDefterFaturaBazinda && first.Belge_Tipi == QLatin1String("Fatura") &&
               IsEDefterInvoiceKey(first.MGecDK, first.EntegrefKey)) {
        // No step back is needed here, because FindEDefterVoucher leaves bsira at the last used
        // number.
        BFisNo = FindEDefterVoucher(BFisNo, IslemTipi, first.Tarih, month);
    }
    if (BFisNo.isEmpty()) {
        WriteVoucherHeader(first.MGecDK, first.EntegrefKey, day, month);
        bsira = 0;
        MuhFisVar = false;
    }
    // The voucher the earlier version stood in goes once it is left without lines, whichever voucher this one
    // takes (a new one of another day or month included).
    if (!previous.isEmpty() && (BFisNo != previous || month != previousMonth))
        DeleteEmptyHeader(previous, previousMonth);
    // Every posting carries its group identifier, also when it joins a voucher found by its day or period.
    if (ARGuid.isEmpty()) {
        ARGuid = NewGuidText();
        ++islemsira;
    }
    // Drops the amounts of the mirrored lines added earlier, so the rounding line covers the new
    // lines alone.
    totals_ = Totals{};
}

// Takes the line by value, because rounding, account replacement and NormalizeAccItem change it
// while AccList must stay as given. The finished copy becomes lastLine_, the source of the
// rounding line's kind, key, dates and document fields.
void TOnlineARProvider::PostLine(Enteg_rec line, std::uint8_t month, const posting::Decimals& decimals)
{
    // Returning before bsira moves keeps the line numbers without gaps.
    if (line.KayitTipi != RecordKindLog && line.Tutar == 0 && line.DovTut == 0)
        return;
    const core::TVorelkProgram product = ProductLine();
    if (product == core::TVorelkProgram::npProf) {
        // Rounding comes before the side is chosen. With two decimals 0.004 becomes 0, so for
        // kinds such as KA the currency amount then decides the side.
        line.Tutar = core::Yuvarla(static_cast<std::int16_t>(decimals.amount), line.Tutar);
        line.DovTut = core::Yuvarla(static_cast<std::int16_t>(decimals.currency), line.DovTut);
    }
    line.RefKod = IslemTipi;
    QString account;
    IslTipBazHesKodu(line.Kod, line.RefKod, account);
    // The operation type can lead to a different account. Only an account swapped in this way goes
    // through CheckReplacedAccount.
    if (account != line.Kod) {
        posting::CheckReplacedAccount(*Work, account);
        line.Kod = account;
    }
    NormalizeAccItem(line);
    // PrintVoucher needs the number after EndPosting has cleared BFisNo, so it is kept in a second
    // field.
    FFisNo = BFisNo;

    VoucherLine v;
    v.AY_KODU = month;
    v.FISNO = BFisNo;
    v.SIRA = ++bsira;
    v.HES_KOD = line.Kod;
    v.TARIH = line.Tarih;
    // Must use the signed amounts of line; the stored TUTAR below has lost its sign.
    v.BA = Side(line.MGecDK, line.Tutar, line.DovTut);
    v.ACIKLAMA = line.Aciklama;
    v.TUTAR = std::fabs(core::Yuvarla(static_cast<std::int16_t>(decimals.amount), line.Tutar));
    v.MIKTAR = line.Miktar;
    v.REF_KOD = line.MuhRefKod;
    v.DOVIZTIP = line.Doviz_Tipi;
    v.DOVIZTUT = product == core::TVorelkProgram::npDemirbas
                     ? std::fabs(core::Yuvarla(static_cast<std::int16_t>(decimals.currency), line.DovTut))
                     : line.DovTut;
    v.UPDATEKODU = line.Update_kodu;
    v.EVRAKTARIHI = line.EvrakTarihi;
    v.YONTEM = line.yontem;
    v.ENTEGREFKEY = line.EntegrefKey;
    v.PROJE_KODU = line.proje_kodu;
    v.YEDEK5 = line.Yedek5;
    // Two cases carry a branch on the line itself; otherwise the posting's branch applies.
    if (line.Yedek5 == QLatin1Char('E') && SessionModule() == 11)
        v.SUBE_KODU = line.Yedek9;
    else if (line.EntegrefKey.startsWith(QLatin1String("06T")) && SessionModule() == 6 &&
             core::PrgParamBool(QStringLiteral("KASA"), QStringLiteral("TRANSFERSUBE")))
        v.SUBE_KODU = line.Sube_Kodu.trimmed().toInt();
    else
        v.SUBE_KODU = FSubeKodu.trimmed().toInt();
    v.GUID = ARGuid;
    // Together with GUID and ISLEMSIRANO this mark lets ReverseOldRecord pick out the lines of the
    // latest direct posting.
    v.KAYITSEKLI = QLatin1Char('D');
    v.ISLEMSIRANO = islemsira;
    v.MGECDK = line.MGecDK;
    // The amount can be copied only if the line is already in the company currency; otherwise both
    // fields stay unset here.
    if (v.DOVIZTIP == AccountData().FirmaDovTipi) {
        v.FIRMADOVTIP = v.DOVIZTIP;
        v.FIRMADOVTUT = v.DOVIZTUT;
    }
    v.ISLEMTIPI = line.RefKod;
    if (product == core::TVorelkProgram::npPersonel) {
        v.BELGE_TIPI = QStringLiteral("Ücret Bordrosu İcmali");
        v.BELGE_NO = v.FISNO;
        v.BELGE_TARIH = v.TARIH;
    } else if (product == core::TVorelkProgram::npDemirbas) {
        const auto* session = core::CurrentSession();
        if (!(session && session->Vorelk_Modul() == 202 && session->Vorelk_Program() == 7)) {
            v.BELGE_TIPI = line.Belge_Tipi.isEmpty() ? QStringLiteral("Diğer") : line.Belge_Tipi;
            v.BELGE_NO = line.Belge_No.isEmpty() ? v.FISNO : line.Belge_No;
            v.BELGE_TARIH = v.TARIH;
        }
    } else {
        v.BELGE_TIPI = line.Belge_Tipi;
        v.BELGE_NO = line.Belge_No;
        v.BELGE_TARIH = line.Belge_Tarih;
        v.ODEME_TURU = line.Odeme_Turu;
        v.KAYNAKDOVKUR = line.KaynakDovKurBilgisi;
    }
    NormalizeVoucherLine(v);
    WriteVoucherLine(v, MuhFisVar);
    // Summed from v and not from line, because v holds the absolute amount and the side that
    // Totals sorts by.
    totals_.Add(v);
    lastLine_ = line;
}

// The test for remaining lines is part of the delete statement, so a call for a voucher still in
// use removes nothing and callers need not check first.
void TOnlineARProvider::DeleteEmptyHeader(const QString& Number, std::uint8_t Month)
{
    const QString month = QString::number(DBAyKodu(Month));
    try {
        Work->Execute(core::Sql("DELETE FROM MUHMAS WHERE MAS_FISNO={number} AND AY_KODU={month}AND ((SELECT COUNT(*) "
                                "FROM MUHFIS {hint} WHERE FISNO={number} AND AY_KODU={month})=0)",
                                {{"number", core::Trnk(Number)}, {"month", month}, {"hint", data::NoLockHint()}}));
    } catch (const core::EVorelkWarning&) {
        // A warning passes through unchanged; other platform exceptions are raised again as
        // warnings below.
        throw;
    } catch (const platform::Exception& error) {
        core::RaiseWarning(error.Message());
    }
}

// Reserves a number and inserts the header. Through NextVoucherNo it sets BFisNo and may also fill
// ARGuid and raise islemsira; MuhFisVar and the line numbering are left to the caller.
void TOnlineARProvider::WriteVoucherHeader(const QString& Kind, const QString& Key, int Day, std::uint8_t Month)
{
    // Only when both tests pass does the header get H in YEDEK7. DirectTransferChecked then keeps
    // later postings out of the voucher until the column holds E.
    const bool directChecked = core::PrgParamBool(Muhasebe, QStringLiteral("DOGRUDANAKTARIMDENETLE")) &&
                               core::OnayliSurumKontrol(5, 0, 12, false);
    const int headerMessage = HeaderMessage(Kind);
    const QString first = headerMessage ? core::MesajGetir({Module::Entegre, headerMessage}) : QString();
    const QString third = AccountData().User_Sor == QLatin1Char('E')
                              ? core::MesajGetir(UserLabel) + QString::number(SessionUser())
                              : QString();
    // A header created earlier in this posting that is still without lines would be left behind
    // once another number is taken.
    if (!MuhFisVar && !BFisNo.isEmpty())
        DeleteEmptyHeader(BFisNo, Month);
    NextVoucherNo(Kind, Key, Day, Month);
    for (int tries = 0; VoucherNoExists(Month); ++tries) {
        if (tries == VoucherNumberTries)
            core::RaiseWarning(QStringLiteral("MUHMAS: ") + BFisNo);
        // NextVoucherNo normally keeps a number it finds in BFisNo, so the field has to be empty
        // for a new count.
        BFisNo.clear();
        NextVoucherNo(Kind, Key, Day, Month);
    }
    Work->Execute(core::Sql(R"(
        INSERT INTO MUHMAS (AY_KODU, MAS_FISNO, MASACIK1, MASACIK2, RES_YEVM_NO, FISTIP, YEDEK2, UPDATE_KODU, VERSIYON,
                            SUBE_KODU, YEDEK8, KAYITYAPANKUL, KAYITTARIHI, MASACIK3{direct})
        VALUES ({month}, {number}, {first}, Null, 0, {type}, Null, Null, '5.0@0', {branch}, 0, {user}, {now},
                {third}{directValue}))",
                            {{"direct", directChecked ? QStringLiteral(", YEDEK7") : QString()},
                             {"month", QString::number(DBAyKodu(Month))},
                             {"number", core::Trnk(BFisNo)},
                             {"first", core::Trnk(first.left(50))},
                             {"type", core::Trnk(VoucherTypeOf(Kind))},
                             {"branch", QString::number(FSubeKodu.trimmed().toInt())},
                             {"user", core::Trnk(posting::UserName())},
                             {"now", core::DBDateLiteral(true, platform::TDateTime::Now())},
                             {"third", core::Trnk(third.left(50))},
                             {"directValue", directChecked ? QStringLiteral(", 'H'") : QString()}}));
    masterexist = true;
}

// Sets BFisNo to one above the highest number in its scope, or to the first number of an empty
// scope. It also makes sure that the posting has a group identifier.
void TOnlineARProvider::NextVoucherNo(const QString&, const QString& Key, int Day, std::uint8_t Month)
{
    const bool perBranch = AccountData().SubeliMuh;
    const int branch = FSubeKodu.trimmed().toInt();
    // When numbers are not separated by branch, they are built on MerkezKodu instead of the
    // posting's branch.
    const int numberBranch = perBranch || subeBazinda ? branch : AccountData().MerkezKodu;
    const auto* session = core::CurrentSession();
    // A number already chosen is kept, except in a session with MuhTersKayit, which counts anew
    // each time.
    if (BFisNo.isEmpty() || (session && session->MuhTersKayit())) {
        const QString dbMonth = QString::number(DBAyKodu(Month));
        QString sql;
        QString none;
        if (gunFisNo) {
            // The daily prefix is five digits of branch, two of month and two of day, followed by
            // a six-digit count. Branch 12345 on day 25 of month 11 starts from 123451125000000,
            // so the first number is 123451125000001.
            const QString prefix = Pad(numberBranch, BranchDigits) + Pad(Month, 2) + Pad(Day, 2);
            sql = QStringLiteral("SELECT Max(MAS_FISNO)  FROM MUHMAS WHERE AY_KODU = ") + dbMonth +
                  QStringLiteral(" AND MAS_FISNO LIKE ") + core::Trnk(prefix + QLatin1Char('%'));
            if (perBranch)
                sql += QStringLiteral(" And Sube_Kodu=") + QString::number(numberBranch);
            if (subeBazinda)
                sql += QStringLiteral(" AND MAS_FISNO LIKE ") +
                       core::Trnk(Pad(numberBranch, BranchDigits) + QLatin1Char('%'));
            none = prefix + QStringLiteral("000000");
        } else {
            sql = QStringLiteral("select max(mas_fisno) from muhmas  where ay_kodu=") + dbMonth;
            if (perBranch || ProductLine() == core::TVorelkProgram::npPersonel)
                sql += QStringLiteral(" And Sube_Kodu=") + QString::number(branch);
            if (subeBazinda)
                sql += QStringLiteral(" AND MAS_FISNO LIKE ") + core::Trnk(BranchNumberPrefix() + QLatin1Char('%'));
            // Without daily numbers four zeros take the place of month and day, so branch 12345
            // begins at 123450000000001.
            none = Pad(numberBranch, BranchDigits) + QStringLiteral("0000") + QStringLiteral("000000");
        }
        Work->RecSQL(data::SQLWithNoLock(sql));
        QString number = FirstText(*Work);
        if (number.isEmpty())
            number = none;
        BFisNo = FisNoFormatla(KisaStrToInt64(number) + 1);
    }
    // A correction takes over the identifier its key already has, so old and new lines stay in one
    // group.
    if (ARGuid.isEmpty() && OldProcessingActive())
        ARGuid = GetGuidOfKey(Key, FTableName);
    if (ARGuid.isEmpty()) {
        ARGuid = NewGuidText();
        ++islemsira;
    }
}

// Asks TBLMUHMAS and not MUHMAS, from which NextVoucherNo counts, so a number that the count does
// not see can still be recognised as taken.
bool TOnlineARProvider::VoucherNoExists(std::uint8_t Month)
{
    return Work->RecSQL(data::SQLWithNoLock(
        core::Sql("SELECT MAS_FISNO FROM TBLMUHMAS WHERE SUBE_KODU={branch} AND AY_KODU={month} AND MAS_FISNO={number}",
                  {{"branch", QString::number(FSubeKodu.trimmed().toInt())},
                   {"month", QString::number(DBAyKodu(Month))},
                   {"number", core::Trnk(BFisNo)}})));
}

// Returns the highest voucher number of the date whose lines fit the kind and the active
// separations, or an empty text. N limits the search to one voucher and K to one key. On success
// bsira is one above the voucher's last line; without a match it is left alone.
QString TOnlineARProvider::FindDailyVoucher(const QString& Kind, const QString& N, const QString& K,
                                            const QString& Description, const QString& OperationType,
                                            platform::TDateTime Date)
{
    const QString hint = data::NoLockHint();
    const QString date = DateText(Date);
    // The branch filter is dropped when a DEKOTRA row of that date is marked E and some line of
    // that date was posted under another branch than its DEKOTRA row.
    bool otherBranches = false;
    if (Kind != QLatin1String("DD") &&
        Work->RecSQL(QStringLiteral("SELECT YEDEK9 FROM DEKOTRA ") + hint + QStringLiteral(" WHERE TARIH= ") + date +
                     QStringLiteral(" AND SUBEGIRILECEK=") + core::Trnk(QStringLiteral("E"))))
        otherBranches = Work->RecSQL(QStringLiteral("SELECT MUHFIS.SUBE_KODU FROM MUHFIS") + hint +
                                     QStringLiteral(",DEKOTRA ") + hint +
                                     QStringLiteral(" WHERE MUHFIS.TARIH=DEKOTRA.TARIH "
                                                    " AND MUHFIS.ENTEGREFKEY=DEKOTRA.ENTEGREFKEY "
                                                    " AND MUHFIS.TARIH=") +
                                     date + QStringLiteral(" AND MUHFIS.SUBE_KODU<>DEKOTRA.SUBE_KODU "));
    // The filters below apply to the inner search for the voucher. The outer MAX(SIRA) covers the
    // voucher's lines of that date whatever their kind, so the next number also clears lines the
    // filters exclude.
    QString sql = QStringLiteral("SELECT FISNO ,MAX(SIRA) SIRA FROM MUHFIS ") + hint +
                  QStringLiteral(" WHERE FISNO=(SELECT MAX(FISNO) FISNO FROM MUHFIS") + hint +
                  QStringLiteral(" WHERE TARIH= ") + date;
    if (!otherBranches && AccountData().SubeliMuh) {
        const auto* session = core::CurrentSession();
        // A blank branch falls back to the session's own condition, and without a session to no
        // restriction.
        sql += FSubeKodu.trimmed().isEmpty()
                   ? QStringLiteral(" And ") + (session ? session->WhereXValue() : QStringLiteral("1=1"))
                   : QStringLiteral(" And Sube_Kodu=") + QString::number(FSubeKodu.trimmed().toInt());
    }
    if (subeBazinda)
        sql += QStringLiteral(" AND FISNO LIKE ") + core::Trnk(BranchNumberPrefix() + QLatin1Char('%'));
    const QString kind = core::Trnk(Kind);
    if (!IsOneOf(Kind, {"KA", "KB"})) {
        // Under the plain Gunbaz flag, TALEP FISI postings join only a voucher that has a line
        // whose description ends in these words. Gunbaz being forced on through GetWithoutGuid is
        // not possible, so that case uses the kind alone.
        if (Kind != QLatin1String("DD") && Description.contains(QLatin1String("TALEP FISI")) && Gunbaz)
            sql += QStringLiteral(" AND ((MGECDK=") + kind + QStringLiteral(") AND (ACIKLAMA LIKE ") +
                   core::Trnk(QStringLiteral("%TALEP FISI")) + QStringLiteral("))");
        else
            sql += QStringLiteral(" AND MGECDK=") + kind;
    } else {
        // Cash kinds also accept lines without a kind, recognised by how their description begins.
        sql += QStringLiteral(" AND ((MGECDK=") + kind + QStringLiteral(") OR (MGECDK IS NULL AND ACIKLAMA LIKE ") +
               core::Trnk(QStringLiteral("GÜNLÜK KASA%")) + QStringLiteral("))");
    }
    // For npPersonel the key prefix NPP replaces the search by K, which is ignored for that
    // product.
    if (ProductLine() == core::TVorelkProgram::npPersonel && gunBazinda && Kind != QLatin1String("DD"))
        sql += QStringLiteral(" AND ( ENTEGREFKEY LIKE ") + core::Trnk(QStringLiteral("NPP%")) + QStringLiteral(")");
    else if (ProductLine() != core::TVorelkProgram::npPersonel && !K.isEmpty())
        sql += QStringLiteral(" AND ( ") + forms::KeyCondition(QStringLiteral("ENTEGREFKEY"), K, false) +
               QStringLiteral(")");
    if (!N.isEmpty())
        sql += QStringLiteral(" AND FISNO=") + core::Trnk(N);
    if (kulbazinda)
        sql += QStringLiteral(" AND KULL_ID=") + QString::number(SessionUser());
    if (islemtipbazinda)
        sql += QStringLiteral(" AND ISLEMTIPI=") + core::Trnk(OperationType);
    sql += QStringLiteral(") AND TARIH= ") + date + QStringLiteral(" GROUP BY FISNO");
    if (!Work->RecSQL(sql) || Work->FieldByName(QStringLiteral("SIRA")).IsNull())
        return {};
    bsira = static_cast<int>(Work->FieldByName(QStringLiteral("SIRA")).AsInteger()) + 1;
    const QString number = Work->FieldByName(QStringLiteral("FISNO")).AsString();
    return number.isEmpty() ? N : number;
}

// Finds a voucher that invoices of the same part of the month can share, as long as it holds fewer
// than EDefterFatAdet distinct keys. It leaves bsira at the voucher's last line number.
QString TOnlineARProvider::FindEDefterVoucher(const QString& N, const QString& OperationType, platform::TDateTime Date,
                                              std::uint8_t Month)
{
    const int length = EDefterFatGun;
    if (length <= 0)
        return {};
    const int day = Date.Day();
    // Integer division rounds up to the period. With a length of 10, day 10 gives (10 + 9) / 10 =
    // 1, and day 11 gives 2, which runs from 11 to 20.
    const int period = (day + length - 1) / length;
    const int first = period == 1 ? 1 : (period - 1) * length + 1;
    const int lastOfMonth = core::LocalizationConvert::GetLastDayDateOfMonth(Date).Day();
    // The last period is cut at the end of the month: with a length of 10, day 25 of a 28-day
    // February falls in 21 to 28, not 21 to 30.
    const int last = std::min(period * length, lastOfMonth);
    const QString hint = data::NoLockHint();
    QString sql = QStringLiteral("SELECT MAX(FISNO) FISNO,MAX(SIRA) SIRA FROM MUHFIS") + hint +
                  QStringLiteral(" WHERE TARIH BETWEEN ") +
                  DateText(platform::TDateTime::FromDate(Date.Year(), Date.Month(), first)) + QStringLiteral(" AND ") +
                  DateText(platform::TDateTime::FromDate(Date.Year(), Date.Month(), last));
    if (AccountData().SubeliMuh) {
        const auto* session = core::CurrentSession();
        sql += FSubeKodu.trimmed().isEmpty()
                   ? QStringLiteral(" And ") + (session ? session->WhereXValue() : QStringLiteral("1=1"))
                   : QStringLiteral(" And Sube_Kodu=") + QString::number(FSubeKodu.trimmed().toInt());
    }
    if (subeBazinda)
        sql += QStringLiteral(" AND FISNO LIKE ") + core::Trnk(BranchNumberPrefix() + QLatin1Char('%'));
    // These patterns must agree with IsEDefterInvoiceKey. The five underscores each match one
    // character, which puts FT at index 8, where that method looks for it.
    sql += QStringLiteral(" AND ((ENTEGREFKEY LIKE") + core::Trnk(QStringLiteral("011%")) +
           QStringLiteral(")OR(ENTEGREFKEY LIKE") + core::Trnk(QStringLiteral("012%")) +
           QStringLiteral(") OR (ENTEGREFKEY LIKE") + core::Trnk(QStringLiteral("11$_____FT%")) + QStringLiteral("))");
    if (!N.isEmpty())
        sql += QStringLiteral("AND FISNO=") + core::Trnk(N);
    if (kulbazinda)
        sql += QStringLiteral(" AND KULL_ID=") + QString::number(SessionUser());
    if (islemtipbazinda)
        sql += QStringLiteral(" AND ISLEMTIPI=") + core::Trnk(OperationType);
    Work->RecSQL(sql);
    QString candidate = FirstText(*Work);
    if (candidate.isEmpty() && N.isEmpty())
        return {};
    // If the period holds no invoice voucher, the given one is still tested against the limit.
    if (candidate.isEmpty())
        candidate = N;
    Work->RecSQL(core::Sql("SELECT COUNT(DISTINCT(ENTEGREFKEY)),MAX(SIRA) SIRA FROM MUHFIS WHERE AY_KODU={month} AND "
                           "FISNO={number}",
                           {{"month", QString::number(DBAyKodu(Month))}, {"number", core::Trnk(candidate)}}));
    // The maximum over no rows is NULL, so a candidate without lines is not taken.
    if (Work->Eof() || Work->FieldByName(QStringLiteral("SIRA")).IsNull())
        return {};
    bsira = static_cast<int>(Work->FieldByName(QStringLiteral("SIRA")).AsInteger());
    // With a limit of 50, a voucher with 49 keys is accepted and one with 50 is refused. After a
    // refusal bsira is already changed, but ChooseVoucher resets it with the new header.
    return Work->Fields(0).AsInteger() < EDefterFatAdet ? candidate : QString();
}

// Each kind is tied to its own key form: CB to 011, CA to 012, and DD to 11$ with FT at index 8.
// FindEDefterVoucher searches for the same forms without looking at the kind.
bool TOnlineARProvider::IsEDefterInvoiceKey(const QString& Kind, const QString& Key)
{
    return (Kind == QLatin1String("CB") && Key.startsWith(QLatin1String("011"))) ||
           (Kind == QLatin1String("CA") && Key.startsWith(QLatin1String("012"))) ||
           (Kind == QLatin1String("DD") && Key.startsWith(QLatin1String("11$")) &&
            Key.mid(8, 2) == QLatin1String("FT"));
}

// Closes the difference between the totals with one more line on the smaller side. Kind, key,
// dates and document fields come from lastLine_, so at least one line must have been posted
// before; equal totals write nothing.
void TOnlineARProvider::WriteRoundingLine(const QString& Description, std::uint8_t Month)
{
    const double d = totals_.debit;
    const double c = totals_.credit;
    if (d == c)
        return;
    const QString kind = lastLine_.MGecDK;
    const bool mainLine = ProductLine() == core::TVorelkProgram::npProf;
    QString account;
    int currency = lastLine_.Doviz_Tipi;
    int message = 0;
    if (IsOneOf(kind, {"KB", "KA"})) {
        // Cash kinds take account and currency from the box's row for this branch. Without a row
        // the account stays empty, and as the general fallback below leaves these kinds out, the
        // missing-account warning is raised.
        if (Work->RecSQL(data::SQLWithNoLock(core::Sql(
                "select muh_kod,doviztipi from kasamas where (ksmas_kod={box}) and (Sube_kodu={branch})",
                {{"box", core::Trnk(lastLine_.Ks_Kod)}, {"branch", QString::number(FSubeKodu.trimmed().toInt())}})))) {
            account = Work->FieldByName(QStringLiteral("MUH_KOD")).AsString();
            currency = static_cast<int>(Work->FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger());
        }
        message = kind == QLatin1String("KB") ? 1201 : 1202;
    } else if (IsOneOf(kind, {"CB", "CA"})) {
        account = mainLine ? AccountData().cariheskod : QString();
        message = kind == QLatin1String("CB") ? 1203 : 1204;
    } else if (IsOneOf(kind, {"SB", "SA"})) {
        account = mainLine ? AccountData().saticiheskod : QString();
        message = kind == QLatin1String("SB") ? 1205 : 1206;
    }
    QString text = message ? core::MesajGetir({Module::Entegre, message}) : QString();
    // DD has no account of its own and so ends up here, as do the CB, CA, SB and SA kinds outside
    // npProf or when their account is blank. The general rounding account also brings its own
    // description.
    if (account.trimmed().isEmpty() && IsOneOf(kind, {"CB", "CA", "SB", "SA", "DD"})) {
        account = AccountData().yuvheskod;
        text = core::MesajGetir(RoundingDescription);
    }
    // A line without an account cannot be posted: the voucher stops here, and the caller's posting with it.
    if (account.trimmed().isEmpty())
        core::RaiseWarning(core::MesajGetir(RoundingAccountMissing));
    if (IsOneOf(kind, {"KB", "KA"}) && !Description.isEmpty() &&
        core::PrgParamBool(QStringLiteral("ENTEGRE"), QStringLiteral("KASAACIKLAMADETAY")))
        text = CashDescription(Description);

    VoucherLine v;
    v.FISNO = BFisNo;
    v.SIRA = ++bsira;
    v.MGECDK = kind;
    v.HES_KOD = account;
    v.TARIH = lastLine_.Tarih;
    v.EVRAKTARIHI = lastLine_.EvrakTarihi;
    // Without a currency type the line carries no currency amount, whatever the totals hold.
    const double currencyDebit = currency ? totals_.currencyDebit : 0;
    const double currencyCredit = currency ? totals_.currencyCredit : 0;
    // Debit 100.00 against credit 100.02 gives a debit line of 0.02. The currency difference is
    // taken in the same direction as the local one, so it can be negative when the currency totals
    // lean the other way.
    if (c > d) {
        v.TUTAR = c - d;
        v.BA = QLatin1Char('1');
        v.DOVIZTUT = currencyCredit - currencyDebit;
    } else {
        v.TUTAR = d - c;
        v.BA = QLatin1Char('2');
        v.DOVIZTUT = currencyDebit - currencyCredit;
    }
    v.ACIKLAMA = text;
    v.DOVIZTIP = static_cast<std::uint8_t>(currency);
    if (v.DOVIZTIP == AccountData().FirmaDovTipi) {
        v.FIRMADOVTIP = v.DOVIZTIP;
        v.FIRMADOVTUT = v.DOVIZTUT;
    }
    v.AY_KODU = Month;
    // Sharing the sequence number, identifier and D mark with the posted lines means a later
    // reversal or replacement picks up the rounding line as well.
    v.ISLEMSIRANO = islemsira;
    v.GUID = ARGuid;
    v.KAYITSEKLI = QLatin1Char('D');
    v.ENTEGREFKEY = lastLine_.EntegrefKey;
    v.SUBE_KODU = FSubeKodu.trimmed().toInt();
    v.ISLEMTIPI = IslemTipi;
    if (ErefKodGetir)
        v.REF_KOD = lastLine_.MuhRefKod;
    v.PROJE_KODU = lastLine_.proje_kodu;
    const core::TVorelkProgram product = ProductLine();
    if (product == core::TVorelkProgram::npPersonel) {
        v.BELGE_TIPI = QStringLiteral("Ücret Bordrosu İcmali");
        v.BELGE_NO = v.FISNO;
        v.BELGE_TARIH = v.TARIH;
    } else if (product == core::TVorelkProgram::npDemirbas) {
        v.BELGE_TIPI = lastLine_.Belge_Tipi.isEmpty() ? QStringLiteral("Diğer") : lastLine_.Belge_Tipi;
        v.BELGE_NO = lastLine_.Belge_No.isEmpty() ? v.FISNO : lastLine_.Belge_No;
        v.BELGE_TARIH = v.TARIH;
    } else {
        v.BELGE_TIPI = lastLine_.Belge_Tipi;
        v.BELGE_NO = lastLine_.Belge_No;
        v.BELGE_TARIH = lastLine_.Belge_Tarih;
        v.ODEME_TURU = lastLine_.Odeme_Turu;
        v.KAYNAKDOVKUR = lastLine_.KaynakDovKurBilgisi;
    }
    NormalizeVoucherLine(v);
    WriteVoucherLine(v, MuhFisVar);
}

// An outcome other than Balanced does not stop the posting; it is kept in fisyuvL_ with its code.
void TOnlineARProvider::BalanceVoucher(std::uint8_t Month, const QString& Number, int Branch)
{
    TFisYuvRec result;
    const std::uint8_t outcome = FisYuvarlamaDengele(Number, Month, static_cast<std::int16_t>(Branch), TmpBYuvHesIsim,
                                                     TmpAYuvHesIsim, result, true, false, QMPar.get(), nullptr, true);
    if (outcome != RoundingResult::Balanced) {
        result.Sonuc = outcome;
        fisyuvL_.push_back(result);
    }
}

// True when the header exists and YEDEK7 holds anything but E, in which case ChooseVoucher passes
// over the voucher. A header that is not found gives false and leaves the choice as it is.
bool TOnlineARProvider::DirectTransferChecked(const QString& Number, std::uint8_t Month)
{
    return Work->RecSQL(core::Sql("SELECT YEDEK7 FROM MUHMAS WHERE MAS_FISNO={number} AND AY_KODU={month}",
                                  {{"number", core::Trnk(Number)}, {"month", QString::number(DBAyKodu(Month))}})) &&
           Work->FieldByName(QStringLiteral("YEDEK7")).AsString() != QLatin1String("E");
}

// Runs after CommitPosting, so the callback works on a posting that has been completed, and relies
// on ARGuid and FFisNo still being set.
void TOnlineARProvider::PrintVoucher(std::uint8_t Month)
{
    if (!FLastError.isEmpty())
        return;
    const auto* session = core::CurrentSession();
    // A default callback is installed only if none is set and the session has a main window. It
    // stays in place for later postings.
    if (!OnPrintAfterSuccessSave && session && session->MainFormHandle() != 0)
        if (QObject* window = ActiveIntegrationWindow())
            OnPrintAfterSuccessSave = [guard = QPointer<QObject>(window)](const QString& guid, int month,
                                                                          const QString& number) {
                if (guard)
                    MuhFisBasimCallback(*guard, guid, month, number);
            };
    if (CanDoPrint && OnPrintAfterSuccessSave && FisBasimAcik()) {
        FCanDoPrintInForm = true;
        FPrintAyKodu = Month;
        OnPrintAfterSuccessSave(ARGuid, Month, FFisNo);
    }
}

} // namespace ledger
