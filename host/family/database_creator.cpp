/*
 * Makes a new company database out of an existing one, through one interface with a variant for
 * each kind of server. The caller gets a creator from the library entry, takes a backup with
 * YedekAl and then calls YedektenOlustur on the same object, since the backup's place is
 * remembered only there. Operations that can fail run inside Guarded, which turns an exception
 * into false and keeps its text for LastError. The Oracle variant refuses to make companies.
 */
#include "family/database_creator.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session_types.h"
#include "core/text_helpers.h"
#include "family/embedded_driver.h"
#include "platform/db/driver.h"
#include "platform/db/odbc_connection_string.h"

#include <QDir>

namespace family {

namespace {

using core::Message;
using core::Module;

constexpr Message NoCompanyOnOracle{Module::Palso, 881};
constexpr Message InvalidCompanyName{Module::Palso, 882};
constexpr Message NoBackupTaken{Module::Palso, 883};

const QString SystemDatabase = QStringLiteral("VORELK");
// The server refuses to create a database that exists.
constexpr int DatabaseExistsError = 1801;

// Writes a text as a Unicode SQL literal with its quotes doubled: O'Neil becomes N'O''Neil'. It is
// used where the text is built into the statement instead of being passed as a parameter.
QString Literal(const QString& text)
{
    return QStringLiteral("N'") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString ErrorText(const platform::Exception& error)
{
    // A database error holds a list of server messages, of which the first is shown; other
    // exceptions have just their own message.
    if (const auto* database = dynamic_cast<const platform::db::DatabaseError*>(&error))
        return database->First().text;
    return error.Message();
}

// What every kind of server shares: the connection, the company list and the version records.
class Creator : public core::IVorelkDataBase {
public:
    explicit Creator(std::unique_ptr<platform::db::Connection> connection) : connection_(std::move(connection)) {}

    bool SirketListesineEkle(const QString& newCompany, std::int32_t) override
    {
        // Running it again for a listed company adds nothing and still answers true. The markers
        // are filled by position, so the name is passed once for the check and once for the
        // insert.
        return Guarded(newCompany, [&] {
            connection_->Run(QStringLiteral(R"(
                IF NOT EXISTS (SELECT 1 FROM VORELK..SIRKETLER30 WHERE SIRKET = ?)
                    INSERT INTO VORELK..SIRKETLER30 (SIRKET, KAYITTARIHI) VALUES (?, GETDATE()))"),
                             {{newCompany}, {newCompany}});
        });
    }

    bool DBUpdateKayitlariniAktar(std::int32_t, const QString& source, const QString& newCompany) override
    {
        // A new company takes over the source's row with the present time as its record date; for
        // one already listed only VERSIYON is changed. The five values follow the markers in
        // order: new, new, source for the insert, then source, new for the update.
        return Guarded(newCompany, [&] {
            connection_->Run(QStringLiteral(R"(
                IF NOT EXISTS (SELECT 1 FROM VORELK..SIRKETLER30 WHERE SIRKET = ?)
                    INSERT INTO VORELK..SIRKETLER30 (SIRKET, SIRKETYILI, UNVAN, ISLETME_KODU, VERSIYON, KAYITTARIHI)
                    SELECT ?, SIRKETYILI, UNVAN, ISLETME_KODU, VERSIYON, GETDATE()
                    FROM VORELK..SIRKETLER30 WHERE SIRKET = ?
                ELSE
                    UPDATE VORELK..SIRKETLER30
                    SET VERSIYON = (SELECT S.VERSIYON FROM VORELK..SIRKETLER30 S WHERE S.SIRKET = ?)
                    WHERE SIRKET = ?)"),
                             {{newCompany}, {newCompany}, {source}, {source}, {newCompany}});
        });
    }

    void IslemGoster(const QString& title, const QString& text) override
    {
        lastProgress_ = title + QStringLiteral(": ") + text;
    }

    QString LastError() const override { return lastError_; }

protected:
    // Runs an operation; a failure becomes false with its text.
    template <typename Action>
    bool Guarded(const QString& company, Action action)
    {
        // Cleared first, so that after a success LastError is empty and not left from an earlier
        // call.
        lastError_.clear();
        // Names are checked before the action runs, because the SQL Server statements put them
        // between square brackets. An empty name means there is none to check, as in
        // MSSQLHazirlik.
        if (!company.isEmpty() && !core::SirketKoduGecerliMi(company)) {
            lastError_ = company + QLatin1Char(' ') + core::MesajGetir(InvalidCompanyName);
            return false;
        }
        try {
            action();
            // Only platform exceptions become false; others pass through to the caller.
            return true;
        } catch (const platform::Exception& error) {
            lastError_ = ErrorText(error);
            return false;
        }
    }

    std::unique_ptr<platform::db::Connection> connection_;
    QString lastError_;
    QString lastProgress_;
};

// The embedded server: the backup is a consistent copy of the database file, the new company is made from it.
class EmbeddedCreator : public Creator {
public:
    EmbeddedCreator(std::unique_ptr<platform::db::Connection> connection, QString dataFolder)
        : Creator(std::move(connection)), dataFolder_(std::move(dataFolder))
    {
    }

    bool MSSQLHazirlik() override { return true; }

    bool YedekAl(const QString& source, const QString&, const QString& folder) override
    {
        return Guarded(source, [&] {
            // A blank folder means "backup" under the data folder, made if it is not there.
            const QString place = folder.trimmed().isEmpty() ? dataFolder_ + QStringLiteral("/backup") : folder;
            if (!QDir().mkpath(place))
                throw platform::Exception(place);
            const QString file = QDir(place).filePath(source + QStringLiteral(".bak"));
            BackupDatabase(*connection_, source, file);
            // Noted only after the backup has succeeded, since an exception above skips this line.
            backups_[source] = file;
        });
    }

    bool YedektenOlustur(std::int32_t, const QString&, const QString& source, const QString& newCompany, const QString&,
                         std::int32_t) override
    {
        if (!core::SirketKoduGecerliMi(source))
            return Guarded(source, [] {});
        return Guarded(newCompany, [&] {
            const auto backup = backups_.find(source);
            // A backup file left on disk by another object is not looked for; YedekAl must have
            // run on this one.
            if (backup == backups_.end())
                throw platform::Exception(core::MesajGetir(NoBackupTaken));
            RestoreDatabase(*connection_, backup->second, newCompany);
        });
    }

private:
    QString dataFolder_;
    // Backup file by source company, for this object's lifetime.
    std::map<QString, QString> backups_;
};

// SQL Server: BACKUP DATABASE and RESTORE DATABASE with the files moved to the new company's names.
class MsSqlCreator : public Creator {
public:
    using Creator::Creator;

    bool MSSQLHazirlik() override
    {
        // A small query whose result is ignored; it only shows whether the server answers.
        return Guarded({}, [&] { connection_->Run(QStringLiteral("SELECT @@VERSION")); });
    }

    bool YedekAl(const QString& source, const QString&, const QString& folder) override
    {
        return Guarded(source, [&] {
            connection_->Run(MsSqlBackupStatement(source, folder));
            // Built by the same function as the path inside the statement, so the restore reads
            // the very file that was written.
            backups_[source] = MsSqlBackupFile(source, folder);
        });
    }

    bool YedektenOlustur(std::int32_t, const QString&, const QString& source, const QString& newCompany, const QString&,
                         std::int32_t) override
    {
        if (!core::SirketKoduGecerliMi(source))
            return Guarded(source, [] {});
        // Tells a failure of the restore from one of the checks before it, and so decides whether
        // the cleanup below may drop the database.
        bool created = false;
        const bool done = Guarded(newCompany, [&] {
            const auto backup = backups_.find(source);
            if (backup == backups_.end())
                throw platform::Exception(core::MesajGetir(NoBackupTaken));
            // DB_ID gives NULL for a name the server does not know; any other value means the
            // database is there. The error raised then looks like the server's own, and created is
            // still false, so the existing database is not dropped.
            const auto exists = connection_->Run(QStringLiteral("SELECT DB_ID(") + Literal(newCompany) + ')');
            const auto* rows = exists.LastRowSet();
            if (rows && !rows->rows.empty() && !rows->rows.front().front().IsNull())
                throw platform::db::DatabaseError(
                    {{QStringLiteral("42000"), DatabaseExistsError,
                      QStringLiteral("Database '") + newCompany + QStringLiteral("' already exists."), 16}});
            // Lists the files inside the backup, one row each, with the logical name first and the
            // physical path second.
            const auto files =
                connection_->Run(QStringLiteral("RESTORE FILELISTONLY FROM DISK = ") + Literal(backup->second));
            QString moves;
            if (const auto* list = files.LastRowSet()) {
                int index = 0;
                for (const auto& file : list->rows) {
                    const QString logical = file[0].ToString();
                    const QString physical = file[1].ToString();
                    // The server may run on Windows or Linux, so either separator can be the last
                    // one.
                    const int slash =
                        std::max(physical.lastIndexOf(QLatin1Char('\\')), physical.lastIndexOf(QLatin1Char('/')));
                    const QString dot = physical.mid(physical.lastIndexOf(QLatin1Char('.')));
                    // Without MOVE the restore would aim at the source company's own files. For
                    // the new company BETA, D:\Data\ACME.mdf goes to D:\Data\BETA.mdf and the
                    // second file, D:\Data\ACME_log.ldf, to D:\Data\BETA_2.ldf; the number keeps
                    // files with the same ending apart.
                    moves += QStringLiteral(", MOVE ") + Literal(logical) + QStringLiteral(" TO ") +
                             Literal(physical.left(slash + 1) + newCompany +
                                     (index++ ? QStringLiteral("_") + QString::number(index) : QString()) + dot);
                }
            }
            // Set just before the restore, not after it, as a restore that breaks off can already
            // have made the database.
            created = true;
            connection_->Run(QStringLiteral("RESTORE DATABASE [") + newCompany + QStringLiteral("] FROM DISK = ") +
                             Literal(backup->second) + QStringLiteral(" WITH RECOVERY") + moves);
        });
        // A restore that failed half-way leaves no company behind; only the database it was making is dropped.
        if (!done && created) {
            try {
                // Run directly and not through Guarded, which would clear the restore's error
                // text; an error of the drop is swallowed for the same reason.
                connection_->Run(QStringLiteral("IF DB_ID(") + Literal(newCompany) +
                                 QStringLiteral(") IS NOT NULL DROP DATABASE [") + newCompany + QLatin1Char(']'));
            } catch (const platform::Exception&) {
            }
        }
        return done;
    }

private:
    std::map<QString, QString> backups_;
};

// Oracle: a company is a schema of the instance, which this library cannot make.
class OracleCreator : public core::IVorelkDataBase {
public:
    bool MSSQLHazirlik() override { return true; }
    bool YedekAl(const QString&, const QString&, const QString&) override { return Refuse(); }
    bool YedektenOlustur(std::int32_t, const QString&, const QString&, const QString&, const QString&,
                         std::int32_t) override
    {
        return Refuse();
    }
    bool SirketListesineEkle(const QString&, std::int32_t) override { return Refuse(); }
    bool DBUpdateKayitlariniAktar(std::int32_t, const QString&, const QString&) override { return Refuse(); }
    void IslemGoster(const QString&, const QString&) override {}
    // The same message at any time, whichever call was refused.
    QString LastError() const override { return core::MesajGetir(NoCompanyOnOracle); }

private:
    static bool Refuse() { return false; }
};

} // namespace

// Gives the backup's path as the server sees it: ACME and D:\Backup give D:\Backup\ACME_PALSO.bak.
// With a blank folder the bare name is left, which SQL Server puts in its default backup folder. A
// separator already at the end, of either kind, is not doubled.
QString MsSqlBackupFile(const QString& source, const QString& folder)
{
    const QString name = source + QStringLiteral("_PALSO.bak");
    if (folder.trimmed().isEmpty())
        return name;
    const QString trimmed = folder.trimmed();
    const bool separated = trimmed.endsWith(QLatin1Char('\\')) || trimmed.endsWith(QLatin1Char('/'));
    return trimmed + (separated ? QString() : QStringLiteral("\\")) + name;
}

// The source goes between brackets as it is, so its name must have been checked before; YedekAl
// does this through Guarded.
QString MsSqlBackupStatement(const QString& source, const QString& folder)
{
    // INIT overwrites earlier backups in the file, so the restore finds the new one and not an
    // older set. COPY_ONLY leaves the server's regular series of backups undisturbed.
    return QStringLiteral("BACKUP DATABASE [") + source + QStringLiteral("] TO DISK = ") +
           Literal(MsSqlBackupFile(source, folder)) + QStringLiteral(" WITH INIT, COPY_ONLY");
}

platform::Library DatabaseCreatorTable(ConnectionTarget target)
{
    platform::Library library(core::DBCreateLibrary);
    library.Add(core::GetVorelkDataBaseEntry,
                [target](std::int32_t type, const QString& host, const QString&, const QString& user,
                         const QString& password, std::int32_t, core::VorelkDataBaseRef& creator) {
                    // Needs no connection, so host and login are not used here.
                    if (type == static_cast<std::int32_t>(core::TDataBaseType::dtOracle)) {
                        creator = std::make_shared<OracleCreator>();
                        return true;
                    }
                    // For an unknown type the answer is false and the creator is left as it was.
                    if (type != static_cast<std::int32_t>(core::TDataBaseType::dtMsSQL))
                        return false;
                    platform::db::ConnectionSettings settings;
                    settings.driver = target.driver;
                    settings.user = user;
                    settings.password = password;
                    settings.dataFolder = target.dataFolder;
                    if (target.driver == QLatin1String("embedded")) {
                        // The connection is made here, outside Guarded, so an exception from it
                        // does not end up in LastError.
                        creator = std::make_shared<EmbeddedCreator>(platform::db::Connect(settings), target.dataFolder);
                        return true;
                    }
                    // Only a real server needs the host; the embedded one has already been dealt
                    // with above.
                    settings.server = host;
                    if (!target.odbcDriver.isEmpty())
                        settings.options[QString::fromLatin1(platform::db::odbc::DriverNameOption)] = target.odbcDriver;
                    creator = std::make_shared<MsSqlCreator>(platform::db::Connect(settings));
                    return true;
                });
    return library;
}

void InstallDatabaseCreator(ConnectionTarget target)
{
    platform::RegisterLibrary(DatabaseCreatorTable(std::move(target)));
}

} // namespace family
