#include "transfer/accounts/cheque_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <algorithm>
#include <array>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message SwitchingTriggerOff{Module::Palso, 477};
constexpr Message DeletingEarlierItems{Module::Palso, 478};
constexpr Message DeletingEarlierHistory{Module::Palso, 479};
constexpr Message CopyingHistory{Module::Palso, 480};
constexpr Message SwitchingTriggerOn{Module::Palso, 481};
constexpr Message ReplaceEarlierRun{Module::Palso, 724};
constexpr Message AddToEarlierRun{Module::Palso, 725};

struct KindRow {
    ChequeKind kind;
    const char* table;
    const char* trigger;
    const char* oracleTrigger;
    // CEKSENLOG.TURU of the kind's history.
    const char* historyType;
};

constexpr KindRow Kinds[] = {
    {ChequeKind::BCEK, "BCEK", "ZQT_BCEKIU", "ZQT_BCEK_AIU", "3"},
    {ChequeKind::MCEK, "MCEK", "ZQT_MCEKIU", "ZQT_MCEK_AIU", "1"},
    {ChequeKind::BSEN, "BSEN", "ZQT_BSENIU", "ZQT_BSEN_AIU", "4"},
    {ChequeKind::MSEN, "MSEN", "ZQT_MSENIU", "ZQT_MSEN_AIU", "2"},
};

// The kinds of each filter item, one bit per kind.
constexpr std::array<unsigned, 7> FilterKinds = {0b1111, 0b0011, 0b1100, 0b0001, 0b0100, 0b0010, 0b1000};

const KindRow& RowOf(ChequeKind kind)
{
    return Kinds[static_cast<int>(kind)];
}

QString Name(ChequeKind kind)
{
    return QLatin1String(RowOf(kind).table);
}

QString HistoryType(ChequeKind kind)
{
    return core::Trnk(QLatin1String(RowOf(kind).historyType));
}

QString Parca(const QString& table)
{
    return table + QStringLiteral("PARCA");
}

QString Scope()
{
    const auto* session = core::CurrentSession();
    return session ? session->WhereXValue() : QStringLiteral(" 1 = 1 ");
}

QString Branch()
{
    const auto* session = erp::CurrentGV();
    return QString::number(session ? session->Vorelk_Sube() : 0);
}

void Execute(const QString& sql)
{
    data::TXQuery query;
    query.Execute(sql);
}

} // namespace

ChequeTransfer::ChequeTransfer(const TargetCompany& target, ChequeTransferOptions options, Progress progress,
                               ErrorLog errors)
    : target_(target), options_(options), progress_(std::move(progress)), errors_(std::move(errors))
{
}

QString ChequeTransfer::TetikAdi(ChequeKind kind)
{
    const auto* session = core::CurrentSession();
    const bool oracle = session && session->DataBaseType() == core::TDataBaseType::dtOracle;
    return QLatin1String(oracle ? RowOf(kind).oracleTrigger : RowOf(kind).trigger);
}

bool ChequeTransfer::OncekiPalsoVarMi() const
{
    QStringList parts;
    for (const auto& row : Kinds)
        parts << QStringLiteral("SELECT SC_NO FROM ") + target_.KarsiSirket(QLatin1String(row.table)) +
                     QStringLiteral(" WHERE YEDEK7=1");
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
                 QStringLiteral(") T1"));
    return !query.Eof() && query.Fields(0).AsInteger() > 0;
}

void ChequeTransfer::Run()
{
    if (OncekiPalsoVarMi()) {
        const Message question = options_.deleteFirst ? ReplaceEarlierRun : AddToEarlierRun;
        if (core::ShowVorelkMesaj(core::MesajGetir(question), core::MessageKind::Question) != core::AnswerYes)
            platform::Abort();
    }
    const unsigned kinds = FilterKinds.at(static_cast<std::size_t>(std::clamp(options_.filter, 0, 6)));
    for (const auto& row : Kinds)
        if (kinds & (1u << static_cast<int>(row.kind)))
            TransferKind(row.kind);
}

void ChequeTransfer::TransferKind(ChequeKind kind)
{
    const QString table = QStringLiteral("TBL") + Name(kind);
    Show(platform::Format(core::MesajGetir(SwitchingTriggerOff), {Name(kind), TetikAdi(kind)}));
    target_.AlterTrg(TetikAdi(kind), table, true, errors_);
    // The trigger goes on again however the kind's statements end.
    struct TriggerOn {
        const ChequeTransfer& transfer;
        ChequeKind kind;
        QString table;
        ~TriggerOn()
        {
            transfer.Show(platform::Format(core::MesajGetir(SwitchingTriggerOn), {Name(kind), TetikAdi(kind)}));
            transfer.target_.AlterTrg(TetikAdi(kind), table, false, transfer.errors_);
        }
    } on{*this, kind, table};

    if (options_.deleteFirst)
        DeleteEarlierItems(kind);
    CopyItems(kind);
    CopyBordroLines(kind);
    if (kind == ChequeKind::MSEN)
        CopyGuarantors(kind);
    if (options_.deleteFirst)
        DeleteEarlierHistory(kind);
    Show(Name(kind) + QLatin1Char(' ') + core::MesajGetir(CopyingHistory));
    CopyHistory(kind);
}

void ChequeTransfer::DeleteEarlierItems(ChequeKind kind)
{
    Show(Name(kind) + QLatin1Char(' ') + core::MesajGetir(DeletingEarlierItems));
    const QString items = target_.KarsiSirket(Name(kind));
    Execute(QStringLiteral(R"(
        DELETE FROM %1
        WHERE SC_NO IN (SELECT DISTINCT YENI.SC_NO FROM %2 YENI WHERE YENI.SUBE_KODU = %3 AND YENI.YEDEK7 = 1)
          AND TURU = %4)")
                .arg(target_.KarsiSirket(QStringLiteral("CEKSENLOG")), items, Branch(), HistoryType(kind)));
    // The bordro lines of the items that go, so that the copy does not write them a second time.
    Execute(QStringLiteral("DELETE FROM %1 WHERE SC_NO IN (SELECT SC_NO FROM %2 WHERE %3 AND YEDEK7 = 1)")
                .arg(target_.KarsiSirket(Parca(Name(kind))), items, Scope()));
    Execute(QStringLiteral("DELETE FROM %1 WHERE %2 AND YEDEK7 = 1").arg(items, Scope()));
}

void ChequeTransfer::CopyItems(ChequeKind kind)
{
    const QString name = Name(kind);
    TYTLColumn amounts;
    amounts.AddYTLCol(QStringLiteral("TUTAR"), YTLExpression(QStringLiteral("TUTAR"), 0));
    amounts.AddYTLCol(QStringLiteral("KURFARKI"), YTLExpression(QStringLiteral("KURFARKI"), 0));
    if (kind == ChequeKind::MSEN)
        // Only local-currency notes marked for it carry local amounts in these columns.
        for (const QString& column : {QStringLiteral("FIRMADOVTUT"), QStringLiteral("YEDEK3")})
            amounts.AddYTLCol(
                column, QStringLiteral("(CASE WHEN (") + core::DBNull() + QStringLiteral("(DOVTIP,0)=0) AND (YEDEK5=") +
                            core::Trnk(QStringLiteral("E")) + QStringLiteral(") THEN ") + YTLExpression(column, 0) +
                            QStringLiteral(" ELSE ") + column + QStringLiteral(" END)"));
    const QString date = core::Trnk(core::DBDateStr(options_.baseDate));
    QString sql = QStringLiteral(R"(
        INSERT INTO %1 (%2)
        SELECT %3 FROM %4
        WHERE %5
          AND ((SC_SONDUR <> 'O' AND VADETRH > %6)
            OR (SC_SONDUR = 'O' AND SC_ODETRH > %6)
            OR (SC_SONDUR <> 'O' AND %7)))")
                      .arg(target_.KarsiSirket(name), KolonListesi(name, {}, false),
                           KolonListesi(name, {}, false, QStringLiteral("YEDEK7=1"), &amounts), name, Scope(), date,
                           options_.carryPending ? QStringLiteral("1 = 1") : QStringLiteral("1 = 2"));
    if (!options_.deleteFirst)
        sql += QStringLiteral(" AND SC_NO NOT IN (SELECT SC_NO FROM %1)").arg(target_.KarsiSirket(name));
    Execute(sql);
}

void ChequeTransfer::CopyBordroLines(ChequeKind kind)
{
    const QString lines = Parca(Name(kind));
    const QString targetLines = target_.KarsiSirket(lines);
    QString sql =
        QStringLiteral(R"(
        INSERT INTO %1 (%2)
        SELECT %3 FROM %4, %5 YENISC
        WHERE ((%4.A_V = 'A' AND YENISC.SC_ALB_NO = %4.BORDRO_NO AND YENISC.SC_NO = %4.SC_NO)
            OR (%4.A_V = 'V' AND YENISC.SC_VERB_NO = %4.BORDRO_NO AND YENISC.SC_NO = %4.SC_NO)))")
            .arg(targetLines, KolonListesi(targetLines, QStringLiteral("OTOSIRANO"), false),
                 KolonListesi(lines, QStringLiteral("OTOSIRANO"), true), lines, target_.KarsiSirket(Name(kind)));
    if (options_.deleteFirst)
        // Lines of items that stayed in the target are there already.
        sql += QStringLiteral(R"(
          AND NOT EXISTS (SELECT 1 FROM %1 HELD
                          WHERE HELD.A_V = %2.A_V AND HELD.BORDRO_NO = %2.BORDRO_NO AND HELD.SC_NO = %2.SC_NO))")
                   .arg(targetLines, lines);
    else
        sql += QStringLiteral(R"(
          AND ((%2.A_V = 'A' AND %2.BORDRO_NO NOT IN (SELECT DISTINCT BORDRO_NO FROM %1 WHERE A_V = 'A'))
            OR (%2.A_V = 'V' AND %2.BORDRO_NO NOT IN (SELECT DISTINCT BORDRO_NO FROM %1 WHERE A_V = 'V'))))")
                   .arg(targetLines, lines);
    Execute(sql);
}

void ChequeTransfer::CopyGuarantors(ChequeKind kind)
{
    const QString guarantors = target_.KarsiSirket(QStringLiteral("KEFILTRA"));
    Execute(QStringLiteral(R"(
        INSERT INTO %1 (%2)
        SELECT DISTINCT %3 FROM KEFILTRA, %4 YENISC
        WHERE YENISC.SC_ALB_NO = KEFILTRA.BORDRO_NO
          AND KEFILTRA.BORDRO_NO NOT IN (SELECT DISTINCT BORDRO_NO FROM %1))")
                .arg(guarantors, KolonListesi(guarantors, QStringLiteral("INCKEYNO"), false),
                     KolonListesi(QStringLiteral("KEFILTRA"), QStringLiteral("INCKEYNO"), true),
                     target_.KarsiSirket(Name(kind))));
}

void ChequeTransfer::DeleteEarlierHistory(ChequeKind kind)
{
    Show(Name(kind) + QLatin1Char(' ') + core::MesajGetir(DeletingEarlierHistory));
    Execute(QStringLiteral(R"(
        DELETE FROM %1
        WHERE SC_NO IN (SELECT DISTINCT YENI.SC_NO FROM %2 ESKLOG, %3 YENI
                        WHERE YENI.SUBE_KODU = %4 AND YENI.SC_NO = ESKLOG.SC_NO AND ESKLOG.TURU = %5)
          AND TURU = %5)")
                .arg(target_.KarsiSirket(QStringLiteral("CEKSENLOG")),
                     core::CrossDBTableName(AktifSirket(false), QStringLiteral("CEKSENLOG")),
                     target_.KarsiSirket(Name(kind)), Branch(), HistoryType(kind)));
}

void ChequeTransfer::CopyHistory(ChequeKind kind)
{
    const QString history = target_.KarsiSirket(QStringLiteral("CEKSENLOG"));
    QString sql = QStringLiteral(R"(
        INSERT INTO %1 (%2)
        SELECT %3 FROM CEKSENLOG, %4 YENI
        WHERE YENI.SUBE_KODU = %5 AND YENI.SC_NO = CEKSENLOG.SC_NO AND CEKSENLOG.TURU = %6)")
                      .arg(history, KolonListesi(QStringLiteral("CEKSENLOG"), QStringLiteral("INCKEYNO"), false),
                           KolonListesi(QStringLiteral("CEKSENLOG"), QStringLiteral("INCKEYNO"), true),
                           target_.KarsiSirket(Name(kind)), Branch(), HistoryType(kind));
    if (!options_.deleteFirst)
        sql += QStringLiteral(" AND CEKSENLOG.SC_NO NOT IN (SELECT SC_NO FROM %1 WHERE TURU = %2)")
                   .arg(history, HistoryType(kind));
    sql += QStringLiteral(" ORDER BY CEKSENLOG.INCKEYNO");
    Execute(sql);
}

void ChequeTransfer::Show(const QString& text) const
{
    if (progress_)
        progress_(text);
}

} // namespace transfer
