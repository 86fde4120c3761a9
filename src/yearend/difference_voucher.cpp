/*
 * Numbers, dates and writes the voucher that books a group's differences. DifferenceVoucher
 * gathers the lines in memory between Start and Finish; Finish takes the next number, opens a
 * transaction, writes each line through FarkFisiSatirEkle and closes with a balancing line for the
 * opposite side. The numbering query serves for the number, the header and the year lookup, and
 * its connection carries the transaction, so it has to be on the same company as the stored
 * procedure call. A process-wide lock keeps numbering and writing together.
 */
#include "yearend/difference_voucher.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"

#include <mutex>

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message HeaderFailed{Module::Palso, 372};
constexpr Message LineFailed{Module::Palso, 373};

constexpr int FisNoLength = 15;
constexpr int BranchPrefixLength = 5;
// Has to match the number of values listed in FarkFisiSatirEkle; their positions are the parameter
// indexes of the stored procedure.
constexpr int ParameterCount = 23;
constexpr const char* Debit = "1";
constexpr const char* Credit = "2";

// Without a session this counts as no branch accounting, and numbers then run over the month
// alone.
bool BranchAccounting()
{
    const auto* session = erp::CurrentGV();
    return session && session->SubeliMuhasebe();
}

// Text values go to SetParams with a leading "$" and numeric ones, through Number below, with "#";
// both travel as strings.
QString Text(const QString& value)
{
    return QLatin1Char('$') + value;
}

QString Number(const QString& value)
{
    return QLatin1Char('#') + value;
}

// Rolls the voucher back unless it was committed.
class VoucherTransaction {
public:
    explicit VoucherTransaction(data::TXQuery& query) : query_(query) { data::BeginTransac(query_.Connection()); }
    ~VoucherTransaction()
    {
        if (!committed_)
            data::RollbackTransac(query_.Connection());
    }
    VoucherTransaction(const VoucherTransaction&) = delete;
    VoucherTransaction& operator=(const VoucherTransaction&) = delete;
    void Commit()
    {
        data::CommitTransac(query_.Connection());
        // Set only after the commit has returned, so a commit that throws still leads to the
        // rollback in the destructor.
        committed_ = true;
    }

private:
    data::TXQuery& query_;
    bool committed_ = false;
};

} // namespace

QString FarkFisiBaslik(int Kind)
{
    switch (Kind) {
    case static_cast<int>(DifferenceKind::Customer): return QStringLiteral("CARİ-MUHASEBE FARK İŞLEMİ");
    case static_cast<int>(DifferenceKind::Stock): return QStringLiteral("STOK-MUHASEBE FARK İŞLEMİ");
    case static_cast<int>(DifferenceKind::ChequeNote): return QStringLiteral("CEK/SENET-MUHASEBE FARK İŞLEMİ");
    case static_cast<int>(DifferenceKind::Bank): return QStringLiteral("BANKA-MUHASEBE FARK İŞLEMİ");
    default: return {};
    }
}

int BasAyGetir()
{
    auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
    if (!parameters || parameters->Eof())
        return -1;
    const int month = static_cast<int>(parameters->FieldByName(QStringLiteral("BASAY")).AsInteger());
    return month == 0 ? 1 : month;
}

QString SonrakiMasFisNo(data::TXQuery& Query, int AyKodu, int SubeKodu)
{
    QString sql = QStringLiteral("Select Max(Mas_Fisno) From Muhmas") + data::NoLockHint() +
                  QStringLiteral("\nWhere Ay_Kodu = ") + QString::number(AyKodu);
    // The same test decides the filter here and the prefix below. One without the other would
    // count numbers of one branch and hand them out for another.
    if (BranchAccounting())
        sql += QStringLiteral("\n And SUBE_KODU=") + QString::number(SubeKodu);
    Query.RecSQL(sql);
    qint64 highest = 0;
    if (!Query.Eof()) {
        bool number = false;
        const qint64 value = Query.Fields(0).AsString().trimmed().toLongLong(&number);
        // A month without vouchers leaves the highest number at 0, so its first number is
        // 000000000000001 when there is no branch accounting.
        if (number)
            highest = value;
    }
    // With branch accounting the highest number already holds the prefix. For branch 3,
    // 000030000000041 becomes 000030000000042; its last ten digits, 0000000042, are kept and 00003
    // is put in front again.
    const QString next = QString::number(highest + 1).rightJustified(FisNoLength, QLatin1Char('0'));
    // Numbers are counted per branch while the key of a header is the month and number alone, so with branch
    // accounting a number starts with its branch code, as every voucher of a branch does.
    if (BranchAccounting())
        return QString::number(SubeKodu).rightJustified(BranchPrefixLength, QLatin1Char('0')) +
               next.right(FisNoLength - BranchPrefixLength);
    return next;
}

int MerkezSubeKodu(data::TXQuery& Query, int IsletmeKodu)
{
    // An empty MERKEZMI is turned into a comparable value by DBIsNullExpr, and only "E" counts as
    // head office. If several branches match, the first row decides.
    Query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT SUBE_KODU FROM TBLSUBELER WHERE  ISLETME_KODU =") +
                                     QString::number(IsletmeKodu) + QStringLiteral(" AND ") +
                                     core::DBIsNullExpr(QStringLiteral("MERKEZMI"), core::TFieldType::ftString) +
                                     QStringLiteral("=") + core::Trnk(QStringLiteral("E"))));
    return Query.Eof() ? -1 : static_cast<int>(Query.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger());
}

int SirketYiliGetir(data::TXQuery& Query, const QString& Company)
{
    Query.RecSQL(QStringLiteral("SELECT SIRKETYILI FROM ") +
                 core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30")) +
                 QStringLiteral(" WHERE SIRKET = ") + core::Trnk(Company));
    return Query.Eof() ? -1 : static_cast<int>(Query.Fields(0).AsInteger());
}

void FarkFisiMasEkle(data::TXQuery& Query, const QString& FisNo, int AyKodu, const QString& Baslik, int SubeKodu)
{
    Query.Execute(QStringLiteral("Insert Into Muhmas  (Ay_Kodu,Mas_Fisno,Masacik1,Fistip,sube_kodu) Values (") +
                  QString::number(AyKodu) + QLatin1Char(',') + core::Trnk(FisNo) + QLatin1Char(',') +
                  core::Trnk(Baslik) + QLatin1Char(',') + core::Trnk(QStringLiteral("M")) + QStringLiteral(",\n") +
                  QString::number(SubeKodu) + QLatin1Char(')'));
}

void FarkFisiSatirEkle(data::TZQKCall& Call, data::TXQuery& Query, const QString& FisNo, int SubeKodu, int Tip,
                       bool Ters, int Ay, int& Sira, double Tutar, const QString& AlacakHesap, const QString& BorcHesap,
                       const ShowError& showError)
{
    // Returning before Sira is raised keeps the line numbers without gaps. From Finish only the
    // balancing line can be zero, because AddDifference has already dropped zero differences.
    if (Tutar == 0)
        return;
    ++Sira;
    const QString title = FarkFisiBaslik(Tip);
    // Sira is the caller's counter and has to start at 0 for each voucher, otherwise no header is
    // written. The header comes first, inside the same transaction as the lines.
    if (Sira == 1) {
        try {
            FarkFisiMasEkle(Query, FisNo, Ay, title, SubeKodu);
        } catch (...) {
            showError(core::MesajGetir(HeaderFailed));
            throw;
        }
    }
    bool debit = Tutar > 0;
    // An amount of 70 with Ters becomes a credit on AlacakHesap, and -70 becomes a debit on
    // BorcHesap. The sign is used up here, which is why the amount itself is passed on as an
    // absolute value.
    if (Ters)
        debit = !debit;
    const QString side = QLatin1String(debit ? Debit : Credit);
    const QString& account = debit ? BorcHesap : AlacakHesap;

    // Query is used again for this lookup on every line, so a result the caller still had open in
    // it is lost.
    const int year = SirketYiliGetir(Query, Call.DatabaseName);
    const QString date = core::DBDateStr(platform::TDateTime::FromDate(year, Ay, 1));
    const QString values[ParameterCount] = {Text(FisNo),
                                            Number(QString::number(Sira)),
                                            Text(account),
                                            Text(date),
                                            Text(side),
                                            Text(title),
                                            Number(core::DBFloatStr(qAbs(Tutar))),
                                            Number(QStringLiteral("0")),
                                            Text({}),
                                            Text({}),
                                            Number(QStringLiteral("0")),
                                            Number(QStringLiteral("0")),
                                            Number(QStringLiteral("0")),
                                            Number(QStringLiteral("0")),
                                            Text({}),
                                            Text(date),
                                            Text({}),
                                            Text({}),
                                            Text({}),
                                            Number(QString::number(Ay)),
                                            Text({}),
                                            Number(QString::number(SubeKodu)),
                                            Text(QStringLiteral("H"))};
    try {
        for (int index = 0; index < ParameterCount; ++index)
            Call.SetParams(index, values[index]);
        Call.Run();
    } catch (...) {
        showError(core::MesajGetir(LineFailed));
        throw;
    }
}

double RoundedDifference(double difference)
{
    return core::Yuvarla(6, difference);
}

DifferenceVoucher::DifferenceVoucher(const DifferenceVoucherSetup& setup, data::TXQuery& numbering,
                                     data::TZQKCall& call)
    : setup_(setup), numbering_(numbering), call_(call)
{
}

void DifferenceVoucher::Start(int subeKodu)
{
    subeKodu_ = subeKodu;
    total_ = 0;
    lines_.clear();
}

void DifferenceVoucher::AddDifference(const QString& account, double fark)
{
    // The rounding only decides whether the line counts: 0.0000004 is dropped, while a difference
    // that passes is kept and summed unrounded.
    if (RoundedDifference(fark) == 0)
        return;
    lines_.push_back({account, fark});
    total_ += fark;
}

QString DifferenceVoucher::Finish(const ShowError& showError)
{
    if (lines_.empty())
        return {};
    const double balance = RoundedDifference(total_);
    // Lists running at once in this process number and write their vouchers one after another, so that no two
    // take the same number. Numbering first connects the query to the compared company, whose connection the
    // transaction covers.
    static std::mutex writing;
    const std::lock_guard guard(writing);
    // The transaction is declared after the guard and so ends first: a rollback is complete before
    // another list may read the highest number.
    const QString fisNo = SonrakiMasFisNo(numbering_, setup_.basAy, subeKodu_);
    VoucherTransaction transaction(numbering_);
    int sira = 0;
    for (const Line& line : lines_)
        FarkFisiSatirEkle(call_, numbering_, fisNo, subeKodu_, setup_.kind, false, setup_.basAy, sira, line.amount,
                          line.account, line.account, showError);
    // Differences of +100 and -30 give a debit of 100 and a credit of 30; the balance of 70 is
    // then credited to yuvAlacakHesKod, and both sides stand at 100. When the differences cancel
    // out, no balancing line is written.
    FarkFisiSatirEkle(call_, numbering_, fisNo, subeKodu_, setup_.kind, true, setup_.basAy, sira, balance,
                      setup_.yuvAlacakHesKod, setup_.yuvBorcHesKod, showError);
    transaction.Commit();
    // Reached only after the commit; after a failure the lines stay until the next Start.
    lines_.clear();
    total_ = 0;
    return fisNo;
}

} // namespace yearend
