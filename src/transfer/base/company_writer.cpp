#include "transfer/base/company_writer.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "platform/date_text.h"
#include "platform/text_format.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message HeldBy{Module::Palso, 1906};
constexpr Message HeldByAnother{Module::Palso, 1907};
constexpr Message WrittenInto{Module::Palso, 1908};
constexpr Message TableRows{Module::Palso, 1909};
constexpr Message NothingChanged{Module::Palso, 1910};

// The system database, where every run of every company takes its lock, so that the lock of a company does not
// depend on which company a run starts from.
const QString SystemDatabase = QStringLiteral("VORELK");
// What sp_getapplock answers for a lock granted at once or after a wait.
constexpr int Granted = 0;
constexpr int GrantedAfterWait = 1;

bool HasApplicationLocks()
{
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

QString Resource(const QString& company)
{
    return core::Trnk(QStringLiteral("PALSO:") + company);
}

// The lock held while a run takes the company's lock and notes itself as the holder, and while a refused run reads
// that note: so the refused run reads the note of the run that holds the company, written whole, and never an
// older one or none.
QString NoteResource(const QString& company)
{
    return core::Trnk(QStringLiteral("PALSO-NOTE:") + company);
}
// How long a run waits for another to finish taking the lock or reading the note: two short statements, so this
// is only reached on a machine under heavy load, and then the run goes on without the note's guard.
constexpr int NoteTimeoutMs = 10000;

QString Holders()
{
    return core::CrossDBTableName(SystemDatabase, QStringLiteral("PALSOKILIT"));
}

// Who holds the company, as its holder noted it, read on Query; empty when no note can be read.
QString Holder(data::TXQuery& query, const QString& company)
{
    try {
        query.RecSQL(
            core::Sql("SELECT PROGRAM, KULLANICI, SUREC, MAKINE, BASLANGIC FROM {holders} WHERE SIRKET = {company}",
                      {{"holders", Holders()}, {"company", core::Trnk(company)}}));
        if (query.Eof())
            return {};
        return platform::Format(core::MesajGetir(HeldBy),
                                {company, query.Fields(0).AsString(), query.Fields(1).AsString(),
                                 query.Fields(2).AsString(), query.Fields(3).AsString(),
                                 platform::DateTimeToStr(query.Fields(4).AsDateTime())});
    } catch (const platform::Exception&) {
        return {};
    }
}

// Notes who holds the company. The note only names the holder for a refused run; the lock is what keeps it out,
// so a note that cannot be written stops nothing. Written on Query, the lock's own connection, so that it is
// committed at once whatever the run's other connections have open.
void NoteHolder(data::TXQuery& query, const QString& company, const QString& program)
{
    const auto* session = core::CurrentSession();
    try {
        query.Execute(core::Sql("DELETE FROM {holders} WHERE SIRKET = {company}",
                                {{"holders", Holders()}, {"company", core::Trnk(company)}}));
        query.Execute(core::Sql("INSERT INTO {holders} (SIRKET, PROGRAM, KULLANICI, SUREC, MAKINE, BASLANGIC) "
                                "VALUES ({company}, {program}, {user}, {process}, {machine}, GETDATE())",
                                {{"holders", Holders()},
                                 {"company", core::Trnk(company)},
                                 {"program", core::Trnk(program.left(100))},
                                 {"user", core::Trnk(session ? session->Vorelk_User_Name().left(50) : QString())},
                                 {"process", QString::number(QCoreApplication::applicationPid())},
                                 {"machine", core::Trnk(QSysInfo::machineHostName().left(100))}}));
    } catch (const platform::Exception&) {
    }
}

// The rows of each table of the company; nothing for a company that does not exist (yet).
std::map<QString, qint64> RowCounts(const QString& company)
{
    std::map<QString, qint64> counts;
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT NAME FROM {objects} WHERE XTYPE = 'U' ORDER BY NAME",
                           {{"objects", core::CrossDBTableName(company, QStringLiteral("SYSOBJECTS"))}}));
    QStringList counting;
    for (query.First(); !query.Eof(); query.Next()) {
        const QString table = query.Fields(0).AsString().trimmed();
        counting << core::Sql("SELECT {name}, COUNT(*) FROM {table}",
                              {{"name", core::Trnk(table)}, {"table", core::CrossDBTableName(company, table)}});
    }
    if (counting.isEmpty())
        return counts;
    // One statement for every table.
    query.RecSQL(counting.join(QStringLiteral("\nUNION ALL\n")));
    for (query.First(); !query.Eof(); query.Next())
        counts[query.Fields(0).AsString()] = query.Fields(1).AsInteger();
    return counts;
}

} // namespace

CompanyWriter::CompanyWriter(QString company, const QString& program) : company_(std::move(company).trimmed().toUpper())
{
    if (HasApplicationLocks() && !company_.isEmpty()) {
        auto lock = std::make_unique<data::TXQuery>();
        lock->SwitchMultiLogin(SystemDatabase);
        const auto take = [&lock](const QString& resource, int timeoutMs) {
            lock->RecSQL(core::Sql("DECLARE @granted INT\n"
                                   "EXEC @granted = sp_getapplock @Resource = {resource}, @LockMode = 'Exclusive', "
                                   "@LockOwner = 'Session', @LockTimeout = {timeout}\n"
                                   "SELECT @granted",
                                   {{"resource", resource}, {"timeout", QString::number(timeoutMs)}}));
            const qint64 answer = lock->Eof() ? -1 : lock->Fields(0).AsInteger();
            return answer == Granted || answer == GrantedAfterWait;
        };
        const bool guarded = take(NoteResource(company_), NoteTimeoutMs);
        const bool granted = take(Resource(company_), 0);
        const QString holder = granted ? QString() : Holder(*lock, company_);
        if (granted)
            NoteHolder(*lock, company_, program);
        if (guarded) {
            try {
                lock->Execute(core::Sql("EXEC sp_releaseapplock @Resource = {resource}, @LockOwner = 'Session'",
                                        {{"resource", NoteResource(company_)}}));
            } catch (const platform::Exception&) {
                // The guard ends with the connection: with the lock, or at once for a refused run.
            }
        }
        if (!granted)
            throw ECompanyBusy(holder.isEmpty() ? platform::Format(core::MesajGetir(HeldByAnother), {company_})
                                                : holder);
        lock_ = std::move(lock);
    }
    try {
        before_ = RowCounts(company_);
    } catch (const platform::Exception&) {
        // A company that the run makes has no rows before it.
    }
}

CompanyWriter::~CompanyWriter()
{
    if (!lock_)
        return;
    try {
        lock_->Execute(core::Sql("DELETE FROM {holders} WHERE SIRKET = {company}",
                                 {{"holders", Holders()}, {"company", core::Trnk(company_)}}));
        lock_->Execute(core::Sql("EXEC sp_releaseapplock @Resource = {resource}, @LockOwner = 'Session'",
                                 {{"resource", Resource(company_)}}));
    } catch (...) {
        // The lock ends with its connection all the same.
    }
}

QString CompanyWriter::Carried() const
{
    std::map<QString, qint64> after;
    try {
        after = RowCounts(company_);
    } catch (const platform::Exception&) {
        return {};
    }
    QStringList lines;
    for (const auto& [table, rows] : after) {
        const auto was = before_.find(table);
        const qint64 before = was == before_.end() ? 0 : was->second;
        if (rows != before)
            lines << platform::Format(core::MesajGetir(TableRows), {table, rows, before});
    }
    if (lines.isEmpty())
        return platform::Format(core::MesajGetir(NothingChanged), {company_});
    lines.prepend(platform::Format(core::MesajGetir(WrittenInto), {company_}));
    return lines.join(QLatin1Char('\n'));
}

} // namespace transfer
