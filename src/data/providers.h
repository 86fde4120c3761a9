// The row providers of a query: the forward reader, the client query and the paged table reader.
#pragma once

#include "data/row_provider.h"

#include <QString>
#include <QStringList>
#include <map>

namespace data {

// Reads the rows of one statement; the driver hands them over whole, so every move stays in memory.
class TVorelkADOQuery : public IXQuerySubCompInt {
public:
    TVorelkADOQuery() = default;
    // The statement, upper-cased outside literals and prepared for the provider.
    void SetVorelkSQL(const QString& sql, bool isItWorkPlace, TDataBaseType type);
    void SetSQL(const QString& sql) { sql_ = sql; }
    QString SQL() const { return sql_; }
    virtual void VorelkOpen();
    void VorelkExecSQL();
    // Opens the statement as it stands; whether a row is current.
    bool RecSQL(const QString& sql);
    QString QueryParamsToString() const;
    std::vector<platform::db::Parameter> Parameters;

    DbConnection* GetADOConnection() const override { return connection_; }
    void Set_xqADOConnection(DbConnection* connection) override { connection_ = connection; }
    int MoveBy(int distance, const std::function<void()>& onBegin, const std::function<void()>& onEnd,
               const std::function<void()>& onMoved) override;
    bool Navigate(TFetchOperation operation) override;
    int GetFieldCount() const override { return static_cast<int>(result_.columns.size()); }
    const std::vector<platform::db::Column>& GetFields() const override { return result_.columns; }
    const platform::db::Row& CurrentRow() const override;
    bool GetActive() const override { return active_; }
    void Close() override;

    // At most this many rows are kept of a result; 0 keeps all.
    int MaxRecords = 0;
    // The rows read, whole.
    const platform::db::ResultSet& Result() const { return result_; }
    bool IsEmpty() const { return result_.rows.empty(); }
    bool AtBeginning() const { return position_ < 0 || result_.rows.empty(); }
    bool AtEnd() const { return position_ >= static_cast<qsizetype>(result_.rows.size()) || result_.rows.empty(); }
    // The current row's value of a column, or nullptr when there is no such column or no current row.
    const platform::Variant* FieldValue(const QString& name) const;

protected:
    void Take(platform::db::BatchResult batch);
    QString sql_;
    DbConnection* connection_ = nullptr;

private:
    platform::db::ResultSet result_;
    qsizetype position_ = -1;
    bool active_ = false;
};

// The client query: the caller's statement is prepared again before every open.
class TQueryCS : public TVorelkADOQuery {
public:
    explicit TQueryCS(TDataBaseType type) : type_(type) {}
    void SetSQL(const QString& sql) { rawSql_ = sql; }
    QString RawSQL() const { return rawSql_; }
    bool IsItWorkPlace = false;
    void VorelkOpen() override;

private:
    TDataBaseType type_;
    QString rawSql_;
};

enum TDataNavigation { dnNone, dnFirst, dnNext, dnLast, dnPrior, dnExactFindKey, dnNearFindKey };

// Browses a table by its key: reads at most MaxRecord rows per statement and continues after (or before) the
// remembered row by a condition on its sort values (the explicit order fields, then the key fields).
class TIntSQLQuery : public IXQuerySubCompInt {
public:
    explicit TIntSQLQuery(TDataBaseType type) : type_(type) {}

    void SetTableName(const QString& value);
    QString TableName() const { return tableName_; }
    void SetIndexFieldNames(const QString& value);
    void SetFilter(const QString& value); // the owning query's WHERE condition
    void SetFiltered(bool value);
    void SetSelectedFields(const QString& value);
    void SetMaxRecord(int value);
    int MaxRecord() const { return maxRecord_; }
    bool IsItWorkPlace = false;
    bool Found() const { return intFound_; }
    bool InFindKeyState() const { return inFindKeyState_; }
    // The last statement sent.
    QString LastStatement() const { return lastStatement_; }

    void VorelkOpen();
    bool FindKey(const QStringList& keyValues);
    void SetOrderFields(const QString& fieldNames, const QString& directions);
    void SetFilterText(const QString& filterText);

    DbConnection* GetADOConnection() const override { return connection_; }
    void Set_xqADOConnection(DbConnection* connection) override { connection_ = connection; }
    int MoveBy(int distance, const std::function<void()>& onBegin, const std::function<void()>& onEnd,
               const std::function<void()>& onMoved) override;
    bool Navigate(TFetchOperation operation) override;
    int GetFieldCount() const override { return static_cast<int>(columns_.size()); }
    const std::vector<platform::db::Column>& GetFields() const override { return columns_; }
    const platform::db::Row& CurrentRow() const override;
    bool GetActive() const override { return active_; }
    void Close() override;

    // The statement for a navigation reason, from the remembered row. Given Values, the remembered values go as
    // "?" markers, appended to Values in order in the type each has as a literal, so that every page and key
    // search of one table is one text; without, they stand in the text as literals.
    QString BuildSelectSQL(TDataNavigation reason, std::vector<platform::db::Parameter>* values = nullptr) const;

private:
    struct SortColumn {
        QString name;
        bool descending = false;
    };
    // A remembered value of the current row: unset after a reset, else the value (possibly NULL).
    struct Remembered {
        bool set = false;
        platform::Variant value;
    };

    void Run(TDataNavigation reason);
    void Requery(TDataNavigation reason, bool reversed);
    void AfterRun();
    void RememberCurrentKey(bool found);
    void ResetKeyValues();
    using Values = std::vector<platform::db::Parameter>;
    QString BuildWhereSQL(TDataNavigation reason, Values* values) const;
    QString BuildSeekCondition(TDataNavigation reason, Values* values) const;
    QString BuildKeyCondition(Values* values) const;
    // The remembered value as a literal, or as a marker whose value goes into Values.
    QString KeyValue(const Remembered& value, platform::db::ColumnType type, Values* values) const;
    QString KeyValueLiteral(const Remembered& value, platform::db::ColumnType type) const;
    // The columns the rows are sorted on: the explicit order fields, then the key fields they leave out.
    std::vector<SortColumn> SortColumns() const;
    platform::db::ColumnType ColumnTypeOf(const QString& name) const;
    int ColumnIndex(const QString& name) const;
    int HeldRows() const { return static_cast<int>(rows_.size()); }
    bool AtEnd() const { return position_ >= static_cast<qsizetype>(rows_.size()); }

    TDataBaseType type_;
    DbConnection* connection_ = nullptr;
    QString tableName_, indexFieldNames_, filter_, selectedFields_, filterText_;
    bool filtered_ = false;
    int maxRecord_ = -1;
    std::vector<SortColumn> keys_;
    std::vector<SortColumn> orderFields_;
    // Remembered values by upper-case column name; the key condition of FindKey uses the keys that are set.
    std::map<QString, Remembered> remembered_;
    std::map<QString, platform::db::ColumnType> types_;
    std::vector<platform::db::Column> columns_;
    std::vector<platform::db::Row> rows_;
    qsizetype position_ = 0;
    bool active_ = false;
    bool directionChanged_ = false;
    bool intFound_ = false;
    bool internalRefresh_ = false;
    TDataNavigation internalDN_ = dnNone;
    bool intEmpty_ = true;
    bool nextSmallPacket_ = false;
    bool inFindKeyState_ = false;
    // Whether the rows held begin at the table's first (forward) or last (reversed) row.
    bool heldFromEdge_ = false;
    QString lastStatement_;
};

} // namespace data
