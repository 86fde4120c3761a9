/*
 * Checks a registry in which libraries are objects holding named, typed functions. The fixture
 * registers one library before each test and removes it afterwards; the tests find it by file
 * name, call its entries and tell the failures apart by their reason. FindLibrary answers with an
 * empty pointer for an unknown name, while LoadLibrary throws. A replaced library stays usable for
 * those who already hold it.
 */
#include "platform/library.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using namespace platform;

namespace {

// An Entry ties a name to a function type, and that type is checked when the entry is looked up.
constexpr Entry<QString(int, const QString&)> GetMessageEntry{"GetMessage"};
constexpr Entry<bool()> CanUnloadEntry{"VorelkDLLCanUnLoad"};
// Shares its name with GetMessageEntry but declares another signature, to provoke the
// WrongSignature error.
constexpr Entry<int(const QString&)> WronglyDeclaredEntry{"GetMessage"};

// Registers a small library for one test and removes it after.
class MessageLibrary : public testing::Test {
protected:
    MessageLibrary()
    {
        Library library("Aciklama.DLL");
        // The function keeps a pointer to this fixture to count its calls, so the library must not
        // be called after the fixture is gone.
        library.Add(GetMessageEntry, [this](int number, const QString& language) {
            ++calls;
            return QStringLiteral("%1/%2").arg(number).arg(language);
        });
        RegisterLibrary(std::move(library));
    }
    ~MessageLibrary() override { UnregisterLibrary("Aciklama.DLL"); }

    int calls = 0;
};

} // namespace

TEST_F(MessageLibrary, FindsLibrariesAndEntriesWithoutLetterCase)
{
    // Only the file name counts: letter case and a directory in front, with either kind of slash,
    // are ignored.
    for (const QString& name :
         QStringList{"Aciklama.DLL", "ACIKLAMA.dll", "C:\\Vorelk\\Ortak\\aciklama.dll", "/opt/x/Aciklama.DLL"}) {
        const auto library = FindLibrary(name);
        ASSERT_TRUE(library) << name.toStdString();
        EXPECT_EQ(library->Call(GetMessageEntry, 467, "TR"), "467/TR");
    }
    const auto library = LoadLibrary("aciklama.dll");
    EXPECT_EQ(library->FileName(), "Aciklama.DLL");
    EXPECT_TRUE(library->HasEntry("getmessage"));
    EXPECT_EQ(library->EntryNames(), QStringList({"GetMessage"}));
    // One call for each of the four names; asking for entry names does not run an entry.
    EXPECT_EQ(calls, 4);
}

TEST_F(MessageLibrary, TellsMissingLibrariesEntriesAndSignaturesApart)
{
    EXPECT_FALSE(FindLibrary("FisDzn.DLL"));
    // Returns the reason of the library error, or fails the test if nothing was thrown.
    const auto failure = [](auto&& call) {
        try {
            call();
        } catch (const ELibraryError& error) {
            return error.WhatFailed();
        }
        ADD_FAILURE() << "no error";
        return ELibraryError::Reason::LibraryMissing;
    };
    EXPECT_EQ(failure([] { LoadLibrary("FisDzn.DLL"); }), ELibraryError::Reason::LibraryMissing);

    const auto library = LoadLibrary("Aciklama.DLL");
    EXPECT_EQ(library->Find(CanUnloadEntry), nullptr); // a missing entry is the caller's to decide on
    EXPECT_EQ(failure([&] { library->Call(CanUnloadEntry); }), ELibraryError::Reason::EntryMissing);
    // Find throws here instead of returning null, because the name exists and only its type
    // differs.
    EXPECT_EQ(failure([&] { library->Find(WronglyDeclaredEntry); }), ELibraryError::Reason::WrongSignature);
}

TEST_F(MessageLibrary, ReplacesALibraryRegisteredAgain)
{
    const auto before = LoadLibrary("Aciklama.DLL");
    Library replacement("ACIKLAMA.DLL");
    replacement.Add(CanUnloadEntry, [] { return false; });
    // The different letter case still hits the same registration, which is replaced as a whole:
    // GetMessage is gone, and the list shows the new spelling.
    RegisterLibrary(std::move(replacement));

    const auto after = LoadLibrary("Aciklama.DLL");
    EXPECT_FALSE(after->Call(CanUnloadEntry));
    EXPECT_FALSE(after->HasEntry("GetMessage"));
    EXPECT_EQ(before->Call(GetMessageEntry, 1, "EN"), "1/EN"); // a caller holding the old one keeps it
    EXPECT_TRUE(LibraryNames().contains("ACIKLAMA.DLL"));
}
