// The base form over its form data module: translation from tags, focus colouring, the record keys, closing
// and the stored layout.
#include "core/session.h"
#include "data/query.h"
#include "forms/accounting_integration.h"
#include "forms/focus_colouring.h"
#include "forms/form_data.h"
#include "forms/form_navigator.h"
#include "forms/system_menu.h"
#include "forms/vrn_form.h"
#include "platform/settings_store.h"
#include "platform/ui/control_properties.h"

#include "base_form_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// A stock card: a code and a name with their labels, the card query bound to the record buttons.
class StockCardForm : public TFormChild {
public:
    StockCardForm()
    {
        setProperty("tag", 1200);
        setWindowTitle(QStringLiteral("design"));
        auto* layout = new QVBoxLayout(this);
        for (const auto& [name, tag, caption] : {std::tuple{"edtKod", 1202, "Kod"}, {"edtAdi", 1204, "Adı"}}) {
            auto* label = new QLabel(QString::fromUtf8(caption), this);
            label->setObjectName(QLatin1String(name) + QStringLiteral("_L"));
            label->setProperty("tag", tag);
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(label);
            layout->addWidget(edit);
        }
        kind = new QComboBox(this);
        kind->addItems({QStringLiteral("a"), QStringLiteral("b")});
        kind->setProperty("tag", 1210);
        layout->addWidget(kind);
    }
    QLineEdit* Edit(const char* name) const { return findChild<QLineEdit*>(QLatin1String(name)); }
    QLabel* Label(const char* name) const { return findChild<QLabel*>(QLatin1String(name)); }
    void VrnDSMes(TVrnDS code) override { heard.push_back(code); }

    QComboBox* kind;
    data::TXQuery query;
    std::vector<TVrnDS> heard;
};

class BaseForm : public testing::Test, public ModuleFixture {
protected:
    void SetUp() override
    {
        Exec(QStringLiteral("CREATE TABLE TBLSTSABIT (ID INT IDENTITY(1,1) PRIMARY KEY, STOK_KODU VARCHAR(35))"));
        Exec(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ('ST1')"));
        session.messages = {{QStringLiteral("24/1200"), QStringLiteral("Stok &Kartı")},
                            {QStringLiteral("24/1201"), QStringLiteral("Stok kartının ipucu")},
                            {QStringLiteral("24/1202"), QStringLiteral("Stok Kodu")},
                            {QStringLiteral("24/1212"), QStringLiteral("Birinci")},
                            {QStringLiteral("24/1213"), QStringLiteral("İkinci")}};
        CreateModule();
        platform::SettingsKey::Delete(platform::SettingsRoot::User, QStringLiteral("Software\\Vorelk\\9.0\\FormInfo"));
    }

    StockCardForm* Open()
    {
        auto* form = TBasisVrnForm::Create<StockCardForm>(nullptr, 24, 4);
        form->query.SetTableName(QStringLiteral("TBLSTSABIT"));
        form->query.SetMasterFields(QStringLiteral("ID"));
        form->query.AfterInsertOpr = data::aiLast;
        form->query.AfterDeleteOpr = data::adFirst;
        form->query.RecSQL(QStringLiteral("SELECT * FROM TBLSTSABIT ORDER BY ID"));
        module->SetDS(&form->query, form);
        return form;
    }

    int Cards() { return static_cast<int>(Rows(QStringLiteral("SELECT * FROM TBLSTSABIT")).size()); }
};

TEST_F(BaseForm, TakesItsCaptionsFromItsTagsAndColoursTheFocusedControlsLabel)
{
    QPointer<StockCardForm> form = Open();
    EXPECT_EQ(form->OwnerModule(), module.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Stok Kartı"));
    EXPECT_EQ(form->toolTip(), QStringLiteral("Stok kartının ipucu"));
    EXPECT_EQ(form->Label("edtKod_L")->text(), QStringLiteral("Stok Kodu"));
    // A tag without a catalogue entry keeps the design caption.
    EXPECT_EQ(form->Label("edtAdi_L")->text(), QStringLiteral("Adı"));
    EXPECT_EQ(form->kind->itemText(0), QStringLiteral("Birinci"));
    EXPECT_EQ(form->kind->itemText(1), QStringLiteral("İkinci"));

    ShowActive(*form);
    EXPECT_EQ(session.menuCaption, QStringLiteral("Stok Kartı"));
    form->Edit("edtAdi")->setFocus(Qt::TabFocusReason);
    form->Edit("edtKod")->setFocus(Qt::TabFocusReason);
    const QColor focus = form->Colouring().FocusColor();
    const auto colour = [](QWidget* widget) { return widget->palette().color(widget->foregroundRole()); };
    EXPECT_EQ(colour(form->Label("edtKod_L")), focus);
    EXPECT_NE(colour(form->Label("edtAdi_L")), focus);
    delete form;
}

TEST_F(BaseForm, RunsTheRecordKeysWhileTheirButtonsAreEnabled)
{
    QPointer<StockCardForm> form = Open();
    ShowActive(*form);
    QWidget* code = form->Edit("edtKod");
    code->setFocus();

    QTest::keyClick(code, Qt::Key_F8);
    EXPECT_EQ(form->query.State(), data::dsInsert);
    EXPECT_TRUE(module->ButtonEnabled(PostBtn));
    form->query.FieldByName(QStringLiteral("STOK_KODU")).SetAsString(QStringLiteral("ST2"));
    QTest::keyClick(code, Qt::Key_F5);
    EXPECT_EQ(form->query.State(), data::dsBrowse);
    EXPECT_EQ(Cards(), 2);
    QTest::keyClick(code, Qt::Key_F7);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(form->heard, (std::vector{StockCardForm::TVrnDS::ndsInsert, StockCardForm::TVrnDS::ndsPost,
                                        StockCardForm::TVrnDS::ndsDelete}));

    // With deleting and inserting off the keys do nothing to the records.
    module->SetDSOnlyIzle(&form->query, form);
    QTest::keyClick(code, Qt::Key_F7);
    QTest::keyClick(code, Qt::Key_F8);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(form->query.State(), data::dsBrowse);

    // Escape closes the child form, frees it and switches the record buttons off.
    QTest::keyClick(code, Qt::Key_Escape);
    DeleteLater();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(module->GlobInQ(), nullptr);
    EXPECT_FALSE(module->ButtonEnabled(IlkBtn));
}

// A stock card whose records are posted to accounting under the key "STK-" and the stock code.
class PostedCardForm : public StockCardForm, public IIntegration {
public:
    void SetKayitKilitli(bool) override {}
    QString GetEntegRefKey() const override
    {
        return QStringLiteral("STK-") + query.FieldByName(QStringLiteral("STOK_KODU")).AsString();
    }
    bool MuhFisBasimIstegi() const override { return false; }
    bool MuhFisBasildi() const override { return false; }
};

TEST_F(BaseForm, ARecordItsAccountingVoucherHoldsIsNotDeleted)
{
    Exec(QStringLiteral("CREATE TABLE MUHFIS (FISNO VARCHAR(15), ENTEGREFKEY VARCHAR(50));"
                        "INSERT INTO MUHFIS VALUES ('F1', 'STK-ST1')"));
    const auto erp = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    auto* form = TBasisVrnForm::Create<PostedCardForm>(nullptr, 24, 4);
    form->query.SetTableName(QStringLiteral("TBLSTSABIT"));
    form->query.SetMasterFields(QStringLiteral("ID"));
    form->query.RecSQL(QStringLiteral("SELECT * FROM TBLSTSABIT ORDER BY ID"));
    module->SetDS(&form->query, form);
    ShowActive(*form);
    QWidget* code = form->Edit("edtKod");
    code->setFocus();

    struct Case {
        const char* what;
        bool integration;
        bool voucherRight;
        bool reverseEntries;
        bool held;
    };
    const Case cases[] = {
        {"the user may not change the voucher", true, false, false, true},
        {"without integration", false, false, false, false},
        {"the user may change the voucher", true, true, false, false},
        {"the program posts reverse entries", true, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        erp->SetMuhEnteg(test.integration);
        session.voucherRight = test.voucherRight;
        session.reverseEntries = test.reverseEntries;
        EXPECT_EQ(MuhFisliKayitKilitli(*form), test.held);
    }

    // Held, neither F7 nor the delete button removes the card or tells the form.
    erp->SetMuhEnteg(true);
    session.voucherRight = false;
    session.reverseEntries = false;
    form->heard.clear();
    QTest::keyClick(code, Qt::Key_F7);
    module->ClickButton(DeleteBtn);
    EXPECT_EQ(Cards(), 1);
    EXPECT_TRUE(form->heard.empty());
    // A card without a voucher goes.
    Exec(QStringLiteral("DELETE FROM MUHFIS"));
    QTest::keyClick(code, Qt::Key_F7);
    EXPECT_EQ(Cards(), 0);
    EXPECT_EQ(form->heard, std::vector{StockCardForm::TVrnDS::ndsDelete});

    // With integration on, a form that gives no key cannot say whether its voucher holds it.
    auto* plain = Open();
    EXPECT_THROW(MuhFisliKayitKilitli(*plain), platform::Exception);
    delete plain;
    delete form;
}

TEST_F(BaseForm, ItsBoundsReturnOnReopeningUnlessTheModuleVersionDiffers)
{
    QPointer<StockCardForm> form = Open();
    const QSize designed = form->size();
    ShowActive(*form);
    form->resize(designed + QSize(150, 90));
    form->move(40, 30);
    const QRect moved = form->geometry();
    form->close();
    DeleteLater();
    ASSERT_TRUE(form.isNull());

    form = Open();
    EXPECT_EQ(form->size(), moved.size());
    EXPECT_EQ(form->pos(), QPoint(40, 30));
    delete form;

    session.version = QStringLiteral("9.0.0.1");
    form = Open();
    EXPECT_EQ(form->size(), designed);
    form->SetCanDoSaveFormLayout(false);
    delete form;
}

TEST_F(BaseForm, TheNavigatorFrameMirrorsTheButtonsAndTheSystemMenuShowsItOnceEnabled)
{
    const auto product = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    QPointer<StockCardForm> form = Open();
    EXPECT_EQ(form->FormNavigator(), nullptr);
    form->SetEnableDbNavigationMenu(true);
    TVorelkFormNavigator* navigator = form->FormNavigator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_FALSE(form->NavigatorFrameVisible());
    ShowActive(*form);
    module->VrnButonSet();
    for (const int button : {InsertBtn, PostBtn, CancelBtn})
        EXPECT_EQ(navigator->Button(button)->isEnabled(), module->ButtonEnabled(button)) << button;

    // A navigator button runs the data module's own button.
    navigator->Button(InsertBtn)->click();
    EXPECT_EQ(form->query.State(), data::dsInsert);
    EXPECT_TRUE(navigator->Button(PostBtn)->isEnabled());
    form->query.Cancel();

    form->BuildSystemMenu();
    const auto entries = form->SystemMenu()->actions();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const QAction* entry) { return entry->data().toInt() == CmdDatabaseOperations; }));
    form->SetEnableDbNavigationMenu(false);
    form->SystemCommand(CmdDatabaseOperations);
    EXPECT_FALSE(form->NavigatorFrameVisible());
    form->SetEnableDbNavigationMenu(true);
    form->SystemCommand(CmdDatabaseOperations);
    EXPECT_TRUE(form->NavigatorFrameVisible());

    // The frame's state is kept with the layout.
    form->close();
    DeleteLater();
    ASSERT_TRUE(form.isNull());
    form = Open();
    form->SetEnableDbNavigationMenu(true);
    EXPECT_TRUE(form->NavigatorFrameVisible());
    delete form;
}

TEST_F(BaseForm, RefusesToCloseWhileDataIsImported)
{
    QPointer<StockCardForm> form = Open();
    ShowActive(*form);
    form->SetImportDataFlag(true);
    form->close();
    DeleteLater();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    delete form;
}

TEST(FormData, ComparesNamesUpperCasedAndRefusesUnknownOnes)
{
    TVrnFormData data;
    data.SetData(QStringLiteral("ImportDataFlag"), true);
    data.SetData(QStringLiteral("IMPORTDATAFLAG"), false);
    EXPECT_EQ(data.Count(), 1);
    EXPECT_FALSE(data.GetData(QStringLiteral("importdataflag")).ToBool());
    try {
        data.GetData(QStringLiteral("Yok"));
        FAIL();
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Yok value is not in form data list"));
    }
}

TEST_F(BaseForm, TheDispatcherFindsTheOwningModuleOrTheThreadsCurrentOne)
{
    QPointer<StockCardForm> form = Open();
    TBasGFrmDM other(25);
    EXPECT_EQ(TVorelkMainFormDispatcher::GetBasGFrm(form), module.get());
    EXPECT_EQ(TVorelkMainFormDispatcher::GetBasGFrm(form->Edit("edtKod")), &other);
    EXPECT_EQ(TVorelkMainFormDispatcher::GetBasGFrm(nullptr), &other);
    delete form;
}

} // namespace

#include "core/session.h"

namespace {

TEST_F(BaseForm, ALaterCallRunsOnceAndASecondOneReplacesIt)
{
    QPointer<StockCardForm> form = Open();
    QStringList ran;
    const auto note = [&ran](const platform::Variant& value, TBasisVrnForm&) { ran << value.ToString(); };
    form->CallLater(note, QStringLiteral("first"));
    form->CallLater(note, QStringLiteral("second"));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
    delete form;
}

TEST_F(BaseForm, ShowsNoModalWindowOutsideTheWindowsDesktop)
{
    const auto erp = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    erp->SetVorelkAppEnv(core::TVorelkAppEnv::naeWEB);
    QPointer<StockCardForm> form = Open();
    EXPECT_THROW(form->ShowModal(), core::EVorelkWarning);
    EXPECT_FALSE(form->isVisible());
    delete form;
}

} // namespace

namespace {

TEST_F(BaseForm, PageKeysMoveThroughTheRecordsOfTheBoundQuery)
{
    Exec(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ('ST2')"));
    QPointer<StockCardForm> form = Open();
    ShowActive(*form);
    QWidget* code = form->Edit("edtKod");
    code->setFocus();
    const auto current = [&] { return form->query.FieldByName(QStringLiteral("STOK_KODU")).AsString(); };
    EXPECT_EQ(current(), QStringLiteral("ST1"));
    QTest::keyClick(code, Qt::Key_PageDown);
    EXPECT_EQ(current(), QStringLiteral("ST2"));
    QTest::keyClick(code, Qt::Key_PageUp);
    EXPECT_EQ(current(), QStringLiteral("ST1"));
    QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current(), QStringLiteral("ST2"));
    delete form;
}

} // namespace

#include "forms/lookup_button.h"

#include <QListWidget>

namespace {

// Common messages for negative tags, the hint one number further from zero; lookup buttons keep their texts.
TEST_F(BaseForm, TranslatesNegativeTagsListsAndLeavesLookupButtonsAlone)
{
    session.messages.insert(QStringLiteral("255/300"), QStringLiteral("Ortak"));
    session.messages.insert(QStringLiteral("255/301"), QStringLiteral("Ortak ipucu"));
    session.messages.insert(QStringLiteral("24/1240"), QStringLiteral("Bir"));
    session.messages.insert(QStringLiteral("24/1241"), QStringLiteral("İki"));
    class TaggedForm : public TFormChild {
    public:
        TaggedForm()
        {
            auto* layout = new QVBoxLayout(this);
            common = new QLabel(QStringLiteral("design"), this);
            common->setProperty("tag", -300);
            list = new QListWidget(this);
            list->addItems({QStringLiteral("a"), QStringLiteral("b")});
            list->setProperty("tag", 1240);
            lookup = new TRehberBtn(this);
            lookup->setText(QStringLiteral("..."));
            lookup->setProperty("tag", 1240);
            for (QWidget* widget :
                 {static_cast<QWidget*>(common), static_cast<QWidget*>(list), static_cast<QWidget*>(lookup)})
                layout->addWidget(widget);
        }
        QLabel* common;
        QListWidget* list;
        TRehberBtn* lookup;
    };
    auto* form = TBasisVrnForm::Create<TaggedForm>(nullptr, 24, 4);
    EXPECT_EQ(form->common->text(), QStringLiteral("Ortak"));
    EXPECT_EQ(form->common->toolTip(), QStringLiteral("Ortak ipucu"));
    EXPECT_EQ(form->list->item(0)->text(), QStringLiteral("Bir"));
    EXPECT_EQ(form->list->item(1)->text(), QStringLiteral("İki"));
    EXPECT_EQ(form->lookup->text(), QStringLiteral("..."));
    delete form;
}

} // namespace

#include "forms/status_bar.h"

namespace {

TEST_F(BaseForm, StatusTextsGoToTheModuleAndTheActiveFormsStatusBar)
{
    QPointer<StockCardForm> form = Open();
    auto* bar = new TVrnStatusBar(form);
    bar->setObjectName(QStringLiteral("StatusBarInfo"));
    form->layout()->addWidget(bar);
    ShowActive(*form);
    module->YazStatusBar(QStringLiteral("Aktarılıyor"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Aktarılıyor"));
    EXPECT_EQ(module->StatusBar1()->currentMessage(), QStringLiteral("Aktarılıyor"));
    module->Status_Yaz(QStringLiteral("Bitti"), true);
    EXPECT_EQ(module->StatusBar1()->currentMessage(), QString());
    delete form;
}

} // namespace
