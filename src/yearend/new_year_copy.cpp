/*
 * Carries a company over into its next year, either into a separate new company or, in the
 * same-company mode, by backing it up and then emptying the live one. OkBtnClick checks the
 * entries, asks for consent and starts ProcessBody through processProc, once for a separate
 * company and twice for the same one. ProcessBody settles source, new company and closing date in
 * members that the later steps read, then runs LogTableMove and CopyBody. CopyBody creates and
 * registers the database, then hands this object to YearEmptying and YearResets, with logging off
 * until they are done.
 */
#include "yearend/new_year_copy.h"

#include "yearend/sql_steps.h"
#include "yearend/year_emptying.h"
#include "yearend/year_resets.h"

#include "core/family_entries.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "erp/data_shortcuts.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/text_format.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

namespace yearend {

using core::Message;
using core::Module;

namespace {

// Several of these texts are filled through platform::Format, so the placeholders of a text and
// the argument list at its call have to change together.
constexpr Message NoYear{Module::Palso, 533};
constexpr Message NoCompanyName{Module::Palso, 534};
constexpr Message CompanyExistsElsewhere{Module::Palso, 535};
constexpr Message NoBackupCompany{Module::Palso, 760};
constexpr Message ReuseQuestion1{Module::Palso, 378};
constexpr Message ReuseQuestion2{Module::Palso, 379};
constexpr Message ReuseQuestion3{Module::Palso, 380};
constexpr Message CreateQuestion{Module::Palso, 381};
constexpr Message BackupReuseQuestion{Module::Palso, 763};
constexpr Message BackupCreateQuestion1{Module::Palso, 762};
constexpr Message BackupCreateQuestion2{Module::Palso, 761};
constexpr Message YearNotInteger{Module::Palso, 884};
constexpr Message InvalidCompanyName{Module::Palso, 882};
constexpr Message NotTheCompanysYear{Module::Palso, 1903};
constexpr Message CompanyIsItself{Module::Palso, 1913};
constexpr Message CheckingDatabase{Module::Palso, 536};
constexpr Message MovingLog{Module::Palso, 537};
constexpr Message EmptyingLog{Module::Palso, 538};
constexpr Message CheckingDateLanguage{Module::Palso, 539};
constexpr Message CheckingCharacterSet{Module::Palso, 540};
constexpr Message CheckingSort{Module::Palso, 541};
constexpr Message WrongDateLanguage{Module::Palso, 383};
constexpr Message WrongCharacterSet{Module::Palso, 384};
constexpr Message WrongSort{Module::Palso, 385};
constexpr Message LibraryMissing{Module::Palso, 518};
constexpr Message EntryMissing{Module::Palso, 519};
constexpr Message NoBackupFolder{Module::Palso, 520};
constexpr Message PreparingServer{Module::Palso, 521};
constexpr Message BackingUp{Module::Palso, 522};
constexpr Message BackupFailed{Module::Palso, 523};
constexpr Message BackupFailedOnServer{Module::Palso, 679};
constexpr Message Creating{Module::Palso, 524};
constexpr Message CreationFailed{Module::Palso, 525};
constexpr Message CopyingVersions{Module::Palso, 526};
constexpr Message Registering{Module::Palso, 527};
constexpr Message UpdatingCompanyList{Module::Palso, 528};
constexpr Message PreparingNewYear{Module::Palso, 529};
constexpr Message RestoringLogging{Module::Palso, 728};

const QString CrLf = QStringLiteral("\r\n");

core::TBasisClass* Session()
{
    return core::CurrentG_V();
}

QString SystemTable(const QString& table)
{
    return core::CrossDBTableName(QStringLiteral("VORELK"), table);
}

// Asked by both LogTableMove and CopyBody: where it is true the log is set aside before the copy
// and brought back after it, so both have to use the same limit.
bool LowerThan9018()
{
    return !core::OnayliSurumKontrol(9, 0, 18, false);
}

} // namespace

NewYearCopy::NewYearCopy(NewYearOptions options, Callbacks callbacks)
    : options_(std::move(options)), callbacks_(std::move(callbacks))
{
}

void NewYearCopy::Log(const QString& text)
{
    // Counted even when no hataYaz callback is set, so a failure is not lost just because nobody
    // displays it.
    ++errorCount_;
    if (callbacks_.hataYaz)
        callbacks_.hataYaz(text);
}

// Gives the closing date of the year and, through fiscalStart, the month in which the fiscal year
// starts. Without maliAy the date is the last day of the year as LocalizationConvert gives it, and
// the start month is "1". fiscalStart may be null.
platform::TDateTime NewYearCopy::TransferDate(int year, bool maliAy, QString* fiscalStart)
{
    using core::LocalizationConvert;
    platform::TDateTime date = LocalizationConvert::GetLastDayDateOfYear(platform::TDateTime::FromDate(year, 1, 1));
    QString first = QStringLiteral("1");
    if (maliAy) {
        if (auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1))
            first = parameters->FieldByName(QStringLiteral("BASAY")).AsString().trimmed();
        // A start month of 4 and the year 2023 give 1 April 2023 less one day, so 31 March 2023. A
        // start month of 0, 1 or empty keeps the last day of the year and is reported as "1"
        // below.
        if (first != QLatin1String("0") && first != QLatin1String("1") && !first.isEmpty())
            date = platform::TDateTime::FromDate(year, first.toInt(), 1).AddDays(-1);
        if (first.isEmpty() || first == QLatin1String("0"))
            first = QStringLiteral("1");
    }
    if (fiscalStart)
        *fiscalStart = first;
    return date;
}

// Every refusal returns before a run is started, so a wrong entry changes nothing in the
// databases. The entries are trimmed and the names put in upper case in options_ itself, because
// ProcessBody reads them from there again. processProc has to be set; the callbacks for focus,
// progress and questions may be empty.
void NewYearCopy::OkBtnClick()
{
    auto refuse = [&](NewYearField field, const QString& text) {
        if (callbacks_.focus)
            callbacks_.focus(field);
        if (callbacks_.progress)
            callbacks_.progress(text);
    };
    // Without an ask callback the answer counts as no, and no run is started.
    auto ask = [&](const QString& text) { return callbacks_.ask && callbacks_.ask(text); };
    options_.yil = options_.yil.trimmed();
    options_.pzvSir = options_.pzvSir.trimmed().toUpper();
    options_.yedekSir = options_.yedekSir.trimmed().toUpper();
    if (options_.yil.isEmpty())
        return refuse(NewYearField::Yil, core::MesajGetir(NoYear));
    if (options_.pzvSir.isEmpty())
        return refuse(NewYearField::PzvSir, core::MesajGetir(NoCompanyName));
    if (options_.sameCompany && options_.yedekSir.isEmpty())
        return refuse(NewYearField::YedekSir, core::MesajGetir(NoBackupCompany));
    // Both reach SQL as they stand: a year that is no integer and a name the company rules refuse stop here.
    const auto year = platform::TryStrToInt(options_.yil);
    if (!year)
        return refuse(NewYearField::Yil, core::MesajGetir(YearNotInteger));
    // The year closed is the current company's: another would date the new company and its balances wrongly.
    if (options_.sourceYear > 0 && *year != options_.sourceYear) {
        const QString source = QString::number(options_.sourceYear);
        return refuse(NewYearField::Yil, platform::Format(core::MesajGetir(NotTheCompanysYear),
                                                          {options_.yil, options_.sourceCompany, source, source,
                                                           QString::number(options_.sourceYear + 1)}));
    }
    // The year typed is the one being closed: 2023 leads to a new company for 2024.
    const QString newYear = QString::number(*year + 1);
    // In the same-company mode the backup is the company that may have to be created, so its name
    // is the one held to the naming rules.
    const QString& typed = options_.sameCompany ? options_.yedekSir : options_.pzvSir;
    if (!core::SirketKoduGecerliMi(typed))
        return refuse(options_.sameCompany ? NewYearField::YedekSir : NewYearField::PzvSir,
                      typed + QLatin1Char(' ') + core::MesajGetir(InvalidCompanyName));

    // The company logged in cannot be its own next year: say so, not that it belongs to another company.
    if (!options_.sameCompany && options_.pzvSir == options_.sourceCompany.trimmed().toUpper())
        return refuse(NewYearField::PzvSir, platform::Format(core::MesajGetir(CompanyIsItself),
                                                             {options_.pzvSir, options_.pzvSir + newYear}));

    auto run = [&](HazirlikOpr operation, bool createDB) {
        return callbacks_.processProc([this, operation, createDB] { ProcessBody(operation, createDB); });
    };

    if (!options_.sameCompany) {
        bool createDB = true;
        const QString found =
            Scalar(QStringLiteral("SELECT SIRKET FROM ") + SystemTable(QStringLiteral("SIRKETLER30")) +
                   QStringLiteral(" WHERE SIRKET = ") + core::Trnk(options_.pzvSir));
        if (!found.isEmpty()) {
            // A company that already exists is accepted only when it is the stored target of the
            // current one. It is then used again after a question, without creating a database;
            // any other existing company is refused.
            if (found.toUpper() != options_.storedTarget.trimmed().toUpper())
                return refuse(NewYearField::PzvSir,
                              platform::Format(core::MesajGetir(CompanyExistsElsewhere), {options_.pzvSir}));
            if (!ask(platform::Format(core::MesajGetir(ReuseQuestion1), {options_.pzvSir}) + CrLf +
                     platform::Format(core::MesajGetir(ReuseQuestion2), {options_.pzvSir, newYear}) + CrLf +
                     core::MesajGetir(ReuseQuestion3)))
                return;
            createDB = false;
        } else if (!ask(platform::Format(core::MesajGetir(CreateQuestion), {options_.pzvSir, newYear}))) {
            return;
        }
        // Nothing follows this run, so how it ended is not looked at, unlike the backup run below.
        run(HazirlikOpr::DefaultPalso, createDB);
        return;
    }

    bool createDB = true;
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT SIRKET, PZVSIRKET FROM ") + SystemTable(QStringLiteral("SIRKETLER30")) +
                 QStringLiteral(" WHERE SIRKET = ") + core::Trnk(options_.yedekSir));
    if (!query.Eof()) {
        // PZVSIRKET of a backup names the company it was taken from, as UpdateCompanyList records
        // it. A listed company whose entry names another one is refused, because the run would
        // treat a foreign company as the backup.
        if (query.Fields(1).AsString().trimmed().toUpper() != options_.pzvSir)
            return refuse(NewYearField::YedekSir,
                          platform::Format(core::MesajGetir(CompanyExistsElsewhere), {options_.yedekSir}));
        if (!ask(core::MesajGetir(BackupReuseQuestion) + CrLf + core::MesajGetir(ReuseQuestion3)))
            return;
        createDB = false;
    } else if (!ask(core::MesajGetir(BackupCreateQuestion1) + CrLf +
                    platform::Format(core::MesajGetir(BackupCreateQuestion2), {options_.pzvSir, options_.yedekSir}))) {
        return;
    }
    const transfer::RunEnd first = run(HazirlikOpr::YedekSirket, createDB);
    // The second run empties the live company: only a backup that ended without an error may lead to it.
    if (first != transfer::RunEnd::Finished || (callbacks_.hasErrors && callbacks_.hasErrors()))
        return;
    // Read again because the backup run has just written the current company into this column.
    // When it matches, createDB is false, and the second run works on the live company instead of
    // creating one.
    createDB = Scalar(QStringLiteral("SELECT PZVSIRKET FROM ") + SystemTable(QStringLiteral("SIRKETLER30")) +
                      QStringLiteral(" WHERE SIRKET = ") + core::Trnk(options_.yedekSir))
                   .toUpper() != transfer::AktifSirket(true);
    run(HazirlikOpr::PalsoSirket, createDB);
}

// Called twice on the same object in the same-company mode, so the error count and the target of
// the first run are cleared before anything else.
void NewYearCopy::ProcessBody(HazirlikOpr operation, bool createDB)
{
    operation_ = operation;
    createDB_ = createDB;
    errorCount_ = 0;
    target_.reset();
    if (!options_.sameCompany)
        operation_ = HazirlikOpr::DefaultPalso;
    switch (operation_) {
    case HazirlikOpr::DefaultPalso:
        newCompany_ = options_.pzvSir.trimmed().toUpper();
        source_ = transfer::AktifSirket(true);
        break;
    case HazirlikOpr::YedekSirket:
        newCompany_ = options_.yedekSir.trimmed().toUpper();
        source_ = transfer::AktifSirket(true);
        break;
    case HazirlikOpr::PalsoSirket:
        newCompany_ = options_.pzvSir.trimmed().toUpper();
        // The direction turns round for the second run. With company ABC and backup ABC23, the
        // first run copies ABC to ABC23; the second takes ABC23 as the source and makes ABC the
        // new year.
        source_ = options_.yedekSir.trimmed().toUpper();
        break;
    }
    year_ = static_cast<int>(platform::StrToInt(options_.yil.trimmed()));
    // Set before the steps below, together with the start month of the fiscal year, since both
    // depend on the year entered.
    pzvTar_ = TransferDate(year_, options_.maliAy, &fiscalStart_);
    LogTableMove();
    // A false result is turned into an exception, so that the run does not end like one that
    // succeeded.
    if (!CopyBody())
        throw platform::EAbort();
}

// Moves the source's log into a table of the VORELK database before the company is copied, so that
// the copy is made without the log rows; on Oracle the language settings are checked as well. The
// move is made only when a database is to be created and the version test asks for it. For source
// ABC the table is ABCLOG.
void NewYearCopy::LogTableMove()
{
    if (callbacks_.progress)
        callbacks_.progress(core::MesajGetir(CheckingDatabase));
    const auto* session = Session();
    const auto type = DatabaseType();
    if (createDB_ && session && session->VorelkPrgId() <= 1 && LowerThan9018()) {
        if (callbacks_.progress)
            callbacks_.progress(platform::Format(core::MesajGetir(MovingLog), {source_}));
        const QString store = SystemTable(source_ + QStringLiteral("LOG"));
        const QString log = core::CrossDBTableName(source_, QStringLiteral("TBLVORELKLOG"));
        // The condition 1=2 matches no row, so the statement only tells whether the table can be
        // opened. If it can, the log is neither copied nor emptied, and the rows already stored
        // are kept.
        if (!Opens(QStringLiteral("SELECT COUNT(*) FROM ") + store + QStringLiteral(" WHERE 1=2"))) {
            // Each database has its own way to create a table from a query: Oracle takes CREATE
            // TABLE AS, AS400 wants brackets and WITH DATA, and the rest use SELECT INTO.
            if (type == core::TDataBaseType::dtOracle)
                Run(QStringLiteral("CREATE TABLE ") + store + QStringLiteral(" AS SELECT * FROM ") + log);
            else if (type == core::TDataBaseType::dtAS400)
                Run(QStringLiteral("CREATE TABLE ") + store + QStringLiteral(" AS (SELECT * FROM ") + log +
                    QStringLiteral(") WITH DATA"));
            else
                Run(QStringLiteral("SELECT * INTO ") + store + QStringLiteral(" FROM ") + log);
            if (callbacks_.progress)
                callbacks_.progress(core::MesajGetir(EmptyingLog));
            YearEmptying::SwitchConstraints(source_, QStringLiteral("TBLVORELKLOG"), false);
            try {
                // TRUNCATE is the quick way but can be refused, for instance on a table that
                // foreign keys refer to; DELETE then empties it row by row.
                Run(QStringLiteral("TRUNCATE TABLE ") + log);
            } catch (const platform::Exception&) {
                Run(QStringLiteral("DELETE FROM ") + log);
            }
            YearEmptying::SwitchConstraints(source_, QStringLiteral("TBLVORELKLOG"), true);
        }
        if (type == core::TDataBaseType::dtOracle)
            YearEmptying::Recompile(source_);
    }
    if (type == core::TDataBaseType::dtOracle)
        CheckOracleSettings();
}

// Stops at the first setting that does not fit, with a log entry, a warning and an exception,
// before CopyBody creates a company. The value is put in upper case before it is compared: a
// character set of AL32UTF8, for example, is not in its list and ends the run.
void NewYearCopy::CheckOracleSettings()
{
    struct Setting {
        Message progress;
        const char* name;
        QStringList allowed;
        Message wrong;
    };
    const Setting settings[] = {
        {CheckingDateLanguage, "NLS_DATE_LANGUAGE", {QStringLiteral("TURKISH")}, WrongDateLanguage},
        {CheckingCharacterSet,
         "NLS_CHARACTERSET",
         {QStringLiteral("WE8ISO8859P9"), QStringLiteral("TR8MSWIN1254")},
         WrongCharacterSet},
        {CheckingSort, "NLS_SORT", {QStringLiteral("BINARY")}, WrongSort},
    };
    for (const auto& setting : settings) {
        if (callbacks_.progress)
            callbacks_.progress(core::MesajGetir(setting.progress));
        const QString value = Scalar(QStringLiteral("SELECT Value FROM v$nls_parameters Where Parameter=") +
                                     core::Trnk(QString::fromLatin1(setting.name)))
                                  .toUpper();
        if (!setting.allowed.contains(value)) {
            const QString text = core::MesajGetir(setting.wrong);
            Log(text);
            core::ShowVorelkMesaj(text, core::MessageKind::Warning);
            throw platform::EAbort();
        }
    }
}

// The order matters: the company has to exist and be listed before it can be opened as target, and
// logging and triggers have to be off before the emptying starts. The result is false after any
// step that failed.
bool NewYearCopy::CopyBody()
{
    const auto type = DatabaseType();
    // SQL Server goes in even when no database is to be created, because CreateCompany also
    // prepares the server and then returns early.
    if (createDB_ || type == core::TDataBaseType::dtMsSQL) {
        if (!CreateCompany())
            return false;
    }
    UpdateCompanyList();
    // A backup has to stay a full copy, so its run ends before anything is emptied.
    if (operation_ == HazirlikOpr::YedekSirket)
        return !Errors();

    if (callbacks_.progress)
        callbacks_.progress(core::MesajGetir(PreparingNewYear));
    // Looked up in the company list, so it can only come after the new company has been registered
    // there.
    target_ = transfer::TargetCompany::Listed(newCompany_);
    if (!target_) {
        Log(newCompany_ + core::AktifMesajGetir(128));
        return false;
    }
    if (LowerThan9018()) {
        const QString store = SystemTable(source_ + QStringLiteral("LOG"));
        if (Opens(QStringLiteral("SELECT COUNT(*) FROM ") + store + QStringLiteral(" WHERE 1=2"))) {
            const QString columns =
                QStringLiteral("SUBE_KODU,WORKPLACEID,TARIH,MODNO,PRGNO,TABLENAME,LOGINNAME,VORELKUSERID,"
                               "ISLEMTURU,MENUBASLIK,LOGBUFFERNEW,LOGBUFFEROLD,CLIENTNAME,EXTERNALPROGRAM");
            if (callbacks_.progress)
                callbacks_.progress(QStringLiteral("VorelkLog dosyası geri alınıyor"));
            // The columns are named on both sides, so the copy does not depend on their order in
            // the two tables. The stored table is dropped only after its rows are back in the
            // source.
            Run(QStringLiteral("INSERT INTO ") + core::CrossDBTableName(source_, QStringLiteral("TBLVORELKLOG")) +
                QStringLiteral(" ( ") + columns + QStringLiteral(") SELECT ") + columns + QStringLiteral(" FROM ") +
                store);
            Run(QStringLiteral("DROP TABLE ") + store);
        }
    }
    // Keeps the mass changes below out of the log; RestoreLogging brings each branch's flag back
    // afterwards.
    Run(QStringLiteral("UPDATE ") + target_->KarsiSirket(QStringLiteral("TBLLOGPARAM")) +
        QStringLiteral(" SET LOGTUTULSUN=") + core::Trnk(QStringLiteral("0")));

    YearEmptying emptying(*this);
    // With the triggers still on nothing may be emptied, so a failure here ends the run.
    if (!emptying.TriggersOff())
        return false;
    {
        // From here on the twelve triggers come back on however the body ends.
        auto triggersOn = emptying.TriggersOnAtExit();
        emptying.Run();
        // The resets work on tables that have already been emptied, and prices are converted after
        // them, only when redenomination is on.
        YearResets resets(*this);
        resets.Run();
        if (transfer::RedenominationOn())
            resets.ConvertPrices();
        // Comes after the last mass change, so that neither the emptying nor the resets are
        // logged.
        RestoreLogging();
        emptying.LogTriggersOn(SourceLogs());
        // Finish comes before Errors() is asked, so the triggers are back on by the time the
        // result is decided.
        triggersOn.Finish();
    }
    return !Errors();
}

// True when at least one row of the source keeps a log: with flags 0, 1 and 0 the count is 1. The
// new company cannot be asked, since its flags were set to 0 before the emptying. An empty answer
// counts as 0.
bool NewYearCopy::SourceLogs() const
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") +
                  core::CrossDBTableName(source_, QStringLiteral("TBLLOGPARAM")) +
                  QStringLiteral(" WHERE LOGTUTULSUN = '1' "))
               .toInt() > 0;
}

void NewYearCopy::RestoreLogging()
{
    if (callbacks_.progress)
        callbacks_.progress(platform::Format(core::MesajGetir(RestoringLogging), {newCompany_}));
    // The flags come from the source: in the same-company mode the new year's own table was zeroed above.
    const QString table = target_->KarsiSirket(QStringLiteral("TBLLOGPARAM"));
    // Each row takes the flag of the same SUBE_KODU in the source, so the source may hold only one
    // row per branch; a branch it does not have ends up with NULL. target_ has to be set, as
    // CopyBody does before calling this.
    Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET LOGTUTULSUN= (SELECT LOGTUTULSUN FROM ") +
        core::CrossDBTableName(source_, QStringLiteral("TBLLOGPARAM")) + QStringLiteral(" WHERE SUBE_KODU = ") + table +
        QStringLiteral(".SUBE_KODU)"));
}

// Does the database work through an object from a library loaded at run time: it backs up the
// source, builds the new company from that backup, carries over the version records and lists the
// company. Failures that end it are logged first and give false; exceptions from the library are
// raised again under its name. With createDB_ off only the preparation is done.
bool NewYearCopy::CreateCompany()
{
    const auto* session = Session();
    const auto type = DatabaseType();
    const QString path = (session ? session->OrtakProgDir() : QString()) + core::DBCreateLibrary;
    const auto library = platform::FindLibrary(core::DBCreateLibrary);
    if (!library) {
        Log(platform::Format(core::MesajGetir(LibraryMissing), {path}) + QStringLiteral("(0)"));
        return false;
    }
    const auto* entry = library->Find(core::GetVorelkDataBaseEntry);
    if (!entry) {
        Log(platform::Format(core::MesajGetir(EntryMissing), {path}));
        return false;
    }
    QString folder = type == core::TDataBaseType::dtMsSQL ? options_.backupFolder.trimmed() : QString();
    // On Oracle the user picks the folder, and only when a backup will be taken; an empty choice
    // ends the run before anything has been written. SQL Server uses the folder from the options,
    // other databases an empty one.
    if (createDB_ && type == core::TDataBaseType::dtOracle) {
        folder = callbacks_.chooseFolder ? callbacks_.chooseFolder(QStringLiteral("Backup dizini seçiniz")) : QString();
        if (folder.isEmpty()) {
            Log(core::MesajGetir(NoBackupFolder));
            return false;
        }
    }
    // Declared after library and therefore released before it, since the object comes from that
    // library.
    core::VorelkDataBaseRef creator;
    try {
        if (!(*entry)(static_cast<std::int32_t>(type), session ? session->DB_HostName() : QString(),
                      session ? session->DataBaseName() : QString(), session ? session->DB_UserName() : QString(),
                      session ? session->DB_PassWord() : QString(), 1, creator) ||
            !creator) {
            Log(platform::Format(core::MesajGetir(EntryMissing), {path}));
            return false;
        }
        if (type == core::TDataBaseType::dtMsSQL) {
            if (callbacks_.progress)
                callbacks_.progress(core::MesajGetir(PreparingServer));
            creator->MSSQLHazirlik();
        }
        // Placed after the server preparation, which a run without a new database needs too.
        if (!createDB_)
            return true;
        if (callbacks_.progress)
            callbacks_.progress(core::MesajGetir(BackingUp));
        if (!creator->YedekAl(source_, session ? session->DB_PassWord() : QString(), folder)) {
            QString text = core::MesajGetir(BackupFailed);
            if (type == core::TDataBaseType::dtMsSQL)
                text += CrLf + core::MesajGetir(BackupFailedOnServer);
            Log(text + CrLf + creator->LastError());
            return false;
        }
        // On Oracle the password is worked out from the new company's name, used as both user and
        // password; elsewhere from the session's own login. Without a session it is empty.
        const QString password = !session ? QString()
                                 : type == core::TDataBaseType::dtOracle
                                     ? session->CalcDBPassword(type, newCompany_, newCompany_)
                                     : session->CalcDBPassword(type, session->DB_UserName(), session->DB_PassWord());
        if (callbacks_.progress)
            callbacks_.progress(core::MesajGetir(Creating));
        if (!creator->YedektenOlustur(0, folder, source_, newCompany_, password, 1)) {
            Log(core::MesajGetir(CreationFailed) + CrLf + creator->LastError());
            return false;
        }
        if (callbacks_.progress)
            callbacks_.progress(core::MesajGetir(CopyingVersions));
        creator->IslemGoster(QStringLiteral("DBUpdate"), QStringLiteral("DBUpdate kayıtları aktarılıyor"));
        // A failure here is logged but does not stop the run, so the company is still registered
        // below.
        if (!creator->DBUpdateKayitlariniAktar(0, source_, newCompany_))
            Log(creator->LastError());
        if (callbacks_.progress)
            callbacks_.progress(core::MesajGetir(Registering));
        creator->IslemGoster(QStringLiteral("Şirketler Listesi"), QStringLiteral("Yeni şirket ekleniyor"));
        // UpdateCompanyList only updates rows and never inserts one, so without this entry the new
        // company would stay without a year and could not be found as target.
        if (!creator->SirketListesineEkle(newCompany_, 0)) {
            Log(creator->LastError());
            return false;
        }
    } catch (const platform::Exception& error) {
        // Whatever kind of platform exception came in, it leaves as a plain one whose text starts
        // with the library's name.
        throw platform::Exception(core::DBCreateLibrary + QLatin1Char('\n') + error.Message());
    }
    return true;
}

// Records in the company list where each company goes and which year it holds. For 2023 a separate
// new company gives the source row PZVSIRKET with the new name and PZVYIL 2023, and the new row
// SIRKETYILI 2024. The statements only change rows that exist, so the company has to be registered
// first.
void NewYearCopy::UpdateCompanyList()
{
    if (callbacks_.progress)
        callbacks_.progress(core::MesajGetir(UpdatingCompanyList));
    const QString table = SystemTable(QStringLiteral("sirketler30"));
    const QString yil = QString::number(year_);
    const QString nextYear = QString::number(year_ + 1);
    auto transferRow = [&](const QString& of, const QString& to) {
        Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET PZVSIRKET = ") + core::Trnk(to) +
            QStringLiteral(",PZVYIL = ") + yil + QStringLiteral(" WHERE SIRKET = ") + core::Trnk(of));
    };
    auto yearRow = [&] {
        Run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET SIRKETYILI = ") + nextYear +
            QStringLiteral(" WHERE SIRKET = ") + core::Trnk(newCompany_));
    };
    switch (operation_) {
    case HazirlikOpr::DefaultPalso:
        transferRow(source_, newCompany_);
        yearRow();
        break;
    case HazirlikOpr::YedekSirket:
        // The backup company's row records the current company and the year it closes.
        transferRow(newCompany_, source_);
        break;
    // The live company keeps its name and only moves on a year; the link to it was already written
    // by the backup run.
    case HazirlikOpr::PalsoSirket: yearRow(); break;
    }
}

} // namespace yearend
