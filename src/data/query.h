// TXQuery: the query of the framework: SQL text with markers, open and fetch through a provider, fields,
// posting with audit columns and defaults, the shared connection and the switch to another company.
#pragma once

#include "data/dataset.h"
#include "data/query_text.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace data {

class IXQuerySubCompInt;
class TIntSQLQuery;
class TQueryCS;
class TVorelkADOQuery;
class TXQuery;

enum TOpenFor { ofOpen, ofInsert, ofUpdate, ofDelete };

// How a field keeps its value in the current row.
enum class FieldKind { Text, Integer, Float, Boolean, DateTime, Blob, Bytes };

// One column of a query: reads and writes the query's current row.
class TXField {
public:
    TXField(TXQuery& query, int index, QString name, FieldKind kind, platform::db::ColumnType nativeType, int size);

    QString FieldName() const { return name_; }
    QString FullName() const { return name_; }
    int Index() const { return index_; }
    FieldKind Kind() const { return kind_; }
    platform::db::ColumnType NativeType() const { return nativeType_; }
    int Size() const { return size_; }
    bool IsText() const { return kind_ == FieldKind::Text || kind_ == FieldKind::Blob; }
    bool IsDate() const { return kind_ == FieldKind::DateTime; }

    platform::Variant AsVariant() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    platform::TDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    QString DisplayText() const { return AsString(); }

    void SetAsVariant(const platform::Variant& value);
    void SetAsString(const QString& value) { SetAsVariant(value); }
    void SetAsInteger(qint64 value) { SetAsVariant(static_cast<long long>(value)); }
    void SetAsFloat(double value) { SetAsVariant(value); }
    void SetAsDateTime(platform::TDateTime value) { SetAsVariant(value); }
    void SetAsBoolean(bool value) { SetAsVariant(value); }
    // Whether the value is still the NULL of a field that nothing has filled.
    bool IsNull() const { return AsVariant().IsNull(); }

    // The value converted to how this field keeps it.
    platform::Variant Convert(const platform::Variant& value) const;
    // The empty value of the field's kind (used by Insert and ClearInternalData).
    platform::Variant EmptyValue() const;

    QString DisplayLabel;
    int DisplayWidth = 0;
    // Of the result column: its digits, and whether it takes no NULL (an identity column is filled by the server).
    int Precision = 0;
    bool Required = false;
    QString EditMask;
    bool ReadOnly = true;
    // A text field named in ExtraFields, beyond the columns: read-only, never written.
    bool Extra = false;
    // An internal calculated column (a row-version column), never written.
    bool Internal = false;

private:
    TXQuery& query_;
    int index_;
    QString name_;
    FieldKind kind_;
    platform::db::ColumnType nativeType_;
    int size_;
};

class TXQuery : public TXVrnSet {
public:
    explicit TXQuery(QObject* owner = nullptr);
    // A query behind a data source, whose fields may be edited there.
    TXQuery(QObject* owner, bool canEdit);
    ~TXQuery() override;

    // SQL text.
    void AddSQL(const QString& line);
    void ClearSQL() { SetSQL({}); }
    QString Params(int index) const;
    void SetParams(int index, const QString& value);

    // Opening and reading.
    bool RecSQL(const QString& sql, const QString& lockTableName = {}, const QString& lockCondition = {});
    bool RecParam(const QStringList& values, const QString& lockTableName = {}, const QString& lockCondition = {});
    void Execute(const QString& sql = {});
    // Executes SQL() by sending Sent in its place, with Values for Sent's "?" markers in order: SQL() is the
    // statement with its literals in place, as logs and messages show it, and Sent the same with some of them
    // as parameters.
    void ExecuteWith(const QString& sent, std::vector<platform::db::Parameter> values);
    void ReadCurrent();
    int MoveBy(int distance);
    QString GetFilter() const;
    void SetFilter(const QString& filterText);
    void SetOrderFields(const QString& fieldNames, const QString& directions);
    bool FindKey(const QStringList& keyValues);
    QString LastExecutedSQL() const { return lastExecuted_; }
    // The statement as it goes to a provider: markers filled in, trimmed and currency-rewritten.
    QString PreparedSQL() const;

    // Fields.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TXField& Fields(int index) const;
    TXField& FieldByName(const QString& name) const;
    TXField* FindField(const QString& name) const;
    bool IsNull(const TXField* field) const;
    bool IsAutoInc(const TXField& field);
    static bool CalculatedField(const TXField& field);
    bool IsExtraField(const QString& name) const;

    // Editing.
    void Insert();
    void Append() { Insert(); }
    void Edit();
    void Post();
    // The set-based form of Post for new rows: copies the Columns of Source (a table, or a work table on the
    // query's connection, whose columns carry the table's names) into the query's table in one INSERT ... SELECT.
    // Every row gets what Post gives a new one, from the same table: the record columns, the outside references and
    // the session's and the query's default values (but DefDBValExceptions), over the values of Source; an empty
    // text goes as NULL; the insert right and the locked period are checked first, for every row. The query is
    // open on the table's columns (as "Select * From Table Where 1=2"); no row events fire. With Order (an ORDER BY
    // list over Source's columns) the rows take their keys in that order.
    void PostFrom(const QString& source, const QStringList& columns, const QString& order = {});
    void Delete();
    void Cancel();
    void ClearInternalData();
    void SetFieldFlagValue(int index, bool value);
    bool FieldEdited(int index) const;
    QStringList FindPkValues(std::vector<std::pair<QString, platform::Variant>>* parameters) const;
    const QStringList& FindValues() const { return findValues_; }

    // The login.
    void SwitchMultiLogin(TVorelkProgram program, TDataBaseType type, const QString& name, const QString& user,
                          const QString& password);
    void SwitchMultiLogin(TVorelkProgram program, TDataBaseType type, const QString& host, const QString& name,
                          const QString& user, const QString& password);
    void SwitchMultiLogin(const QString& companyName);
    void SwitchIPS(TVorelkProgram program, TDataBaseType type, const QString& name, const QString& user,
                   const QString& password, const QString& ipsSessionId);
    void SwitchIPS(TVorelkProgram program, TDataBaseType type, const QString& host, const QString& name,
                   const QString& user, const QString& password, const QString& ipsSessionId);
    void SwitchIPS(const QString& companyName, const QString& ipsSessionId);
    bool DefaultDataBase() const { return defaultDataBase_; }
    void SetDefaultDataBase(bool value);
    void OpenForTestConnection();
    std::unique_ptr<DbConnection> CreateNewBlobConnection(bool openForTest);
    // The connection in use, or nullptr before the first open.
    DbConnection* Connection() const { return connection_; }
    bool LoggedIn() const { return loggedIn_; }
    // The login record by which the query finds its connection.
    TConnParam LoginRecord() const;

    QString WhereXValue() const;
    // A new query with this one's login and table settings, but without its SQL, parameters and host.
    std::unique_ptr<TXQuery> Clone() const;
    void CopySettingsTo(TXQuery& copy) const;

    // Settings.
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& value);
    QStringList MasterFields() const { return masterFields_; }
    void SetMasterFields(const QStringList& lines);
    void SetMasterFields(const QString& text) { SetMasterFields(text.split(QLatin1Char('\n'))); }
    bool UniDirectional() const { return uniDirectional_; }
    void MakeQueryUniDirect(bool value);
    QString ExtraFields;
    QString LockDateFields;
    QString OprTableName;
    QString SequenceName;
    QStringList DefaultDBValues;
    QString DefDBValExceptions;
    QString CacheQueryName;
    QString SuppTableName;
    int SuppFieldCount = 0;
    // Whether Post of a new row, going on to a new row (AfterInsertOpr aiInsert), reads the query's rows again
    // first. A writer that only adds rows and reads none of them turns it off: its query goes straight to the new
    // row, with the events of Insert but not those of an open, and keeps the rows it had until it is opened again.
    bool ReadBackAfterPost = true;
    // Whether Post of a new row asks the server for the identity (or sequence value) it got, into LastRecordId.
    bool GetLastRecordId = false;
    int LastRecordId = -1;
    bool VrnTransac = false;
    bool RightChecking = true;
    bool ReportQuery = false;
    bool DDLStatement = false;
    bool ColumnSchemaSupport = false;
    bool IsItWorkPlace() const;
    void SetIsItWorkPlace(bool value);
    int PacketSize = -1;
    TOpenFor OpenFor = ofOpen;
    bool DataHasChanged() const { return dataHasChanged_; }
    bool StandAlone() const { return standAlone_; }

    // Events.
    std::function<void()> BeforeInsert, AfterInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete, BeforeCancel,
        AfterCancel, OnActivated;
    std::function<void(TFetchOperation, bool)> OnRetrieveData;
    // The query feeds a grid that navigates by itself (FromGrid: moves other than to the current row go to
    // OnNavigateData2 and read nothing), or a grid of the data-aware kind (FromGridCx: a found key search is
    // reported through OnDataChanged). A query that feeds a grid fires no OnRetrieveData on reading a row.
    bool FromGrid = false;
    bool FromGridCx = false;
    std::function<void(TFetchOperation)> OnNavigateData2;
    std::function<void(const QString& values, const QString& newValues, int kind)> OnDataChanged;
    std::function<void(int eventType)> OnPluginNotify;
    std::function<void(const TXField&, bool isPost, bool& shouldBeNull)> OnCheckingNullField;
    std::function<void(const TXField&, platform::Variant& value, bool fromDatabase)> OnFieldExpression;

    // The notification codes and data-change kinds.
    static constexpr int NotifyPosted = 1004;
    static constexpr int NotifyDeleted = 1005;
    enum DataChangeKind { ChangeKeySearch = 0, ChangeInsert = 1, ChangeUpdate = 2, ChangeDelete = 3 };

protected:
    void ConnectionChanged() override;
    QString GetParamText() const override;
    void Fetch(TFetchOperation operation, bool read) override;
    void InternalOpen() override;
    void InternalClose() override;
    void DoBeforeOpen() override;
    void DoAfterOpen() override;
    bool HasColumns() const override;

private:
    friend class TXField;
    using NamedParameters = std::vector<std::pair<QString, platform::db::Parameter>>;

    void AcquireConnection();
    void ReleaseConnectionUse();
    void ApplySessionLogin();
    void RedirectToSystemDatabase();
    void ParseMasterFields();
    void RunRowLock();
    void OpenProvider();
    void BuildFields();
    void CopyRow();
    void SaveFindValues();
    void SetFieldData(int index, const platform::Variant& value);
    void SetValueInternally(TXField& field, const platform::Variant& value);
    bool IsExecution() const;
    bool QueryInfoDue() const;
    // The statement with the call that gives the server the query information, when the connection's session
    // does not hold that text already.
    QString WithInformation(const QString& statement);
    void ExecuteStatement(const QString& statement, const NamedParameters& parameters);
    void ExecuteChange(const QString& statement, const NamedParameters& parameters);
    void FetchLastRecordId();
    void Position();
    void CheckRight(ProgramRight right, int message);
    void CheckLockPeriod(const std::vector<platform::Variant>& row);
    void FillAuditAndDefaults(bool inserting);
    // What FillAuditAndDefaults gives a new row, as parameters by column; the current row stays as it was.
    NamedParameters InsertStamps();
    // The locked period checked for each distinct date of Source's rows.
    void CheckLockPeriodOf(const QString& source, const QStringList& columns);
    platform::db::Parameter FieldParameter(const TXField& field) const;
    platform::db::Parameter KeyParameter(int key) const;
    QString KeyName(int key) const;
    void FireDataChanged(const NamedParameters& parameters, int kind);
    // The first `count` key fields with their values in the row read, for a grid's key search.
    NamedParameters KeySearchValues(int count) const;
    [[noreturn]] void FailChange(const platform::Exception& failure);
    // Builds and runs the statement for the edited fields of [from, to) on the table; false when none is edited.
    bool RunPostStatement(const QString& table, int from, int to, bool inserting, bool supplementary,
                          NamedParameters& written);
    void AfterPostWork(bool inserting, TDataSetState before, const NamedParameters& written);
    bool HasSupplementary() const { return !SuppTableName.isEmpty() && SuppFieldCount > 0; }
    void OpenSupplementary();
    void ReadSupplementary();
    IXQuerySubCompInt* Provider() const;

    // Times the query's construction in the profiler while a session exists: started first of the members,
    // stopped at the end of the constructor.
    class CreationTiming {
    public:
        CreationTiming();
        void Stop();

    private:
        bool started_ = false;
    };

    CreationTiming creationTiming_;
    bool execute_ = false;
    bool recSqlOpen_ = false;
    bool loggedIn_ = false;
    int dataBaseId_ = -1;
    DbConnection* connection_ = nullptr;
    QString pendingQueryInfo_; // the information the next statement sends, set on its connection once it ran
    // What ExecuteWith sends while it runs.
    struct BoundStatement {
        QString text;
        std::vector<platform::db::Parameter> values;
    };
    std::optional<BoundStatement> bound_;
    std::optional<QString> pendingQueryInfoValue_; // its text, where it goes as the statement's first parameter
    QString tableName_;
    bool dataHasChanged_ = false;
    TVrnParams params_;
    QStringList masterFields_;
    QStringList masterFs_;
    QString suppMasterName_;
    QStringList findValues_;
    std::vector<platform::Variant> findKeyValues_;
    std::vector<bool> findValuesIsNull_;
    bool findKeyState_ = false;
    bool standAlone_;
    // What the owner holds of the query, so that the owner's lookup finds it.
    QPointer<QObject> component_;
    bool myTransac_ = false;
    TDataSetState oldStatus_ = dsInactive;
    bool defaultDataBase_ = true;
    bool uniDirectional_ = true;
    bool isItWorkPlace_ = false;
    bool internalSetting_ = false;
    QString lastExecuted_;
    // The database name that a statement on a system table replaced for one open.
    bool redirected_ = false;
    QString redirectedFrom_;

    std::unique_ptr<TQueryCS> clientQuery_;
    std::unique_ptr<TIntSQLQuery> table_;
    std::unique_ptr<TVorelkADOQuery> uniDirectQuery_;
    // Reads the one row of the supplementary table that belongs to the current row.
    std::unique_ptr<TVorelkADOQuery> suppQuery_;
    platform::db::Row suppRow_;
    int mainColumns_ = 0;
    IXQuerySubCompInt* provider_ = nullptr;

    std::vector<std::unique_ptr<TXField>> fields_;
    // The fields by their exact names, the first of a name winning; built on the first lookup after a change.
    void ClearFields();
    mutable QHash<QString, TXField*> fieldIndex_;
    // The first field by its case-folded name, and by the case-folded column part of a "TABLE.COLUMN" name, so
    // that a name the query lacks is known to be missing without a pass over every field.
    mutable QHash<QString, TXField*> foldedIndex_;
    mutable QHash<QString, TXField*> columnIndex_;
    mutable std::size_t foldedFields_ = 0;
    mutable std::size_t indexedFields_ = 0;
    int columnCount_ = 0;
    std::vector<platform::Variant> current_;
    std::vector<platform::Variant> backup_;
    std::vector<bool> editFlags_;
};

} // namespace data
