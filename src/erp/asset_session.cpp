/*
 * Tracks the calling thread's fixed-asset session and fills a session's list of account-code
 * substitutions for one branch. FillIslemHesKodlari chooses between the automation kernel and a
 * TXQuery and hands either to ReadSubstitutions as a row walker, so both routes share the same
 * statements and filter. A stack global takes its session from a data global, and activating it
 * makes that session current after the base class has done its part. The current session is a
 * plain pointer that owns nothing.
 */
#include "erp/asset_session.h"

#include "core/session_lists.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/automation_kernel.h"

#include <functional>

namespace erp {

namespace {

thread_local TDG_VClass* currentDG_V = nullptr;

// Registration happens while static objects are initialized. The name must equal what
// TDG_VClass::GetSGProviderClassName returns.
const bool providerRegistered = [] {
    core::RegisterSGProvider(QStringLiteral("TDGVSGProvider"), std::make_shared<TDGVSGProvider>());
    return true;
}();

// Reads a named field of the current row.
using FieldReader = std::function<platform::Variant(const QString& name)>;
// Runs a statement and calls back once per row, in order.
using RowWalker = std::function<void(const QString& sql, bool noLock, const std::function<void(const FieldReader&)>&)>;

// The branch row is read first because its unit and head-office flag shape the filter of the
// second statement. The walks run one after the other, never nested, since a walker reuses one
// record set.
void ReadSubstitutions(const RowWalker& walk, core::TIslemHesKodlari& list, std::int32_t ProfSube)
{
    bool found = false;
    std::int32_t unit = -1;
    bool headOffice = false;
    walk(QStringLiteral(" SELECT ISLETME_KODU, MERKEZMI FROM TBLSUBELER  WHERE SUBE_KODU = ") +
             QString::number(ProfSube),
         true, [&](const FieldReader& field) {
             // Only the first branch row counts.
             if (found)
                 return;
             found = true;
             unit = static_cast<std::int32_t>(field(QStringLiteral("ISLETME_KODU")).ToInt());
             headOffice = field(QStringLiteral("MERKEZMI")).ToString() == QLatin1String("E");
         });
    walk(QStringLiteral("SELECT * FROM TBLHESKODESLES ") + SubstitutionFilter(found, unit, headOffice, ProfSube), false,
         [&](const FieldReader& field) {
             list.Add({field(QStringLiteral("IslemTipi")).ToString(), field(QStringLiteral("KAYNAKHESKOD")).ToString(),
                       field(QStringLiteral("HEDEFHESKOD")).ToString()});
         });
}

// Gives the kernel's null fields the form of an empty text before the row callbacks convert them.
platform::Variant NullAsEmpty(const platform::Variant& value)
{
    return value.IsNull() ? platform::Variant(QString()) : value;
}

} // namespace

// Rows marked -1 pass every filter built here. Branch 3 of unit 2 sees units -1 and 2 and, within
// them, branches -1 and 3; a head office is not narrowed by branch; a found branch with unit 0
// gets no filter at all.
QString SubstitutionFilter(bool branchFound, std::int32_t unit, bool headOffice, std::int32_t branch)
{
    // An unknown branch yields IN (-1,-1), so only rows marked -1 for the unit remain.
    const std::int32_t B = branchFound ? unit : -1;
    const bool noUnit = branchFound && unit == 0;
    const bool head = branchFound && headOffice;
    QString filter;
    if (!noUnit)
        filter = QStringLiteral("  WHERE ( ISLETME_KODU IN (-1,") + QString::number(B) + QStringLiteral(") ) ");
    if (!head && !noUnit)
        filter += (filter.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                  QStringLiteral(" (SUBE_KODU IN (-1,") + QString::number(branch) + QStringLiteral(") )");
    return filter;
}

// Clears the pointer of the destroying thread only; another thread that still has this session
// current must reset its own.
TDG_VClass::~TDG_VClass()
{
    if (currentDG_V == this)
        currentDG_V = nullptr;
}

void TDG_VClass::SetSirket_Kodu(const QString& value)
{
    if (value == FSirket_Kodu)
        return;
    FSirket_Kodu = value;
    SetTblWhrFNValue(value);
}

// The base class runs first and the list is then emptied, so the result holds only what is read
// here and repeated calls do not pile up duplicates. A missing list, or one of another type, ends
// the call quietly.
void TDG_VClass::FillIslemHesKodlari(core::TDataBaseType DBType, const QString& DBName, const QString& DBUserName,
                                     const QString& DBPassword, std::int32_t ProfSube)
{
    core::TBasisClass::FillIslemHesKodlari();
    auto* list = dynamic_cast<core::TIslemHesKodlari*>(IslemHesKodlari());
    if (!list)
        return;
    list->Clear();

    if (core::PrgParamBool(QStringLiteral("ENTEGRASYON"), QStringLiteral("VRNEXTAPI"))) {
        // The walker keeps a reference into this kernel, so the kernel has to live until
        // ReadSubstitutions returns.
        const TDemVrnOpObj kernel(DBName, DBUserName, DBPassword, false);
        platform::DispatchObject& records = *kernel.Query;
        ReadSubstitutions(
            [&records](const QString& sql, bool, const std::function<void(const FieldReader&)>& row) {
                // Closes the record set on every way out, also when Open or a row callback throws.
                // An exception leaving a destructor would end the program, hence the catch.
                struct Closer {
                    platform::DispatchObject& records;
                    ~Closer()
                    {
                        try {
                            records.Call(kernel_members::Close);
                        } catch (...) {
                            // The record set is left behind with its kernel.
                        }
                    }
                } closer{records};
                records.Call(kernel_members::Open, {platform::Variant(sql)});
                const FieldReader field = [&records](const QString& name) {
                    return NullAsEmpty(records.Call(kernel_members::FieldByName, {platform::Variant(name)}));
                };
                // Eof is tested before the first row, so an empty result calls nothing back.
                while (!records.Get(kernel_members::Eof).ToBool()) {
                    row(field);
                    records.Call(kernel_members::Next);
                }
            },
            *list, ProfSube);
        return;
    }

    data::TXQuery query;
    // The login must be switched before the first statement, so that both statements read the
    // integrated company's database.
    query.SwitchMultiLogin(core::TVorelkProgram::npProf, DBType, DBName, DBUserName, DBPassword);
    ReadSubstitutions(
        [&query](const QString& sql, bool noLock, const std::function<void(const FieldReader&)>& row) {
            // The same query serves both statements, so it is closed before its text is replaced.
            query.Close();
            query.SetSQL(noLock ? data::SQLWithNoLock(sql) : sql);
            query.Open();
            const FieldReader field = [&query](const QString& name) { return query.FieldByName(name).AsVariant(); };
            for (; !query.Eof(); query.Next())
                row(field);
            query.Close();
        },
        *list, ProfSube);
}

TDG_VClass* CurrentDG_V()
{
    return currentDG_V;
}

// The caller keeps ownership and must keep the session alive while it is current; null clears it.
void SetCurrentDG_V(TDG_VClass* session)
{
    currentDG_V = session;
}

// DataGlobal must not be null. A basis class that is not a TDG_VClass leaves FDG_V null, and
// Activate then clears the current session.
TDGVStackGlobal::TDGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal)
    : core::TBasisStackGlobal(DataGlobal), FDG_V(dynamic_cast<TDG_VClass*>(DataGlobal->BasisClass()))
{
}

void TDGVStackGlobal::Activate()
{
    core::TBasisStackGlobal::Activate();
    SetCurrentDG_V(FDG_V);
}

// Takes the session from the data global passed in, not from FDG_V, so what becomes current here
// may differ from what Activate sets.
void TDGVStackGlobal::RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal)
{
    core::TBasisStackGlobal::RestoreFromDataGlobal(DataGlobal);
    SetCurrentDG_V(dynamic_cast<TDG_VClass*>(DataGlobal.BasisClass()));
}

// Captures the session, rights, main form and bridge as they are on the calling thread at this
// moment.
std::shared_ptr<core::IStackGlobal> TDGVSGProvider::GetCurrentStackGlobal() const
{
    (void)providerRegistered;
    return std::make_shared<TDGVStackGlobal>(core::NewDataGlobal(
        CurrentDG_V(), core::CurrentModulRights(), core::ApplicationMainFormHandle(), core::CurrentBridgeGlobal()));
}

std::shared_ptr<core::IStackGlobal> TDGVSGProvider::GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const
{
    return std::make_shared<TDGVStackGlobal>(DG);
}

} // namespace erp
