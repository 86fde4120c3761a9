// What a document benchmark compares with: the rows its documents leave in the company's file, written into a
// copy of the file as it stood before them by prepared SQLite statements, a transaction per document; and the
// batches the data layer sent the server for them.
#pragma once

#include "platform/db/driver.h"

#include <QElapsedTimer>
#include <QString>

#include "plain_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The batches sent to the embedded server through connections opened since CountBatches.
inline long long& SentBatches()
{
    static long long sent = 0;
    return sent;
}

// Counts every batch that a connection of the embedded driver runs from now on (once the family has registered
// the driver; connections opened before are not counted).
inline void CountBatches()
{
    namespace db = platform::db;
    class Counted final : public db::Connection {
    public:
        explicit Counted(std::unique_ptr<db::Connection> inner) : inner_(std::move(inner)) {}
        db::BatchResult Run(const QString& sql, const std::vector<db::Parameter>& parameters) override
        {
            ++SentBatches();
            return inner_->Run(sql, parameters);
        }
        void Begin() override { inner_->Begin(); }
        void Commit() override { inner_->Commit(); }
        void Rollback() override { inner_->Rollback(); }
        bool InTransaction() const override { return inner_->InTransaction(); }
        db::ServerKind Kind() const override { return inner_->Kind(); }
        QString CurrentDatabase() override { return inner_->CurrentDatabase(); }

    private:
        std::unique_ptr<db::Connection> inner_;
    };
    class Counting final : public db::Driver {
    public:
        explicit Counting(std::shared_ptr<db::Driver> inner) : inner_(std::move(inner)) {}
        QString Name() const override { return inner_->Name(); }
        std::unique_ptr<db::Connection> Connect(const db::ConnectionSettings& settings) override
        {
            return std::make_unique<Counted>(inner_->Connect(settings));
        }

    private:
        std::shared_ptr<db::Driver> inner_;
    };
    static const bool installed = [] {
        const auto embedded = db::FindDriver(QStringLiteral("embedded"));
        if (!embedded)
            throw std::runtime_error("the embedded driver is not registered");
        db::RegisterDriver(std::make_shared<Counting>(embedded));
        return true;
    }();
    (void)installed;
}

// How a document leaves the rows of a table: inserted or deleted, its own rows; updated, its own rows or rows that
// other documents update as well (the customer's balance); kept, such rows that the first document to reach one
// inserts where it is missing (the balances of a stock or an account).
enum class Left { Inserted, Updated, Deleted, Kept };

// The rows of one table of the company's file that each document leaves. Of rows that documents share, the
// documents take their turns in the order of the rows.
struct LeftRows {
    std::string table;
    Left how;
    int perDocument;
};

// The floor of a run of documents: what they left, found by comparing the company's file after them with a copy
// taken before, and written again by prepared statements.
class Floor {
public:
    // `folder` names the floor's own folder in the temporary folder.
    explicit Floor(const std::string& folder) : folder_(std::filesystem::temp_directory_path() / folder)
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~Floor()
    {
        Clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Keeps a copy of the company's file as it stands committed, before the documents, and starts counting the
    // batches sent.
    void Before(const QString& file)
    {
        Copy(file.toStdString(), BeforeFile());
        batchesBefore_ = SentBatches();
    }

    // Takes the rows that `documents` documents left in the company's file since Before; throws, naming every
    // change found, unless they are exactly `left`, each entry's count for each document (rows that documents
    // share: at least one document's and at most every document's).
    void After(const QString& file, int documents, const std::vector<LeftRows>& left)
    {
        batchesPerDocument_ = static_cast<double>(SentBatches() - batchesBefore_) / documents;
        Clear();
        documents_ = documents;
        left_ = left;
        Copy(file.toStdString(), AfterFile());
        sqlite3* db = OpenPlain(AfterFile().string());
        Attach(db, BeforeFile(), "other");
        std::map<std::string, Changes> found;
        for (const std::string& table : Tables(db))
            if (Changes changes = Compare(db, table); changes.Any())
                found.emplace(table, std::move(changes));
        sqlite3_close(db);

        std::string mismatch;
        for (const LeftRows& entry : left) {
            Changes none;
            const auto at = found.find(entry.table);
            Changes& changes = at == found.end() ? none : at->second;
            Part part;
            part.how = entry.how;
            part.table = entry.table;
            part.columns = changes.columns;
            part.perDocument = entry.perDocument;
            const auto take = [&part](std::vector<Row>& rows, bool added) {
                for (Row& row : rows) {
                    part.rows.push_back(std::move(row));
                    part.added.push_back(added);
                }
                rows.clear();
            };
            take(entry.how == Left::Inserted  ? changes.inserted
                 : entry.how == Left::Deleted ? changes.deleted
                                              : changes.updated,
                 entry.how == Left::Inserted);
            if (entry.how == Left::Kept)
                take(changes.inserted, true);
            // An update writes the columns that changed; a balance kept, what it holds (the columns outside the
            // table's keys and indexes).
            for (std::size_t column = 0; column < changes.columns.size(); ++column)
                if (entry.how == Left::Updated ? changes.changed[column] : !changes.indexed[column])
                    part.set.push_back(static_cast<int>(column));
            const std::size_t count = part.rows.size();
            const std::size_t each = entry.perDocument;
            const bool shared = entry.how == Left::Updated || entry.how == Left::Kept;
            if (shared ? count < each || count > each * documents : count != each * documents)
                mismatch += " " + entry.table + " " + Name(entry.how) + " " + std::to_string(count) + " (listed " +
                            std::to_string(each) + " a document);";
            parts_.push_back(std::move(part));
        }
        for (auto& [table, changes] : found)
            for (const auto& [rows, how] :
                 {std::pair{&changes.inserted, "inserted"}, std::pair{&changes.updated, "updated"},
                  std::pair{&changes.deleted, "deleted"}})
                if (!rows->empty()) {
                    mismatch += " " + table + " " + how + " " + std::to_string(rows->size()) + " (not listed);";
                    Free(*rows);
                }
        if (!mismatch.empty())
            throw std::runtime_error("the documents left other rows than their floor lists:" + mismatch);
    }

    // Microseconds per document: each document's rows written into a fresh copy of the file as it stood before
    // them, by one prepared statement for each table and kind, with the server's settings, a transaction each.
    // Document d writes each entry's rows from d × perDocument on, going round again from the first where the
    // documents share rows. Throws when the copy then differs from the company's file after the documents.
    double Microseconds()
    {
        const std::filesystem::path file = File();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        std::filesystem::copy_file(BeforeFile(), file);
        sqlite3* db = OpenPlain(file.string());
        PlainExec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536;"
                      "PRAGMA foreign_keys = ON");
        struct Prepared {
            sqlite3_stmt* insert = nullptr;
            sqlite3_stmt* change = nullptr;
            std::vector<bool> written;
        };
        std::vector<Prepared> prepared(parts_.size());
        for (std::size_t p = 0; p < parts_.size(); ++p) {
            const Part& part = parts_[p];
            if (part.how == Left::Inserted || part.how == Left::Kept)
                prepared[p].insert = PlainPrepare(db, InsertStatement(part).c_str());
            if (part.how != Left::Inserted)
                prepared[p].change = PlainPrepare(db, ChangeStatement(part).c_str());
            prepared[p].written.assign(part.rows.size(), false);
        }
        QElapsedTimer timer;
        timer.start();
        for (std::size_t document = 0; document < static_cast<std::size_t>(documents_); ++document) {
            PlainExec(db, "BEGIN");
            for (std::size_t p = 0; p < parts_.size(); ++p) {
                const Part& part = parts_[p];
                for (std::size_t k = 0; k < part.perDocument; ++k) {
                    const std::size_t row = (document * part.perDocument + k) % part.rows.size();
                    const bool insert = part.added[row] && !prepared[p].written[row];
                    prepared[p].written[row] = true;
                    Write(insert ? prepared[p].insert : prepared[p].change, part, part.rows[row], insert);
                }
            }
            PlainExec(db, "COMMIT");
        }
        const double micros = timer.nsecsElapsed() / 1e3 / documents_;
        for (const Prepared& statements : prepared) {
            sqlite3_finalize(statements.insert);
            sqlite3_finalize(statements.change);
        }
        Attach(db, AfterFile(), "other");
        std::string differs;
        for (const std::string& table : Tables(db))
            if (Changes changes = Compare(db, table); changes.Any()) {
                differs += " " + table;
                for (std::vector<Row>* rows : {&changes.inserted, &changes.updated, &changes.deleted})
                    Free(*rows);
            }
        sqlite3_close(db);
        if (!differs.empty())
            throw std::runtime_error("the floor's rows differ from the documents' in" + differs);
        return micros;
    }

    // The copy that Microseconds writes its rows into.
    std::filesystem::path File() const { return folder_ / "floor.db"; }

    // The batches sent to the server for each document between Before and After.
    double BatchesPerDocument() const { return batchesPerDocument_; }

    // The rows each document leaves, by kind: "13 inserted, 12 updated, 0 deleted" (kept rows count as updated).
    std::string Rows() const
    {
        int counts[3] = {0, 0, 0};
        for (const LeftRows& entry : left_)
            counts[entry.how == Left::Kept ? 1 : static_cast<int>(entry.how)] += entry.perDocument;
        return std::to_string(counts[0]) + " inserted, " + std::to_string(counts[1]) + " updated, " +
               std::to_string(counts[2]) + " deleted";
    }

private:
    // A row's values: its rowid first, then its columns.
    using Row = std::vector<sqlite3_value*>;

    struct Changes {
        std::vector<std::string> columns;
        std::vector<bool> changed; // in some updated row
        std::vector<bool> indexed; // in a key or index of the table
        std::vector<Row> inserted, updated, deleted;
        bool Any() const { return !inserted.empty() || !updated.empty() || !deleted.empty(); }
    };

    // One entry's rows, whole (a deleted row: its rowid alone), and which of them are new.
    struct Part {
        Left how = Left::Inserted;
        std::string table;
        std::vector<std::string> columns;
        std::vector<int> set; // the columns an update writes
        std::vector<Row> rows;
        std::vector<bool> added;
        std::size_t perDocument = 0;
    };

    std::filesystem::path BeforeFile() const { return folder_ / "before.db"; }
    std::filesystem::path AfterFile() const { return folder_ / "after.db"; }

    // Copies a database file as it stands committed.
    static void Copy(const std::string& file, const std::filesystem::path& copy)
    {
        sqlite3* from = OpenPlain(file);
        sqlite3* to = OpenPlain(copy.string());
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_close(to);
        sqlite3_close(from);
        if (!copied)
            throw std::runtime_error("the company's file could not be copied");
    }

    static void Attach(sqlite3* db, const std::filesystem::path& file, const char* schema)
    {
        const std::string attach = "ATTACH '" + file.string() + "' AS " + schema;
        PlainExec(db, attach.c_str());
    }

    static const char* Name(Left how)
    {
        switch (how) {
        case Left::Inserted: return "inserted";
        case Left::Updated: return "updated";
        case Left::Deleted: return "deleted";
        case Left::Kept: return "kept";
        }
        return "";
    }

    static std::string Quote(const std::string& name) { return '"' + name + '"'; }

    static std::vector<std::string> Tables(sqlite3* db)
    {
        std::vector<std::string> tables;
        sqlite3_stmt* list = PlainPrepare(
            db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
        while (sqlite3_step(list) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        return tables;
    }

    static bool Same(sqlite3_value* a, sqlite3_value* b)
    {
        const int type = sqlite3_value_type(a);
        if (type != sqlite3_value_type(b))
            return false;
        switch (type) {
        case SQLITE_NULL: return true;
        case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
        default: {
            const int size = sqlite3_value_bytes(a);
            return size == sqlite3_value_bytes(b) &&
                   std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size) == 0;
        }
        }
    }

    static Row Values(sqlite3_stmt* statement, int count)
    {
        Row row;
        for (int column = 0; column < count; ++column)
            row.push_back(sqlite3_value_dup(sqlite3_column_value(statement, column)));
        return row;
    }

    // The table's rows in the file against those in the file attached as "other", walked together in the order of
    // their rowids: rows only in the file are inserted, rows only in the other deleted.
    static Changes Compare(sqlite3* db, const std::string& table)
    {
        Changes changes;
        const std::string after = "SELECT rowid, * FROM main." + Quote(table) + " ORDER BY rowid";
        const std::string before = "SELECT rowid, * FROM other." + Quote(table) + " ORDER BY rowid";
        sqlite3_stmt* now = PlainPrepare(db, after.c_str());
        sqlite3_stmt* then = PlainPrepare(db, before.c_str());
        const int width = sqlite3_column_count(now);
        for (int column = 1; column < width; ++column)
            changes.columns.emplace_back(sqlite3_column_name(now, column));
        changes.changed.assign(changes.columns.size(), false);
        bool hasNow = sqlite3_step(now) == SQLITE_ROW;
        bool hasThen = sqlite3_step(then) == SQLITE_ROW;
        while (hasNow || hasThen) {
            const sqlite3_int64 nowKey = hasNow ? sqlite3_column_int64(now, 0) : 0;
            const sqlite3_int64 thenKey = hasThen ? sqlite3_column_int64(then, 0) : 0;
            if (hasNow && (!hasThen || nowKey < thenKey)) {
                changes.inserted.push_back(Values(now, width));
                hasNow = sqlite3_step(now) == SQLITE_ROW;
            } else if (hasThen && (!hasNow || thenKey < nowKey)) {
                changes.deleted.push_back({sqlite3_value_dup(sqlite3_column_value(then, 0))});
                hasThen = sqlite3_step(then) == SQLITE_ROW;
            } else {
                bool differs = false;
                for (int column = 1; column < width; ++column)
                    if (!Same(sqlite3_column_value(now, column), sqlite3_column_value(then, column)))
                        differs = changes.changed[column - 1] = true;
                if (differs)
                    changes.updated.push_back(Values(now, width));
                hasNow = sqlite3_step(now) == SQLITE_ROW;
                hasThen = sqlite3_step(then) == SQLITE_ROW;
            }
        }
        sqlite3_finalize(now);
        sqlite3_finalize(then);
        changes.indexed.assign(changes.columns.size(), false);
        if (changes.Any()) {
            const std::string indexes =
                "SELECT i.name FROM pragma_index_list(" + Quote(table) + ") l, pragma_index_info(l.name) i";
            sqlite3_stmt* list = PlainPrepare(db, indexes.c_str());
            while (sqlite3_step(list) == SQLITE_ROW)
                if (const auto* name = sqlite3_column_text(list, 0))
                    for (std::size_t column = 0; column < changes.columns.size(); ++column)
                        if (changes.columns[column] == reinterpret_cast<const char*>(name))
                            changes.indexed[column] = true;
            sqlite3_finalize(list);
        }
        return changes;
    }

    static std::string InsertStatement(const Part& part)
    {
        std::string sql = "INSERT INTO " + Quote(part.table) + " (rowid";
        std::string values = "?";
        for (const std::string& column : part.columns) {
            sql += ", " + Quote(column);
            values += ", ?";
        }
        return sql + ") VALUES (" + values + ")";
    }

    // The DELETE or UPDATE of a row by its rowid (?1), an update setting its columns from ?2 on.
    static std::string ChangeStatement(const Part& part)
    {
        if (part.how == Left::Deleted)
            return "DELETE FROM " + Quote(part.table) + " WHERE rowid = ?1";
        std::string sql = "UPDATE " + Quote(part.table) + " SET ";
        for (std::size_t i = 0; i < part.set.size(); ++i)
            sql += (i ? ", " : "") + Quote(part.columns[part.set[i]]) + " = ?" + std::to_string(i + 2);
        return sql + " WHERE rowid = ?1";
    }

    static void Write(sqlite3_stmt* statement, const Part& part, const Row& row, bool insert)
    {
        sqlite3_bind_value(statement, 1, row[0]);
        if (insert)
            for (std::size_t column = 1; column < row.size(); ++column)
                sqlite3_bind_value(statement, static_cast<int>(column) + 1, row[column]);
        else if (part.how != Left::Deleted)
            for (std::size_t i = 0; i < part.set.size(); ++i)
                sqlite3_bind_value(statement, static_cast<int>(i) + 2, row[part.set[i] + 1]);
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error("the floor could not write a row of " + part.table + ": " +
                                     sqlite3_errmsg(sqlite3_db_handle(statement)));
        sqlite3_reset(statement);
    }

    static void Free(std::vector<Row>& rows)
    {
        for (Row& row : rows)
            for (sqlite3_value* value : row)
                sqlite3_value_free(value);
        rows.clear();
    }

    void Clear()
    {
        for (Part& part : parts_)
            Free(part.rows);
        parts_.clear();
    }

    std::filesystem::path folder_;
    std::vector<LeftRows> left_;
    std::vector<Part> parts_;
    int documents_ = 0;
    long long batchesBefore_ = 0;
    double batchesPerDocument_ = 0;
};

// Prints a flow's figures against its floor (the columns: what, ours, the floor, the ratio) and what each of its
// documents sent and left; gives the ratio.
inline double PrintAgainstFloor(const char* flow, double micros, const Floor& floor, double floorMicros, double most)
{
    const double ratio = micros / floorMicros;
    std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", flow, micros, floorMicros, ratio, most);
    std::printf("each sends %.1f batches to the server and leaves %s rows\n", floor.BatchesPerDocument(),
                floor.Rows().c_str());
    return ratio;
}

} // namespace bench
