/*
 * Creates the opening voucher of the target company by reversing the closing voucher of the
 * current one. Propose suggests numbers and a date for the form; Run checks the final options,
 * pads the numbers, finds the new month and its last extension number, optionally copies master
 * records and then calls WriteVoucher. Header, lines, extension rows and the rounding correction
 * share one transaction, so a failure in one of them undoes them together. Run must set yeniAy_
 * and aySira_ before WriteVoucher, which builds its statements from them. When redenomination is
 * on, amounts are divided and rounded, and the user is first asked about those that would turn
 * into zero.
 */
#include "yearend/opening_voucher.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "ledger/voucher_helpers.h"
#include "platform/text_format.h"
#include "transfer/base/company_context.h"
#include "transfer/base/master_copies.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/run_protocol.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/base/transfer_date.h"

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message OpeningVoucherFor{Module::Palso, 255};
constexpr Message DatedLabel{Module::Palso, 236};
constexpr Message NoClosingNumber{Module::Palso, 568};
constexpr Message NoOpeningNumber{Module::Palso, 569};
constexpr Message NoOpeningDate{Module::Palso, 570};
constexpr Message ClosingNumberOfOtherBranch{Module::Palso, 571};
constexpr Message OpeningNumberOfOtherBranch{Module::Palso, 572};
constexpr Message OpeningNumberTaken{Module::Palso, 573};
constexpr Message AmountsVanish{Module::Palso, 574};
constexpr Message CompanyAmountsVanish{Module::Palso, 575};
constexpr Message VoucherFailed{Module::Palso, 576};
constexpr Message HeaderFailed{Module::Palso, 577};
constexpr Message LineFailed{Module::Palso, 578};
constexpr Message HeaderDescription{Module::Palso, 579};
constexpr Message LineDescription{Module::Palso, 596};
constexpr Message AskVanishing{Module::Palso, 375};
constexpr Message AskCompanyVanishing{Module::Palso, 376};
constexpr Message AskCompanyVanishingMore{Module::Palso, 377};
constexpr Message ContinueQuestion{Module::Vorelk, 603};
constexpr Message NoClosingLines{Module::Palso, 880};
constexpr Message RoundingTooLarge{Module::Palso, 1826};

// Values of FISTIP in the voucher header: Propose looks for the closing kind, WriteVoucher stores
// the opening kind.
const QString OpeningKind = QStringLiteral("A");
const QString ClosingKind = QStringLiteral("K");
// Voucher numbers are compared as text, so both are filled with zeros to this length before they
// are looked up or written.
constexpr int NumberLength = 15;
constexpr int ClosingNumberShortPad = 6;
constexpr int RedenominatedDecimals = 2;

const QString CrLf = QStringLiteral("\r\n");

// Month 1 becomes "01" and month 12 stays "12".
QString TwoDigits(int month)
{
    return core::KarakterDoldur(QString::number(month), 2, QLatin1Char('0'));
}

// The session's row filter, appended after an AND in the queries here. Without a session it is
// "1=1", which keeps the statement valid and filters nothing.
QString WhereX()
{
    const auto* session = core::CurrentG_V();
    return session ? session->WhereXValue() : QStringLiteral("1=1");
}

int SessionBranch()
{
    const auto* session = erp::CurrentGV();
    return session ? session->Vorelk_Sube() : 0;
}

// Falls back to today's year when there is no session. Run uses it to date the closing month for
// the rights check.
int SessionYear()
{
    const auto* session = core::CurrentG_V();
    return session ? session->SirketYili() : platform::TDateTime::Today().Year();
}

// The accounts of the closing voucher whose amount column would become zero in the new currency.
QStringList VanishingAccounts(const QString& kapFisNo, const QString& closingMonth, const QString& column)
{
    // Picks lines whose amount is not zero now but is zero once converted; lines that are already
    // zero lose nothing and stay out. There is one entry for each line, so an account with two
    // such lines is named twice.
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT HES_KOD FROM MUHFIS WHERE (FISNO=") + core::Trnk(kapFisNo) +
                 QStringLiteral(") AND (AY_KODU=") + closingMonth + QStringLiteral(") And ") + WhereX() +
                 QStringLiteral(" AND ") + column + QStringLiteral("<>0 AND ") + transfer::YTLExpression(column, 0) +
                 QStringLiteral("=0"));
    QStringList accounts;
    for (query.First(); !query.Eof(); query.Next())
        accounts << query.Fields(0).AsString();
    return accounts;
}

} // namespace

// progress_, focus_ and ask_ may be empty and are tested before they are called here. hataYaz_ is
// called without a test, so the caller must supply it.
OpeningVoucher::OpeningVoucher(OpeningOptions options, const transfer::TargetCompany& target,
                               transfer::Progress progress, transfer::ErrorLog hataYaz, Focus focus, Ask ask)
    : options_(std::move(options)), target_(target), progress_(std::move(progress)), hataYaz_(std::move(hataYaz)),
      focus_(std::move(focus)), ask_(std::move(ask))
{
}

// Whether voucher numbers are kept per branch. The first letter of YEDEK3 decides, in either case:
// "E" or "e" is yes, and a missing parameter record or an empty field counts as "H", no.
bool OpeningVoucher::SubeFisNoTakibi()
{
    auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
    const QString flag = parameters ? parameters->FieldByName(QStringLiteral("YEDEK3")).AsString() : QString();
    return (flag.isEmpty() ? QLatin1Char('H') : flag.front().toUpper()) == QLatin1Char('E');
}

// Whether the company-currency amounts are redenominated too. Modes I, E and B always say yes;
// mode N leaves it to YEDEK8, where an empty value means no; other modes, and a missing session,
// say no. For example, N with YEDEK8 "e" gives true and N with an empty YEDEK8 gives false.
bool OpeningVoucher::FirmaYTLBol()
{
    const auto* session = core::CurrentG_V();
    const QChar mode = session ? session->Dovizli_Muhasebe().toUpper() : QLatin1Char('T');
    if (mode == QLatin1Char('I') || mode == QLatin1Char('E') || mode == QLatin1Char('B'))
        return true;
    if (mode != QLatin1Char('N'))
        return false;
    auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
    const QString flag = parameters ? parameters->FieldByName(QStringLiteral("YEDEK8")).AsString() : QString();
    return (flag.isEmpty() ? QLatin1Char('T') : flag.front().toUpper()) == QLatin1Char('E');
}

// Fills the form's defaults from the highest numbered closing voucher of the month. The opening
// date is the first day of the local year after that voucher's date: in the Gregorian calendar, a
// closing voucher of 31 December 2024 proposes 1 January 2025.
OpeningProposal OpeningVoucher::Propose(int kapAy)
{
    OpeningProposal proposal;
    data::TXQuery query;
    query.RecSQL(data::SQLWithNoLock(QStringLiteral("Select Max(Mas_FisNo) From MuhMas Where Ay_Kodu=") +
                                     QString::number(kapAy) + QStringLiteral("\nAnd FisTip=") +
                                     core::Trnk(ClosingKind) + QStringLiteral("\nAnd ") + WhereX()));
    // MAX returns one row even when no voucher matches, with a null in it, so testing for the end
    // of the result alone would not detect a month without a closing voucher.
    const QString found = query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString();
    // Without a closing voucher the opening follows the company's year, never the clock.
    platform::TDateTime basis = transfer::CurrentCompanyYear().last;
    if (!found.isEmpty()) {
        proposal.kapFisNo = found;
        // The date is read from the voucher's lines. If it has none, or the date is null, the
        // basis stays the last day of the company's year.
        query.RecSQL(QStringLiteral("Select Tarih From MuhFis\nWhere Ay_Kodu=") + QString::number(kapAy) +
                     QStringLiteral("\nAnd FisNo=") + core::Trnk(found) + QStringLiteral("\nAnd ") + WhereX());
        if (!query.Eof() && !query.Fields(0).IsNull())
            basis = query.Fields(0).AsDateTime();
    } else {
        ledger::FisNoArttir(QStringLiteral("-1"), 1, proposal.kapFisNo);
    }
    // The year is counted in the local calendar, and the encoding below reads its parts in that
    // calendar as well, so the two calls must stay paired.
    const int nextYear = core::LocalizationConvert::GetLocalYearFromDateTime(basis).toInt() + 1;
    proposal.acTarih = core::LocalizationConvert::EnCodeToLocalDate(QString::number(nextYear), QStringLiteral("1"),
                                                                    QStringLiteral("1"));
    // With numbers per branch, the first five digits are the branch and the other ten the counter:
    // branch 3 gives 000030000000001, which is the full 15 digits.
    proposal.ilkFisNo =
        SubeFisNoTakibi()
            ? core::KarakterDoldur(QString::number(SessionBranch()), 5, QLatin1Char('0')) + QStringLiteral("0000000001")
            : ledger::FisNoFormatla(1);
    return proposal;
}

// Focuses the field at fault, reports the reason if there is one, and then gives up the run. The
// checks in Run have no return after calling this, so they depend on GeriCik to leave by an
// exception.
void OpeningVoucher::Refuse(OpeningField field, const QString& progress)
{
    if (focus_)
        focus_(field);
    if (progress_ && !progress.isEmpty())
        progress_(progress);
    transfer::GeriCik();
}

void OpeningVoucher::Run()
{
    // Checks: nothing is written before all of them pass.
    if (options_.kapFisNo.trimmed().isEmpty())
        Refuse(OpeningField::KapFisNo, core::MesajGetir(NoClosingNumber));
    if (options_.ilkFisNo.trimmed().isEmpty())
        Refuse(OpeningField::IlkFisNo, core::MesajGetir(NoOpeningNumber));
    if (options_.acTarih.Value() <= 0)
        Refuse(OpeningField::AcTarih, core::MesajGetir(NoOpeningDate));
    // The closing month is judged by its last day. The clamp keeps FromDate within a valid month,
    // so 0 is taken as January and 13 as December; it affects this date alone.
    const platform::TDateTime closingDay = core::LocalizationConvert::GetLastDayDateOfMonth(
        platform::TDateTime::FromDate(SessionYear(), std::clamp(options_.kapAy, 1, 12), 1));
    // The right to the closing period and the right to the opening date are tested separately, so
    // that a refusal puts the focus on the field that caused it. These refusals pass no progress
    // text.
    if (!erp::HakKontrol(-1, -1, 0, closingDay, true, false, {}))
        Refuse(OpeningField::KapAy, {});
    if (!erp::HakKontrol(-1, -1, 0, options_.acTarih, true, false, {}))
        Refuse(OpeningField::AcTarih, {});
    // Filled to 15 characters, "1" becomes 000000000000001. This has to come before the branch
    // checks and the queries below, which work with the full number.
    options_.kapFisNo = core::KarakterDoldur(options_.kapFisNo.trimmed(), NumberLength, QLatin1Char('0'));
    options_.ilkFisNo = core::KarakterDoldur(options_.ilkFisNo.trimmed(), NumberLength, QLatin1Char('0'));
    const QString takip = SubeFisNoTakibi() ? QStringLiteral("E") : QStringLiteral("H");
    if (!ledger::SubeFisNoKontrol(options_.kapFisNo, takip))
        Refuse(OpeningField::KapFisNo, core::MesajGetir(ClosingNumberOfOtherBranch));
    if (!ledger::SubeFisNoKontrol(options_.ilkFisNo, takip))
        Refuse(OpeningField::IlkFisNo, core::MesajGetir(OpeningNumberOfOtherBranch));

    // The month is taken in the database's numbering, which can differ from the local calendar's.
    // WriteVoucher and BalanceRoundedLines reuse this value.
    yeniAy_ = TwoDigits(core::LocalizationConvert::DateToDBMonth(options_.acTarih));
    data::TXQuery find;
    // From here on this query reads the target company, where the opening number must be free and
    // where the extension numbers are counted.
    find.SwitchMultiLogin(target_.Name());
    find.RecSQL(QStringLiteral("SELECT * FROM TBLMUHFIS\nWHERE (FISNO=") + core::Trnk(options_.ilkFisNo) +
                QStringLiteral(") AND\n(AY_KODU=") + yeniAy_ + QStringLiteral(")\nAnd ") + WhereX());
    // A number counts as taken when a line with it exists in the new month; the same number in
    // another month does not matter.
    if (!find.Eof())
        Refuse(OpeningField::IlkFisNo, core::MesajGetir(OpeningNumberTaken));

    const QString closingMonth = QString::number(options_.kapAy);
    // Asked before anything is written, so that a No leaves both companies unchanged. No field is
    // at fault here, so the run is given up without moving the focus.
    if (transfer::RedenominationOn() && !ConfirmVanishingAmounts(closingMonth))
        transfer::GeriCik();

    find.RecSQL(QStringLiteral("SELECT MAX(AYSIRA) FROM MUHFISEK \n WHERE MUHAY_KODU=") + yeniAy_ +
                QStringLiteral(" And ") + WhereX());
    // An empty month gives a null maximum, read as 0, so its first extension row gets number 1.
    // With 40 as the highest, a voucher of three lines gets 41, 42 and 43.
    aySira_ = find.Eof() || find.Fields(0).IsNull() ? 0 : static_cast<int>(find.Fields(0).AsInteger());

    // The voucher's lines carry account, reference and project codes, so the records behind those
    // codes are copied first. This happens before WriteVoucher opens its transaction and is not
    // part of it.
    if (options_.sabitKayit)
        CopyMasterRecords();
    if (progress_)
        progress_(core::AktifMesajGetir(OpeningVoucherFor.number) + core::AktifMesajGetir(DatedLabel.number) +
                  core::LocalizationConvert::DateToLocalStr(options_.acTarih));
    WriteVoucher(closingMonth);
}

// Can ask two questions: first about the local amounts, then, when FirmaYTLBol holds, about the
// company-currency amounts. A No to the first skips the second. If there is something to ask but
// no ask_ callback, the answer counts as No; if no amount vanishes, the result is true without a
// question.
bool OpeningVoucher::ConfirmVanishingAmounts(const QString& closingMonth)
{
    const auto* session = core::CurrentG_V();
    const QString currency = session ? session->TamSayiParaBr() : QString();
    const QStringList local = VanishingAccounts(options_.kapFisNo, closingMonth, QStringLiteral("TUTAR"));
    if (!local.isEmpty()) {
        if (progress_)
            progress_(platform::Format(core::MesajGetir(AmountsVanish), {currency}));
        if (!ask_ ||
            !ask_(core::MesajGetir(AskVanishing) + CrLf + local.join(CrLf) + CrLf + core::MesajGetir(ContinueQuestion)))
            return false;
    }
    if (!FirmaYTLBol())
        return true;
    const QStringList company = VanishingAccounts(options_.kapFisNo, closingMonth, QStringLiteral("firmadovtut"));
    if (company.isEmpty())
        return true;
    if (progress_)
        progress_(platform::Format(core::MesajGetir(CompanyAmountsVanish), {currency}));
    return ask_ && ask_(core::MesajGetir(AskCompanyVanishing) + CrLf + core::MesajGetir(AskCompanyVanishingMore) +
                        CrLf + company.join(CrLf) + CrLf + core::MesajGetir(ContinueQuestion));
}

// The chart of accounts is always copied. Projects go along only when the session uses them, and
// reference codes only when the REF parameter is "E", so a company without these features gets no
// such copies.
void OpeningVoucher::CopyMasterRecords()
{
    // With an empty table name the call yields just the company's prefix, the counterpart of
    // target_.Prefix().
    const QString source = core::CrossDBTableName(transfer::AktifSirket(true), {});
    const QString target = target_.Prefix();
    const auto* session = core::CurrentG_V();
    if (session && session->Proje_Uygulamasi().toUpper() == QLatin1Char('E'))
        transfer::ProjeAktar(source, target, progress_);
    auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
    if (parameters &&
        parameters->FieldByName(QStringLiteral("REF")).AsString().trimmed().toUpper() == QLatin1String("E"))
        transfer::MuhRefAktar(source, target, progress_);
    transfer::MuhPlanAktar(source, target, progress_);
}

// Writes header, lines and extension rows to the target company, or nothing. Failures are logged
// where they occur, with the voucher number, and rethrown to the outer handler, which rolls back
// and aborts the run.
void OpeningVoucher::WriteVoucher(const QString& closingMonth)
{
    data::TXQuery mas, har, ek;
    for (auto* query : {&mas, &har, &ek})
        target_.TargetQAyarla(*query);
    mas.SetTableName(QStringLiteral("TBLMUHMAS"));
    har.SetTableName(QStringLiteral("TBLMUHFIS"));
    ek.SetTableName(QStringLiteral("TBLMUHFISEK"));
    // The condition is never true, so these open the tables for their column layout without
    // reading a row; the header's Append below needs an open result.
    mas.RecSQL(QStringLiteral("Select * From TBLMuhmas Where 1=2"));
    har.RecSQL(QStringLiteral("Select * From TBLMuhfis Where 1=2"));
    ek.RecSQL(QStringLiteral("Select * From TBLMuhfisek Where 1=2"));

    const bool redenominate = transfer::RedenominationOn();
    // The company-currency amounts are converted only together with the local ones, never on their
    // own.
    const bool companyToo = redenominate && FirmaYTLBol();
    const QString divisor = core::DBFloatStr(transfer::YTLBolen());
    const int branch = SessionBranch();
    const QString fisNo = options_.ilkFisNo;
    // The closing voucher's lines as the opening voucher takes them: sides swapped, at the opening date.
    const QString closingLines =
        core::Sql(R"(
        FROM {closing} F
        WHERE (F.FISNO = {kapFisNo}) AND (F.AY_KODU = {closingMonth}) AND {whereX})",
                  {{"closing", core::CrossDBTableName(transfer::AktifSirket(true), QStringLiteral("MUHFIS"))},
                   {"kapFisNo", core::Trnk(options_.kapFisNo)},
                   {"closingMonth", closingMonth},
                   {"whereX", WhereX()}});

    // The transaction is opened on the header query's connection. The lines and extension rows
    // belong to it because their queries were pointed at the same target.
    data::BeginTransac(mas.Connection());
    try {
        // Not switched to the target, so it counts in the current company, where the closing
        // voucher is. COUNT always returns a row, so the value can be read without testing for the
        // end.
        data::TXQuery closing;
        closing.RecSQL(QStringLiteral("SELECT COUNT(*) FROM MUHFIS WHERE (FISNO=") + core::Trnk(options_.kapFisNo) +
                       QStringLiteral(") AND (AY_KODU=") + closingMonth + QStringLiteral(") And ") + WhereX());
        const int lines = static_cast<int>(closing.Fields(0).AsInteger());
        if (lines == 0) {
            hataYaz_(platform::Format(core::MesajGetir(NoClosingLines), {closingMonth, options_.kapFisNo}));
            // Nothing has been written yet, so the commit merely ends the transaction. The method
            // returns normally and the logged line is what tells the caller that no voucher was
            // made.
            data::CommitTransac(mas.Connection());
            return;
        }
        try {
            mas.Append();
            mas.FieldByName(QStringLiteral("AY_KODU")).SetAsString(yeniAy_);
            mas.FieldByName(QStringLiteral("MAS_FISNO")).SetAsString(fisNo);
            mas.FieldByName(QStringLiteral("MASACIK1")).SetAsString(core::MesajGetir(HeaderDescription));
            mas.FieldByName(QStringLiteral("FISTIP")).SetAsString(OpeningKind);
            mas.FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(branch);
            mas.Post();
        } catch (const platform::Exception& error) {
            hataYaz_(platform::Format(core::MesajGetir(HeaderFailed), {fisNo}) + CrLf + error.Message());
            // Passed on to the outer handler, so a failed header leaves two log entries: this one
            // with the number and the general one after the rollback.
            throw;
        }
        try {
            // Every line in one statement, stamped as a posted line, numbered in the closing voucher's order; the
            // amounts in the new currency where it is being introduced.
            QStringList columns{QStringLiteral("AY_KODU"),     QStringLiteral("FISNO"),    QStringLiteral("SIRA"),
                                QStringLiteral("HES_KOD"),     QStringLiteral("TARIH"),    QStringLiteral("BA"),
                                QStringLiteral("ACIKLAMA"),    QStringLiteral("DOVIZTIP"), QStringLiteral("DOVIZTUT"),
                                QStringLiteral("FIRMADOVTIP"), QStringLiteral("TUTAR"),    QStringLiteral("MIKTAR"),
                                QStringLiteral("HESAPISMI"),   QStringLiteral("REF_KOD"),  QStringLiteral("PROJE_KODU"),
                                QStringLiteral("EVRAKTARIHI"), QStringLiteral("SUBE_KODU")};
            // Starting values for a run without redenomination: the amounts are taken over
            // unchanged. With it, TUTAR is always converted, while DOVIZTUT and FIRMADOVTUT depend
            // on companyToo.
            QString tutar = QStringLiteral("F.TUTAR");
            QString dovizTut = QStringLiteral("F.DOVIZTUT");
            QString companyAmount = QStringLiteral(", F.FIRMADOVTUT FIRMADOVTUT");
            if (redenominate) {
                // Each line is rounded by itself. With a divisor of 1000000, an amount of 1234567
                // becomes 1.23.
                tutar = QStringLiteral("ROUND(F.TUTAR / %1, %2)").arg(divisor).arg(RedenominatedDecimals);
                // Without the company-currency amounts the column is left to its default, as a line that does not
                // set it.
                companyAmount.clear();
                if (companyToo) {
                    companyAmount = QStringLiteral(", ROUND(F.FIRMADOVTUT / %1, %2) FIRMADOVTUT")
                                        .arg(divisor)
                                        .arg(RedenominatedDecimals);
                    // The foreign amount is converted only where the line's currency is the
                    // company currency; an amount in another currency is not affected by the new
                    // unit and stays as it is. The test for a type above 0 keeps lines without a
                    // currency out, even when both types are 0.
                    dovizTut = QStringLiteral("CASE WHEN F.DOVIZTIP > 0 AND F.DOVIZTIP = F.FIRMADOVTIP "
                                              "THEN ROUND(F.DOVIZTUT / %1, %2) ELSE F.DOVIZTUT END")
                                   .arg(divisor)
                                   .arg(RedenominatedDecimals);
                }
            }
            // The column list has to match the SELECT: the column is named exactly when
            // companyAmount contributes it. That fragment carries its own leading comma and closes
            // the SELECT list, so it can be left empty.
            if (!companyAmount.isEmpty())
                columns << QStringLiteral("FIRMADOVTUT");
            const QString date = core::Trnk(core::DBDateStr(options_.acTarih));
            har.PostFrom(core::Sql(R"((
                SELECT {month} AY_KODU, {fisNo} FISNO, ROW_NUMBER() OVER (ORDER BY F.FISNO, F.SIRA) SIRA, F.HES_KOD,
                       {date} TARIH, CASE WHEN F.BA = '2' THEN '1' ELSE '2' END BA, {description} ACIKLAMA,
                       F.DOVIZTIP, {dovizTut} DOVIZTUT, F.FIRMADOVTIP, {tutar} TUTAR, F.MIKTAR, F.HESAPISMI,
                       F.REF_KOD, F.PROJE_KODU, {date} EVRAKTARIHI, {branch} SUBE_KODU {companyAmount}
                {closingLines}) W)",
                                   {{"month", yeniAy_},
                                    {"fisNo", core::Trnk(fisNo)},
                                    {"date", date},
                                    {"description", core::Trnk(core::MesajGetir(LineDescription))},
                                    {"dovizTut", dovizTut},
                                    {"tutar", tutar},
                                    {"branch", QString::number(branch)},
                                    {"companyAmount", companyAmount},
                                    {"closingLines", closingLines}}),
                         columns);
            // The month's extension rows numbered on, one for each line.
            ek.PostFrom(
                core::Sql(R"((
                SELECT AY_KODU MUHAY_KODU, FISNO MUHFISNO, SIRA MUHSIRA, SUBE_KODU, {aySira} + SIRA AYSIRA
                FROM TBLMUHFIS
                WHERE AY_KODU = {month} AND FISNO = {fisNo}) W)",
                          {{"aySira", QString::number(aySira_)}, {"month", yeniAy_}, {"fisNo", core::Trnk(fisNo)}}),
                {QStringLiteral("MUHAY_KODU"), QStringLiteral("MUHFISNO"), QStringLiteral("MUHSIRA"),
                 QStringLiteral("SUBE_KODU"), QStringLiteral("AYSIRA")});
        } catch (const platform::Exception& error) {
            // A voucher without one of its lines is a wrong voucher: nothing of it is kept.
            hataYaz_(platform::Format(core::MesajGetir(LineFailed), {fisNo}) + CrLf + error.Message());
            throw;
        }
        // Must come after the lines are stored, since it works on them, and before the commit, so
        // that a difference beyond the limit still takes the whole voucher back. Without
        // redenomination no amount was rounded and there is nothing to balance.
        if (redenominate)
            BalanceRoundedLines(fisNo, branch);
        data::CommitTransac(mas.Connection());
    } catch (const platform::Exception& error) {
        // The handlers inside have already logged the detail by now. The abort that follows
        // carries no text, so the reason has to be in the error log before it is thrown.
        data::RollbackTransac(mas.Connection());
        hataYaz_(core::MesajGetir(VoucherFailed) + CrLf + error.Message());
        throw platform::EAbort();
    }
}

// Shows why lines rounded one by one can drift: with a divisor of 1000000, two lines of 1234000 on
// one side become 1.23 each, 2.46 together, while their counterpart of 2468000 becomes 2.47,
// leaving 0.01 to place.
void OpeningVoucher::BalanceRoundedLines(const QString& fisNo, int branch)
{
    // Each redenominated line is rounded on its own; what that leaves goes onto the rounding accounts of the
    // branch, so that the voucher balances to the cent. More than the rounding limit is no rounding: the voucher
    // is not written.
    data::TXQuery lines;
    // Points the query handed to the ledger helper at the target company, where the new voucher
    // is, instead of the current one.
    target_.TargetQAyarla(lines);
    const auto dbMonth = static_cast<std::uint8_t>(yeniAy_.toInt());
    // yeniAy_ holds the database's month, but under the Farsi culture the helper is given the
    // Farsi month, so the number is converted back for it.
    const std::uint8_t month =
        core::IsFarsiCulture() ? core::LocalizationConvert::DBMonthToFarsiMonth(dbMonth) : dbMonth;
    ledger::TFisYuvRec result;
    // On TooLarge the difference in result.Fark goes into the message. The exception is caught in
    // WriteVoucher, which rolls back the header, lines and extension rows already posted.
    if (ledger::FisYuvarlamaDengele(fisNo, month, static_cast<std::int16_t>(branch), {}, {}, result, false, false,
                                    nullptr, &lines, true) == ledger::RoundingResult::TooLarge)
        throw platform::Exception(
            platform::Format(core::MesajGetir(RoundingTooLarge), {core::DBFloatStr(result.Fark)}));
}

} // namespace yearend
