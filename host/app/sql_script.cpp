/*
 * Cuts a T-SQL script into batches at its GO lines, runs them in order on one connection and
 * prints what each gives as tab-separated text. RunSqlScript drives the work: SplitBatches
 * supplies the texts, and each result goes through PrintRowSet, which formats its cells with
 * CellText. Rows and messages go to the two streams of the caller's SqlScriptOutput, and a
 * database error in one batch does not stop the ones after it.
 */
#include "app/sql_script.h"

#include "platform/db/driver.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <charconv>

namespace app {

namespace {

QString DoubleText(double value)
{
    // The shortest text that reads back as the same number, without an exponent for ordinary magnitudes.
    std::array<char, 64> buffer{};
    const auto fixed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    // 0.1 prints as `0.1`. 1e30 would take 31 characters, over the limit of 24, and 1e300 does not
    // even fit the buffer, so both fall through to the general form, such as `1e+30`.
    if (fixed.ec == std::errc() && fixed.ptr - buffer.data() <= 24)
        return QString::fromLatin1(buffer.data(), static_cast<int>(fixed.ptr - buffer.data()));
    const auto general = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), static_cast<int>(general.ptr - buffer.data()));
}

// With the header on, the line of names is printed even for a set without rows, so an empty result
// still shows its columns.
void PrintRowSet(const platform::db::ResultSet& set, SqlScriptOutput& output)
{
    if (output.header) {
        QStringList names;
        for (const auto& column : set.columns)
            names << column.name;
        output.rows << names.join(QLatin1Char('\t')) << '\n';
    }
    for (const auto& row : set.rows) {
        QStringList cells;
        for (const auto& value : row)
            cells << CellText(value);
        output.rows << cells.join(QLatin1Char('\t')) << '\n';
    }
}

} // namespace

QStringList SplitBatches(const QString& script)
{
    // The trailing `\s*` also takes the carriage return of a CRLF file, so `GO\r` separates
    // batches. A line such as `GO 5` does not match and stays part of its batch.
    static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList batches;
    QStringList lines;
    // A file saved with a byte-order mark starts with it; it is no part of the first statement.
    const QString text = script.startsWith(QChar(0xFEFF)) ? script.mid(1) : script;
    for (const auto& line : text.split(QLatin1Char('\n'))) {
        if (go.match(line).hasMatch()) {
            // A batch may be empty: `SELECT 1`, `GO` and a final line feed give two batches, the
            // second an empty text. RunSqlScript skips blank ones.
            batches << lines.join(QLatin1Char('\n'));
            lines.clear();
        } else {
            lines << line;
        }
    }
    // What follows the last GO is a batch too, so the list always has at least one entry, even for
    // an empty script.
    batches << lines.join(QLatin1Char('\n'));
    return batches;
}

QString CellText(const platform::Variant& value)
{
    using platform::VariantType;
    switch (value.Type()) {
    case VariantType::Null: return QStringLiteral("NULL");
    case VariantType::Bool: return value.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
    case VariantType::Int: return QString::number(value.ToInt());
    case VariantType::Double: return DoubleText(value.ToDouble());
    case VariantType::Decimal:
    case VariantType::Text: return value.ToString();
    case VariantType::Date: return value.ToDate().ToIsoText();
    case VariantType::Bytes: return QStringLiteral("0x") + QString::fromLatin1(value.ToBytes().toHex().toUpper());
    case VariantType::Object: break; // no database gives one
    }
    return {};
}

// Only DatabaseError is caught per batch; any other exception ends the run and reaches the caller.
bool RunSqlScript(platform::db::Connection& connection, const QString& script, SqlScriptOutput& output)
{
    bool allDone = true;
    // What a batch gave: its messages and row sets, those of a failed batch too (a failure that ends only its
    // statement leaves the later ones to run).
    const auto print = [&output](const platform::db::BatchResult& result) {
        for (const auto& message : result.messages)
            output.messages << message.text << '\n';
        for (const auto& set : result.sets)
            if (set.HasRows())
                PrintRowSet(set, output);
    };
    for (const auto& text : SplitBatches(script)) {
        if (text.trimmed().isEmpty())
            continue;
        try {
            print(connection.Run(text));
        } catch (const platform::db::DatabaseError& error) {
            allDone = false;
            // What the failed batch gave before or beside the error is printed first, then the
            // error records.
            print(error.Given());
            for (const auto& record : error.Records())
                output.messages << "Msg " << record.number << ": " << record.text << '\n';
        }
        // Both streams are buffered separately; flushing them after every batch keeps one batch's
        // rows and messages from appearing after those of the next.
        output.rows.flush();
        output.messages.flush();
    }
    return allDone;
}

} // namespace app
