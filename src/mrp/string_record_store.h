// One shared record per distinct text, with a small integer identity that serves as a key of the memory index,
// and the cleaning of a code before it becomes such a key.
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace mrp {

struct TStringRecord {
    QString StringValue;
    // Unique within its store, from 1; the key by which indexes file the text.
    int Id = 0;
};
using PStringRecord = TStringRecord*;

class TStringRecordEngine {
public:
    // The record of Str: with ControlBeforeAdd the one already made, else a new one (Str must then be new).
    PStringRecord getStringRecord(const QString& str, bool ControlBeforeAdd = true);

private:
    QHash<QString, PStringRecord> FStringRecordDict;
    std::vector<std::unique_ptr<TStringRecord>> records_;
};

// The code trimmed of blanks and control characters, upper-cased unless the database is Oracle, without tabs and
// line breaks.
QString KodTemizle(const QString& code);

} // namespace mrp
