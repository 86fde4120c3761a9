#include "messages/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

// The resource's initialiser must be named at global scope.
static void InitialiseCatalogueResource()
{
    Q_INIT_RESOURCE(messages);
}

namespace messages {

namespace {

constexpr int MaxLength = 255;

// The catalogue files: a module's name in lower case, without its prefix.
constexpr std::pair<const char*, int> Files[] = {
    {"kullanici", 0},  {"fatura", 1},    {"stok", 4},     {"cari", 5},      {"kasa", 6},    {"bcek", 10},
    {"dekont", 11},    {"muhasebe", 12}, {"entegre", 13}, {"rapor", 14},    {"uretim", 16}, {"doviz", 18},
    {"yardimci", 22},  {"palso", 24},    {"log", 27},     {"maliyetm", 28}, {"dizayn", 29}, {"mrp", 30},
    {"mustahsil", 21}, {"uak", 34},      {"kalite", 35},  {"bakim", 43},    {"banka", 37},  {"workflow", 38},
    {"teklif", 40},    {"crm", 42},      {"amenu", 100},  {"vorelk", 255}};

qint64 Key(int module, int number)
{
    return (static_cast<qint64>(module) << 32) | static_cast<quint32>(number);
}

} // namespace

int ModuleOfFile(const QString& baseName)
{
    for (const auto& [name, module] : Files)
        if (baseName == QLatin1String(name))
            return module;
    return -1;
}

Catalogue Catalogue::Load(const QString& folder)
{
    Catalogue catalogue;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        const int module = ModuleOfFile(file.completeBaseName());
        if (module < 0) {
            catalogue.problems_ << file.fileName() + QStringLiteral(": no module has this name");
            continue;
        }
        QFile input(file.filePath());
        if (!input.open(QIODevice::ReadOnly)) {
            catalogue.problems_ << file.fileName() + QStringLiteral(": cannot be read");
            continue;
        }
        const QStringList lines = QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'));
        for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
            QString line = lines[lineNo];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QString where = QStringLiteral("%1:%2: ").arg(file.fileName()).arg(lineNo + 1);
            const QStringList fields = line.split(QLatin1Char('\t'));
            bool ok = false;
            const int number = fields.value(0).toInt(&ok);
            if (fields.size() != 3 || !ok || fields[1].isEmpty() || fields[2].isEmpty()) {
                catalogue.problems_ << where + QStringLiteral("expected number, Turkish and English text");
                continue;
            }
            if (fields[1].size() > MaxLength || fields[2].size() > MaxLength)
                catalogue.problems_ << where + QStringLiteral("a text is longer than 255 characters");
            if (catalogue.index_.contains(Key(module, number))) {
                catalogue.problems_ << where + QStringLiteral("message %1 is there twice").arg(number);
                continue;
            }
            catalogue.index_.insert(Key(module, number), static_cast<int>(catalogue.entries_.size()));
            catalogue.entries_.push_back({module, number, fields[1].left(MaxLength), fields[2].left(MaxLength)});
        }
    }
    return catalogue;
}

const Catalogue& Catalogue::Instance()
{
    static const Catalogue catalogue = [] {
        InitialiseCatalogueResource();
        return Load(QStringLiteral(":/messages"));
    }();
    return catalogue;
}

bool Catalogue::Contains(int module, int number) const
{
    return index_.contains(Key(module, number));
}

QString Catalogue::Text(int module, int number, int language) const
{
    const auto found = index_.constFind(Key(module, number));
    if (found == index_.constEnd())
        return QString();
    const Entry& entry = entries_[static_cast<std::size_t>(found.value())];
    return language == Turkish ? entry.turkish : entry.english;
}

} // namespace messages
