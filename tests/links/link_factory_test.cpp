// The link factory: the action table, the links it builds, its lookup definitions and the link wizard with the
// family's lookup list standing in.
#include "core/bridges.h"
#include "core/family_entries.h"
#include "data/query.h"
#include "links/link_factory.h"
#include "shell/module_test_support.h"
#include "support/family_fakes.h"
#include "support/qt_printers.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

using enum links::TVrnLinkAction;
using links::TVrnFormlinkFactory;
using links::TVrnLinkAction;

// Flattens a link into one text per control, in the link's order, so a whole link compares with a
// plain list. The property stands in parentheses only when there is one: name TarihBas__1,
// property Date and value 01.01.1900 give "TarihBas__1(Date)=01.01.1900", while NUMARA without a
// property gives "NUMARA=F1".
QStringList Controls(const links::TVrnFormLink& link)
{
    QStringList controls;
    for (int i = 0; i < link.Count(); ++i) {
        const links::TVrnFormLinkControl& control = link.GetLinkControl(i);
        controls << control.CtrlName + (control.CtrlPropName.isEmpty() ? QString() : "(" + control.CtrlPropName + ")") +
                        "=" + control.CtrlValue;
    }
    return controls;
}

TEST(LinkFactory, KnowsEveryActionOnceAndFindsItByModuleAndProgram)
{
    EXPECT_EQ(links::LinkActionName(ActNone), QStringLiteral("ActNone"));
    EXPECT_EQ(links::LinkActionName(ActBankaHesapKayıtları), QStringLiteral("ActBankaHesapKayıtları"));
    EXPECT_EQ(links::LinkActionName(ActSıraNo), QStringLiteral("ActSıraNo"));
    // The last action is reached through the count, so adding one at the end of the enumeration
    // changes this expectation.
    EXPECT_EQ(links::LinkActionName(static_cast<TVrnLinkAction>(links::LinkActionCount - 1)),
              QStringLiteral("ActKisiselVeriYonet"));
    // The list is not const because removeDuplicates edits it in place. It returns how many
    // entries it took out, so 0 means that no two actions share a key.
    QStringList keys = links::LinkActionKeys();
    EXPECT_EQ(keys.size(), 145);
    EXPECT_EQ(keys.removeDuplicates(), 0);
    EXPECT_EQ(keys.last(), QStringLiteral("37#59"));

    // Two programs may lead to one action, as 37#59 and 37#9 do, but only the first of them is in
    // the key list's last place. Pairs without an action give ActNone, among them -1#-1, although
    // the fictive action's link carries just these numbers. Module 0 is a real module here: 0#29
    // finds its action.
    for (const auto& [module, program, action] : {std::tuple{1, 1, ActSatFat},
                                                  {37, 59, ActBankaHesapKayıtları},
                                                  {37, 9, ActBankaHesapKayıtları},
                                                  {4, 70, ActDepoKodu},
                                                  {16, 12, ActIsEmriUstIEAcik},
                                                  {-1, -1, ActNone},
                                                  {4, 339, ActNone},
                                                  {22, 62, ActNone},
                                                  {99, 99, ActNone},
                                                  {11, 30, ActSıraNo},
                                                  {0, 29, ActLogWSettings}})
        EXPECT_EQ(TVrnFormlinkFactory::GetLinkAction(module, program), action) << module << "#" << program;
}

TEST(LinkFactory, BuildsTheLinkOfAnActionFromTheValues)
{
    // One row of expectations: the action and its values go in, the target and the controls in
    // their exact order come out.
    struct Case {
        TVrnLinkAction action;
        QStringList values;
        int module;
        int program;
        QStringList controls;
    };
    const QString emptyDate;
    // The rows cover how values turn into controls. A missing second value still makes its
    // control, but empty. Depot "0" becomes an empty text while "3" stays. ActSıraNo takes number
    // then date and writes the date first. ActUakUsk puts its single value into both ends of a
    // range. The log reports leave out controls for empty keys: "A" and "" give only txtKey1,
    // while "", "K2" and "K3" give txtKey2 and txtKey3, so a key keeps its position number.
    const Case cases[] = {
        {ActSatFat, {"F1", "C1"}, 1, 1, {"NUMARA=F1", "CARIKOD=C1"}},
        {ActSatFat, {"F1"}, 1, 1, {"NUMARA=F1", "CARIKOD="}},
        {ActDepoKodu, {"0"}, 4, 70, {"DEPO="}},
        {ActDepoKodu, {"3"}, 4, 70, {"DEPO=3"}},
        {ActSıraNo, {"7", "01.02.2026"}, 11, 30, {"Tarih=01.02.2026", "sirano=7"}},
        {ActUakUsk, {"E1"}, 34, 5, {"emirno__1=E1", "emirno__2=E1"}},
        {ActFiktif, {"a", "b"}, -1, -1, {"=a", "=b"}},
        {ActDinDepoHucreToplama, {"x"}, 33, 6, {"="}},
        {ActLogWSettings, {"x"}, 0, 29, {}},
        {ActLogRaporu,
         {"01.01.1900", "01.01.2079", "-1", "24", "15", "A", ""},
         27,
         3,
         {"TarihBas__1(Date)=01.01.1900", "TarihBit__1(Date)=01.01.2079", "cbDetayBas(Checked)=-1", "neModul__1=24",
          "neProgram__1=15", "txtKey1=A"}},
        {ActBelgeBazindaLogRaporu,
         {"d1", "d2", "0", "1", "2", "", "K2", "K3"},
         27,
         99,
         {"TarihBas__1(Date)=d1", "TarihBit__1(Date)=d2", "cbDetayBas(Checked)=0", "neModul__1=1", "neProgram__1=2",
          "txtKey2=K2", "txtKey3=K3"}},
    };
    for (const Case& c : cases) {
        const auto link = TVrnFormlinkFactory::GetVrnLink(c.action, c.values);
        EXPECT_EQ(link->ModulNo, c.module) << links::LinkActionName(c.action).toStdString();
        EXPECT_EQ(link->ProgramNo, c.program);
        EXPECT_EQ(Controls(*link), c.controls) << links::LinkActionName(c.action).toStdString();
    }
    // The fictive link counts as empty in spite of its two controls, because it has no real
    // target. The settings link is the reverse case: it has a target, so it is not empty, but
    // without a first value it is not valid.
    const auto fictive = TVrnFormlinkFactory::GetVrnLink(ActFiktif, {"a", "b"});
    EXPECT_TRUE(fictive->EmptyLink());
    const auto settings = TVrnFormlinkFactory::GetVrnLink(ActLogWSettings, {});
    EXPECT_FALSE(settings->EmptyLink());
    EXPECT_FALSE(settings->isValid());
    bool called = false;
    const auto withEvent =
        TVrnFormlinkFactory::GetVrnLink(ActCasabit, {"C1"}, [&called](links::TVrnFormLink*&) { called = true; });
    ASSERT_TRUE(withEvent->OnLinkBeforeExecute);
    // The handler takes a reference to a pointer, so it needs a named pointer to bind to. The link
    // stays owned by withEvent, and a handler that changed the pointer would change only this
    // local one.
    links::TVrnFormLink* sender = withEvent.get();
    withEvent->OnLinkBeforeExecute(sender);
    EXPECT_TRUE(called);
}

TEST(LinkFactory, CopiesLinksAndReadsCustomLinks)
{
    const auto source = TVrnFormlinkFactory::GetVrnLink(ActSatFat, {"F1", "C1"});
    source->RaporHint = "hint";
    source->Description = "source";
    links::TVrnFormLink target;
    target.Description = "kept";
    // The target starts with two controls of its own, so the comparison below fails if copying
    // appends to the old list or overwrites only its first entry.
    target.Add().CtrlName = "OLD";
    target.Add().CtrlName = "OLDER";
    TVrnFormlinkFactory::CopyLink(*source, target);
    EXPECT_EQ(Controls(target), Controls(*source));
    EXPECT_EQ(target.ModulNo, 1);
    EXPECT_EQ(target.RaporHint, QStringLiteral("hint"));
    // The description is the target's own and survives the copy, unlike the hint, the numbers and
    // the controls.
    EXPECT_EQ(target.Description, QStringLiteral("kept"));

    // The second value holds a literal tab, which strict JSON does not allow inside a string. The
    // reader has to accept it and keep it, as "X=\tt" below shows.
    const auto custom = TVrnFormlinkFactory::GetVrnCustomLink(
        5, 2, R"({"Data":[{"CtrlName":"CARI_KOD","CtrlValue":"C1"},{"CtrlName":"X","CtrlValue":"	t"}]})");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->ModulNo, 5);
    EXPECT_EQ(Controls(*custom), (QStringList{"CARI_KOD=C1", "X=\tt"}));
    // An object without "Data" is still a link, just without controls. Only text that cannot be
    // parsed gives a null result.
    EXPECT_EQ(TVrnFormlinkFactory::GetVrnCustomLink(5, 2, "{}")->Count(), 0);
    EXPECT_FALSE(TVrnFormlinkFactory::GetVrnCustomLink(5, 2, "not json"));
    EXPECT_EQ(TVrnFormlinkFactory::ToJson(), QStringLiteral("{}"));
}

TEST(LinkFactory, HasTheLookupDefinitionsWithTheirRawTabs)
{
    int defined = 0;
    // Walks the whole enumeration by number, which works because the actions run from 0 to
    // LinkActionCount - 1 without gaps. Actions without a definition give an empty text and are
    // passed over, and the others must parse even where they hold raw tabs.
    for (int i = 0; i < links::LinkActionCount; ++i) {
        const QString definition = links::LinkLookupDefinition(static_cast<TVrnLinkAction>(i));
        if (definition.isEmpty())
            continue;
        ++defined;
        EXPECT_TRUE(links::ParseJsonObject(definition)) << definition.toStdString();
    }
    EXPECT_EQ(defined, 46);
    EXPECT_TRUE(links::LinkLookupDefinition(ActSthar).isEmpty());
    const QString dat = links::LinkLookupDefinition(ActDAT);
    // The tab after the parenthesis is part of the definition's text and has to stay a tab, not a
    // blank or an escape.
    EXPECT_TRUE(dat.contains(QStringLiteral("\"FTIRSIP = '8' AND (\t(ISNULL")));
    const QJsonObject offer = *links::ParseJsonObject(links::LinkLookupDefinition(ActSatTeklif));
    EXPECT_EQ(offer.value("TableName").toString(), QStringLiteral("TEKLIFREH"));
    EXPECT_EQ(offer.value("CaptionDilModul").toInt(), 40);
    EXPECT_EQ(offer.value("Fields").toArray().at(2).toObject().value("FieldName").toString(),
              QStringLiteral("CARI_ISIM"));
    EXPECT_EQ(offer.value("Fields").toArray().at(3).toObject().value("FieldType").toInt(), 11);
}

// The sample company's session with the family's lookup list replaced by one that answers as told.
class LinkWizard : public shell_test::ModuleFixture {
protected:
    // The session comes first, then the replacement library. Both lookup entries record the
    // request and hand back the answer as it stands at the moment of the call, so a test may set
    // or change it after SetUp.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        LogIn();
        platform::Library lookups(core::ZubraDBLibrary);
        lookups.Add(core::RCallExtendedEntry,
                    [this](const core::LookupRequest& request, QString& result, core::DataGlobalRef) {
                        requests.push_back(request);
                        result = answer;
                    });
        lookups.Add(core::RCallEntry, [this](const core::LookupRequest& request, QString& result, core::DataGlobalRef) {
            requests.push_back(request);
            result = answer;
        });
        // Installing the library puts it in the slot the wizard's lookups go through, and the
        // scoped object takes it out again when it is reset.
        library.emplace(std::move(lookups), core::HelperSlot::ZubraDB);
    }
    // The selection is global state and would otherwise reach the next test, with lambdas from
    // this one. The library goes before the base fixture is taken down, since its entries point at
    // this object's members.
    void TearDown() override
    {
        links::SetLinkTargetSelection(nullptr);
        library.reset();
        ModuleFixture::TearDown();
    }

    // Each lookup the wizard opened, in order. An empty list shows that it opened none.
    std::vector<core::LookupRequest> requests;
    QString answer;
    // Optional because it can be filled only once the session exists and has to end before the
    // session does, not with the fixture's destructor.
    std::optional<testing_support::ScopedLibrary> library;
};

TEST_F(LinkWizard, BuildsTheLinkToTheChosenProgramAndRecord)
{
    // Stands in for the window where the user picks a program: it fills in the action and the text
    // that later ends the link's description.
    links::SetLinkTargetSelection([](links::TVrnLinkInfo& info) {
        info.ActionType = ActSatFat;
        info.LinkDesc = QStringLiteral("Satış Faturası");
    });
    // The lookup answers with fields parted by semicolons. The sales invoice action uses two of
    // them, F1 as NUMARA and C1 as CARIKOD, and the customer's name goes unused. The description
    // joins the first field and the chosen text: "F1 - Satış Faturası".
    answer = QStringLiteral("F1;C1;Müşteri");
    const auto link = TVrnFormlinkFactory::ShowLinkWizard();
    EXPECT_EQ(link->ModulNo, 1);
    EXPECT_EQ(Controls(*link), (QStringList{"NUMARA=F1", "CARIKOD=C1"}));
    EXPECT_EQ(link->Description, QStringLiteral("F1 - Satış Faturası"));
    ASSERT_EQ(requests.size(), 1u);
    // The reference is good only until the next wizard run, because adding another request may
    // move the vector's elements.
    const core::LookupRequest& request = requests.front();
    EXPECT_EQ(request.tableName, QStringLiteral("FATREHBER"));
    EXPECT_EQ(request.key.name, QStringLiteral("FATIRS_NO"));
    EXPECT_EQ(request.columns[4].name, QStringLiteral("GIB_FATIRS_NO"));
    EXPECT_EQ(request.columns[2].type, 11);
    EXPECT_EQ(request.restriction, QStringLiteral("FTIRSIP='1' And ") + data::TXQuery().WhereXValue());
    EXPECT_EQ(request.returnFieldId, 6);

    // A lookup that gives nothing leaves an invalid link without a description.
    answer.clear();
    const auto nothing = TVrnFormlinkFactory::ShowLinkWizard();
    EXPECT_FALSE(nothing->isValid());
    EXPECT_TRUE(nothing->Description.isEmpty());

    // An action without a lookup opens none.
    links::SetLinkTargetSelection([](links::TVrnLinkInfo& info) { info.ActionType = ActSthar; });
    // Drops the requests of the runs above, so that the check below sees only what this action
    // opened.
    requests.clear();
    EXPECT_EQ(TVrnFormlinkFactory::ShowLinkWizard()->ModulNo, 4);
    EXPECT_TRUE(requests.empty());
}

TEST_F(LinkWizard, CancelledOrWithoutItsSelectionWindowGivesTheEmptyLink)
{
    // A selection that leaves the info untouched is what a cancelled window looks like: no lookup
    // and no message follow.
    links::SetLinkTargetSelection([](links::TVrnLinkInfo&) {});
    EXPECT_TRUE(TVrnFormlinkFactory::ShowLinkWizard()->EmptyLink());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(boxes.isEmpty());

    // Without any selection installed the user also gets the empty link, but is told so in one
    // message. The text is accepted in Turkish or English, whichever language the session shows.
    links::SetLinkTargetSelection(nullptr);
    const auto link = TVrnFormlinkFactory::ShowLinkWizard();
    EXPECT_TRUE(link->EmptyLink());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("bağlantı oluşturulmadı")) ||
                boxes.front().contains(QStringLiteral("no link was made")))
        << boxes.front().toStdString();
}

} // namespace
