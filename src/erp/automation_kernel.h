// TDemVrnOpObj: the fixed-asset side's handle on the product's automation kernel, one kernel and one opened ERP
// company shared by every instance, with the record sets and lookups an instance needs.
#pragma once

#include "platform/date_time.h"
#include "platform/dispatch.h"
#include "platform/library.h"

#include <QString>
#include <memory>

namespace erp {

struct Enteg_rec;

// The kernel's library and its one entry, which makes a new kernel object.
inline const QString AutomationKernelLibrary = QStringLiteral("VrnExtApi50.DLL");
inline constexpr platform::Entry<std::shared_ptr<platform::DispatchObject>()> CoKernelEntry{"CoKernel"};

// The kernel's members, by the names its objects answer to:
// kernel:  OpenCompany(kind 0 SQL Server / 1 other, database, registry user, registry password, user, password, 0)
//          gives the company; NewRecordSet(company), NewCustomerAccount(company); Close().
// company: LookUp(table, five field/caption/type triples, caption, restriction, return kind, master fields);
//          DateToDBText(date); EarlierIntegrationRecords(-1, reference key, yes/no, -1, -1).
// record set: Open(sql), Eof, FieldByName(name), Next(), Close().
// account integration: NewAccountRecord() gives a record whose fields are written by name.
namespace kernel_members {
inline const QString OpenCompany = QStringLiteral("OpenCompany");
inline const QString NewRecordSet = QStringLiteral("NewRecordSet");
inline const QString NewCustomerAccount = QStringLiteral("NewCustomerAccount");
inline const QString Close = QStringLiteral("Close");
inline const QString LookUp = QStringLiteral("LookUp");
inline const QString DateToDBText = QStringLiteral("DateToDBText");
inline const QString EarlierIntegrationRecords = QStringLiteral("EarlierIntegrationRecords");
inline const QString Open = QStringLiteral("Open");
inline const QString Eof = QStringLiteral("Eof");
inline const QString FieldByName = QStringLiteral("FieldByName");
inline const QString Next = QStringLiteral("Next");
inline const QString NewAccountRecord = QStringLiteral("NewAccountRecord");
} // namespace kernel_members

class TDemVrnOpObj {
public:
    TDemVrnOpObj(const QString& DBName, const QString& DBUserName, const QString& DBPassword, bool MoreQuery);
    ~TDemVrnOpObj();
    TDemVrnOpObj(const TDemVrnOpObj&) = delete;
    TDemVrnOpObj& operator=(const TDemVrnOpObj&) = delete;

    static std::shared_ptr<platform::DispatchObject> Kernel();
    static std::shared_ptr<platform::DispatchObject> Sirket();
    bool AccountRegistrationSupported() const { return true; }

    QString rehberAc(const QString& TableName, const QString& FieldName1, const QString& DispName1,
                     std::int32_t FieldType1, const QString& FieldName2, const QString& DispName2,
                     std::int32_t FieldType2, const QString& FieldName3, const QString& DispName3,
                     std::int32_t FieldType3, const QString& FieldName4, const QString& DispName4,
                     std::int32_t FieldType4, const QString& FieldName5, const QString& DispName5,
                     std::int32_t FieldType5, const QString& FormCaption, const QString& Restriction,
                     std::uint8_t RetType, const QString& MasterFields);
    QString VrnDateToDBStr(platform::TDateTime whichdate);
    bool EntegrasyonEskiKayitlar(const QString& EntRefkey, const QString& EvetHayir);
    void AddAccountRecordToList(platform::DispatchObject& AccountIntegration, const Enteg_rec& MuhaGecRecord);

    std::shared_ptr<platform::DispatchObject> Cari;
    std::shared_ptr<platform::DispatchObject> Query;
    std::shared_ptr<platform::DispatchObject> Casabit_q;
    std::shared_ptr<platform::DispatchObject> MuPlan_q;
    bool FMoreQuery = false;
};

// The number of live instances, which share the kernel.
int KernelUsers();

} // namespace erp
