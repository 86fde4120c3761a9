#include "app/login.h"

#include "app/command_line.h"
#include "app/company_setup.h"
#include "app/database_login.h"
#include "core/binary_tree.h"
#include "core/session_binding.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "erp/session_services.h"
#include "family/automation_kernel.h"
#include "family/connection_library.h"
#include "mrp/mrp_parameters.h"
#include "platform/db/driver.h"
#include "platform/library.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace app {

namespace {

namespace db = platform::db;

// What the servers answer for a table of a database that is not there: SQL Server and the embedded server
// (invalid object, no such database) and Oracle (ORA-00942).
constexpr int MissingObjectErrors[] = {208, 911, 942};

// The user group of administrators, as the company's set-up stores it.
constexpr std::int32_t AdministratorGroup = -999;
// Language numbers of the session.
constexpr std::uint8_t TurkishLanguage = 0;
constexpr std::uint8_t EnglishLanguage = 1;
// Rights bits of the user-program table.
constexpr int ViewBit = 1;
constexpr int InsertBit = 2;
constexpr int UpdateBit = 4;
constexpr int DeleteBit = 8;
// A user without a date lock of their own may touch every date a record can carry.
const platform::TDateTime LockBegin = platform::TDateTime::FromDate(1900, 1, 1);
const platform::TDateTime LockEnd = platform::TDateTime::FromDate(9999, 12, 31);

struct ProgramRights {
    std::int16_t module = 0;
    std::int16_t program = 0;
    erp::RightsRecord record;
};

// Who logs in where, as the host's own tables say.
struct Account {
    QString company;
    QString title;
    int year = 0;
    QString version;
    std::int16_t unit = 0;
    std::int16_t branch = 0;
    QString unitName;
    QString userName;
    std::int32_t user = 0;
    std::int32_t group = 0;
    // The user's own date lock.
    platform::TDateTime lockBegin = LockBegin;
    platform::TDateTime lockEnd = LockEnd;
    std::vector<ProgramRights> rights; // of a user who is no administrator
};

// The first line of a server's or the data layer's text, which is the one that says what went wrong.
QString FirstLine(const QString& text)
{
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    return text.trimmed();
}

db::ResultSet Rows(db::Connection& connection, const QString& sql, const std::vector<db::Parameter>& parameters)
{
    const auto result = connection.Run(sql, parameters);
    const auto* rows = result.LastRowSet();
    return rows ? *rows : db::ResultSet{};
}

// A table of another database: a SQL Server database, or an Oracle schema.
QString TableOf(db::ServerKind kind, const QString& database, const QString& table)
{
    return database + (kind == db::ServerKind::Oracle ? QStringLiteral(".") : QStringLiteral("..")) + table;
}

std::uint16_t VersionPart(const QString& version, int index)
{
    return static_cast<std::uint16_t>(version.split(QLatin1Char('.')).value(index).toUInt());
}

class AccountReader {
public:
    AccountReader(const LoginOptions& options, const QString& company)
    {
        account_.company = company;
        account_.unit = static_cast<std::int16_t>(options.unit.value_or(0));
        account_.branch = static_cast<std::int16_t>(options.branch.value_or(0));
        account_.userName = options.user.isEmpty() ? QString::fromLatin1(DefaultUser) : options.user;
        try {
            connection_ = db::Connect(DatabaseSettings(options, {}));
        } catch (const platform::Exception& error) {
            throw ELoginError(QStringLiteral("cannot reach the database server: %1").arg(FirstLine(error.Message())));
        }
        kind_ = connection_->Kind();
    }

    Account Read()
    {
        ReadCompany();
        ReadBranch();
        ReadUser();
        if (account_.group != AdministratorGroup)
            ReadRights();
        return account_;
    }

private:
    db::ResultSet Company(const QString& table, const QString& sql, const std::vector<db::Parameter>& parameters)
    {
        try {
            return Rows(*connection_, sql.arg(TableOf(kind_, account_.company, table)), parameters);
        } catch (const db::DatabaseError& error) {
            throw ELoginError(
                QStringLiteral("company %1 cannot be read: %2").arg(account_.company, FirstLine(error.First().text)));
        }
    }

    void ReadCompany()
    {
        db::ResultSet rows;
        try {
            rows = Rows(*connection_,
                        QStringLiteral("SELECT SIRKETYILI, UNVAN, VERSIYON FROM %1 WHERE SIRKET = ?")
                            .arg(TableOf(kind_, QLatin1String(SystemDatabase), QStringLiteral("SIRKETLER30"))),
                        {{account_.company}});
        } catch (const db::DatabaseError& error) {
            // Without the system database no company exists on this server; any other failure, such as a full
            // disk, is told as it is.
            if (std::ranges::find(MissingObjectErrors, error.First().number) == std::end(MissingObjectErrors))
                throw ELoginError(
                    QStringLiteral("the system database cannot be read: %1").arg(FirstLine(error.First().text)));
        }
        if (rows.rows.empty())
            throw ELoginError(QStringLiteral("unknown company %1").arg(account_.company));
        const auto& row = rows.rows.front();
        account_.year = static_cast<int>(row[0].ToInt());
        account_.title = row[1].ToString();
        account_.version = row[2].ToString();
    }

    void ReadBranch()
    {
        const auto rows =
            Company(QStringLiteral("TBLSUBELER"),
                    QStringLiteral("SELECT S.SUBE_KODU FROM %1 S WHERE S.SUBE_KODU = ? AND S.ISLETME_KODU = ? "
                                   "AND COALESCE(S.AKTIF, 'H') = 'E'"),
                    {{int(account_.branch)}, {int(account_.unit)}});
        if (rows.rows.empty())
            throw ELoginError(QStringLiteral("unknown branch %1 of business unit %2 in company %3")
                                  .arg(account_.branch)
                                  .arg(account_.unit)
                                  .arg(account_.company));
        const auto unit =
            Company(QStringLiteral("TBLISLETMELER"),
                    QStringLiteral("SELECT ISLETME_ADI FROM %1 WHERE ISLETME_KODU = ?"), {{int(account_.unit)}});
        if (!unit.rows.empty())
            account_.unitName = unit.rows.front()[0].ToString();
    }

    // The user table keeps names scrambled; the scrambler takes ASCII letters in either case as upper case. A name
    // stored before the scrambler kept within code page 1254 is found in its earlier form.
    void ReadUser()
    {
        QString stored = account_.userName;
        core::ScrambleText10(stored, true);
        const auto find = [this](const QString& scrambled) {
            return Company(QStringLiteral("TBLKULLANP"),
                           QStringLiteral("SELECT KULLANICI_NO, GRUPKODU, KULLANICI_ISIM, KILIT_BASTAR, "
                                          "KILIT_BITTAR FROM %1 "
                                          "WHERE KULLANICI_ISIM = ? AND COALESCE(AKTIF, 'E') = 'E'"),
                           {{scrambled}});
        };
        auto rows = find(stored);
        const bool storedEarlier = rows.rows.empty();
        for (const QString& earlier : core::EarlierScrambledNames10(account_.userName))
            if (rows.rows.empty())
                rows = find(earlier);
        if (rows.rows.empty())
            throw ELoginError(QStringLiteral("unknown user %1 in company %2").arg(account_.userName, account_.company));
        account_.user = static_cast<std::int32_t>(rows.rows.front()[0].ToInt());
        account_.group = static_cast<std::int32_t>(rows.rows.front()[1].ToInt());
        account_.userName = rows.rows.front()[2].ToString();
        if (storedEarlier)
            core::EarlierScrambleText10(account_.userName, false);
        else
            core::ScrambleText10(account_.userName, false);
        const auto& row = rows.rows.front();
        if (!row[3].IsNull() && !row[4].IsNull()) {
            const auto first = row[3].ToDate();
            const auto last = row[4].ToDate();
            if (first.Value() > LockBegin.Value() && first.Value() <= last.Value()) {
                account_.lockBegin = first;
                account_.lockEnd = last;
            }
        }
    }

    // The rights of the user and of the user's group, in the branch or shared by all branches: a right of
    // either counts; the first date range that is one is the program's.
    void ReadRights()
    {
        const auto rows = Company(QStringLiteral("TBLKULLANPROGP"),
                                  QStringLiteral("SELECT MODUL_NO, PROGRAM_NO, HAKLAR, YEDEK5, YEDEK6 FROM %1 "
                                                 "WHERE KULLANICI_NO IN (?, ?) AND SUBE_KODU IN (-1, ?) "
                                                 "ORDER BY MODUL_NO, PROGRAM_NO, SUBE_KODU DESC, KULLANICI_NO"),
                                  {{int(account_.user)}, {int(account_.group)}, {int(account_.branch)}});
        std::map<std::pair<int, int>, erp::RightsRecord> programs;
        for (const auto& row : rows.rows) {
            auto& record = programs[{static_cast<int>(row[0].ToInt()), static_cast<int>(row[1].ToInt())}];
            const auto bits = row[2].ToInt();
            record.view = record.view || (bits & ViewBit);
            record.insert = record.insert || (bits & InsertBit);
            record.update = record.update || (bits & UpdateBit);
            record.remove = record.remove || (bits & DeleteBit);
            const auto first = row[3].ToDate();
            const auto last = row[4].ToDate();
            if (record.first.Value() <= LockBegin.Value() && first.Value() > LockBegin.Value() &&
                last.Value() >= first.Value()) {
                record.first = first;
                record.last = last;
            }
        }
        for (const auto& [key, record] : programs)
            account_.rights.push_back(
                {static_cast<std::int16_t>(key.first), static_cast<std::int16_t>(key.second), record});
    }

public:
    // The connection that read the account, for the login to keep.
    std::unique_ptr<db::Connection> TakeConnection() { return std::move(connection_); }

private:
    Account account_;
    std::unique_ptr<db::Connection> connection_;
    db::ServerKind kind_ = db::ServerKind::SqlServer;
};

void FillSession(erp::TG_VClass& session, const LoginOptions& options, const Account& account)
{
    const bool embedded = options.server.isEmpty();
    const bool oracle = !embedded && options.dbType == QLatin1String("oracle");
    session.SetDataBaseType(oracle ? core::TDataBaseType::dtOracle : core::TDataBaseType::dtMsSQL);
    session.SetDB_HostName(embedded ? QString() : options.server);
    session.SetDB_UserName(options.dbUser);
    session.SetDB_PassWord(embedded ? QString() : QString::fromLocal8Bit(qgetenv("PALSO_DB_PASSWORD")));
    // On Oracle the company is the schema login, which this sets with its password.
    session.SetDataBaseName(account.company);
    session.SetSirk_Adi(account.title);
    session.SetSirketYili(static_cast<std::uint16_t>(account.year));
    session.OnayliVer().SetMajor(VersionPart(account.version, 0));
    session.OnayliVer().SetMinor(VersionPart(account.version, 1));
    session.OnayliVer().SetRelease(VersionPart(account.version, 2));
    session.SetIsletme_Kodu(account.unit);
    session.SetIsletme_Adi(account.unitName);
    session.SetVorelk_Sube(account.branch);
    session.SetVorelk_User(account.user);
    session.SetVorelk_UserGrp(account.group);
    session.SetVorelk_User_Name(account.userName);
    session.SetAdminMi(account.group == AdministratorGroup);
    session.SetVrnUser_tKilit_Bas(account.lockBegin);
    session.SetVrnUser_TKilit_Bit(account.lockEnd);
    if (options.language == QLatin1String("tr"))
        session.SetVorelk_Dil(TurkishLanguage);
    else if (options.language == QLatin1String("en"))
        session.SetVorelk_Dil(EnglishLanguage);
    // Both drivers carry text as Unicode, so no letter is sent as another code.
    session.SetAutoTranslateChar(true);
}

family::ConnectionTarget TargetOf(const LoginOptions& options)
{
    family::ConnectionTarget target;
    if (options.server.isEmpty()) {
        target.driver = QStringLiteral("embedded");
        target.dataFolder = options.DataFolder();
    } else {
        target.driver = QStringLiteral("odbc");
        target.odbcDriver = OdbcDriverSetting();
    }
    return target;
}

// The parameter tables' queries and what production planning read of them belong to one login.
void ClearParameterCache()
{
    if (auto* cache = data::CacheQueryInstance())
        cache->ClearAllQuery();
    mrp::ResetMrpCaches();
}

} // namespace

// Each member undoes in its destructor what it did, so the members are declared in the order of the login's
// steps: they are undone in the reverse order, whether the login ends or fails half-way.
struct Login::State {
    // Puts back the connection library that was installed before.
    struct LibraryRestore {
        std::shared_ptr<const platform::Library> previous = platform::FindLibrary(data::ConnectionLibraryFile);
        ~LibraryRestore()
        {
            if (previous)
                platform::RegisterLibrary(*previous);
            else
                platform::UnregisterLibrary(data::ConnectionLibraryFile);
        }
    } library;

    // The connection that read the account, open while the login lasts.
    std::unique_ptr<db::Connection> accountConnection;

    // Puts back the thread's slots as they were.
    struct SlotsRestore {
        core::TBasisClass* session = core::CurrentSession();
        core::TBasisClass* erpSession = core::CurrentG_V();
        core::TRecordTree* rights = core::CurrentModulRights();
        std::shared_ptr<core::IQlzGlobal> bridge = core::CurrentBridgeGlobal();
        ~SlotsRestore()
        {
            core::SetCurrentSession(session);
            core::SetCurrentG_V(erpSession);
            core::SetCurrentModulRights(rights);
            core::SetCurrentBridgeGlobal(bridge);
        }
    } threadSlots;

    std::unique_ptr<core::TRecordTree> rights;
    std::unique_ptr<erp::TG_VClass> session;

    // The cached parameter queries belong to this login's company and branch.
    struct CacheClear {
        CacheClear() { ClearParameterCache(); }
        ~CacheClear() { ClearParameterCache(); }
    };
    std::optional<CacheClear> cache;

    // Holds the login's connection, so that the session row is removed on the connection that registered it.
    std::unique_ptr<data::TXQuery> parameters;

    struct SessionRow {
        erp::TG_VClass* session = nullptr;
        ~SessionRow()
        {
            if (!session)
                return;
            try {
                session->VrnSessionAyarla(false);
            } catch (const std::exception&) {
                // The row names a connection that ends with the login; a failed removal must not stop the exit.
            }
        }
    } row;
};

Login::Login(const LoginOptions& options) : state_(std::make_unique<State>())
{
    const QString company = options.company.trimmed().toUpper();
    if (company.isEmpty())
        throw ELoginError(QStringLiteral("no company given: --company NAME"));
    if (!IsCompanyName(company))
        throw ELoginError(QStringLiteral("unknown company %1").arg(company));
    AccountReader reader(options, company);
    const Account account = reader.Read();
    state_->accountConnection = reader.TakeConnection();

    family::InstallConnectionLibrary(TargetOf(options));
    // The sibling modules' sessions reach their companies where this login reaches its own.
    family::InstallAutomationKernel(TargetOf(options));
    erp::InstallSessionServices();

    auto& state = *state_;
    state.rights = std::make_unique<core::TRecordTree>(erp::RightsRecordSize);
    for (const auto& program : account.rights)
        erp::AddRightsRecord(*state.rights, program.module, program.program, program.record);
    state.session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    FillSession(*state.session, options, account);
    core::ActivateDataGlobal(core::NewDataGlobal(state.session.get(), state.rights.get(), 0, nullptr));

    try {
        state.cache.emplace();
        state.parameters = std::make_unique<data::TXQuery>();
        state.session->ParamDoldur(*state.parameters);
        state.session->SetMerkezMi(account.branch == state.session->MerkezKodu());
        state.session->VrnSessionAyarla(true);
        state.row.session = state.session.get();
    } catch (const platform::Exception& error) {
        throw ELoginError(QStringLiteral("cannot open company %1: %2").arg(company, FirstLine(error.Message())));
    }
}

Login::~Login() = default;

erp::TG_VClass& Login::Session() const
{
    return *state_->session;
}

int RunLoggedIn(const LoginOptions& options, const std::function<int(Login& login)>& work)
{
    std::unique_ptr<Login> login;
    try {
        login = std::make_unique<Login>(options);
    } catch (const platform::Exception& error) {
        std::fprintf(stderr, "palso: %s\n", FirstLine(error.Message()).toUtf8().constData());
        return ExitRefused;
    }
    return work(*login);
}

} // namespace app
