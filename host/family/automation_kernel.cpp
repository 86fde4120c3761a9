/*
 * Provides the automation kernel as a registered library whose entry creates a Kernel object.
 * Callers open a company through it, which makes a database connection, and then ask for record
 * sets on that company. Each record set shares ownership of its company, so the connection stays
 * open while any of them is alive. Queries are read whole into memory, and moving through the rows
 * does not touch the database. Operations that have no implementation here throw an exception that
 * says so.
 */
#include "family/automation_kernel.h"

#include "erp/automation_kernel.h"
#include "platform/db/driver.h"

namespace family {

namespace {

using platform::Variant;
namespace db = platform::db;

// Says plainly what the kernel cannot do in this installation.
[[noreturn]] void NotHere(const char* what)
{
    throw platform::Exception(QStringLiteral("The automation kernel offers no %1 here.").arg(QLatin1String(what)));
}

// The only owner of its connection, which closes with the company; record sets reach it through
// Connection().
class Company : public platform::DispatchObject {
public:
    explicit Company(std::unique_ptr<db::Connection> connection) : connection_(std::move(connection)) {}

    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<Company> members{
            "Company",
            {platform::Method("LookUp", &Company::LookUp), platform::Method("DateToDBText", &Company::DateToDBText),
             platform::Method("EarlierIntegrationRecords", &Company::EarlierIntegrationRecords)}};
        return members;
    }

    db::Connection& Connection() const { return *connection_; }

    // The unnamed parameters keep the shape of the call, and every call ends in an exception.
    // NotHere is marked noreturn, which is why no value is returned.
    QString LookUp(const QString&, const QString&, const QString&, int, const QString&, const QString&, int,
                   const QString&, const QString&, int, const QString&, const QString&, int, const QString&,
                   const QString&, int, const QString&, const QString&, int, const QString&)
    {
        NotHere("lookup window");
    }
    QString DateToDBText(platform::TDateTime date)
    {
        // The quotes are part of the result, so it goes into a statement as it is:
        // '2024-03-05T14:30:00'. SQL Server reads the form with T the same way under every date
        // format setting. Fractions of a second are dropped.
        return QLatin1Char('\'') + date.ToQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
               QLatin1Char('\'');
    }
    void EarlierIntegrationRecords(int, const QString&, const QString&, int, int) { NotHere("accounting integration"); }

private:
    std::unique_ptr<db::Connection> connection_;
};

// A forward-only cursor over a copy of the rows. `row_` is the index of the current row, and at or
// past the row count there is none, which is also the state before Open and after Close.
class RecordSet : public platform::DispatchObject {
public:
    explicit RecordSet(std::shared_ptr<Company> company) : company_(std::move(company)) {}

    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<RecordSet> members{
            "RecordSet",
            {platform::Method("Open", &RecordSet::Open), platform::Property("Eof", &RecordSet::Eof),
             platform::Method("FieldByName", &RecordSet::FieldByName), platform::Method("Next", &RecordSet::Next),
             platform::Method("Close", &RecordSet::Close)}};
        return members;
    }

    void Open(const QString& sql)
    {
        // Run comes before any change to the members: if the statement throws, the earlier rows
        // and position remain.
        const auto result = company_->Connection().Run(sql);
        // The set is copied because `result` ends with this method. With several row sets the last
        // one counts; with none, the record set is empty and Eof is true at once.
        rows_ = result.LastRowSet() ? *result.LastRowSet() : db::ResultSet{};
        row_ = 0;
    }
    bool Eof() const { return row_ >= rows_.rows.size(); }
    Variant FieldByName(const QString& name) const
    {
        // This check keeps `row_` within the rows for the access below.
        if (Eof())
            throw platform::Exception(QStringLiteral("The record set has no current row."));
        // Names match in any letter case, and with two columns of the same name the first one
        // wins.
        for (std::size_t column = 0; column < rows_.columns.size(); ++column)
            if (rows_.columns[column].name.compare(name, Qt::CaseInsensitive) == 0)
                return rows_.rows[row_][column];
        throw platform::Exception(QStringLiteral("Field '%1' not found").arg(name));
    }
    void Next()
    {
        // Never steps beyond the end: with two rows the index goes 0, 1, 2 and then stays at 2.
        if (!Eof())
            ++row_;
    }
    // Drops the rows but keeps the company, so Open can be called again on the same object.
    void Close()
    {
        rows_ = {};
        row_ = 0;
    }

private:
    std::shared_ptr<Company> company_;
    db::ResultSet rows_;
    std::size_t row_ = 0;
};

// The customer-account object: created for a company, with no operation of its own here.
class CustomerAccount : public platform::DispatchObject {
public:
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<CustomerAccount> members{"CustomerAccount", {}};
        return members;
    }
};

class Kernel : public platform::DispatchObject {
public:
    explicit Kernel(ConnectionTarget target) : target_(std::move(target)) {}

    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<Kernel> members{
            "Kernel",
            {platform::Method("OpenCompany", &Kernel::OpenCompany),
             platform::Method("NewRecordSet", &Kernel::NewRecordSet),
             platform::Method("NewCustomerAccount", &Kernel::NewCustomerAccount),
             platform::Method("Close", &Kernel::Close)}};
        return members;
    }

    // The installation's login, when it has one, opens the company; else the company's own.
    std::shared_ptr<Company> OpenCompany(int kind, const QString& database, const QString& installationUser,
                                         const QString& installationPassword, const QString& user,
                                         const QString& password, int)
    {
        db::ConnectionSettings settings;
        settings.driver = target_.driver;
        // Kind 0 is SQL Server; every other number is taken as Oracle.
        settings.kind = kind == 0 ? db::ServerKind::SqlServer : db::ServerKind::Oracle;
        settings.database = database;
        // User and password are chosen by the same test, so the two logins are never mixed: with
        // an installation user given, its password is used even if that is empty.
        settings.user = installationUser.isEmpty() ? user : installationUser;
        settings.password = installationUser.isEmpty() ? password : installationPassword;
        settings.dataFolder = target_.dataFolder;
        // The option is left out altogether when no ODBC driver is named, instead of being passed
        // as an empty text.
        if (!target_.odbcDriver.isEmpty())
            settings.options[QStringLiteral("driver")] = target_.odbcDriver;
        return std::make_shared<Company>(db::Connect(settings));
    }
    std::shared_ptr<RecordSet> NewRecordSet(std::shared_ptr<Company> company)
    {
        // Checked here because RecordSet::Open uses its company without a test.
        if (!company)
            throw platform::Exception(QStringLiteral("No company is open."));
        return std::make_shared<RecordSet>(std::move(company));
    }
    // The company is only checked for being open; the account keeps no reference to it and so does
    // not hold its connection.
    std::shared_ptr<CustomerAccount> NewCustomerAccount(std::shared_ptr<Company> company)
    {
        if (!company)
            throw platform::Exception(QStringLiteral("No company is open."));
        return std::make_shared<CustomerAccount>();
    }
    // Closing has no effect: companies and record sets are owned by whoever holds them and go on
    // working.
    void Close() {}

private:
    ConnectionTarget target_;
};

} // namespace

void InstallAutomationKernel(ConnectionTarget target)
{
    platform::Library library(erp::AutomationKernelLibrary);
    // The function keeps its own copy of `target`, and every call makes a new Kernel from it. The
    // return type is spelled out so that callers get the base pointer, not a pointer to Kernel.
    library.Add(erp::CoKernelEntry,
                [target]() -> std::shared_ptr<platform::DispatchObject> { return std::make_shared<Kernel>(target); });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
