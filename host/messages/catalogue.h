// The message catalogue: the texts of every module's numbered messages in Turkish and English.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace messages {

struct Entry {
    int module = 0;
    int number = 0;
    QString turkish;
    QString english;
};

// The language numbers of a session; every other language reads the English text.
constexpr int Turkish = 0;
constexpr int English = 1;

class Catalogue {
public:
    // The compiled-in catalogue.
    static const Catalogue& Instance();
    // Reads every "<module>.tsv" of a folder or of the resource folder ":/messages".
    static Catalogue Load(const QString& folder);

    // Empty when the catalogue has no such message.
    QString Text(int module, int number, int language) const;
    bool Contains(int module, int number) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    // Problems found while loading (bad lines, unknown files, texts over 255 characters); empty when none.
    const QStringList& Problems() const { return problems_; }

private:
    std::vector<Entry> entries_;
    QHash<qint64, int> index_;
    QStringList problems_;
};

// The module number of a catalogue file's name ("vorelk" is 255), or -1 when the name is none of the table.
int ModuleOfFile(const QString& baseName);

} // namespace messages
