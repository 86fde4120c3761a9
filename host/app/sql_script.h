// Runs a T-SQL script batch by batch, as `palso sql` does: rows to one stream, errors to another.
#pragma once

#include <QStringList>

class QTextStream;

namespace platform {
class Variant;
namespace db {
class Connection;
}
} // namespace platform

namespace app {

struct SqlScriptOutput {
    QTextStream& rows;     // result rows, tab-separated
    QTextStream& messages; // "Msg <number>: <text>" of failed batches, and the server's informational messages
    bool header = true;    // each row set starts with a line of its column names
};

// The batches of a script: the texts between lines that hold only GO, in any letter case.
QStringList SplitBatches(const QString& script);

// A value as the command prints it: NULL, plain decimals, dates as YYYY-MM-DD HH:MM:SS, bytes as 0x and hex.
QString CellText(const platform::Variant& value);

// Runs every batch of the script (batches are separated by lines holding only GO); a failed batch is reported
// and the next one runs. Returns whether every batch succeeded.
bool RunSqlScript(platform::db::Connection& connection, const QString& script, SqlScriptOutput& output);

} // namespace app
