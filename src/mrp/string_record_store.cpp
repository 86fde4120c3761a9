/*
 * Interns texts and cleans codes. A hash finds the record of a text and a vector owns it, so both
 * must grow together. Texts are compared exactly as given, without KodTemizle.
 */
#include "mrp/string_record_store.h"

#include "core/sql_dialect.h"
#include "platform/exceptions.h"

namespace mrp {

PStringRecord TStringRecordEngine::getStringRecord(const QString& str, bool ControlBeforeAdd)
{
    if (const auto found = FStringRecordDict.constFind(str); found != FStringRecordDict.constEnd()) {
        if (ControlBeforeAdd)
            return found.value();
        throw platform::Exception(QStringLiteral("Duplicate key: ") + str);
    }
    auto record = std::make_unique<TStringRecord>();
    record->StringValue = str;
    record->Id = static_cast<int>(records_.size()) + 1;
    // The raw pointer stays valid when the vector grows, because only the unique_ptr moves, not
    // the record it owns.
    PStringRecord result = record.get();
    records_.push_back(std::move(record));
    FStringRecordDict.insert(str, result);
    return result;
}

QString KodTemizle(const QString& code)
{
    qsizetype from = 0;
    qsizetype to = code.size();
    while (from < to && code[from].unicode() <= ' ')
        ++from;
    while (to > from && code[to - 1].unicode() <= ' ')
        --to;
    // Inner tabs and line breaks go, inner blanks stay.
    QString text = core::DBUpperCase(code.mid(from, to - from));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace mrp
