// TVrnIntXQuery: the small query that rule scripts read the database through ("VrnDB"). Unlike the full query
// object it enters no session context (the query runs with the calling thread's connection settings), edits no
// records beyond insert, delete and cancel, and raises no events. Its SQL lines are the script's own until Open
// copies them into the query.
#pragma once

#include "core/automation_object.h"

#include <QString>
#include <memory>

class QObject;

namespace automation {
class TVrnField;
struct QueryFieldLife;
} // namespace automation
namespace data {
class TVrnStrings;
class TXQuery;
} // namespace data

namespace scripting {

inline const QString VorelkVclTypeLibrary = QStringLiteral("VorelkVCL50.Tlb");
inline const QString VorelkVclLibraryGuid = QStringLiteral("{77A3D54C-E8B1-4C73-97BF-EA512C7B625B}");
inline const QString IntXQueryInterfaceGuid = QStringLiteral("{7BDFF10E-D5C3-4484-A19D-160992E29623}");

class TVrnIntXQuery : public core::TBasisAutoIntfObject {
public:
    // A query of its own under AOwner, freed with the object; every open lands on the first row.
    explicit TVrnIntXQuery(QObject* AOwner);
    // Wraps Query; with FreeQuery the object frees it.
    TVrnIntXQuery(data::TXQuery* Query, bool FreeQuery);
    ~TVrnIntXQuery() override;
    TVrnIntXQuery(const TVrnIntXQuery&) = delete;
    TVrnIntXQuery& operator=(const TVrnIntXQuery&) = delete;

    data::TXQuery& Query() const { return *FXQuery; }

    void First();
    void Last();
    void Next();
    void Prior();
    // Copies the SQL lines into the query (even when empty) and opens it.
    void Open();
    void Close();
    bool Get_Found();
    bool Get_EOF();
    bool Get_BOF();
    // Field objects fail with "the field no longer exists" once the query closed, opened again or went.
    std::shared_ptr<automation::TVrnField> Get_Fields(int Index);
    int Get_FieldCount();
    bool Get_IsEmpty();
    int MoveBy(int Distance);
    // The SQL lines become SQL; the query opens it and tells whether a row came.
    bool RecSQL(const QString& SQL);
    // Runs a statement that returns no rows (an empty SQL: the query's own text); the lines stay as they are.
    void Execute(const QString& SQL);
    void Cancel();
    void Insert();
    void Delete();
    // The SQL lines themselves, not a copy.
    std::shared_ptr<data::TVrnStrings> Get_SQL();
    // Value becomes the SQL lines, and its text the query's SQL at once.
    void Set_SQL(const std::shared_ptr<data::TVrnStrings>& Value);
    // On an MS SQL session the name is looked up upper-cased.
    std::shared_ptr<automation::TVrnField> FieldByName(const QString& Name);
    int Get_VorelkProgram();
    int Get_DataBaseType();
    QString Get_DbHostName();
    QString Get_DataBaseName();
    QString Get_UserName();
    // Always empty: no script reads the database password.
    QString Get_Password();
    QString Get_Params(int Index);
    void Set_Params(int Index, const QString& Value);
    bool Get_Active();
    // True opens the query with the SQL it already holds (the lines are not copied); false closes it.
    void Set_Active(bool Value);

    void SwitchMultiLogin(int NP, int DBType, const QString& Ignored, const QString& DBPassWord,
                          const QString& DBUserName, const QString& DBName);

    static const platform::MemberTable& Members();

private:
    void Setup();

    data::TXQuery* FXQuery = nullptr;
    bool FMustFree = false;
    std::shared_ptr<data::TVrnStrings> FSQL;
    std::shared_ptr<automation::QueryFieldLife> life_;
};

} // namespace scripting
