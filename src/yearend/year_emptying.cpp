/*
 * Empties the transaction tables of the new company, deletes the dated records of the old year and
 * restarts the counters. Run gives the order: foreign keys out of the way, tables emptied, keys
 * back, dated rows deleted, then counters set from what remains. SQL Server keys are dropped and
 * made again from a kept table, while Oracle constraints are disabled and enabled. All steps work
 * on the company, target, date and callbacks held by copy_. Run turns log triggers off but does
 * not turn them on again; that is left to LogTriggersOn.
 */
#include "yearend/year_emptying.h"

#include "yearend/new_year_copy.h"
#include "yearend/sql_steps.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"
#include "transfer/base/ascii_upper.h"
#include "transfer/base/target_company.h"

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message TriggerFailed{Module::Palso, 513};
constexpr Message TriggerQuestion{Module::Palso, 514};
constexpr Message ContinueQuestion{Module::Vorelk, 603};
constexpr Message ReseedingSequence{Module::Palso, 515};
constexpr Message EmptyingTable{Module::Palso, 530};
constexpr Message DeletingDated{Module::Palso, 531};
constexpr Message DeletingQualityControl{Module::Palso, 716};

// Both values are also indexes into SwitchWords and Db2SwitchWords, so the enabling word has to
// stay first in each pair.
constexpr int TriggerOn = 0;
constexpr int TriggerOff = 1;
const QString SwitchWords[] = {QStringLiteral(" ENABLE "), QStringLiteral(" DISABLE ")};
const QString Db2SwitchWords[] = {QStringLiteral("*ENABLED"), QStringLiteral("*DISABLED")};
const QString ConstraintWords[] = {QStringLiteral("ENABLE"), QStringLiteral("DISABLE")};
// Key columns of one foreign key in the reply of sp_MStablerefs.
constexpr int KeyColumns = 16;
const QString SeparateTable = QStringLiteral("TEMP_MUHAGEC");
const QString KeptForeignKeys = QStringLiteral("TMPFOREIGNTBL");
const QString CrLf = QStringLiteral("\r\n");

// A statement for Oracle's PL/SQL block, run as DDL.
QString Immediate(const QString& statement)
{
    // PL/SQL accepts no DDL as a plain statement, so the text goes in as a quoted literal: DROP
    // SEQUENCE S becomes EXECUTE IMMEDIATE 'DROP SEQUENCE S' between BEGIN and END.
    return QStringLiteral("BEGIN\rEXECUTE IMMEDIATE ") + core::Trnk(statement) + QStringLiteral(";\rEND;");
}

// A query on the new company's login for DDL, without statement logging; back to the session's afterwards.
class DdlQuery {
public:
    // With switchLogin false the query stays on the session's login, which is why SwitchTrigger
    // puts the owner into its Oracle statements.
    explicit DdlQuery(const QString& company, bool switchLogin = true)
    {
        query.DDLStatement = true;
        query.SetLog(false);
        if (switchLogin)
            query.SwitchMultiLogin(company);
    }
    data::TXQuery query;
};

} // namespace

// Accepts the name in any case and without its prefix: kkmas asks the target for TBLKKMAS.
// SeparateTable is the exception; it carries no TBL and is qualified by the company directly.
QString YearEmptying::TableOf(const QString& name) const
{
    const QString upper = transfer::AsciiUpper(name);
    if (upper == SeparateTable)
        return core::CrossDBTableName(copy_.newCompany_, SeparateTable);
    return copy_.target_->KarsiSirket(QStringLiteral("TBL") + upper);
}

// True means the caller may go on: the trigger was switched, the entry belongs to another
// database, the catalogue query found nothing, or the user chose to continue after an error. With
// report false an error gives a silent false. With report true it is logged and put to the user,
// and without an ask callback the answer is false.
bool YearEmptying::SwitchTrigger(const TTrgTablo& entry, int index, bool report)
{
    const auto type = DatabaseType();
    if (entry.DbType != type)
        return true;
    const QString table = QString::fromLatin1(entry.TblN);
    const QString trigger = QString::fromLatin1(entry.TrgN);
    try {
        DdlQuery ddl(copy_.newCompany_, type != core::TDataBaseType::dtOracle);
        auto& query = ddl.query;
        if (type == core::TDataBaseType::dtMsSQL) {
            // The catalogue is asked first because ALTER TABLE raises an error for a trigger that
            // does not exist, and a missing trigger is no failure here.
            if (query.RecSQL(QStringLiteral("SELECT NAME FROM SYSOBJECTS WHERE XTYPE=") +
                             core::Trnk(QStringLiteral("TR")) + QStringLiteral(" AND NAME = ") + core::Trnk(trigger))) {
                query.Execute(QStringLiteral("ALTER TABLE TBL") + table + QLatin1Char(' ') + SwitchWords[index] +
                              QStringLiteral(" TRIGGER ") + trigger);
                // Reached only for a trigger that was found and has just been enabled. While it
                // was disabled, changes to the table did not fire it.
                if (index == TriggerOn)
                    transfer::RebuildKeptTotals(query, QStringLiteral("TBL") + table);
            }
        } else if (type == core::TDataBaseType::dtOracle) {
            if (query.RecSQL(QStringLiteral("Select TRIGGER_NAME FROM ALL_TRIGGERS  WHERE TRIGGER_NAME = ") +
                             core::Trnk(trigger) + QStringLiteral(" AND OWNER=") + core::Trnk(copy_.newCompany_)))
                query.Execute(QStringLiteral("ALTER TRIGGER ") + copy_.newCompany_ + QLatin1Char('.') + trigger +
                              SwitchWords[index]);
        } else if (type == core::TDataBaseType::dtAS400) {
            if (query.RecSQL(QStringLiteral("SELECT TRIGGER_NAME FROM SYSTRIGGERS\nWHERE TRIGGER_SCHEMA=") +
                             core::Trnk(transfer::AsciiUpper(copy_.newCompany_))))
                query.Execute(QStringLiteral("CALL CHGTRGSTS(") + core::Trnk(QStringLiteral("TBL") + table) +
                              QLatin1Char(',') + core::Trnk(copy_.newCompany_) + QLatin1Char(',') +
                              core::Trnk(trigger) + QLatin1Char(',') + core::Trnk(Db2SwitchWords[index]) +
                              QLatin1Char(')'));
        }
        return true;
    } catch (const platform::Exception& error) {
        if (!report)
            return false;
        copy_.Log(platform::Format(core::MesajGetir(TriggerFailed), {table, trigger}) + CrLf + error.Message());
        return copy_.callbacks_.ask &&
               copy_.callbacks_.ask(trigger + core::MesajGetir(TriggerQuestion) + core::MesajGetir(ContinueQuestion) +
                                    CrLf + error.Message());
    }
}

// Derives the trigger from the table: CASABIT stands for trigger ZQLTBLCASABIT on TBLCASABIT. A
// failure is neither logged nor returned, so emptying goes on with the trigger still active.
void YearEmptying::LogTriggerOff(const QString& table)
{
    // Both byte arrays are named locals because the entry receives bare pointers into them, which
    // must stay valid until SwitchTrigger returns.
    const QByteArray trigger = (QStringLiteral("ZQLTBL") + transfer::AsciiUpper(table)).toLatin1();
    const QByteArray name = transfer::AsciiUpper(table).toLatin1();
    try {
        SwitchTrigger({DatabaseType(), name.constData(), trigger.constData()}, TriggerOff, false);
    } catch (const platform::Exception&) {
    }
}

// Uses the same naming as LogTriggerOff but passes report as true, so a failure here reaches the
// log and the ask callback.
void YearEmptying::LogTriggerOn(const QString& table)
{
    const QByteArray trigger = (QStringLiteral("ZQLTBL") + transfer::AsciiUpper(table)).toLatin1();
    const QByteArray name = transfer::AsciiUpper(table).toLatin1();
    // A failure is logged; the answer changes nothing, as every table is switched on in turn.
    try {
        SwitchTrigger({DatabaseType(), name.constData(), trigger.constData()}, TriggerOn, true);
    } catch (const platform::Exception&) {
    }
}

// Works through SwitchedTriggers in order and stops at the first one that is refused. A trigger
// that failed but that the user agreed to pass over counts as done.
bool YearEmptying::SwitchTwelve(int index)
{
    const auto& triggers = SwitchedTriggers();
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (SwitchTrigger(triggers[i], index, true))
            continue;
        // Switching off is undone as a whole: if the entry at index 3 is refused, entries 0, 1 and
        // 2 are switched on again, without questions, before false is returned.
        if (index == TriggerOff)
            for (std::size_t back = 0; back < i; ++back)
                SwitchTrigger(triggers[back], TriggerOn, false);
        return false;
    }
    return true;
}

bool YearEmptying::TriggersOff()
{
    return SwitchTwelve(TriggerOff);
}

// Covers the ways out that miss Finish, such as an exception in between. The result is dropped
// here, since a destructor has no caller to report it to.
YearEmptying::TriggersOn::~TriggersOn()
{
    if (emptying_)
        emptying_->SwitchTwelve(TriggerOn);
}

// Clears emptying_ before switching, so the destructor does not repeat the work, even when EAbort
// leaves from here. A second call does nothing.
void YearEmptying::TriggersOn::Finish()
{
    YearEmptying* emptying = std::exchange(emptying_, nullptr);
    if (emptying && !emptying->SwitchTwelve(TriggerOn))
        throw platform::EAbort();
}

// Lets the catalogue write the ALTER TABLE statements. The first half of the query yields the
// table's own primary and foreign keys, the second the foreign keys under the same owner that
// refer to its primary key. On other databases the call does nothing.
void YearEmptying::SwitchConstraints(const QString& owner, const QString& table, bool on)
{
    if (!OnOracle())
        return;
    const QString o = transfer::AsciiUpper(owner);
    const QString t = transfer::AsciiUpper(table);
    const QString word = ConstraintWords[on ? 0 : 1];
    // Referring keys go off before the table's own keys and come back after them.
    const QString own = on ? QStringLiteral("0") : QStringLiteral("1");
    // Oracle does not disable a primary key while an enabled foreign key depends on it, nor enable
    // a foreign key whose primary key is disabled. Rows are sorted by SIRA: going off, referring
    // keys carry 0 and own keys 1; coming on, own keys carry 0 and referring keys 1.
    const QString referring = on ? QStringLiteral("1") : QStringLiteral("0");
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT 'ALTER TABLE ' || OWNER || '.' || TABLE_NAME || ' ") + word +
                 QStringLiteral(" CONSTRAINT ' || CONSTRAINT_NAME CUMLE, ") + own +
                 QStringLiteral(" SIRA FROM ALL_CONSTRAINTS WHERE OWNER = ") + core::Trnk(o) +
                 QStringLiteral(" AND TABLE_NAME = ") + core::Trnk(t) +
                 QStringLiteral(" AND CONSTRAINT_TYPE IN ('P','R') UNION ALL SELECT 'ALTER TABLE ' || OWNER || '.' || "
                                "TABLE_NAME || ' ") +
                 word + QStringLiteral(" CONSTRAINT ' || CONSTRAINT_NAME CUMLE, ") + referring +
                 QStringLiteral(" SIRA FROM ALL_CONSTRAINTS WHERE OWNER = ") + core::Trnk(o) +
                 QStringLiteral(" AND CONSTRAINT_TYPE = 'R' AND R_CONSTRAINT_NAME IN (SELECT CONSTRAINT_NAME FROM "
                                "ALL_CONSTRAINTS WHERE OWNER = ") +
                 core::Trnk(o) + QStringLiteral(" AND TABLE_NAME = ") + core::Trnk(t) +
                 QStringLiteral(" AND CONSTRAINT_TYPE = 'P') ORDER BY SIRA"));
    // The statements are read out completely before the first one runs, because each ALTER changes
    // the catalogue view that the cursor reads.
    QStringList statements;
    for (query.First(); !query.Eof(); query.Next())
        statements << query.Fields(0).AsString();
    for (const QString& statement : statements) {
        data::TXQuery ddl;
        ddl.DDLStatement = true;
        ddl.Execute(Immediate(statement));
    }
}

// DDL on a table can leave the views and procedures that depend on it INVALID in Oracle. This
// compiles what the catalogue reports as such: objects of every type where the version check
// passes, otherwise views alone.
void YearEmptying::Recompile(const QString& owner)
{
    const QString o = transfer::AsciiUpper(owner);
    const bool recent = core::OnayliSurumKontrol(9, 0, 18, false);
    data::TXQuery query;
    if (recent)
        query.RecSQL(QStringLiteral("SELECT OWNER, OBJECT_NAME,OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = ") +
                     core::Trnk(o) + QStringLiteral(" AND STATUS = ") + core::Trnk(QStringLiteral("INVALID")));
    else
        query.RecSQL(QStringLiteral("SELECT OWNER, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = ") + core::Trnk(o) +
                     QStringLiteral(" AND OBJECT_TYPE = ") + core::Trnk(QStringLiteral("VIEW")) +
                     QStringLiteral(" AND STATUS = ") + core::Trnk(QStringLiteral("INVALID")));
    QStringList statements;
    for (query.First(); !query.Eof(); query.Next()) {
        const QString name = query.Fields(0).AsString() + QLatin1Char('.') + query.Fields(1).AsString();
        statements << (recent ? QStringLiteral("ALTER ") + query.Fields(2).AsString() + QLatin1Char(' ') + name +
                                    QStringLiteral(" COMPILE")
                              : QStringLiteral("ALTER VIEW ") + name + QStringLiteral(" COMPILE"));
    }
    for (const QString& statement : statements) {
        // An object that does not compile is passed over so that the rest still get their turn.
        try {
            ::yearend::Run(statement);
        } catch (const platform::Exception&) {
        }
    }
}

// Looks the procedure up in the catalogue of the database in use. An empty company or procedure
// name gives false without a query.
bool YearEmptying::ProcedureExists(const QString& procedure)
{
    const QString company = transfer::AsciiUpper(copy_.newCompany_);
    const QString name = transfer::AsciiUpper(procedure);
    if (company.isEmpty() || name.isEmpty())
        return false;
    const auto type = DatabaseType();
    // SYSOBJECTS lists just the current database, so SQL Server needs the new company's login. The
    // other two catalogues span schemas and are filtered by the company name instead.
    DdlQuery ddl(company, type == core::TDataBaseType::dtMsSQL);
    if (type == core::TDataBaseType::dtOracle)
        return ddl.query.RecSQL(QStringLiteral("Select OBJECT_NAME FROM ALL_OBJECTS  WHERE OBJECT_NAME = ") +
                                core::Trnk(name) + QStringLiteral(" AND OBJECT_TYPE = ") +
                                core::Trnk(QStringLiteral("PROCEDURE")) + QStringLiteral(" AND OWNER=") +
                                core::Trnk(company));
    if (type == core::TDataBaseType::dtAS400)
        return ddl.query.RecSQL(QStringLiteral("SELECT SPECIFIC_NAME FROM ") +
                                core::CrossDBTableName(QStringLiteral("qsys2"), QStringLiteral("sysroutines")) +
                                QStringLiteral(" WHERE ROUTINE_SCHEMA = ") + core::Trnk(company) +
                                QStringLiteral(" AND ROUTINE_TYPE = ") + core::Trnk(QStringLiteral("PROCEDURE")) +
                                QStringLiteral(" AND SPECIFIC_NAME = ") + core::Trnk(name));
    return ddl.query.RecSQL(QStringLiteral("SELECT NAME FROM SYSOBJECTS WHERE XTYPE=") +
                            core::Trnk(QStringLiteral("P")) + QStringLiteral(" AND NAME = ") + core::Trnk(name));
}

// Treats the procedure as an optional hook: one that does not exist is skipped silently. An error
// raised by an existing one is not caught here and so ends Run.
void YearEmptying::RunProcedure(const QString& procedure)
{
    if (!ProcedureExists(procedure))
        return;
    const QString name = transfer::AsciiUpper(procedure);
    const auto type = DatabaseType();
    DdlQuery ddl(copy_.newCompany_, type == core::TDataBaseType::dtMsSQL);
    if (type == core::TDataBaseType::dtOracle)
        ddl.query.Execute(QStringLiteral("BEGIN ") + name + QStringLiteral(" (); END;"));
    else if (type == core::TDataBaseType::dtAS400)
        ddl.query.Execute(QStringLiteral("CALL ") + name + QStringLiteral("()"));
    else
        ddl.query.Execute(QStringLiteral("EXEC ") + name);
}

// The order matters. Keys have to be gone before the tables are emptied, and the counters come
// after the last deletion because ReseedDated takes the highest number still present.
void YearEmptying::Run()
{
    const QString kk = TableOf(QStringLiteral("KKMAS"));
    // Probed first because the table may be absent, and the UPDATE stands outside any try: its
    // error would end Run before anything is emptied.
    if (Opens(QStringLiteral("Select * From ") + kk + QStringLiteral(" Where 1 = 2")))
        ::yearend::Run(QStringLiteral("UPDATE ") + kk + QStringLiteral(" SET INCKEYNO = NULL, ISEMRINO = NULL"));
    RunProcedure(QStringLiteral("ZQK_BEFOREPALSO"));
    // SQL Server refuses TRUNCATE on a table that a foreign key refers to, even when the referring
    // table is empty, so disabling the keys would not be enough.
    if (OnMsSql())
        SaveAndDropForeignKeys();
    EmptyTransactionTables();
    // The keys return before DeleteDatedRecords, so those deletions run under them again,
    // including any ON DELETE CASCADE.
    if (OnMsSql())
        RecreateForeignKeys();
    if (OnOracle())
        Recompile(copy_.newCompany_);
    DeleteDatedRecords();
    Reseed();
    RunProcedure(QStringLiteral("ZQK_AFTERPALSO"));
}

// For every transaction table, asks sp_MStablerefs for the foreign keys in both directions, stores
// the statement that rebuilds each one and then drops it. A key between two transaction tables is
// normally gone by the time the second table is looked at.
void YearEmptying::SaveAndDropForeignKeys()
{
    // The statements are kept in a database table and not just in memory, so they survive if the
    // program ends between dropping and rebuilding. A table left from such a run is found by the
    // probe below and used again.
    const QString kept = copy_.target_->KarsiSirket(KeptForeignKeys);
    // The statement that makes a key again is kept whole, however long its column lists are.
    if (!Opens(QStringLiteral("SELECT 'TESTCOLUMN' FROM ") + kept + QStringLiteral(" WHERE 1 = 2 ")))
        ::yearend::Run(QStringLiteral("CREATE TABLE ") + kept +
                       QStringLiteral(" (PK_TABLO VARCHAR(50) NOT NULL, FK_TABLO VARCHAR(50) NOT NULL, FK_ADI "
                                      "VARCHAR(100) NOT NULL, CUMLE VARCHAR(4000) NULL, CONSTRAINT "
                                      "TMPFOREIGNTBL_PKEY PRIMARY KEY (PK_TABLO, FK_TABLO, FK_ADI))"));
    for (const char* name : TransactionTables()) {
        data::TXQuery refs;
        try {
            refs.RecSQL(QStringLiteral("--Select \n") +
                        core::CrossDBTableName(copy_.newCompany_, QStringLiteral("sp_MStablerefs")) +
                        QStringLiteral(" N") +
                        core::Trnk(QStringLiteral("TBL") + transfer::AsciiUpper(QLatin1String(name))) +
                        QStringLiteral(", N'actualtables', N'both', null"));
        } catch (const platform::Exception&) {
            // A table whose references cannot be read is skipped, and its keys stay in place.
            continue;
        }
        struct Key {
            QString pkTable, fkTable, name, statement;
        };
        // All keys of the table are collected before the first one is dropped, so that the reply
        // is not read while the schema it describes is changing.
        std::vector<Key> keys;
        for (refs.First(); !refs.Eof(); refs.Next()) {
            // Joins the numbered columns up to the first blank one: cKeyCol1 = A, cKeyCol2 = B and
            // a blank cKeyCol3 give A,B. Key columns and referenced columns are read in the same
            // numbering, so the two lists keep matching by position.
            auto columns = [&](const char* prefix) {
                QStringList list;
                for (int i = 1; i <= KeyColumns; ++i) {
                    const QString column = refs.FieldByName(QLatin1String(prefix) + QString::number(i)).AsString();
                    if (column.trimmed().isEmpty())
                        break;
                    list << column;
                }
                return list.join(QLatin1Char(','));
            };
            Key key;
            key.pkTable = refs.FieldByName(QStringLiteral("PK_Table")).AsString();
            key.fkTable = refs.FieldByName(QStringLiteral("FK_Table")).AsString();
            key.name = refs.FieldByName(QStringLiteral("Constraint")).AsString();
            key.statement = QStringLiteral("Alter Table ") + copy_.target_->KarsiSirket(key.fkTable) +
                            QStringLiteral(" Add constraint ") + key.name + QStringLiteral(" FOREIGN KEY  (") +
                            columns("cKeyCol") + QStringLiteral(")  REFERENCES ") +
                            copy_.target_->KarsiSirket(key.pkTable) + QStringLiteral(" (") + columns("cRefCol") +
                            QStringLiteral(") ");
            // The cascade options have to be repeated in the statement; without them the rebuilt
            // key would refuse deletions or updates that it used to pass on.
            if (refs.FieldByName(QStringLiteral("DeleteCascade")).AsInteger() == 1)
                key.statement += QStringLiteral(" ON DELETE CASCADE ");
            if (refs.FieldByName(QStringLiteral("UpdateCascade")).AsInteger() == 1)
                key.statement += QStringLiteral(" ON UPDATE CASCADE ");
            keys.push_back(key);
        }
        for (const Key& key : keys) {
            // Saved first: a key is dropped only once the statement that makes it again is stored.
            try {
                ::yearend::Run(QStringLiteral("Insert InTo ") + kept + QStringLiteral(" VALUES (") +
                               core::Trnk(key.pkTable) + QLatin1Char(',') + core::Trnk(key.fkTable) + QLatin1Char(',') +
                               core::Trnk(key.name) + QLatin1Char(',') + core::Trnk(key.statement) + QLatin1Char(')'));
            } catch (const platform::Exception&) {
                // When the statement could not be stored, the key is left in force instead of
                // being dropped.
                continue;
            }
            // A key that cannot be dropped stays too. If it blocks the Truncate later on,
            // EmptyTransactionTables falls back to Delete.
            try {
                ::yearend::Run(QStringLiteral("Alter Table ") + copy_.target_->KarsiSirket(key.fkTable) +
                               QStringLiteral(" Drop Constraint ") + key.name);
            } catch (const platform::Exception&) {
            }
        }
    }
}

// Runs the kept statements one by one. Adding a foreign key checks the rows already there, so a
// key fails if rows that were kept still refer to emptied ones.
void YearEmptying::RecreateForeignKeys()
{
    const QString kept = copy_.target_->KarsiSirket(KeptForeignKeys);
    // The list is filled inside its own block so that the query on the kept table is closed before
    // that table is dropped below.
    QStringList statements;
    {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT CUMLE FROM ") + kept);
        for (query.First(); !query.Eof(); query.Next())
            statements << query.Fields(0).AsString();
    }
    for (const QString& statement : statements) {
        try {
            ::yearend::Run(statement);
        } catch (const platform::Exception& error) {
            // The whole statement goes into the log because the table holding it is dropped at the
            // end, whether or not the key could be rebuilt.
            copy_.Log(statement + QStringLiteral(" (") + error.Message() + QLatin1Char(')'));
        }
    }
    ::yearend::Run(QStringLiteral("Drop Table ") + kept);
}

// Works in two passes. The first takes each existing table's log trigger and constraints off and
// empties it; the second enables the constraints. Enabling them within the first pass would check
// rows of tables that are still waiting to be emptied.
void YearEmptying::EmptyTransactionTables()
{
    auto& progress = copy_.callbacks_.progress;
    std::vector<QString> emptied;
    for (const char* name : TransactionTables()) {
        const QString plain = QString::fromLatin1(name);
        const QString table = TableOf(plain);
        if (progress)
            progress(platform::Format(core::MesajGetir(EmptyingTable), {table}));
        if (!Opens(QStringLiteral("Select 'TestColumn' From ") + table + QStringLiteral(" Where 1 = 2")))
            continue;
        // Has to come before the emptying: Truncate fires no delete triggers, but the Delete it
        // may fall back to does.
        LogTriggerOff(plain);
        // SeparateTable has no TBL name under the company's owner, so both passes leave it out of
        // the constraint switching.
        const bool separate = transfer::AsciiUpper(plain) == SeparateTable;
        if (!separate)
            SwitchConstraints(copy_.newCompany_, QStringLiteral("TBL") + plain, false);
        try {
            ::yearend::Run(QStringLiteral("Truncate Table ") + table);
        } catch (const platform::Exception&) {
            // Truncate can be refused, for instance because of a remaining foreign key or a
            // missing right, where a plain Delete still works. If that fails as well, the table
            // keeps its rows, the error is logged and the next table follows.
            try {
                ::yearend::Run(QStringLiteral("Delete From ") + table);
            } catch (const platform::Exception& error) {
                copy_.Log(table + QStringLiteral(" (") + error.Message() + QLatin1Char(')'));
            }
        }
    }
    // Runs over the full list, including tables skipped above. For a table that does not exist the
    // catalogue yields no constraints, so nothing is executed.
    for (const char* name : TransactionTables()) {
        const QString plain = QString::fromLatin1(name);
        if (progress)
            progress(QStringLiteral("Constraint : ") + TableOf(plain));
        if (transfer::AsciiUpper(plain) != SeparateTable)
            SwitchConstraints(copy_.newCompany_, QStringLiteral("TBL") + plain, true);
    }
}

// Turns the condition text of an entry into SQL for the current database by replacing its
// placeholder characters. Since every occurrence is replaced, a condition cannot use those
// characters in another sense, such as * for multiplication.
QString YearEmptying::DatedCondition(const TTarihliTablolar& entry, const QString& table) const
{
    const auto type = DatabaseType();
    QString condition = QString::fromLatin1(entry.Whr);
    const QString alias = QString::fromLatin1(entry.TAlias);
    // A Delete without an alias has to name the table itself, so alias A in A.TARIH gives way to
    // the table name. On AS400 the alias stays, because DeleteDatedRecords adds it to the
    // statement.
    if (!alias.isEmpty() && type != core::TDataBaseType::dtAS400)
        condition.replace(alias + QLatin1Char('.'), table + QLatin1Char('.'));
    // Oracle joins strings with ||, not +. This comes before the dates and years are filled in, so
    // that it touches the condition's own text and not those values.
    if (type == core::TDataBaseType::dtOracle)
        condition.replace(QLatin1Char('+'), QStringLiteral("||"));

    int year = copy_.year_;
    platform::TDateTime date = copy_.pzvTar_;
    if (transfer::AsciiUpper(QLatin1String(entry.Name)) == QLatin1String("STOKFIAT") && copy_.options_.stokFiyat &&
        core::OnayliSurumKontrol(9, 0, 18, false)) {
        // The previous year's price lists stay: only those that ended a year earlier go.
        year = platform::TDateTime(copy_.pzvTar_).Year() - 1;
        date = NewYearCopy::TransferDate(year, copy_.options_.maliAy);
    }
    // The characters stand for the date (*), the table prefix including TBL (?), the year (#) and
    // the twelfth month of that year ($). With the year 2024, # becomes '2024' and $ becomes
    // '202412', both as quoted text.
    condition.replace(QLatin1Char('*'), core::Trnk(core::DBDateStr(date)));
    condition.replace(QLatin1Char('?'), copy_.target_->Prefix() + QStringLiteral("TBL"));
    condition.replace(QLatin1Char('#'), core::Trnk(QString::number(year)));
    condition.replace(QLatin1Char('$'), core::Trnk(QString::number(year) + QStringLiteral("12")));
    return condition;
}

namespace {

// The quality-control movements dated in the old year.
constexpr TTarihliTablolar QualityControlOfTheYear{"KKHAREKET", "TARIH <= *", "", "", "", false};

} // namespace

// Deletes from each dated table what its condition selects. Entry 0 of DatedTables is left out
// here; the Oracle branch of Reseed is the one loop that includes it.
void YearEmptying::DeleteDatedRecords()
{
    const auto& entries = DatedTables();
    const bool qualityControl = core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("KAPALIKKONTPALSOYAPMA"));
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const QString name = transfer::AsciiUpper(QLatin1String(entry.Name));
        const QString table = TableOf(name);
        const bool kk = name == QLatin1String("KKMAS") || name == QLatin1String("KKHAREKET");
        if (copy_.callbacks_.progress)
            copy_.callbacks_.progress(
                platform::Format(core::MesajGetir(kk ? DeletingQualityControl : DeletingDated), {table}));
        if (!Opens(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 2")))
            continue;
        LogTriggerOff(name);
        const bool movements = name == QLatin1String("KKHAREKET");
        // Without the parameter KKMAS keeps its rows, while KKHAREKET goes on to the deletion in
        // either case.
        if (kk && !qualityControl && !movements)
            continue;
        QString statement = QStringLiteral("Delete From ") + table;
        // Belongs together with DatedCondition, which leaves the alias in the condition on AS400;
        // without this addition the condition would refer to an unknown name.
        if (DatabaseType() == core::TDataBaseType::dtAS400 && *entry.TAlias)
            statement += QLatin1Char(' ') + QString::fromLatin1(entry.TAlias);
        // The quality-control movements of the old year go with its other movements; with the parameter those of
        // the closed inspections go as well, whatever their date.
        const QString condition = !movements ? DatedCondition(entry, table)
                                  : qualityControl
                                      ? QStringLiteral("(") + DatedCondition(QualityControlOfTheYear, table) +
                                            QStringLiteral(") OR (") + DatedCondition(entry, table) + QLatin1Char(')')
                                      : DatedCondition(QualityControlOfTheYear, table);
        statement += QStringLiteral("\nWhere ") + condition;
        try {
            ::yearend::Run(statement);
        } catch (const platform::Exception& error) {
            // A failed deletion is logged and the remaining tables are still processed.
            copy_.Log(table + QStringLiteral(" (") + error.Message() + QLatin1Char(')'));
        }
    }
}

// Sets the counter behind the entry's column to follow the highest number left in the table. An
// entry without a column, or a table that does not open, is skipped.
void YearEmptying::ReseedDated(const TTarihliTablolar& entry)
{
    if (!*entry.Col)
        return;
    const QString table = TableOf(QLatin1String(entry.Name));
    if (!Opens(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 2")))
        return;
    const QString column = QString::fromLatin1(entry.Col);
    // Gives 0 for an empty table, so an Oracle sequence then starts at 1. It queries at the moment
    // it is called, which matters on Oracle, where the column may be renumbered first.
    auto maximum = [&] {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") FROM ") + table);
        return query.Eof() || query.Fields(0).IsNull() ? qint64{0} : query.Fields(0).AsInteger();
    };
    if (OnOracle()) {
        if (copy_.callbacks_.progress)
            copy_.callbacks_.progress(
                platform::Format(core::MesajGetir(ReseedingSequence), {QString::fromLatin1(entry.Name)}));
        // Renumbers the remaining rows from 1 without a set order: 10, 25 and 40 become 1, 2 and
        // 3, and the sequence is then created to start at 4. Entries with AyniBirak keep their
        // numbers, and their sequence starts after the highest one.
        if (!entry.AyniBirak)
            ::yearend::Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                           QStringLiteral(" = ROWNUM "));
        if (*entry.Seq)
            RecreateSequence(QString::fromLatin1(entry.Seq), maximum() + 1);
        return;
    }
    // SQL Server does not allow an identity column to be updated, so the rows keep their numbers
    // and the counter alone is moved. With 250 as the highest number and an increment of 1, the
    // next row gets 251.
    if (OnMsSql() && !entry.AyniBirak) {
        // The DBCC statement names the table without its database, so it has to run on the new
        // company's login.
        DdlQuery ddl(copy_.newCompany_);
        ddl.query.Execute(QStringLiteral("DBCC CHECKIDENT (TBL") + transfer::AsciiUpper(QLatin1String(entry.Name)) +
                          QStringLiteral(", RESEED,") + QString::number(maximum()) + QLatin1Char(')'));
    }
}

void YearEmptying::RecreateSequence(const QString& sequence, qint64 start)
{
    // The value -1 asks to carry on from the sequence itself: if NEXTVAL returns 57, the new one
    // starts at 58. NEXTVAL is read through the unqualified name, while the drop and create below
    // use the name qualified for the target.
    if (start == -1) {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT ") + sequence + QStringLiteral(".NEXTVAL FROM DUAL"));
        start = (query.Eof() ? 0 : query.Fields(0).AsInteger()) + 1;
    }
    const QString qualified = copy_.target_->KarsiSirket(sequence);
    // The sequence is dropped and created because its start cannot simply be set. No START WITH is
    // given, so Oracle begins an ascending sequence at its MINVALUE, here the start value.
    for (const QString& statement : {QStringLiteral("DROP SEQUENCE ") + qualified,
                                     QStringLiteral("create sequence ") + qualified +
                                         QStringLiteral(" increment by 1 maxvalue 9999999999 minvalue ") +
                                         QString::number(start) + QStringLiteral(" nocycle nocache order")}) {
        data::TXQuery ddl;
        ddl.DDLStatement = true;
        ddl.Execute(Immediate(statement));
    }
}

// On SQL Server the dated tables continue after their highest number and the emptied transaction
// tables begin anew. On Oracle the sequences are recreated first and those of the dated entries
// set afterwards. On AS400 nothing is done.
void YearEmptying::Reseed()
{
    const auto& entries = DatedTables();
    if (OnMsSql()) {
        for (std::size_t i = 1; i < entries.size(); ++i)
            ReseedDated(entries[i]);
        for (const char* name : TransactionTables()) {
            const QString table = QStringLiteral("TBL") + transfer::AsciiUpper(QLatin1String(name));
            data::TXQuery query;
            query.RecSQL(QStringLiteral("SELECT TABLE_NAME, IDENT_SEED(TABLE_NAME) AS IDENT_SEED,"
                                        "IDENT_CURRENT(TABLE_NAME) AS IDENT_CURR FROM INFORMATION_SCHEMA.TABLES "
                                        "WHERE table_name=") +
                         core::Trnk(table) + QStringLiteral(" and TABLE_TYPE='BASE TABLE' "));
            // IDENT_SEED is null for a table without an identity column, where CHECKIDENT would
            // fail, so just tables with a positive seed go on.
            if (query.Eof() || query.FieldByName(QStringLiteral("IDENT_SEED")).AsInteger() <= 0)
                continue;
            DdlQuery ddl(copy_.newCompany_);
            // After a Truncate the next row gets 1 itself; after the Delete fallback it gets 1
            // plus the increment.
            ddl.query.Execute(QStringLiteral("DBCC CHECKIDENT (") + table + QStringLiteral(", RESEED, 1)"));
        }
    } else if (OnOracle()) {
        // The names are read out first because recreating sequences changes user_sequences while
        // it would still be open.
        QStringList sequences;
        {
            data::TXQuery query;
            query.RecSQL(QStringLiteral("select sequence_name from user_sequences"));
            for (query.First(); !query.Eof(); query.Next())
                sequences << query.Fields(0).AsString();
        }
        for (const QString& sequence : sequences)
            RecreateSequence(sequence, -1);
        // Has to follow the general loop: for entries with a Seq it replaces the carried-on start
        // with one derived from the rows in the table.
        for (const auto& entry : entries)
            ReseedDated(entry);
    }
}

// Counterpart of the LogTriggerOff calls made while emptying and deleting. With sourceLogs false
// it returns at once and the log triggers stay as they are.
void YearEmptying::LogTriggersOn(bool sourceLogs)
{
    if (!sourceLogs)
        return;
    for (const char* name : TransactionTables())
        LogTriggerOn(QString::fromLatin1(name));
    const auto& entries = DatedTables();
    for (std::size_t i = 1; i < entries.size(); ++i)
        LogTriggerOn(QString::fromLatin1(entries[i].Name));
    // These two are named on their own, besides the two lists. A further table outside the lists
    // whose log trigger is turned off needs its own line here.
    LogTriggerOn(QStringLiteral("CASABIT"));
    LogTriggerOn(QStringLiteral("BNKHESSABIT"));
}

} // namespace yearend
