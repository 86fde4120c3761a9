/*
 * Builds the window of the master-data check and turns its ticks into one run. The constructor
 * creates the boxes from a single table and files them by object name; the click handlers,
 * FormCreate() and Options() find them again through Box(), so the names in the table and in the
 * code have to agree. FormCreate() puts the message texts in place and shows or hides controls
 * according to the session. OkBtnClick() reads the options once, claims the target company, runs
 * the check and records how it ended.
 */
#include "transfer/accounts/master_data_check_form.h"

#include "transfer/base/company_context.h"
#include "transfer/base/company_writer.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "forms/radio_group.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>

#include <optional>

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

constexpr core::Message FinishedWithoutErrors{core::Module::Palso, 491};
constexpr core::Message FinishedWithErrors{core::Module::Palso, 489};

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {
    {"cbFiyatKont", 1756},  {"cbKulGrup", 1758},  {"cbKullanici", 1760}, {"cbMamAnaGrup", 1762},
    {"cbMamGrupKod", 1764}, {"cbMuhDetay", 1766}, {"cbProje", 1768},     {"cbRefkod", 1770},
    {"chbRecete", 1772},    {"cbStok", 1810},     {"cbEsnek", 1812},     {"cbBarkod", 1814},
    {"cbCari", 1816},       {"cbPlasiyer", 1818}, {"cbBanka", 1820},     {"cbMuhasebe", 1822}};
// The message of the window title.
constexpr int CaptionTag = 353;
constexpr int PalsoModule = 24;
constexpr int MasterDataProgram = 12;
constexpr Message NothingChosen{Module::Palso, 374};
constexpr Message PriceUpdateHint{Module::Palso, 703};
constexpr Message SelectAll{Module::Vorelk, 4601};
// The position carries the meaning: the index of the chosen item becomes the rounding code, so 355
// stands for 0 (normal) and 361 for 3 (none).
constexpr int RoundingTexts[] = {355, 356, 357, 361};
// The product line without projects.
constexpr int ProductWithoutProjects = 2;

// The boxes, group by group, with the option each one sets.
struct BoxRow {
    const char* group;
    const char* name;
    const char* caption;
    // Options() writes the tick through this member pointer, so a new kind needs a row in the
    // table but no extra code there.
    bool MasterDataOptions::*option;
};
constexpr BoxRow Boxes[] = {
    {"gbStok", "cbStok", "Stok Sabit Bilgileri", &MasterDataOptions::stocks},
    {"gbStok", "cbMuhDetay", "Muhasebe Detay Kodları", &MasterDataOptions::stockAccountDetails},
    {"gbStok", "cbEsnek", "Esnek Sabit Bilgileri", &MasterDataOptions::flexibleCodes},
    {"gbStok", "chbRecete", "Reçete Bilgileri", &MasterDataOptions::productTrees},
    {"gbStok", "cbBarkod", "Barkod Bilgileri", &MasterDataOptions::barcodes},
    {"gbStok", "cbFiyatKont", "Fiyat Güncellemesi Yapılsın", &MasterDataOptions::updatePrices},
    {"gbCari", "cbCari", "Cari Sabit Bilgileri", &MasterDataOptions::customers},
    {"gbCari", "cbPlasiyer", "Plasiyer Bilgileri", &MasterDataOptions::salesmen},
    {"gbCari", "cbBanka", "Banka Sabit Bilgileri", &MasterDataOptions::banks},
    {"gbMuhasebe", "cbMuhasebe", "Muhasebe Sabit Bilgileri", &MasterDataOptions::chartOfAccounts},
    {"gbMuhasebe", "cbProje", "Proje Kodları", &MasterDataOptions::projects},
    {"gbMuhasebe", "cbRefkod", "Referans Kodları", &MasterDataOptions::referenceCodes},
    {"gbMaliyet", "cbMamAnaGrup", "Maliyet Muh. Mamul Ana Grupları", &MasterDataOptions::costMainGroups},
    {"gbMaliyet", "cbMamGrupKod", "Maliyet Muh. Mamul Grup Kodları", &MasterDataOptions::costGroupCodes},
    {"gbKullanici", "cbKullanici", "Kullanıcılar", &MasterDataOptions::users},
    {"gbKullanici", "cbKulGrup", "Kullanıcı Grupları", &MasterDataOptions::userGroups},
};

forms::TRadioGroup* Rounding(QWidget* parent, const char* name, const char* caption)
{
    auto* group = new forms::TRadioGroup(parent);
    group->setObjectName(QLatin1String(name));
    group->setTitle(QString::fromUtf8(caption));
    group->SetItems(
        {QStringLiteral("Normal"), QStringLiteral("Aşağı"), QStringLiteral("Yukarı"), QStringLiteral("Yuvarlanmasın")});
    group->SetColumns(4);
    return group;
}

} // namespace

TfrmSabitkontrol::TfrmSabitkontrol()
{
    setWindowTitle(QStringLiteral("Sabit Kayıt Kontrolü"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    cbSelectAll_ = new QCheckBox(QStringLiteral("Hepsini Seç/Kaldır"), KisitGrp());
    cbSelectAll_->setObjectName(QStringLiteral("cbSelectAll"));
    // Adding the box to this layout gives it a new parent; without the panel or its layout it
    // stays a child of KisitGrp().
    if (auto* pnl0 = findChild<QWidget*>(QStringLiteral("Pnl0")); pnl0 && pnl0->layout())
        pnl0->layout()->addWidget(cbSelectAll_);

    auto* grid = new QGridLayout;
    OptionsLayout()->addLayout(grid);
    std::map<QString, QGroupBox*> groups;
    for (const BoxRow& row : Boxes) {
        // The reference points into the map, so the group box assigned below is found again by the
        // next row with the same group name.
        QGroupBox*& group = groups[QLatin1String(row.group)];
        if (!group) {
            group = new QGroupBox(KisitGrp());
            group->setObjectName(QLatin1String(row.group));
            group->setLayout(new QVBoxLayout);
            // The lookup above has already inserted the new entry, hence the minus one. The fourth
            // group, gbMaliyet, gets index 3 and so row 1, column 0.
            const int index = static_cast<int>(groups.size()) - 1;
            grid->addWidget(group, index / 3, index % 3);
        }
        auto* box = new QCheckBox(QString::fromUtf8(row.caption), group);
        box->setObjectName(QLatin1String(row.name));
        group->layout()->addWidget(box);
        boxes_[QLatin1String(row.name)] = box;
    }
    rgFiyatYuv_ = Rounding(KisitGrp(), "rgFiyatYuv", "YTL Düzeltmede Satış Fiyatların Yuvarlanması");
    rgAfiyatYuv_ = Rounding(KisitGrp(), "rgAfiyatYuv", "YTL Düzeltmede Alış Fiyatların Yuvarlanması");
    OptionsLayout()->addWidget(rgFiyatYuv_);
    OptionsLayout()->addWidget(rgAfiyatYuv_);

    // The toggled signal also fires when code changes a box, so the dependent controls follow the
    // select-all box as well as the user. The boxes must exist by now, because Box() throws for a
    // missing name.
    connect(Box(QStringLiteral("cbStok")), &QCheckBox::toggled, this, [this] { cbStokClick(); });
    connect(Box(QStringLiteral("cbMamAnaGrup")), &QCheckBox::toggled, this, [this] { cbMamAnaGrupClick(); });
    connect(cbSelectAll_, &QCheckBox::toggled, this, [this] { cbSelectAllClick(); });
    platform::ui::SetComponentTags(*this, ControlTags);
}

// An unknown name throws instead of giving null, which lets the callers use the result unchecked.
QCheckBox* TfrmSabitkontrol::Box(const QString& name) const
{
    const auto found = boxes_.find(name);
    if (found == boxes_.end())
        throw platform::Exception(QStringLiteral("No box ") + name);
    return found->second;
}

void TfrmSabitkontrol::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    QStringList texts;
    for (const int number : RoundingTexts)
        texts << core::MesajGetir(Message{Module::Palso, number});
    // Both groups start at index 0, normal rounding. A hidden group keeps its index, and Options()
    // still reads it.
    for (forms::TRadioGroup* group : {rgFiyatYuv_, rgAfiyatYuv_}) {
        group->SetItems(texts);
        group->SetItemIndex(0);
        group->setVisible(RedenominationOn());
    }
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session the project box stays visible, whereas the flexible-code box below needs
    // an ERP session that reports the feature.
    Box(QStringLiteral("cbProje"))
        ->setVisible(!session || static_cast<int>(session->VorelkPrg()) != ProductWithoutProjects);
    const erp::TG_VClass* erpSession = erp::CurrentGV();
    Box(QStringLiteral("cbEsnek"))->setVisible(erpSession && erpSession->EsnekYapVarMi());
    Box(QStringLiteral("cbFiyatKont"))->setToolTip(core::MesajGetir(PriceUpdateHint));
    cbSelectAll_->setText(core::MesajGetir(SelectAll));
    // Boxes that start unticked have sent no signal yet, so both handlers are called once by hand
    // to disable what depends on them.
    cbStokClick();
    cbMamAnaGrupClick();
}

void TfrmSabitkontrol::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // The event comes when the window gains activation and when it loses it; isActiveWindow()
    // keeps the first case. The program number is thus set again whenever the user returns from
    // another window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (core::TBasisClass* session = core::CurrentSession())
            session->SetVorelk_Program(MasterDataProgram);
}

// The price update and the roundings belong to the stock cards.
void TfrmSabitkontrol::cbStokClick()
{
    const bool stocks = Box(QStringLiteral("cbStok"))->isChecked();
    QCheckBox* prices = Box(QStringLiteral("cbFiyatKont"));
    prices->setEnabled(stocks);
    // A disabled box keeps its tick, and Options() does not look at the enabled state, so the tick
    // has to be cleared as well.
    if (!stocks)
        prices->setChecked(false);
    rgFiyatYuv_->setEnabled(stocks);
    rgAfiyatYuv_->setEnabled(stocks);
}

void TfrmSabitkontrol::cbMamAnaGrupClick()
{
    const bool mainGroups = Box(QStringLiteral("cbMamAnaGrup"))->isChecked();
    QCheckBox* codes = Box(QStringLiteral("cbMamGrupKod"));
    // The group codes are open to the user only while the main groups are ticked, and lose their
    // tick together with them.
    codes->setEnabled(mainGroups);
    if (!mainGroups)
        codes->setChecked(false);
}

// Every box of the groups, hidden ones too.
void TfrmSabitkontrol::cbSelectAllClick()
{
    // The map runs in name order, so cbFiyatKont is ticked before cbStok. Its tick survives, since
    // cbStokClick() clears it only when cbStok is off.
    for (const auto& [name, box] : boxes_)
        box->setChecked(cbSelectAll_->isChecked());
}

MasterDataOptions TfrmSabitkontrol::Options() const
{
    MasterDataOptions options;
    for (const BoxRow& row : Boxes)
        options.*row.option = Box(QLatin1String(row.name))->isChecked();
    // A negative index, as for a group with no chosen item, becomes 0, normal rounding.
    options.salesRounding = static_cast<short>(std::max(0, rgFiyatYuv_->ItemIndex()));
    options.purchaseRounding = static_cast<short>(std::max(0, rgAfiyatYuv_->ItemIndex()));
    return options;
}

void TfrmSabitkontrol::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    const MasterDataOptions options = Options();
    // A price update alone counts as nothing chosen and ends here, before the target is claimed
    // and without a recorded run end.
    if (!options.AnyChosen()) {
        core::ShowVorelkMesaj(core::MesajGetir(NothingChosen), core::MessageKind::Warning);
        return;
    }
    // The check runs in its own transaction, outside the run protocol; palso run and the desktop still learn
    // how it ended, and it is the target's only writer all the same.
    std::optional<CompanyWriter> writer;
    try {
        // Only a busy target is handled here. The writer is declared outside the block because it
        // has to last through the check and is asked afterwards what was carried.
        writer.emplace(WrittenCompany(), windowTitle());
    } catch (const ECompanyBusy& busy) {
        ShowBusy(busy.Message());
        return;
    }
    try {
        MasterDataCheck(options, Target(), ProgressCallback(), ErrorCallback()).Run();
    } catch (const platform::EAbort&) {
        // An abort is recorded as stopped, not failed, so its handler must stand before the
        // catch-all. Both raise the exception again once the end is recorded.
        SetLastRunEnd(RunEnd::Stopped);
        throw;
    } catch (...) {
        SetLastRunEnd(RunEnd::Failed);
        throw;
    }
    // Errors suppress the summary of what was carried and select the other closing message, but a
    // run that gets this far is recorded as finished either way.
    if (!HasErrors())
        ShowCarried(writer->Carried());
    ProcessInfo(core::MesajGetir(HasErrors() ? FinishedWithErrors : FinishedWithoutErrors));
    SetLastRunEnd(RunEnd::Finished);
}

forms::TVrnForm* OpenMasterDataCheck(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmSabitkontrol>(owner, PalsoModule, prgNo);
}

} // namespace transfer::accounts
