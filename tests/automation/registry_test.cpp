// The database registry: the key path, value names, texts as wide characters, numbers, the failures, and a
// write that stays when the session's transaction is rolled back.
#include "automation/caller_context.h"
#include "automation/registry.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "data/transactions.h"

namespace {

using automation::VorelkRegistry;

class Registry : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        session->SetVorelk_User(5);
        session->SetTblWhrFNValue(0);
    }
    std::shared_ptr<VorelkRegistry> Script()
    {
        return std::make_shared<VorelkRegistry>(automation::CallerContext(), false);
    }
    std::string Stored()
    {
        return Text(QStringLiteral("VORELK"), QStringLiteral("SELECT REGKEY, REGNAME, "
                                                             "REGNUMBERVAL, REGBLOBVAL FROM "
                                                             "VORELKREGISTRY ORDER BY REGNAME"));
    }
};

TEST_F(Registry, KeepsAScriptsTextUnderTheUsersKeyAndReadsItBack)
{
    const auto registry = Script();
    session->SetDataBaseName(QStringLiteral("DEMO"));
    registry->Call(QStringLiteral("OpenKey"), {QStringLiteral("Ayarlar"), true});
    registry->Call(QStringLiteral("WriteString"), {QStringLiteral("Layout"), QStringLiteral("a;b")});
    const QString key =
        QStringLiteral("0\\1\\") + session->LoginName().toUpper() + QStringLiteral("_DEMO_0_5\\AYARLAR");
    EXPECT_EQ(registry->Get(QStringLiteral("CurrentPath")).ToString(), key);
    const auto rows = Rows(QStringLiteral("VORELK"), QStringLiteral("SELECT REGKEY, REGNAME, REGNUMBERVAL, "
                                                                    "CAST(REGBLOBVAL AS NVARCHAR(MAX)) "
                                                                    "FROM VORELKREGISTRY"));
    ASSERT_EQ(rows.size(), 1u);
    // The text is kept as UTF-16LE bytes, which the cast shows one byte a character.
    EXPECT_EQ(rows[0], (QStringList{key, QStringLiteral("LAYOUT"), QStringLiteral("NULL"),
                                    QString::fromLatin1("a\0;\0b\0", 6)}));

    registry->Call(QStringLiteral("WriteString"), {QStringLiteral("LAYOUT"), QStringLiteral("şİ")});
    EXPECT_EQ(registry->Call(QStringLiteral("ReadString"), {QStringLiteral("layout")}).ToString(),
              QStringLiteral("şİ"));
    EXPECT_EQ(Value(QStringLiteral("VORELK"), QStringLiteral("SELECT COUNT(*) FROM VORELKREGISTRY")),
              QStringLiteral("1"));
    registry->WriteString(QStringLiteral("Layout"), QStringLiteral("  "));
    EXPECT_EQ(Value(QStringLiteral("VORELK"), QStringLiteral("SELECT REGBLOBVAL FROM VORELKREGISTRY")),
              QStringLiteral("NULL"));
    EXPECT_EQ(registry->ReadString(QStringLiteral("Layout")), QString());

    EXPECT_EQ(registry->Call(QStringLiteral("ReadInteger"), {QStringLiteral("x")}).ToInt(), 0);
    EXPECT_FALSE(registry->ReadBool(QStringLiteral("x")));
    EXPECT_EQ(registry->ReadString(QStringLiteral("x")), QString());
    EXPECT_THROW(registry->Call(QStringLiteral("ReadDateTime"), {QStringLiteral("x")}), core::EAutomationError);

    registry->WriteFloat(QStringLiteral("f"), 12.5);
    registry->WriteBool(QStringLiteral("b"), true);
    registry->WriteInteger(QStringLiteral("i"), 7);
    EXPECT_EQ(registry->ReadFloat(QStringLiteral("F")), 12.5);
    EXPECT_TRUE(registry->ReadBool(QStringLiteral("b")));
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("i")), 7);
    EXPECT_EQ(Value(QStringLiteral("VORELK"), QStringLiteral("SELECT REGNUMBERVAL FROM VORELKREGISTRY "
                                                             "WHERE REGNAME = 'B'"))
                  .toDouble(),
              -1.0);

    // The same key per machine is one path for everybody.
    registry->OpenKey(QStringLiteral("Ayarlar"), false);
    EXPECT_EQ(registry->CurrentPath(), QStringLiteral("0\\0\\MACHINE\\AYARLAR"));
}

TEST_F(Registry, FailsEveryReadAndWriteWithoutAKeyOrAName)
{
    const auto registry = Script();
    for (const char* member : {"ReadString", "ReadInteger", "ReadBool", "ReadFloat", "WriteString"}) {
        std::vector<platform::Variant> arguments{QStringLiteral("Layout")};
        if (QLatin1String(member).startsWith(QLatin1String("Write")))
            arguments.push_back(QStringLiteral("a"));
        const auto result = registry->SafeInvoke(QLatin1String(member), platform::InvokeKind::Call, arguments);
        EXPECT_TRUE(result.failed) << member;
        EXPECT_EQ(result.message, QStringLiteral("Vorelk key/AName value cannot be null")) << member;
    }
    registry->OpenKey(QStringLiteral("Ayarlar"), true);
    EXPECT_THROW(registry->ReadString(QStringLiteral(" ")), automation::VrnRegistryException);
    registry->CloseKey();
    EXPECT_THROW(registry->ReadString(QStringLiteral("Layout")), automation::VrnRegistryException);
    EXPECT_EQ(Stored(), "");
}

TEST_F(Registry, AWriteStaysWhenTheSessionsTransactionIsRolledBack)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT CARI_KOD FROM CASABIT"));
    ASSERT_TRUE(data::BeginTransac(query.Connection()));
    query.Execute(QStringLiteral("DELETE FROM TBLCASABIT"));
    const auto registry = std::make_shared<VorelkRegistry>(automation::CallerContext(), true);
    registry->OpenKey(QStringLiteral("Ayarlar"), true);
    registry->WriteString(QStringLiteral("Layout"), QStringLiteral("kalır"));
    ASSERT_TRUE(data::RollbackTransac(query.Connection()));
    EXPECT_NE(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT")), QStringLiteral("0"));
    EXPECT_EQ(registry->ReadString(QStringLiteral("LAYOUT")), QStringLiteral("kalır"));
    EXPECT_EQ(Value(QStringLiteral("VORELK"), QStringLiteral("SELECT COUNT(*) FROM VORELKREGISTRY")),
              QStringLiteral("1"));
}

} // namespace
