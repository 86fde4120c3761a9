/*
 * Exercises the settings store on real files: keys become folders, and the values of a key lie in
 * a .values.json inside its folder. A MachineRoot stands at the start of each test and sends the
 * machine settings to a temporary folder, so it must outlive the keys used there. The tests write
 * through one key object and read back through another, or look at the files themselves for their
 * permissions and for the effect of damage.
 */
#include "platform/settings_store.h"

#include "support/temp_folder.h"

#include "support/qt_printers.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

// Points the machine root at a folder of the test's own.
class MachineRoot {
public:
    // The folder is set for the whole process, so two of these must not overlap in time. The
    // member folder_ already exists when this body runs.
    MachineRoot() { SetMachineSettingsFolder(folder_.File("machine")); }
    // Runs before folder_ is destroyed, so the store is not left pointing at the temporary folder.
    ~MachineRoot() { SetMachineSettingsFolder(QString()); }
    QString Path() const { return folder_.File("machine"); }

private:
    testing_support::TempFolder folder_;
};

mode_t ModeOf(const QString& path)
{
    // Zeroed first, so a failed stat leads to mode 0, which equals none of the modes expected
    // below. The word struct is needed because a function has the same name.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Keeps the permission bits and drops the file type, so files and folders compare alike.
    return info.st_mode & 0777;
}

} // namespace

TEST(SettingsStore, KeepsTypedValuesUnderKeysOfAnyCase)
{
    const MachineRoot root;
    SettingsKey key = SettingsKey::Create(SettingsRoot::Machine, "\\Software\\Vorelk\\9.0");
    key.WriteString("KokDizin", "/opt/vorelk");
    key.WriteInteger("VeriTabaniTipi", 2);
    key.WriteBool("RightToLeft", true);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    key.WriteBinary("Blok", QByteArray("\x00\x01\xFF", 3));
    key.WriteString("Şirket", "Çağ");

    // Other case, forward slashes and a trailing separator must all lead to the same key, while
    // Path still gives the spelling used at its creation.
    const auto again = SettingsKey::Open(SettingsRoot::Machine, "software/VORELK/9.0/");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Path(), "Software\\Vorelk\\9.0");
    EXPECT_EQ(again->ReadString("kokdizin"), "/opt/vorelk");
    EXPECT_EQ(again->ReadInteger("VERITABANITIPI"), 2);
    EXPECT_TRUE(again->ReadBool("RightToLeft"));
    EXPECT_EQ(again->ReadBinary("Blok"), QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(again->ReadString("Şirket"), "Çağ");
    // Value names come in the order of writing, not sorted.
    EXPECT_EQ(again->ValueNames(), QStringList({"KokDizin", "VeriTabaniTipi", "RightToLeft", "Blok", "Şirket"}));
    EXPECT_EQ(again->ReadString("Missing"), "");

    key.WriteInteger("kokdizin", 5); // replaces the value in its place, whatever its type was
    // This object was opened before the write and sees it all the same, so it must not answer from
    // values read earlier.
    EXPECT_EQ(again->ReadInteger("KokDizin"), 5);
    EXPECT_EQ(again->ValueNames().front(), "KokDizin");

    // The value is an integer by now, and reading it as another type throws instead of converting.
    EXPECT_THROW(again->ReadString("KokDizin"), ESettingsError);
    EXPECT_THROW(again->ReadInteger("Blok"), ESettingsError);
    // A missing integer throws, whereas a missing string above reads as empty.
    EXPECT_THROW(again->ReadInteger("Missing"), ESettingsError);
    EXPECT_TRUE(key.DeleteValue("BLOK"));
    EXPECT_FALSE(key.DeleteValue("Blok"));
    EXPECT_FALSE(again->ValueExists("Blok"));
}

TEST(SettingsStore, CreatesListsAndDeletesKeys)
{
    const MachineRoot root;
    // Opening gives an empty result for a missing key and does not create it.
    EXPECT_FALSE(SettingsKey::Open(SettingsRoot::Machine, "Software\\Vorelk"));
    SettingsKey::Create(SettingsRoot::Machine, "Software\\Vorelk\\9.0\\Ticari");
    SettingsKey::Create(SettingsRoot::Machine, "Software\\Vorelk\\9.0\\Bordro");
    SettingsKey::Create(SettingsRoot::Machine, "software\\vorelk\\9.0\\ticari"); // the same key
    const auto parent = SettingsKey::Open(SettingsRoot::Machine, "Software\\Vorelk\\9.0");
    ASSERT_TRUE(parent);
    // One entry for Ticari, although it was created twice; the second spelling neither adds a key
    // nor renames the first.
    EXPECT_EQ(parent->KeyNames(), QStringList({"Bordro", "Ticari"}));

    EXPECT_TRUE(SettingsKey::Delete(SettingsRoot::Machine, "SOFTWARE\\Vorelk\\9.0\\Ticari"));
    EXPECT_FALSE(SettingsKey::Delete(SettingsRoot::Machine, "Software\\Vorelk\\9.0\\Ticari"));
    EXPECT_EQ(parent->KeyNames(), QStringList({"Bordro"}));
    // Deleting a key takes everything below it along, here the remaining Bordro.
    EXPECT_TRUE(SettingsKey::Delete(SettingsRoot::Machine, "Software"));
    EXPECT_FALSE(SettingsKey::Exists(SettingsRoot::Machine, "Software\\Vorelk\\9.0\\Bordro"));
    // Writes through a copy, since parent is const. The write must not bring the deleted key back
    // to life.
    EXPECT_THROW(SettingsKey(*parent).WriteString("x", "y"), ESettingsError);
}

TEST(SettingsStore, RefusesPathsThatLeaveTheirRoot)
{
    const MachineRoot root;
    // Covers a parent step, a dot step, an empty name between separators and a control character.
    // Opening must refuse them just as creating does, not merely report a missing key.
    for (const QString& path : QStringList{"Software\\..\\..\\etc", "a\\.\\b", "a\\\\b", "a\nb"}) {
        EXPECT_THROW(SettingsKey::Create(SettingsRoot::Machine, path), ESettingsError) << path.toStdString();
        EXPECT_THROW(SettingsKey::Open(SettingsRoot::Machine, path), ESettingsError) << path.toStdString();
    }
    // A lone separator names the root itself, which cannot be deleted.
    EXPECT_THROW(SettingsKey::Delete(SettingsRoot::Machine, "\\"), ESettingsError);
    // A dot at the start of a name is kept as a name, never as a folder of the store.
    SettingsKey key = SettingsKey::Create(SettingsRoot::Machine, ".values.json\\.lock");
    key.WriteString("a", "b");
    EXPECT_EQ(SettingsKey::Open(SettingsRoot::Machine, ".VALUES.JSON\\.lock")->ReadString("a"), "b");
    // The listing leaves out hidden entries, so a count of 1 shows that the key's folder on disk
    // does not start with a dot and cannot collide with the store's own files.
    EXPECT_EQ(QDir(root.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(SettingsStore, KeepsSecretsAndUserSettingsFromOthers)
{
    const MachineRoot root;
    SettingsKey machine = SettingsKey::Create(SettingsRoot::Machine, "Software\\Vorelk\\9.0");
    machine.WriteString("VeriTabaniSunucusu", "db1");
    const QString machineFile = root.Path() + "/software/vorelk/9.0/.values.json";
    EXPECT_EQ(ModeOf(machineFile), 0644u);
    // The secret shares the file with the ordinary values, so writing it narrows the whole file
    // from 0644 to 0600.
    machine.WriteSecret("VeriTabaniSifresi", "gizli");
    EXPECT_EQ(ModeOf(machineFile), 0600u);
    EXPECT_EQ(machine.ReadString("VeriTabaniSifresi"), "gizli");

    SettingsKey user = SettingsKey::Create(SettingsRoot::User, "Software\\Vorelk\\9.0\\Layouts");
    user.WriteString("Form", "x");
    EXPECT_EQ(ModeOf(SettingsFolder(SettingsRoot::User)), 0700u);
    // In the user's root the file is closed to others even without a secret in it.
    EXPECT_EQ(ModeOf(SettingsFolder(SettingsRoot::User) + "/software/vorelk/9.0/layouts/.values.json"), 0600u);
}

TEST(SettingsStore, ReportsADamagedFile)
{
    const MachineRoot root;
    SettingsKey key = SettingsKey::Create(SettingsRoot::Machine, "Software");
    key.WriteString("a", "b");
    QFile file(root.Path() + "/software/.values.json");
    // Leaves JSON that breaks off inside an array, behind the back of the open key.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"values\": [");
    file.close();
    EXPECT_THROW(key.ReadString("a"), ESettingsError);
    // Writing must fail as well; otherwise the damaged file would be replaced by one that holds
    // only the new value.
    EXPECT_THROW(key.WriteString("a", "c"), ESettingsError);
}
