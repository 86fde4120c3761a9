/*
 * Shows the options window of the closing voucher and turns the user's choices into the
 * ClosingOptions of one ClosingVoucher run. The constructor builds the controls and connects their
 * signals, FormCreate then settles from the session which options can be used, and the first show
 * loads the columns of the account restriction. OkBtnClick checks the date and asks for
 * confirmation before it calls ProcessProc, while ProcessBody gathers the options and carries out
 * the run. The currency and inflation options exclude each other through their toggle handlers,
 * and the branch list shares its row index with branchCodes_.
 */
#include "yearend/closing_voucher_form.h"

#include "yearend/closing_voucher.h"
#include "yearend/form_helpers.h"
#include "yearend/yearend_forms.h"

#include "core/bridges.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "forms/buttons.h"
#include "forms/control_session.h"
#include "forms/mask_edit.h"
#include "forms/tab_sheet.h"
#include "platform/date_text.h"
#include "platform/string_list.h"
#include "platform/ui/control_properties.h"
#include "transfer/base/column_captions.h"
#include "transfer/base/company_context.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/view_kisit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace yearend {

using core::Message;
using core::Module;

namespace {

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {{"BtnHepsi", 1742},  {"BtnHicbiri", 1744}, {"CbFDTutar", 1746},
                                                  {"Doviz", 1748},     {"KapTar_L", 1750},   {"Proje", 1752},
                                                  {"cbReferans", 1754}};
// The message of the window title.
constexpr int CaptionTag = 1700;
constexpr int BranchesTab = 1708;
constexpr int AccountRestrictionsTab = 1710;
constexpr int ProgramNo = 6;
constexpr Message ConfirmWithoutTarget{Module::Palso, 714};
constexpr Message NoBranchChosen{Module::Palso, 756};
constexpr Message AccountCodeTitle{Module::Muhasebe, 504};
// Palso's 488 names customer notes in the portfolio list; the account-name column takes 599, "Hesap Adı".
constexpr Message AccountNameTitle{Module::Palso, 599};
constexpr Message ChartOfAccountsCaption{Module::Muhasebe, 503};

} // namespace

// Everything created here gets a Qt parent, so the raw member pointers are not deleted by this
// class. No session is read yet; whatever depends on it is settled in FormCreate.
TMuhPzvKFrm::TMuhPzvKFrm()
{
    setWindowTitle(QStringLiteral("Muhasebe Kapanış Fişi"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QVBoxLayout& options = *OptionsLayout();
    QWidget* area = KisitGrp();
    KapTar = transfer::TransferDateEdit(area, QStringLiteral("KapTar"));
    AddLabelled(area, options, QStringLiteral("Kapanış Tarihi"), KapTar);
    Proje = AddCheckBox(area, options, QStringLiteral("Proje"), QStringLiteral("Proje Kodu Bazında Palso"));
    Doviz = AddCheckBox(area, options, QStringLiteral("Doviz"), QStringLiteral("Dövizli Palso"));
    Enflasyon = AddCheckBox(area, options, QStringLiteral("Enflasyon"), QStringLiteral("IAS29/FAS52/Enf.Muh"));
    cbReferans =
        AddCheckBox(area, options, QStringLiteral("cbReferans"), QStringLiteral("Referans Kodu Bazında Palso"));
    CbFDTutar = AddCheckBox(area, options, QStringLiteral("CbFDTutar"),
                            QStringLiteral("0 Tutar Kontrolünde Firma Döviz Tutarı Dikkate Alınsın"));
    CbSubeler = AddCheckBox(area, options, QStringLiteral("CbSubeler"),
                            QStringLiteral("Şubeler İçin Kapanış Fişi Oluşturulabilsin"));

    tsSubeler = forms::TTabSheet::AddTo(*Pages(), QStringLiteral("tsSubeler"), QStringLiteral("Şubeler"), BranchesTab);
    auto* branchLayout = new QVBoxLayout(tsSubeler);
    ClSubeler = new QListWidget(tsSubeler);
    ClSubeler->setObjectName(QStringLiteral("ClSubeler"));
    branchLayout->addWidget(ClSubeler);
    auto* buttons = new QHBoxLayout;
    auto* hepsi = new QPushButton(QStringLiteral("Hepsi"), tsSubeler);
    hepsi->setObjectName(QStringLiteral("BtnHepsi"));
    auto* hicbiri = new QPushButton(QStringLiteral("Hiçbiri"), tsSubeler);
    hicbiri->setObjectName(QStringLiteral("BtnHicbiri"));
    buttons->addWidget(hepsi);
    buttons->addWidget(hicbiri);
    buttons->addStretch(1);
    branchLayout->addLayout(buttons);
    // CbSubelerClick shows this tab and fills its list at that moment, so a window used without
    // the branch option never queries the branches.
    Pages()->setTabVisible(Pages()->indexOf(tsSubeler), false);

    auto* tsKisit = forms::TTabSheet::AddTo(*Pages(), QStringLiteral("tsKisit"),
                                            QStringLiteral("Hesap Planı Kısıtları"), AccountRestrictionsTab);
    auto* kisitLayout = new QVBoxLayout(tsKisit);
    vwkMuhPzvK = new transfer::TViewKisit(tsKisit);
    vwkMuhPzvK->setObjectName(QStringLiteral("vwkMuhPzvK"));
    kisitLayout->addWidget(vwkMuhPzvK);
    // Only the account code has a lookup here, and the field name is compared without regard to
    // case. The user's choice comes back through the value reference, not as a result.
    vwkMuhPzvK->OnNeedGuide = [](QObject*, const QString& field, const QString&, core::TFieldType, QString& value) {
        if (field.compare(QStringLiteral("HESAP_KODU"), Qt::CaseInsensitive) != 0)
            return transfer::NoLookupList();
        core::ShowRehber(QStringLiteral("MUPLAN"),
                         {QStringLiteral("Hesap_Kodu"), core::MesajGetir(AccountCodeTitle), 1},
                         {core::LookupColumn{QStringLiteral("Hs_Adi"), core::MesajGetir(AccountNameTitle), 1}},
                         core::MesajGetir(ChartOfAccountsCaption), QString(), 0, {}, false);
        const QString chosen = core::RehberSonucu();
        // An empty result leaves the typed value as it was. Otherwise the text before the first
        // semicolon is taken, so "100;ABC" gives "100", and a result without a semicolon is taken
        // whole.
        if (!chosen.isEmpty())
            value = chosen.section(QLatin1Char(';'), 0, 0);
    };

    auto tickAll = [this](bool on) {
        for (int i = 0; i < ClSubeler->count(); ++i)
            ClSubeler->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(hepsi, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(hicbiri, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    // toggled also fires when code changes a box with setChecked, not just on a user's click, so
    // the handlers below keep the dependent controls in step in both cases.
    connect(Doviz, &QCheckBox::toggled, this, [this] { DovizClick(); });
    connect(Enflasyon, &QCheckBox::toggled, this, [this] { EnflasyonClick(); });
    connect(CbSubeler, &QCheckBox::toggled, this, [this] { CbSubelerClick(); });
    // The option is tested as well because hiding the branch tab can itself change the current
    // tab. CbSubeler is already off by then, and no warning about missing branches should appear.
    connect(Pages(), &QTabWidget::currentChanged, this, [this](int) {
        if (Pages()->currentWidget() != tsSubeler && CbSubeler->isChecked())
            TsSubelerExit();
    });
    // The table refers to controls by their object names, so this comes after the last control is
    // created, and renaming a control means changing its entry too.
    platform::ui::SetComponentTags(*this, ControlTags);
}

void TMuhPzvKFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    // The closing voucher is written into the current company: there is no target.
    if (auto* panel = findChild<QWidget*>(QStringLiteral("Pnl0")))
        panel->hide();
    const auto* session = erp::CurrentGV();
    // The voucher closes the company's year: its last day is proposed.
    KapTar->setText(platform::DateToStr(transfer::CurrentCompanyYear().last));
    const bool ifrs = session && (session->VorelkPrgId() == 2 || session->Dovizli_Muhasebe() == QLatin1Char('T'));
    Enflasyon->setEnabled(!ifrs);
    Proje->setEnabled(session && session->Proje_Uygulamasi() == QLatin1Char('E'));
    cbReferans->setEnabled(session && session->RefKullanim());
    // All four conditions must hold. When one fails the box is hidden and stays unticked, as it
    // was created, so ChosenBranches returns an empty list and the session's branch is closed.
    CbSubeler->setVisible(session && session->MerkezMi() && session->SubeliMuhasebe() &&
                          core::OnayliSurumKontrol(9, 0, 25, false));
    Doviz->setEnabled(!core::IsPrgId3());
    InfoYaz(windowTitle());
}

void TMuhPzvKFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // Qt sends ActivationChange when a window gains activation and also when it loses it; the
    // second test keeps just the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetCurrentProgram(ProgramNo);
}

void TMuhPzvKFrm::showEvent(QShowEvent* event)
{
    TPzvOnSorFrm::showEvent(event);
    // A window can be shown many times, and activating the restriction again would repeat the
    // query, so later shows stop here.
    if (vwkMuhPzvK->Activated())
        return;
    data::TXQuery plan;
    // The condition is false for every row, so the query brings the column definitions of MUPLAN
    // without reading any accounts.
    plan.RecSQL(QStringLiteral("SELECT * FROM MUPLAN WHERE 1 = 2"));
    vwkMuhPzvK->Activate(plan, transfer::ColumnCaptions(QStringLiteral("MUPLAN"), plan), QStringLiteral("MUPLAN"));
}

// Ticking currency clears and locks inflation. Clearing a ticked box runs EnflasyonClick in turn,
// which only enables Doviz again and does not come back here. Unticking gives inflation back just
// where the session and program allow it.
void TMuhPzvKFrm::DovizClick()
{
    if (Doviz->isChecked()) {
        Enflasyon->setChecked(false);
        Enflasyon->setEnabled(false);
    } else {
        const auto* session = erp::CurrentGV();
        Enflasyon->setEnabled(!core::IsPrgId3() && !(session && (session->VorelkPrgId() == 2 ||
                                                                 session->Dovizli_Muhasebe() == QLatin1Char('T'))));
    }
}

// The counterpart of DovizClick: the two boxes are never left ticked together, because ticking one
// clears the other before locking it.
void TMuhPzvKFrm::EnflasyonClick()
{
    if (Enflasyon->isChecked()) {
        Doviz->setChecked(false);
        Doviz->setEnabled(false);
    } else {
        Doviz->setEnabled(!core::IsPrgId3());
    }
}

void TMuhPzvKFrm::FillBranches()
{
    const auto* session = erp::CurrentGV();
    // The list is filled once per window. Switching the branch option off and on again therefore
    // keeps the user's ticks and adds no second set of rows.
    if (!session || ClSubeler->count() > 0)
        return;
    auto add = [this](int code) {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT UNVAN FROM TBLSUBELER WHERE (SUBE_KODU=") + QString::number(code) +
                     QStringLiteral(") "));
        // A branch without a row in TBLSUBELER is still listed, with an empty title: code 5 shows
        // as "5 - ".
        auto* item = new QListWidgetItem(QString::number(code) + QStringLiteral(" - ") +
                                             (query.Eof() ? QString() : query.Fields(0).AsString()),
                                         ClSubeler);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Each list row gets its code at the same index here. ChosenBranches depends on that, so
        // the list must not be sorted, and a row added or removed needs the same change in
        // branchCodes_.
        branchCodes_.push_back(code);
    };
    // The session's own branch goes in first, which makes it item 0, the one ticked below for a
    // head office. The others follow in the order of SubelerListesi.
    add(session->Vorelk_Sube());
    const auto& branches = session->SubelerListesi();
    for (int i = 0; i < branches.Count(); ++i)
        add(branches.Strings(i).toInt());
    if (session->MerkezMi())
        ClSubeler->item(0)->setCheckState(Qt::Checked);
}

void TMuhPzvKFrm::CbSubelerClick()
{
    Pages()->setTabVisible(Pages()->indexOf(tsSubeler), CbSubeler->isChecked());
    if (CbSubeler->isChecked())
        FillBranches();
}

// This warns but does not hold the user on the tab. A run started with nothing ticked still goes
// ahead and closes the session's branch.
void TMuhPzvKFrm::TsSubelerExit()
{
    SecimVarMi = !ChosenBranches().empty();
    if (!SecimVarMi)
        core::ShowVorelkMesaj(core::MesajGetir(NoBranchChosen), core::MessageKind::Warning);
}

std::vector<int> TMuhPzvKFrm::ChosenBranches() const
{
    std::vector<int> chosen;
    // The list keeps its ticks while the option is off, so the option has to be tested before
    // them.
    if (!CbSubeler->isChecked())
        return chosen;
    for (int i = 0; i < ClSubeler->count(); ++i)
        if (ClSubeler->item(i)->checkState() == Qt::Checked)
            chosen.push_back(branchCodes_[static_cast<std::size_t>(i)]);
    return chosen;
}

void TMuhPzvKFrm::OkBtnClick()
{
    // An unreadable date and a date the company refuses both end up as text in refusal; empty text
    // means the date is accepted. The date is checked first so that no question is asked about a
    // run that cannot start.
    const auto closing = transfer::EditDate(*KapTar);
    const QString refusal = closing ? transfer::CompanyDateRefusal(*closing)
                                    : core::MesajGetir(Message{Module::Vorelk, forms::InvalidDateMessage});
    if (!refusal.isEmpty()) {
        RefuseOption(KapTar, refusal);
        platform::Abort();
    }
    const QString question = PalsoSirketKontrol(false) ? RunQuestion() : core::MesajGetir(ConfirmWithoutTarget);
    if (core::ShowVorelkMesaj(question, core::MessageKind::Question) != core::AnswerYes)
        platform::Abort();
    ProcessProc();
}

QString TMuhPzvKFrm::WrittenCompany() const
{
    return transfer::AktifSirket(true);
}

void TMuhPzvKFrm::ProcessBody()
{
    TPzvOnSorFrm::ProcessBody();
    platform::TDateTime closing;
    // The text is parsed again here, since ProcessBody is public and can be reached without the
    // check in OkBtnClick.
    if (!core::DataCheck::IsDate(KapTar->text(), closing)) {
        KapTar->setFocus();
        GeriCik();
    }
    ClosingOptions options;
    options.kapTar = closing;
    options.proje = Proje->isChecked();
    options.doviz = Doviz->isChecked();
    options.enflasyon = Enflasyon->isChecked();
    options.referans = cbReferans->isChecked();
    options.fdTutar = CbFDTutar->isChecked();
    // An empty list is a valid choice and means the session's branch, so it needs no check here.
    options.branches = ChosenBranches();
    options.restriction = vwkMuhPzvK->SQLTxt();
    ClosingVoucher voucher(options, ProgressCallback(), ErrorCallback());
    try {
        voucher.Run();
    } catch (const transfer::CikisExp&) {
        // The focus goes back to the date, then the exception travels on so that the caller still
        // learns the run was broken off.
        KapTar->setFocus();
        throw;
    }
}

forms::TVrnForm* OpenClosingVoucher(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TMuhPzvKFrm>(owner, 24, prgNo);
}

} // namespace yearend
