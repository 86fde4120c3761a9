/*
 * Maps key paths to folders under one of two roots and keeps the values of a key in one JSON file
 * inside its folder. A path is split and checked by Segments, encoded by FolderName and joined
 * under SettingsFolder. Reads go through ReadKeyFile with no lock and no cache, while changes take
 * a RootLock first, then read, alter and replace the whole file through WriteKeyFile. Code that
 * holds a RootLock must not take another one for the same root, since the second would wait for
 * the first forever.
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The values of a key live in this file of the key's folder; sub-keys are the sub-folders. No folder name of a
// key starts with a dot, so the file can never be mistaken for a key.
const QString ValuesFile = QStringLiteral(".values.json");
// Lies in the root's own folder, so the machine root and the user root are locked separately. The
// leading dot keeps it apart from the keys as well.
const QString LockFile = QStringLiteral(".lock");

// Guards machineFolder, which one thread may set while another asks for it through SettingsFolder.
std::mutex machineFolderLock;
QString machineFolder;

mode_t FolderMode(SettingsRoot root)
{
    return root == SettingsRoot::User ? 0700 : 0755;
}

// One secret is enough to close the whole file, because the mode covers all values of a key alike.
// In the machine root that means 0600 instead of 0644; in the user root the flag changes nothing.
mode_t FileMode(SettingsRoot root, bool secret)
{
    return root == SettingsRoot::User || secret ? 0600 : 0644;
}

// Takes the reason from errno, so it must be called before another system call can overwrite it.
// The arg() with several arguments fills all places in one pass, so a "%1" inside a path stays as
// it is.
[[noreturn]] void Fail(const QString& what, const QString& path)
{
    throw ESettingsError(QStringLiteral("%1 '%2': %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}

QString ConfigHome()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as not set.
    if (!config.isEmpty())
        return config;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The segments of a key path, refused when one cannot name a key.
QStringList Segments(const QString& path)
{
    QString normal = path;
    // Both separators become one and the outer ones are dropped, so "/Foo\Bar/" gives the segments
    // "Foo" and "Bar".
    normal.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (normal.startsWith(QLatin1Char('\\')))
        normal.remove(0, 1);
    while (normal.endsWith(QLatin1Char('\\')))
        normal.chop(1);
    // A path of nothing but separators names the root itself. Open and Create accept that, Delete
    // refuses it.
    if (normal.isEmpty())
        return {};
    const QStringList segments = normal.split(QLatin1Char('\\'));
    for (const QString& segment : segments) {
        const bool control = std::any_of(segment.begin(), segment.end(), [](QChar c) { return c.unicode() < 0x20; });
        // The ends are already trimmed, so an empty segment here means a doubled separator inside
        // the path. It is refused rather than skipped.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") || control ||
            segment.size() > 255)
            throw ESettingsError(QStringLiteral("'%1' is not a valid settings key").arg(path));
    }
    return segments;
}

// A folder name for a key name: letter case folded, so that keys compare without case, and percent-encoded, so
// that any key name is one safe file name that does not start with a dot.
QString FolderName(const QString& segment)
{
    QByteArray encoded = QUrl::toPercentEncoding(segment.toCaseFolded());
    // Percent-encoding leaves dots alone, so a leading one is encoded by hand: "My Key" becomes
    // "my%20key" and ".Net" becomes "%2Enet". Dots further on stay, as in "9.0".
    if (encoded.startsWith('.'))
        encoded.replace(0, 1, "%2E");
    return QString::fromLatin1(encoded);
}

// Create joins its folders step by step in the same way; the two must agree, or Open would not
// find what Create made. Without segments the result is the root's folder.
QString KeyFolder(SettingsRoot root, const QStringList& segments)
{
    QString folder = SettingsFolder(root);
    for (const QString& segment : segments)
        folder += QLatin1Char('/') + FolderName(segment);
    return folder;
}

bool IsFolder(const QString& path)
{
    struct stat info {};
    // Any failure of stat counts as no folder, whether the path is missing or cannot be reached.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

void MakeFolder(const QString& path, mode_t mode)
{
    // A folder that is already there keeps the mode it has.
    if (IsFolder(path))
        return;
    const QByteArray name = QFile::encodeName(path);
    // Another process may make the folder between the check above and this call, so EEXIST is no
    // failure.
    if (::mkdir(name.constData(), mode) != 0 && errno != EEXIST)
        Fail(QStringLiteral("Cannot create the settings folder"), path);
    // The mode is set whatever the process's umask.
    ::chmod(name.constData(), mode);
}

// Holds the root's lock file locked, so that writers of several processes take turns.
class RootLock {
public:
    explicit RootLock(SettingsRoot root)
    {
        const QString folder = SettingsFolder(root);
        // Only the folders above the root are made here, with default modes; the root's folder
        // itself gets its mode from MakeFolder.
        QDir().mkpath(QFileInfo(folder).path());
        MakeFolder(folder, FolderMode(root));
        const QString path = folder + QLatin1Char('/') + LockFile;
        // O_CLOEXEC keeps the descriptor out of programs the process starts. One that inherited it
        // would hold the lock for as long as it ran.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            Fail(QStringLiteral("Cannot open the settings lock"), path);
        // A signal can interrupt the wait, which is then simply started again.
        while (::flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR)
                Fail(QStringLiteral("Cannot lock the settings"), path);
    }
    // Closing the descriptor releases the lock. Copying is ruled out because two objects would
    // close the same descriptor.
    ~RootLock() { ::close(fd_); }
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;

private:
    int fd_ = -1;
};

// The stored form of one key: its name as first written and its values in the order they were first written.
struct KeyFile {
    QString name;
    struct Entry {
        QString name;
        SettingValue value;
        // Stored with the entry, so that each later rewrite of the file can work out the mode
        // again.
        bool secret = false;
    };
    std::vector<Entry> entries;

    // Gives a pointer into entries, valid only until an entry is added or removed.
    Entry* Find(const QString& valueName)
    {
        for (auto& entry : entries)
            if (entry.name.compare(valueName, Qt::CaseInsensitive) == 0)
                return &entry;
        return nullptr;
    }
    bool HasSecret() const
    {
        return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.secret; });
    }
};

QString KindName(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Text: return QStringLiteral("text");
    case SettingKind::Integer: return QStringLiteral("integer");
    case SettingKind::Binary: return QStringLiteral("binary");
    }
    return QString();
}

// A missing file gives a key without name or values, and callers that need a name then decode the
// folder's. A damaged file raises an error instead, and since Write and DeleteValue read before
// they write, they never replace a damaged file.
KeyFile ReadKeyFile(const QString& folder)
{
    KeyFile key;
    QFile file(folder + QLatin1Char('/') + ValuesFile);
    if (!file.exists())
        return key;
    if (!file.open(QIODevice::ReadOnly))
        throw ESettingsError(
            QStringLiteral("Cannot read the settings file '%1': %2").arg(file.fileName(), file.errorString()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ESettingsError(
            QStringLiteral("The settings file '%1' is damaged: %2").arg(file.fileName(), error.errorString()));
    const QJsonObject root = document.object();
    key.name = root.value(QLatin1String("name")).toString();
    for (const QJsonValue& item : root.value(QLatin1String("values")).toArray()) {
        const QJsonObject object = item.toObject();
        KeyFile::Entry entry;
        entry.name = object.value(QLatin1String("name")).toString();
        entry.secret = object.value(QLatin1String("secret")).toBool();
        const QString kind = object.value(QLatin1String("kind")).toString();
        const QString text = object.value(QLatin1String("value")).toString();
        if (kind == QLatin1String("text")) {
            entry.value.kind = SettingKind::Text;
            entry.value.text = text;
        } else if (kind == QLatin1String("integer")) {
            bool ok = false;
            entry.value.kind = SettingKind::Integer;
            // Integers are kept as JSON text, because a JSON number read as a double loses digits
            // above 2^53: 9007199254740993 would come back as 9007199254740992.
            entry.value.integer = text.toLongLong(&ok);
            if (!ok)
                throw ESettingsError(QStringLiteral("The settings file '%1' is damaged: value '%2' is no integer")
                                         .arg(file.fileName(), entry.name));
        } else if (kind == QLatin1String("binary")) {
            entry.value.kind = SettingKind::Binary;
            entry.value.bytes = QByteArray::fromBase64(text.toLatin1());
        } else {
            throw ESettingsError(QStringLiteral("The settings file '%1' is damaged: value '%2' has no known type")
                                     .arg(file.fileName(), entry.name));
        }
        key.entries.push_back(std::move(entry));
    }
    return key;
}

// Writes the key's file whole: a temporary file beside it, flushed to the disk, then renamed over it, so that a
// crash leaves the old file or the new one, never a part of either.
void WriteKeyFile(const QString& folder, const KeyFile& key, mode_t mode)
{
    QJsonArray values;
    for (const auto& entry : key.entries) {
        QJsonObject object{{QStringLiteral("name"), entry.name}, {QStringLiteral("kind"), KindName(entry.value.kind)}};
        switch (entry.value.kind) {
        case SettingKind::Text: object.insert(QStringLiteral("value"), entry.value.text); break;
        case SettingKind::Integer: object.insert(QStringLiteral("value"), QString::number(entry.value.integer)); break;
        case SettingKind::Binary:
            object.insert(QStringLiteral("value"), QString::fromLatin1(entry.value.bytes.toBase64()));
            break;
        }
        if (entry.secret)
            object.insert(QStringLiteral("secret"), true);
        values.append(object);
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("name"), key.name}, {QStringLiteral("values"), values}}).toJson();

    const QString target = folder + QLatin1Char('/') + ValuesFile;
    // mkstemp puts the real name in place of the X's, so this array holds the temporary file's
    // path from then on. The file is in the same folder because a rename can only replace a file
    // within one file system.
    QByteArray temporary = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(QStringLiteral("Cannot write the settings file"), target);
    // The mode is set before the first byte is written, so a secret is never in a file with a
    // wider mode than asked for. mkstemp itself creates the file for its owner only.
    bool written = ::fchmod(fd, mode) == 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        // write may take only a part, so the loop goes on from the bytes already done.
        const ssize_t count = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        done += count > 0 ? count : 0;
    }
    // Flushed before the rename; otherwise a crash could leave the new name on a file whose
    // contents never reached the disk.
    written = written && ::fsync(fd) == 0;
    // Kept because close may change errno, and the cause of a failed write is needed for the
    // message below.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        // If the writing went well, it was the rename that failed and errno is still its own.
        const int failure = written ? errno : savedErrno;
        ::unlink(temporary.constData());
        errno = failure;
        Fail(QStringLiteral("Cannot write the settings file"), target);
    }
    // The rename is a change to the folder, so the folder is flushed too. The new values are
    // already in place by now, so no error is raised from here on.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

QString SettingsFolder(SettingsRoot root)
{
    if (root == SettingsRoot::Machine) {
        {
            // Held only while the shared text is tested and copied, not while the environment is
            // read.
            const std::lock_guard guard(machineFolderLock);
            if (!machineFolder.isEmpty())
                return machineFolder;
        }
        const QString fromEnvironment = qEnvironmentVariable("PALSO_MACHINE_SETTINGS");
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
        return ConfigHome() + QStringLiteral("/palso/machine");
    }
    return ConfigHome() + QStringLiteral("/palso/user");
}

void SetMachineSettingsFolder(const QString& folder)
{
    const std::lock_guard guard(machineFolderLock);
    machineFolder = folder;
}

std::optional<SettingsKey> SettingsKey::Open(SettingsRoot root, const QString& path)
{
    const QString folder = KeyFolder(root, Segments(path));
    if (!IsFolder(folder))
        return std::nullopt;
    return SettingsKey(root, folder);
}

// Holds the lock over the whole path, so two processes cannot both create the same key. Folders
// that exist are passed over with their stored names: after "Foo\Bar", creating "foo\bar\Baz" adds
// only "Baz". An empty path just makes sure that the root's folder exists.
SettingsKey SettingsKey::Create(SettingsRoot root, const QString& path)
{
    const QStringList segments = Segments(path);
    const RootLock lock(root);
    QString folder = SettingsFolder(root);
    for (const QString& segment : segments) {
        folder += QLatin1Char('/') + FolderName(segment);
        if (IsFolder(folder))
            continue;
        MakeFolder(folder, FolderMode(root));
        KeyFile key;
        key.name = segment;
        // Written at once even without values, because the folder name is case-folded and only
        // this file keeps the name as given.
        WriteKeyFile(folder, key, FileMode(root, false));
    }
    return SettingsKey(root, folder);
}

bool SettingsKey::Exists(SettingsRoot root, const QString& path)
{
    return IsFolder(KeyFolder(root, Segments(path)));
}

bool SettingsKey::Delete(SettingsRoot root, const QString& path)
{
    const QStringList segments = Segments(path);
    if (segments.isEmpty())
        throw ESettingsError(QStringLiteral("The root of the settings cannot be deleted"));
    const RootLock lock(root);
    const QString folder = KeyFolder(root, segments);
    if (!IsFolder(folder))
        return false;
    // Renamed out of the way first, so that the key vanishes at once even if removing its files is cut short.
    QByteArray doomed = QFile::encodeName(QFileInfo(folder).path() + QStringLiteral("/.deleted.XXXXXX"));
    // The new folder is beside the key, so that the rename stays within one file system. Its
    // leading dot hides it from KeyNames, and no key path can lead to it.
    if (!::mkdtemp(doomed.data()))
        Fail(QStringLiteral("Cannot delete the settings key"), path);
    const QString doomedFolder = QFile::decodeName(doomed) + QStringLiteral("/key");
    if (::rename(QFile::encodeName(folder).constData(), QFile::encodeName(doomedFolder).constData()) != 0) {
        ::rmdir(doomed.constData());
        Fail(QStringLiteral("Cannot delete the settings key"), path);
    }
    QDir(QFile::decodeName(doomed)).removeRecursively();
    return true;
}

// Climbs from the key's folder up to the root's and reads one stored name at each level, so it
// costs a file read per segment. The root itself adds no name, and for the root key the result is
// empty.
QString SettingsKey::Path() const
{
    const QString rootFolder = SettingsFolder(root_);
    QStringList names;
    QString folder = folder_;
    while (folder.size() > rootFolder.size()) {
        QString name = ReadKeyFile(folder).name;
        // A folder without a stored name is shown by its decoded folder name, which is in folded
        // case.
        if (name.isEmpty())
            name = QUrl::fromPercentEncoding(QFileInfo(folder).fileName().toLatin1());
        names.prepend(name);
        folder = QFileInfo(folder).path();
    }
    return names.join(QLatin1Char('\\'));
}

bool SettingsKey::ValueExists(const QString& name) const
{
    return Value(name).has_value();
}

// Reads and parses the file on each call, so a change by another process shows up at the next
// read. The result is a copy.
std::optional<SettingValue> SettingsKey::Value(const QString& name) const
{
    KeyFile key = ReadKeyFile(folder_);
    if (const auto* entry = key.Find(name))
        return entry->value;
    return std::nullopt;
}

namespace {

[[noreturn]] void WrongKind(const QString& name, SettingKind wanted)
{
    throw ESettingsError(QStringLiteral("The setting '%1' is not of the type %2").arg(name, KindName(wanted)));
}

} // namespace

// A missing value and a stored empty text look the same here; ValueExists tells them apart.
// Secrets are read this way too.
QString SettingsKey::ReadString(const QString& name) const
{
    const auto value = Value(name);
    if (!value)
        return QString();
    if (value->kind != SettingKind::Text)
        WrongKind(name, SettingKind::Text);
    return value->text;
}

std::int64_t SettingsKey::ReadInteger(const QString& name) const
{
    const auto value = Value(name);
    if (!value)
        throw ESettingsError(QStringLiteral("The setting '%1' does not exist").arg(name));
    if (value->kind != SettingKind::Integer)
        WrongKind(name, SettingKind::Integer);
    return value->integer;
}

bool SettingsKey::ReadBool(const QString& name) const
{
    return ReadInteger(name) != 0;
}

QByteArray SettingsKey::ReadBinary(const QString& name) const
{
    const auto value = Value(name);
    if (!value)
        return QByteArray();
    if (value->kind != SettingKind::Binary)
        WrongKind(name, SettingKind::Binary);
    return value->bytes;
}

// All the typed writers end here. The lock is taken before the file is read, since otherwise two
// writers could start from the same old values and the later one would drop the other's change.
void SettingsKey::Write(const QString& name, SettingValue value, bool secret)
{
    if (name.isEmpty() || std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        throw ESettingsError(QStringLiteral("'%1' is not a valid setting name").arg(name));
    const RootLock lock(root_);
    // The key may have been deleted since this object was opened; writing does not bring it back.
    if (!IsFolder(folder_))
        throw ESettingsError(QStringLiteral("The settings key '%1' no longer exists").arg(folder_));
    KeyFile key = ReadKeyFile(folder_);
    if (auto* entry = key.Find(name)) {
        // The entry's name is left alone, so it keeps its first spelling and its place. The secret
        // flag is replaced, so WriteString over a secret makes it an ordinary value.
        entry->value = std::move(value);
        entry->secret = secret;
    } else {
        key.entries.push_back({name, std::move(value), secret});
    }
    WriteKeyFile(folder_, key, FileMode(root_, key.HasSecret()));
}

void SettingsKey::WriteString(const QString& name, const QString& value)
{
    Write(name, {SettingKind::Text, value, 0, {}}, false);
}

void SettingsKey::WriteSecret(const QString& name, const QString& value)
{
    Write(name, {SettingKind::Text, value, 0, {}}, true);
}

void SettingsKey::WriteInteger(const QString& name, std::int64_t value)
{
    Write(name, {SettingKind::Integer, {}, value, {}}, false);
}

void SettingsKey::WriteBool(const QString& name, bool value)
{
    // Stored as an integer, so ReadInteger can read it as 0 or 1.
    WriteInteger(name, value ? 1 : 0);
}

void SettingsKey::WriteBinary(const QString& name, const QByteArray& value)
{
    Write(name, {SettingKind::Binary, {}, 0, value}, false);
}

bool SettingsKey::DeleteValue(const QString& name)
{
    const RootLock lock(root_);
    if (!IsFolder(folder_))
        return false;
    KeyFile key = ReadKeyFile(folder_);
    const auto found = std::find_if(key.entries.begin(), key.entries.end(), [&](const KeyFile::Entry& entry) {
        return entry.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == key.entries.end())
        return false;
    key.entries.erase(found);
    // The mode is worked out from what is left: in the machine root, removing a key's last secret
    // takes its file from 0600 back to 0644.
    WriteKeyFile(folder_, key, FileMode(root_, key.HasSecret()));
    return true;
}

QStringList SettingsKey::ValueNames() const
{
    QStringList names;
    // The loop keeps the whole temporary KeyFile alive, not just its entries.
    for (const auto& entry : ReadKeyFile(folder_).entries)
        names << entry.name;
    return names;
}

QStringList SettingsKey::KeyNames() const
{
    QStringList names;
    const QStringList folders = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        // Passes over folders that are no keys, such as one left behind by an unfinished Delete.
        if (folder.startsWith(QLatin1Char('.')))
            continue;
        QString name = ReadKeyFile(folder_ + QLatin1Char('/') + folder).name;
        names << (name.isEmpty() ? QUrl::fromPercentEncoding(folder.toLatin1()) : name);
    }
    // The folders came sorted by their encoded names, which can differ from the order of the real
    // ones.
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace platform
