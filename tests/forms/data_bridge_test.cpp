// The data bridge: names and captions of components, the script menu, and link data filling a form.
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "forms/buttons.h"
#include "forms/data_bridge.h"
#include "forms/vrn_form.h"
#include "platform/library.h"

#include "base_form_fixture.h"

#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <array>
#include <memory>

using namespace forms;
using forms_test::ModuleFixture;

namespace {

// A form with a code edit, a save button and a frame holding a name edit.
class CardForm : public TVrnForm {
public:
    CardForm()
    {
        auto* layout = new QVBoxLayout(this);
        code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("edtKod"));
        save = new TVrnBitButton(this);
        save->setObjectName(QStringLiteral("btnKaydet"));
        save->setText(QStringLiteral("&Kaydet"));
        frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("frmAdres"));
        auto* inner = new QVBoxLayout(frame);
        name = new QLineEdit(frame);
        name->setObjectName(QStringLiteral("edtAdi"));
        inner->addWidget(name);
        for (QWidget* widget : {static_cast<QWidget*>(code), static_cast<QWidget*>(save), static_cast<QWidget*>(frame)})
            layout->addWidget(widget);
    }
    QLineEdit* code;
    TVrnBitButton* save;
    QFrame* frame;
    QLineEdit* name;
};

class DataBridge : public testing::Test, public ModuleFixture {
protected:
    void SetUp() override
    {
        CreateModule();
        session.messages.insert(QStringLiteral("255/16"), QStringLiteral("Kullanıcı İşlemleri"));
        form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
        ShowActive(*form);
    }
    void TearDown() override { delete form; }
    CardForm* form = nullptr;
};

TEST_F(DataBridge, NamesAndCaptionsComponents)
{
    EXPECT_EQ(form->FindComponentByName(QStringLiteral("CardForm")), form);
    EXPECT_EQ(form->FindComponentByName(QStringLiteral("edtAdi")), form->name);
    EXPECT_EQ(form->GetComponentName(*form), QStringLiteral("CardForm"));
    EXPECT_EQ(form->GetComponentCaption(*form->save), QStringLiteral("Kaydet(TVrnBitButton)"));
    form->code->setText(QStringLiteral("ST1"));
    EXPECT_EQ(form->GetComponentCaption(*form->code), QStringLiteral("ST1(TEdit)"));
    EXPECT_EQ(form->GetFormValue(FormValueSupportsCustomMenu), platform::Variant(true));
}

TEST_F(DataBridge, BuildsAndRemovesTheScriptMenu)
{
    form->SetCustomMenu(false, QStringLiteral("mnYaz=Yazdır\r\nmnGonder=Gönder"));
    ASSERT_NE(form->PopupMenu(), nullptr);
    QMenu* item = form->PopupMenu()->findChild<QMenu*>(QStringLiteral("mnKullaniciIslemleri"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title(), QStringLiteral("Kullanıcı İşlemleri"));
    ASSERT_EQ(item->actions().size(), 2);
    EXPECT_EQ(item->actions()[1]->objectName(), QStringLiteral("mnGonder"));
    EXPECT_EQ(item->actions()[1]->text(), QStringLiteral("Gönder"));
    form->SetCustomMenu(false, QString());
    EXPECT_EQ(form->PopupMenu(), nullptr) << "an empty text removes the old menu and adds nothing";
}

TEST_F(DataBridge, LinkDataFillsControlsDownToAFramesControlAndStopsAtAnEmptyValue)
{
    form->ApplyLinkData(QStringLiteral(R"({"Controls": [
        {"Name": "edtKod", "Value": "ST9", "PropName": ""},
        {"Name": "frmAdres.edtAdi", "Value": "Vida"},
        {"Name": "edtYok", "Value": "x"}]})"),
                        true);
    EXPECT_EQ(form->code->text(), QStringLiteral("ST9"));
    EXPECT_EQ(form->name->text(), QStringLiteral("Vida"));

    form->ApplyLinkData(QStringLiteral(R"({"Controls": [{"Name": "edtKod", "Value": ""},
        {"Name": "frmAdres.edtAdi", "Value": "Somun"}]})"),
                        true);
    EXPECT_EQ(form->name->text(), QStringLiteral("Vida"));
    EXPECT_THROW(form->ApplyLinkData(QStringLiteral("{"), true), platform::Exception);
}

} // namespace

#include "core/session.h"
#include "forms/record_actions.h"
#include "forms/system_menu.h"

namespace {

struct ChosenCurrency : ProgramFormLookups {
    bool OffersCommonOperationKind() const override { return true; }
    bool OffersCurrencyGuide() const override { return true; }
    QString CurrencyGuide() override { return QStringLiteral("USD"); }
};

TEST_F(DataBridge, TheSystemMenuOffersTheCommandsOfTheProductLine)
{
    const auto erp = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    erp->SetOtomatik_Islem_Tipi(QLatin1Char('E'));
    ChosenCurrency lookups;
    ProgramFormLookups* previousLookups = SetProgramFormLookups(&lookups);
    // Without record actions, whatever module of the process installed its own.
    RecordActionServices* previousActions = SetRecordActions(nullptr);
    session.messages.insert(QStringLiteral("255/1968"), QStringLiteral("Basım Bilgileri"));
    session.messages.insert(QStringLiteral("255/6133"), QStringLiteral("Etiketler"));
    // The menu is built once, when the form is first shown.
    delete form;
    form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
    ShowActive(*form);
    QCoreApplication::processEvents();
    form->BuildSystemMenu();
    QStringList entries;
    for (QAction* entry : form->SystemMenu()->actions())
        if (!entry->isSeparator())
            entries << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Ortak İşlem Tipi"), QStringLiteral("Döviz Rehberi"),
                                    QStringLiteral("Basım Bilgileri (off)"), QStringLiteral("Etiketler (off)")}))
        << "the print list and the tags wait for their services";

    form->code->setFocus();
    form->SystemCommand(CmdCurrencyGuide);
    EXPECT_EQ(form->code->text(), QStringLiteral("USD"));

    // Without the lookups behind them both commands are shown but cannot be chosen.
    SetProgramFormLookups(nullptr);
    const std::unique_ptr<CardForm> bare(TBasisVrnForm::Create<CardForm>(nullptr, 24, 4));
    ShowActive(*bare);
    bare->BuildSystemMenu();
    QStringList bareEntries;
    for (QAction* entry : bare->SystemMenu()->actions())
        if (!entry->isSeparator() && !entry->isEnabled())
            bareEntries << entry->text();
    EXPECT_TRUE(bareEntries.contains(QStringLiteral("Ortak İşlem Tipi")));
    EXPECT_TRUE(bareEntries.contains(QStringLiteral("Döviz Rehberi")));
    SetProgramFormLookups(&lookups);
    form->FormKeyControls() = QStringList{QStringLiteral("Kod: ST1")};
    form->SystemCommand(CmdKeyControlsCaption);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kod: ST1"));
    SetProgramFormLookups(previousLookups);
    SetRecordActions(previousActions);
}

} // namespace

namespace {

TEST_F(DataBridge, TheFormDesignerIsOfferedToAnAdministratorAndAppliedAtOnceForOthers)
{
    const auto erp = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    erp->SetQWKVarMi(true);
    std::vector<std::array<int, 4>> calls; // mode, program, module, whether a shape frame came
    platform::Library profile(core::ZubraDBLibrary);
    profile.Add(core::OpenDesignerEntry, [&calls](core::DataGlobalRef, QWidget*, std::int32_t mode, std::int32_t,
                                                  std::int32_t program, std::int32_t module, QWidget* shape) {
        calls.push_back({mode, program, module, shape != nullptr});
    });
    platform::RegisterLibrary(std::move(profile));
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    const auto designerEntry = [](TBasisVrnForm& card) -> QAction* {
        for (QAction* entry : card.SystemMenu()->actions())
            if (entry->data().toInt() == CmdFormDesigner)
                return entry;
        return nullptr;
    };

    session.admin = true;
    delete form;
    form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
    form->FormData().SetData(QStringLiteral("QWKUygulanacak"), true);
    form->BuildSystemMenu();
    QAction* entry = designerEntry(*form);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(calls.empty());
    entry->trigger();
    EXPECT_EQ(calls, (std::vector<std::array<int, 4>>{{1, 4, 24, 1}}));

    session.admin = false;
    delete form;
    form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
    form->FormData().SetData(QStringLiteral("QWKUygulanacak"), true);
    form->BuildSystemMenu();
    EXPECT_EQ(designerEntry(*form), nullptr);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back()[0], 0);

    platform::UnregisterLibrary(core::ZubraDBLibrary);
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
}

} // namespace

#include "forms/accounting_integration.h"

namespace {

class VoucherForm : public TVrnForm, public IIntegration {
public:
    VoucherForm() { new QVBoxLayout(this); }
    void SetKayitKilitli(bool) override {}
    QString GetEntegRefKey() const override { return key; }
    bool MuhFisBasimIstegi() const override { return false; }
    bool MuhFisBasildi() const override { return false; }
    QString key;
};

TEST_F(DataBridge, TheRecordsAccountingVoucherIsShownWhenOneCarriesItsKey)
{
    Exec(QStringLiteral("CREATE TABLE MUHFIS (FISNO VARCHAR(15), ENTEGREFKEY VARCHAR(50), TARIH DATETIME, "
                        "KAYITSEKLI CHAR(1), ISLEMSIRANO INT);"
                        "INSERT INTO MUHFIS VALUES ('F1', 'STK-1', '2024-03-05', 'D', 1)"));
    const auto erp = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    erp->SetAdminMi(true);
    QStringList shown;
    const VoucherViewer previous =
        SetVoucherViewer([&shown](const QString& month, const QString& number) { shown << month + "/" + number; });
    const auto voucherEntry = [](TBasisVrnForm& card) -> QAction* {
        card.BuildSystemMenu();
        for (QAction* entry : card.SystemMenu()->actions())
            if (entry->data().toInt() == CmdAccountingVoucher)
                return entry;
        return nullptr;
    };

    // Without integration the form offers no voucher.
    std::unique_ptr<VoucherForm> card(TBasisVrnForm::Create<VoucherForm>(nullptr, 24, 4));
    EXPECT_EQ(voucherEntry(*card), nullptr);

    erp->SetMuhEnteg(true);
    card.reset(TBasisVrnForm::Create<VoucherForm>(nullptr, 24, 4));
    QAction* entry = voucherEntry(*card);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    // A key without a voucher opens the voucher window on no voucher: month 0 and no number.
    card->key = QStringLiteral("STK-2");
    entry->trigger();
    card->key = QStringLiteral("STK-1");
    entry->trigger();
    EXPECT_EQ(shown, QStringList({QStringLiteral("0/"), QStringLiteral("3/F1")}));
    // A user who may not view vouchers gets no entry.
    session.rights = false;
    card.reset(TBasisVrnForm::Create<VoucherForm>(nullptr, 24, 4));
    EXPECT_EQ(voucherEntry(*card), nullptr);
    session.rights = true;
    // A form that gives no key has no voucher entry.
    delete form;
    form = TBasisVrnForm::Create<CardForm>(nullptr, 24, 4);
    EXPECT_EQ(voucherEntry(*form), nullptr);
    SetVoucherViewer(previous);
}

} // namespace
