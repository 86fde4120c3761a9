/*
 * Tests the message catalogue against the program's own sources, against faulty tables and through
 * a session's lookups. The first test scans the source tree with regular expressions: the module
 * enum gives names and numbers, the code gives the messages it uses, and each pair must be in the
 * shared catalogue. The second loads a separate catalogue from a temporary folder, so its errors
 * do not touch the shared one. The last compares the numbered lookup functions with the
 * catalogue's text while it changes the session's language and module.
 */
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "family/message_library.h"
#include "messages/catalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString SourceRoot()
{
    return QStringLiteral(PALSO_TEST_DATA "/..");
}

// The module numbers by the names that code uses for them.
QHash<QString, int> ModuleNames()
{
    QFile header(SourceRoot() + QStringLiteral("/src/core/modules.h"));
    // The function returns a value, so the ASSERT macros cannot be used here; if the header cannot
    // be read the map stays empty and the failure is still recorded.
    EXPECT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QString block = text.mid(text.indexOf(QStringLiteral("enum class Module")));
    QHash<QString, int> names;
    static const QRegularExpression member(QStringLiteral(R"((\w+)\s*=\s*(-?\d+))"));
    // The text is cut at the first closing brace and semicolon, so assignments after the enum are
    // not taken for modules. Only members with a written value are found: "Name = 12" gives Name
    // and 12.
    for (auto match = member.globalMatch(block.left(block.indexOf(QStringLiteral("};")))); match.hasNext();) {
        const auto found = match.next();
        names.insert(found.captured(1), found.captured(2).toInt());
    }
    return names;
}

struct Named {
    int module;
    int number;
    QString where;
};

// Every message that code names with a constant or a literal call.
std::vector<Named> MessagesNamedInCode()
{
    const auto modules = ModuleNames();
    static const QRegularExpression constant(QStringLiteral(R"(Message\s+\w+\s*\{\s*Module::(\w+)\s*,\s*(\d+)\s*\})"));
    // Only calls with two literal numbers match, the message first and the module second; a call
    // that passes a variable is not seen by this scan.
    static const QRegularExpression call(QStringLiteral(R"(\bMesajGetir\(\s*(-?\d+)\s*,\s*(\d+)\s*\))"));
    std::vector<Named> named;
    for (const QString& folder : {QStringLiteral("/src"), QStringLiteral("/host")}) {
        QDirIterator files(SourceRoot() + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = constant.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                // For an unknown module name the check fails here with the file's path, and
                // value() then yields 0 as the module.
                EXPECT_TRUE(modules.contains(found.captured(1)))
                    << path.toStdString() << ": " << found.captured(1).toStdString();
                named.push_back({modules.value(found.captured(1)), found.captured(2).toInt(), path});
            }
            for (auto match = call.globalMatch(text); match.hasNext();) {
                const auto found = match.next();
                int number = found.captured(1).toInt();
                int module = found.captured(2).toInt();
                // These are the lookup's own rules repeated, so that the pair found is the one
                // really read: (-2746, 5) becomes message 2746 of module 255, and (771, 48)
                // becomes message 771 of module 1. The sign is tested first, so a negative number
                // wins over module 48.
                if (number < 0) {
                    number = -number;
                    module = 255;
                } else if (module == 48) {
                    module = 1;
                }
                named.push_back({module, number, path});
            }
        }
    }
    return named;
}

QStringList Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(%(\d+|[sdfgxeunm]))"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found << match.next().captured(0);
    // Sorting makes the order irrelevant, since a translation may move its placeholders: "%2 of
    // %1" equals "%1 of %2". Repeats are kept, so their count must agree too.
    found.sort();
    return found;
}

} // namespace

TEST(MessageCatalogue, HoldsEveryMessageThatCodeNamesWithMatchingPlaceholders)
{
    const auto& catalogue = messages::Catalogue::Instance();
    EXPECT_TRUE(catalogue.Problems().isEmpty()) << catalogue.Problems().join(QLatin1Char('\n')).toStdString();
    // With an empty catalogue the placeholder loop below would pass without comparing anything.
    ASSERT_FALSE(catalogue.Entries().empty());
    for (const Named& message : MessagesNamedInCode())
        EXPECT_TRUE(catalogue.Contains(message.module, message.number))
            << "message " << message.number << " of module " << message.module << " named in "
            << message.where.toStdString() << " is not in the catalogue";
    for (const auto& entry : catalogue.Entries())
        EXPECT_EQ(Placeholders(entry.turkish), Placeholders(entry.english))
            << "message " << entry.number << " of module " << entry.module;
}

TEST(MessageCatalogue, ReportsBadFilesAndLines)
{
    QTemporaryDir folder;
    const auto write = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Four problems are expected: the line with two columns, the second use of number 1, the text
    // of 256 characters, and the file whose name belongs to no module. The good lines of the same
    // file must still load, as module 255.
    write("vorelk.tsv", "1\tBir\tOne\n2\tIki\n1\tBir\tOne\n3\t" + QByteArray(256, 'x') + "\tThree\n");
    write("unknown.tsv", "1\ta\tb\n");
    const auto catalogue = messages::Catalogue::Load(folder.path());
    EXPECT_EQ(catalogue.Problems().size(), 4) << catalogue.Problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(catalogue.Text(255, 1, messages::Turkish), QStringLiteral("Bir"));
    // A language number that the catalogue does not know falls back to English.
    EXPECT_EQ(catalogue.Text(255, 1, 5), QStringLiteral("One"));
    EXPECT_EQ(catalogue.Text(255, 3, messages::English), QStringLiteral("Three"));
    // The overlong text is reported yet kept, cut from 256 to 255 characters.
    EXPECT_EQ(catalogue.Text(255, 3, messages::Turkish).size(), 255);
}

TEST(MessageCatalogue, NumberedMessagesFollowTheirModuleRules)
{
    family::RegisterMessageLibrary();
    core::UnloadHelperDLL(core::HelperSlot::Aciklama);
    const auto session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    session->SetVorelk_Dil(messages::English);
    const auto& catalogue = messages::Catalogue::Instance();

    // A negative number is a common message whatever the module; module 48 reads module 1's table.
    EXPECT_EQ(core::MesajGetir(-2746, 5), catalogue.Text(255, 2746, messages::English));
    // Without this check the comparison above would also hold if both sides were empty.
    EXPECT_FALSE(core::MesajGetir(-2746, 5).isEmpty());
    session->SetVorelk_Modul(37);
    EXPECT_EQ(core::AktifMesajGetir(771), catalogue.Text(37, 771, messages::English));
    // The same message now comes in the other language, so the language is read at each lookup and
    // not fixed when the session starts.
    session->SetVorelk_Dil(messages::Turkish);
    EXPECT_EQ(core::MesajGetir(core::Message{core::Module::Banka, 771}), catalogue.Text(37, 771, messages::Turkish));
    EXPECT_THROW(core::MesajGetir(1, 3), platform::Exception); // no module 3
}
