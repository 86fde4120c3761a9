#include "shell/main_data_module.h"

#include "shell/menu_images.h"
#include "shell/program_form_lookups.h"
#include "shell/program_menu.h"
#include "shell/program_runner.h"
#include "shell/record_action_services.h"
#include "shell/redenomination_dialog.h"
#include "shell/script_library_source.h"
#include "shell/workplace_service.h"

#include "automation/workplace_service.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/program_params.h"
#include "erp/rights.h"
#include "forms/vrn_form.h"
#include "messaging/report_mailer.h"
#include "messaging/workplace_approvals.h"
#include "platform/exceptions.h"
#include "platform/ui/handler_guard.h"
#include "transfer/base/company_context.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <optional>

namespace shell {

namespace {

QPointer<TPalsoMainFrm> moduleWide;

// The caption that item 4 carries beside the serial-stock item.
constexpr core::Message NonSerialStockCaption{core::Module::Palso, 662};

// The top-level items of the framework's menu, in order; the module's programs go under Kayıt.
struct TopLevelItem {
    const char* name;
    const char* turkish;
    const char* english;
};
constexpr TopLevelItem TopLevelItems[] = {
    {"Dosya_Mi", "Dosya", "File"},
    {"mnAracla", "Araçlar", "Tools"},
    {"Duzen_Mi", "Dü&zen", "&Edit"},
    {"Veritabani_Mi", "&Veritabanı", "&Database"},
    {"Kayit_Mi", "&Kayıt", "&Records"},
    {"Islemler_Mi", "&İşlemler", "&Operations"},
    {"StandartRaporlar_Mi", "&Raporlar", "&Reports"},
    {"mnUserReports", "Ku&llanıcı raporları", "&User reports"},
    {"nmZXB_Mi", "&ZXB Uygulamaları", "&ZXB applications"},
    {"Pencere_Mi", "&Pencere", "&Window"},
    {"Yardim_Mi", "&Yardım", "&Help"},
};
// The groups that the module hides.
constexpr const char* HiddenTopLevel[] = {"Veritabani_Mi", "Islemler_Mi", "StandartRaporlar_Mi"};
// The top-level items from this position on get the user's rights; Dosya, Araçlar and Düzen are left alone.
constexpr int FirstRightsItem = 3;

bool EnglishSession()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->Vorelk_Dil() != 0;
}

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    return *session;
}

erp::TG_VClass& ErpSession()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("No ERP session is bound to this thread."));
    return *session;
}

// The caption that the language switch gives a tagged item: its message, else the design's caption.
QString Caption(const MenuRow& row)
{
    if (row.message != 0) {
        const QString text = core::MesajGetir(row.message, PalsoModulNo);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(row.caption);
}

// The pictures of the menu-image folder, read once for each folder that a session names; empty when there is
// none.
const ImageList& MenuImages()
{
    static std::optional<QString> readFrom;
    static ImageList images;
    const QString folder = MenuImageFolder();
    if (readFrom == folder)
        return images;
    readFrom = folder;
    // The list is read anew, from whichever folder the session names now.
    TVorelkMenuImageManager::ForgetImageList();
    try {
        TVorelkMenuImageManager::FillImageList(images);
    } catch (const platform::Exception&) {
        // A folder that cannot be read leaves the menu without pictures.
        images.clear();
    }
    return images;
}

// The picture of an item by its image code: a program's own, a group's hint.
void SetImage(QAction& item, int program, const QString& hint, bool group)
{
    const ImageList& images = MenuImages();
    if (images.empty())
        return;
    const int index = TVorelkMenuImageManager::GetImageIndex(
        TVorelkMenuImageManager::GetImageKod(PalsoModulNo, group ? -1 : program, hint, group));
    if (index >= 0 && index < static_cast<int>(images.size()))
        item.setIcon(QIcon(QPixmap::fromImage(images[static_cast<std::size_t>(index)])));
}

bool SerialTracking()
{
    return ErpSession().Seri_Takibi() == QLatin1Char('E');
}

} // namespace

TPalsoMainFrm* PalsoMainFrm()
{
    return moduleWide;
}

void SetPalsoMainFrm(TPalsoMainFrm* module)
{
    moduleWide = module;
    transfer::SetCurrentModuleMenu(module);
}

TPalsoMainFrm::TPalsoMainFrm(int module, bool createForOnlyGetMenu) : TBasGFrmDM(module, createForOnlyGetMenu)
{
    setObjectName(QStringLiteral("PalsoMainFrm"));
    InstallProgramFormLookups();
    InstallRecordActions();
    InstallScriptLibrary();
    previousWorkPlace_ = automation::WorkPlaceService();
    InstallWorkPlaceService();
    InstallLinkTargetSelection();
    messaging::InstallReportMailer();
    messaging::InstallWorkPlaceApprovals();
    ownWorkPlace_ = automation::WorkPlaceService();
    BuildMenu();
    FormCreate();
}

TPalsoMainFrm::~TPalsoMainFrm()
{
    // The program forms go first: their closing may still ask the data module.
    CloseOpenedForm();
    FPzvParams.reset();
    if (moduleWide == this)
        moduleWide = nullptr;
    if (transfer::CurrentModuleMenu() == this)
        transfer::SetCurrentModuleMenu(nullptr);
    if (automation::WorkPlaceService() == ownWorkPlace_)
        automation::SetWorkPlaceService(std::move(previousWorkPlace_));
}

void TPalsoMainFrm::SetItemEnabled(const QString& item, bool enabled)
{
    if (QAction* action = Item(item))
        action->setEnabled(enabled && enabledAtStart_.value(item, true));
}

QAction* TPalsoMainFrm::Item(const QString& name) const
{
    return zubraMenu_->findChild<QAction*>(name);
}

QAction* TPalsoMainFrm::ProgramItem(int program) const
{
    for (const MenuRow& row : PalsoMenuRows())
        if (row.kind == MenuRowKind::Program && row.program == program)
            return Item(QString::fromUtf8(row.item));
    return nullptr;
}

void TPalsoMainFrm::BuildMenu()
{
    zubraMenu_ = std::make_unique<QMenu>();
    zubraMenu_->setObjectName(QStringLiteral("ZubraMenu"));
    // The runner names the menu's owner in its message.
    zubraMenu_->setProperty(MenuOwnerProperty, objectName());
    const bool english = EnglishSession();
    for (const TopLevelItem& top : TopLevelItems) {
        auto* menu = new QMenu(QString::fromUtf8(english ? top.english : top.turkish), zubraMenu_.get());
        QAction* item = menu->menuAction();
        item->setObjectName(QLatin1String(top.name));
        menu->setObjectName(QLatin1String(top.name) + QStringLiteral("_Menu"));
        zubraMenu_->addAction(item);
    }
    for (const char* name : HiddenTopLevel)
        Item(QLatin1String(name))->setVisible(false);

    QMenu* kayit = Item(QStringLiteral("Kayit_Mi"))->menu();
    connect(kayit, &QMenu::aboutToShow, this, [this] { platform::ui::Guarded([this] { Kayit_MiClick(); }); });
    for (const MenuRow& row : PalsoMenuRows()) {
        QMenu* under = *row.group ? Item(QString::fromUtf8(row.group))->menu() : kayit;
        QAction* item = nullptr;
        switch (row.kind) {
        case MenuRowKind::Separator: item = under->addSeparator(); break;
        case MenuRowKind::Group: {
            auto* group = new QMenu(Caption(row), under);
            group->setObjectName(QString::fromUtf8(row.item) + QStringLiteral("_Menu"));
            item = group->menuAction();
            item->setToolTip(QString::fromUtf8(row.hint));
            under->addAction(item);
            break;
        }
        case MenuRowKind::Program: {
            item = under->addAction(Caption(row));
            const int program = row.program;
            if (const FormFactory factory = MenuFactory(row))
                SetOnClick(*item, [this, factory, program](QObject*) {
                    forms::TVrnForm* form = factory(this, program);
                    if (form && !form->isVisible())
                        form->show();
                });
            break;
        }
        }
        item->setObjectName(QString::fromUtf8(row.item));
        item->setProperty("tag", row.message);
        if (row.kind != MenuRowKind::Separator)
            SetImage(*item, row.program, QString::fromUtf8(row.hint), row.kind == MenuRowKind::Group);
    }
}

void TPalsoMainFrm::SetVisible(std::initializer_list<int> programs, bool visible)
{
    for (const int program : programs)
        if (QAction* item = ProgramItem(program))
            item->setVisible(visible);
}

void TPalsoMainFrm::ApplyRights()
{
    const QList<QAction*> top = zubraMenu_->actions();
    for (int index = FirstRightsItem; index < top.size(); ++index) {
        if (QMenu* menu = top[index]->menu()) {
            erp::ApplyMenuRights(menu);
            top[index]->setEnabled(menu->isEnabled());
        }
    }
}

void TPalsoMainFrm::AskRedenomination()
{
    // A module made only to list the programs leaves the switch of the user's running module as it is.
    if (CreateForOnlyGetMenu())
        return;
    const bool asked =
        transfer::YTLParametresi() && Session().Ver302() && (!Session().YTLSirket() || transfer::AzerbaycanEskiYil());
    if (!asked) {
        transfer::SetRedenominationOn(false);
        return;
    }
    auto* dialog =
        forms::TBasisVrnForm::DilCreate<TfrmYTLSorgu>(nullptr, core::TVorelkModul::nmPalso, -1, PalsoModulNo);
    try {
        dialog->ShowModal();
    } catch (const std::exception&) {
        // A dialog that cannot be shown leaves its box as it started.
    }
    transfer::SetRedenominationOn(dialog->Redenominate());
    delete dialog;
}

void TPalsoMainFrm::FormCreate()
{
    auto& erpSession = ErpSession();
    const int variant = Session().VorelkPrgId();
    const bool merkezVeyaHolding = transfer::MerkezVeyaHoldingMi();

    // 1, 2: the module number and the user's rights.
    SetVorelkModul(PalsoModulNo);
    ApplyRights();
    // 3 to 8: what the product variant, the branch and the holding level show.
    SetVisible({8}, variant != 2);
    SetVisible({10, 9}, true);
    SetVisible({6, 7}, erpSession.MerkezMi() || erpSession.SubeliMuhasebe());
    SetVisible({1, 12, 11, 13}, merkezVeyaHolding);
    SetVisible({2},
               core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("SUBELIYASLANDIRMA")) || merkezVeyaHolding);
    SetVisible({14}, variant != 2);
    // 9, 10: the accountant package, and the planning records that are never offered.
    if (core::IsMuhPaketi())
        SetVisible({2, 3, 4, 5, 8, 9, 10, 11, 13, 14}, false);
    SetVisible({19}, false);
    // 11: the difference lists.
    Item(QStringLiteral("DenetimListeleri1"))
        ->setVisible(variant == 0 ? erpSession.HoldingMi() : erpSession.MerkezMi());
    // 12, 13: redenomination and the module's parameter store.
    AskRedenomination();
    FPzvParams = std::make_unique<erp::VrnPrgParams>(erp::PrgIds::piPzv);
    // 14, 15: the parameters form and the groups it may disable later.
    SetVisible({20}, merkezVeyaHolding && core::OnayliSurumKontrol(4, 0, 10, false));
    for (const char* group : {"mnLojSatis", "mnFinans", "mnMuhasebe", "retim1"})
        if (QMenu* menu = Item(QLatin1String(group))->menu())
            Item(QLatin1String(group))->setEnabled(menu->isEnabled());
    // 16, 17: the stock screens by version and the old-screen parameter.
    const bool newScreens = core::OnayliSurumKontrol(9, 0, 25, false);
    SetVisible({23}, newScreens);
    if (newScreens) {
        const bool oldScreen = core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("STOK_PALSO_ESKI_EKRAN"));
        SetVisible({4}, oldScreen);
        SetVisible({21}, oldScreen && SerialTracking());
    } else {
        SetVisible({4}, true);
        SetVisible({21}, SerialTracking());
    }
    if (ProgramItem(21)->isVisible())
        ProgramItem(4)->setText(core::MesajGetir(NonSerialStockCaption));
    // 18: the reservation transfer.
    SetVisible({22}, erp::MRPRezervasyonSistemiVarMi());

    // A program whose window is not built yet cannot be run.
    for (const MenuRow& row : PalsoMenuRows())
        if (row.kind == MenuRowKind::Program && !MenuFactory(row))
            ProgramItem(row.program)->setEnabled(false);
    for (const char* name : transfer::StandardTransferItems())
        if (const QAction* item = Item(QLatin1String(name)))
            enabledAtStart_.insert(QLatin1String(name), item->isEnabled());
}

void TPalsoMainFrm::Kayit_MiClick()
{
    if (SerialTracking())
        ProgramItem(4)->setText(core::AktifMesajGetir(NonSerialStockCaption.number));
}

} // namespace shell
