#include "yearend/closing_voucher.h"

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
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "ledger/voucher_helpers.h"
#include "platform/text_format.h"
#include "transfer/base/run_protocol.h"
#include "transfer/base/sql_fragments.h"

#include <cmath>

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message ClosingVoucherFor{Module::Palso, 235};
constexpr Message DatedLabel{Module::Palso, 236};
constexpr Message AccountLabel{Module::Palso, 237};
constexpr Message AccountFailed{Module::Palso, 238};
constexpr Message LineFailed{Module::Palso, 561};
constexpr Message HeaderDescription{Module::Palso, 562};
constexpr Message HeaderFailed{Module::Palso, 563};
constexpr Message InflationPassInfo{Module::Palso, 564};
constexpr Message BranchFailed{Module::Palso, 565};
constexpr Message MovementAccount{Module::Palso, 566};
constexpr Message LineDescription{Module::Palso, 567};

// The closing voucher's kind and the version mark of its header.
const QString ClosingKind = QStringLiteral("K");
const QString HeaderVersion = QStringLiteral("VrnWin Ver:1.0");
// Differences of month totals are measured to six decimals, so that a settled account gives no line.
constexpr int DifferenceDecimals = 6;
constexpr int Months = 12;
// Where a refused set of lines is undone to, inside the branch's transaction.
const QString BalanceLinesSavepoint = QStringLiteral("KAPANISSATIRLARI");

const QString CrLf = QStringLiteral("\r\n");

// Debit less credit of a column, null-safe.
QString Balance(const QString& column)
{
    return core::DBIsNullExpr(QStringLiteral("sum(case when ba='1' then ") + column + QStringLiteral(" else -") +
                                  column + QStringLiteral(" end)"),
                              core::TFieldType::ftFloat);
}

QString Number(double value)
{
    return QStringLiteral("#") + core::DBFloatStr(value);
}

QString Text(const QString& value)
{
    return QStringLiteral("$") + value;
}

QString Int(int value)
{
    return QStringLiteral("#") + QString::number(value);
}

// One call of the run's procedure component; a blank after the name keeps it apart from a first argument that is
// a number.
void RunProcedure(data::TZQKCall& call, const QString& name, const QStringList& arguments)
{
    call.StoredProcName = name + QLatin1Char(' ');
    for (int i = 0; i < arguments.size(); ++i)
        call.SetParams(i, arguments[i]);
    call.Run();
}

QString SideOf(double amount)
{
    return amount <= 0 ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

ClosingVoucher::ClosingVoucher(ClosingOptions options, transfer::Progress progress, transfer::ErrorLog hataYaz)
    : options_(std::move(options)), progress_(std::move(progress)), hataYaz_(std::move(hataYaz))
{
    if (auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1)) {
        const int first = static_cast<int>(parameters->FieldByName(QStringLiteral("BASAY")).AsInteger());
        fiscalStart_ = ledger::DBAyKodu(first == 0 ? 1 : first);
    }
}

ClosingVoucher::~ClosingVoucher() = default;

void ClosingVoucher::Run()
{
    insertQuery_ = std::make_unique<data::TZQKCall>();
    if (!erp::HakKontrol(-1, -1, 0, options_.kapTar, true, false, {}))
        transfer::GeriCik();
    if (options_.branches.empty()) {
        const auto* session = erp::CurrentGV();
        RunBranch(session ? session->Vorelk_Sube() : 0);
        return;
    }
    for (const int branch : options_.branches)
        RunBranch(branch);
}

QString ClosingVoucher::RestrictionLine() const
{
    // In parentheses, so that an "or" of the restriction cannot escape the other conditions.
    return options_.restriction.trimmed().isEmpty()
               ? QString()
               : QStringLiteral(" AND (") + options_.restriction + QLatin1Char(')');
}

void ClosingVoucher::RunBranch(int branch)
{
    Voucher voucher;
    voucher.branch = branch;
    voucher.month = core::KarakterDoldur(QString::number(core::LocalizationConvert::DateToDBMonth(options_.kapTar)), 2,
                                         QLatin1Char('0'));
    const QString branchText = QString::number(branch);

    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT MAX(MAS_FISNO) FROM MUHMAS WHERE AY_KODU = ") + voucher.month +
                 QStringLiteral(" AND SUBE_KODU = ") + branchText);
    const QString highest = query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString();
    ledger::FisNoArttir(highest.isEmpty() ? QStringLiteral("0") : highest, 1, voucher.fisNo);
    voucher.fisNo = core::KarakterDoldur(branchText, 5, QLatin1Char('0')) + voucher.fisNo.mid(5);

    query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT MAX(AYSIRA) FROM MUHFISEK ") +
                                     QStringLiteral(" WHERE MUHAY_KODU=") + voucher.month +
                                     QStringLiteral(" AND SUBE_KODU = ") + branchText));
    voucher.aySira = query.Eof() || query.Fields(0).IsNull() ? 1 : static_cast<int>(query.Fields(0).AsInteger()) + 1;

    if (progress_)
        progress_(core::AktifMesajGetir(ClosingVoucherFor.number) + core::AktifMesajGetir(DatedLabel.number) +
                  core::LocalizationConvert::DateToLocalStr(options_.kapTar));

    data::TXQuery muhamas;
    transfer::OpenTransacQuery(muhamas);
    data::BeginTransac(muhamas.Connection());
    try {
        if (options_.proje || options_.doviz || options_.enflasyon || options_.referans)
            MovementPath(voucher);
        else
            BalancePath(voucher);
        data::CommitTransac(muhamas.Connection());
    } catch (const platform::Exception& error) {
        data::RollbackTransac(muhamas.Connection());
        hataYaz_(core::MesajGetir(BranchFailed) + CrLf + error.Message());
    }
}

void ClosingVoucher::MovementPath(Voucher& voucher)
{
    QString extra;
    if (options_.proje)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Proje_Kodu"), core::TFieldType::ftString);
    if (options_.doviz || options_.enflasyon)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Doviztip"), core::TFieldType::ftInteger);
    if (options_.referans)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Ref_Kod"), core::TFieldType::ftString);
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    const QString branchLine =
        perBranch ? QStringLiteral("\nAND MUHFIS.SUBE_KODU = ") + QString::number(voucher.branch) : QString();

    QString sql = QStringLiteral("select ") + Balance(QStringLiteral("tutar")) + QStringLiteral(",\n") +
                  Balance(QStringLiteral("miktar")) + QStringLiteral(",\n") + Balance(QStringLiteral("doviztut")) +
                  QStringLiteral(",\n") + Balance(QStringLiteral("firmadovtut")) + QStringLiteral(",\n Hes_Kod") +
                  extra + QStringLiteral(",HS_ADI From muhfis, MUPLAN\nWHERE 1=1") + RestrictionLine() + branchLine +
                  QStringLiteral("\nAND MUHFIS.HES_KOD = MUPLAN.HESAP_KODU\nGroup By Hes_Kod") + extra +
                  QStringLiteral(", HS_ADI\nHaving (") + Balance(QStringLiteral("tutar")) + QStringLiteral(" <> 0)");
    if (options_.doviz || options_.enflasyon)
        sql += QStringLiteral(" or (") + Balance(QStringLiteral("doviztut")) + QStringLiteral(" <> 0)");
    sql += QStringLiteral("\nOrder By Hes_Kod") + extra + QStringLiteral(",HS_ADI");

    data::TXQuery rows;
    rows.RecSQL(sql);
    const int firmaDovTipi = session ? session->Firma_Dov_Tipi() : 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        int column = 5;
        Line line;
        line.hesKod = rows.Fields(4).AsString();
        if (progress_)
            progress_(core::MesajGetir(MovementAccount) + line.hesKod);
        HeaderIfFirst(voucher);
        if (options_.proje)
            line.projeKodu = rows.Fields(column++).AsString();
        if (options_.doviz || options_.enflasyon)
            line.dovizTip = static_cast<int>(rows.Fields(column++).AsInteger());
        if (options_.referans)
            line.referans = rows.Fields(column++).AsString();
        const double amount = rows.Fields(0).AsFloat();
        const double companyAmount = rows.Fields(3).AsFloat();
        if (options_.doviz) {
            line.firmaDovTip = firmaDovTipi;
            line.firmaDovTut = std::fabs(companyAmount);
        }
        line.ba = SideOf(amount);
        line.tutar = std::fabs(amount);
        line.miktar = std::fabs(rows.Fields(1).AsFloat());
        line.dovizTut = std::fabs(rows.Fields(2).AsFloat());
        const bool split = options_.doviz && ((amount > 0 && companyAmount < 0) || (amount < 0 && companyAmount > 0));
        if (split)
            line.firmaDovTut = 0;
        WriteLine(voucher, line);
        if (split) {
            Line second = line;
            second.tutar = 0;
            second.miktar = 0;
            second.dovizTut = 0;
            second.dovizTip = 0;
            second.firmaDovTut = std::fabs(companyAmount);
            second.ba = SideOf(companyAmount);
            WriteLine(voucher, second);
        }
    }
    if (options_.enflasyon)
        InflationPass(voucher, extra);
}

void ClosingVoucher::InflationPass(Voucher& voucher, const QString& extra)
{
    if (progress_)
        progress_(core::MesajGetir(InflationPassInfo));
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    const QString sql =
        QStringLiteral("select ") + Balance(QStringLiteral("firmadovtut")) + QStringLiteral(",\nHes_Kod") + extra +
        QStringLiteral(",HS_ADI From muhfis, MUPLAN\nWHERE 1=1") +
        (perBranch ? QStringLiteral("\nAND MUHFIS.SUBE_KODU = ") + QString::number(voucher.branch) : QString()) +
        QStringLiteral("\nAND MUHFIS.HES_KOD = MUPLAN.HESAP_KODU") + RestrictionLine() +
        QStringLiteral("\nGroup By Hes_Kod") + extra + QStringLiteral(",HS_ADI\nHaving ") +
        Balance(QStringLiteral("firmadovtut")) + QStringLiteral(" <> 0\nOrder By Hes_Kod") + extra +
        QStringLiteral(",HS_ADI");
    data::TXQuery rows;
    rows.RecSQL(sql);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        HeaderIfFirst(voucher);
        Line line;
        line.hesKod = rows.Fields(1).AsString();
        const double companyAmount = rows.Fields(0).AsFloat();
        line.firmaDovTut = std::fabs(companyAmount);
        line.firmaDovTip = session ? session->Firma_Dov_Tipi() : 0;
        if (options_.proje)
            line.projeKodu = rows.Fields(2).AsString();
        line.ba = SideOf(companyAmount);
        WriteLine(voucher, line);
    }
}

void ClosingVoucher::BalancePath(Voucher& voucher)
{
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    const bool restricted = !options_.restriction.trimmed().isEmpty();
    QString from = perBranch ? QStringLiteral("MUPLANSUBEOTR MP") : QStringLiteral("MUPLANSUBETOPLAM MP");
    if (restricted)
        from += QStringLiteral(",MUPLAN ");
    QString where = QStringLiteral("MP.AGM = ") + core::Trnk(QStringLiteral("M"));
    if (restricted)
        where += RestrictionLine() + QStringLiteral(" AND MUPLAN.HESAP_KODU = MP.HESAP_KODU");
    if (perBranch)
        where += QStringLiteral(" and MP.SUBE_KODU=") + QString::number(voucher.branch);

    // The months of the fiscal year up to the closing month, across the turn of the year when it starts later.
    std::vector<int> months;
    const int last = voucher.month.toInt();
    if (last < fiscalStart_) {
        for (int m = fiscalStart_; m <= Months; ++m)
            months.push_back(m);
        for (int m = 1; m <= last; ++m)
            months.push_back(m);
    } else {
        for (int m = fiscalStart_; m <= last; ++m)
            months.push_back(m);
    }

    if (WriteBalanceLines(voucher, from, where, months))
        return;
    data::TXQuery rows;
    rows.RecSQL(QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" WHERE ") + where +
                QStringLiteral(" Order By MP.Hesap_Kodu"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString account = rows.FieldByName(QStringLiteral("HESAP_KODU")).AsString();
        if (progress_)
            progress_(core::AktifMesajGetir(AccountLabel.number) + account);
        try {
            double debit = 0, credit = 0, debitQuantity = 0, creditQuantity = 0;
            for (const int m : months) {
                const QString n = QString::number(m);
                credit += rows.FieldByName(QStringLiteral("ALAY_TUT") + n).AsFloat();
                debit += rows.FieldByName(QStringLiteral("BOAY_TUT") + n).AsFloat();
                creditQuantity += rows.FieldByName(QStringLiteral("ALAY_MIK") + n).AsFloat();
                debitQuantity += rows.FieldByName(QStringLiteral("BOAY_MIK") + n).AsFloat();
            }
            const double difference = core::Yuvarla(DifferenceDecimals, credit - debit);
            if (difference == 0)
                continue;
            HeaderIfFirst(voucher);
            Line line;
            line.hesKod = account;
            line.ba = difference > 0 ? QStringLiteral("1") : QStringLiteral("2");
            line.tutar = std::fabs(difference);
            line.miktar = std::fabs(core::Yuvarla(DifferenceDecimals, creditQuantity - debitQuantity));
            WriteLine(voucher, line);
        } catch (const platform::Exception& error) {
            hataYaz_(core::AktifMesajGetir(AccountLabel.number) + account +
                     core::AktifMesajGetir(AccountFailed.number) + CrLf + error.Message());
        }
    }
}

bool ClosingVoucher::WriteBalanceLines(Voucher& voucher, const QString& from, const QString& where,
                                       const std::vector<int>& months)
{
    // Written in T-SQL; other servers take the lines one by one.
    const auto* basis = core::CurrentSession();
    if (!basis || basis->DataBaseType() != core::TDataBaseType::dtMsSQL)
        return false;
    QStringList credit, debit, creditQuantity, debitQuantity;
    for (const int m : months) {
        const QString n = QString::number(m);
        credit << QStringLiteral("MP.ALAY_TUT") + n;
        debit << QStringLiteral("MP.BOAY_TUT") + n;
        creditQuantity << QStringLiteral("MP.ALAY_MIK") + n;
        debitQuantity << QStringLiteral("MP.BOAY_MIK") + n;
    }
    const QString balances = core::Sql(R"(
            SELECT MP.HESAP_KODU, ROUND(({credit}) - ({debit}), {decimals}) FARK,
                   ROUND(({creditQuantity}) - ({debitQuantity}), {decimals}) MIKTAR
            FROM {from}
            WHERE {where})",
                                       {{"credit", credit.join(QLatin1Char('+'))},
                                        {"debit", debit.join(QLatin1Char('+'))},
                                        {"creditQuantity", creditQuantity.join(QLatin1Char('+'))},
                                        {"debitQuantity", debitQuantity.join(QLatin1Char('+'))},
                                        {"decimals", QString::number(DifferenceDecimals)},
                                        {"from", from},
                                        {"where", where}});
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM (") + balances + QStringLiteral(") B WHERE B.FARK <> 0"));
    const int lines = static_cast<int>(query.Fields(0).AsInteger());
    if (lines == 0)
        return true;
    HeaderIfFirst(voucher);
    const QString date = core::Trnk(core::DBDateStr(options_.kapTar));
    const QString fisNo = core::Trnk(voucher.fisNo);
    const QString branch = QString::number(voucher.branch);
    // A line that the server refuses undoes every line, and the lines are then written one by one, so that
    // each refusal is logged with its account as before.
    query.Execute(QStringLiteral("SAVE TRANSACTION ") + BalanceLinesSavepoint);
    try {
        // The same columns and values as ZQK_MUHFISINSERT gives a line, numbered in the order of the accounts.
        query.Execute(core::Sql(R"(
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, MIKTAR, DOVIZTIP,
                                   DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT, EVRAKTARIHI, SUBE_KODU, SUBELI, KAYITTARIHI)
            SELECT {month}, {fisNo}, {firstSira} + ROW_NUMBER() OVER (ORDER BY B.HESAP_KODU), B.HESAP_KODU,
                   {date}, CASE WHEN B.FARK > 0 THEN '1' ELSE '2' END, {description}, ABS(B.FARK), ABS(B.MIKTAR),
                   0, 0, 0, 0, {date}, {branch}, 'E', GETDATE()
            FROM ({balances}) B
            WHERE B.FARK <> 0)",
                                {{"month", voucher.month},
                                 {"fisNo", fisNo},
                                 {"firstSira", QString::number(voucher.sira - 1)},
                                 {"date", date},
                                 {"description", core::Trnk(core::MesajGetir(LineDescription))},
                                 {"branch", branch},
                                 {"balances", balances}}));
        // The same as ZQK_MUHFISEKINSERT gives each line, the month's rows numbered on.
        query.Execute(core::Sql(R"(
            INSERT INTO TBLMUHFISEK (MUHAY_KODU, MUHFISNO, MUHSIRA, AYSIRA, SUBE_KODU, ISLEM_TIPI)
            SELECT AY_KODU, FISNO, SIRA, {firstAySira} + SIRA, SUBE_KODU, 1
            FROM TBLMUHFIS
            WHERE AY_KODU = {month} AND FISNO = {fisNo} AND SIRA BETWEEN {firstSira} + 1 AND {firstSira} + {lines})",
                                {{"firstAySira", QString::number(voucher.aySira - voucher.sira)},
                                 {"month", voucher.month},
                                 {"fisNo", fisNo},
                                 {"firstSira", QString::number(voucher.sira - 1)},
                                 {"lines", QString::number(lines)}}));
    } catch (const platform::Exception&) {
        query.Execute(QStringLiteral("ROLLBACK TRANSACTION ") + BalanceLinesSavepoint);
        return false;
    }
    voucher.sira += lines;
    voucher.aySira += lines;
    return true;
}

void ClosingVoucher::HeaderIfFirst(Voucher& voucher)
{
    if (voucher.headerWritten)
        return;
    voucher.headerWritten = true;
    WriteHeader(voucher);
}

void ClosingVoucher::WriteHeader(const Voucher& voucher)
{
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHMASINSERT"),
                     {Text(voucher.fisNo), Text(core::MesajGetir(HeaderDescription)), Text({}), Int(0),
                      Text(ClosingKind), Text({}), Text({}), Text(HeaderVersion), QStringLiteral("#") + voucher.month,
                      Int(voucher.branch)});
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(HeaderFailed), {voucher.fisNo}) + CrLf + error.Message());
    }
}

void ClosingVoucher::WriteLine(Voucher& voucher, const Line& line)
{
    if (!((options_.fdTutar || line.tutar != 0 || line.dovizTut != 0) &&
          line.tutar + line.dovizTut + line.firmaDovTut != 0))
        return;
    const QString date = core::DBDateStr(options_.kapTar);
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHFISINSERT"),
                     {Text(voucher.fisNo),
                      Int(voucher.sira),
                      Text(line.hesKod),
                      Text(date),
                      Text(line.ba),
                      Text(core::MesajGetir(LineDescription)),
                      Number(line.tutar),
                      Number(line.miktar),
                      Text(line.referans),
                      Text({}),
                      Int(line.dovizTip),
                      Number(line.dovizTut),
                      Int(line.firmaDovTip),
                      Number(line.firmaDovTut),
                      Text({}),
                      Text(date),
                      Text({}),
                      Text({}),
                      Text({}),
                      QStringLiteral("#") + voucher.month,
                      Text(line.projeKodu),
                      Int(voucher.branch),
                      Text(QStringLiteral("E"))});
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(LineFailed), {voucher.fisNo}) + CrLf + error.Message());
        return;
    }
    WriteExtension(voucher);
    ++voucher.sira;
}

void ClosingVoucher::WriteExtension(Voucher& voucher)
{
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHFISEKINSERT"),
                     {Int(voucher.branch), QStringLiteral("#") + voucher.month, Text(voucher.fisNo), Int(voucher.sira),
                      Int(voucher.aySira)});
        ++voucher.aySira;
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(LineFailed), {voucher.fisNo}) + CrLf + error.Message());
    }
}

} // namespace yearend
