/*
 * Builds the window that turns a typed design name into a design number and keeps that number in
 * DizaynNo. FormOlustur makes the form, and FormCreate limits the lookup button to the design kind
 * and the session's records. Leaving the name edit and pressing OK both go through LookUpName,
 * which sets the number or resets it to -1. OK closes the window only after a successful lookup,
 * while cancel discards whatever was found.
 */
#include "messaging/design_chooser.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "forms/buttons.h"
#include "forms/form_session.h"
#include "forms/lookup_button.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_label.h"
#include "messaging/mail_design.h"
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace messaging {

namespace {

// The chooser constructed last, not owned. It is set from construction to destruction, so it also
// names a form that is not shown yet or is closed but still alive.
TfrmEPostaForm* openChooser = nullptr;

constexpr int ModalOk = 1;
constexpr int ModalCancel = 2;

// The parent is handed to the constructor and, by Qt's ownership, deletes the control; the form's
// raw pointers are therefore never deleted by hand.
template <class Control>
Control* Named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

forms::TVrnLabel* Label(QWidget* parent, const char* name, const char* caption)
{
    auto* label = Named<forms::TVrnLabel>(parent, name);
    // Captions are decoded as UTF-8 because they hold letters that Latin-1 lacks, such as the
    // dotless i in "Dizayn Adı".
    label->SetCaption(QString::fromUtf8(caption));
    return label;
}

} // namespace

TfrmEPostaForm::TfrmEPostaForm(std::int32_t ModulId) : FModulId(ModulId), TmpQ(std::make_unique<data::TXQuery>())
{
    setObjectName(QStringLiteral("frmEPostaForm"));
    setWindowTitle(QStringLiteral("EPosta Dizayn Sorgulama"));
    // Only the font family changes; the point size is carried over from the font the form already
    // has.
    QFont face(QStringLiteral("Tahoma"));
    face.setPointSize(font().pointSize());
    setFont(face);

    pnlUst = Named<QFrame>(this, "pnlUst");
    pnlUst->setFrameShape(QFrame::StyledPanel);
    edTip_L = Label(pnlUst, "edTip_L", "Dizayn Tipi");
    edTip = Named<QLineEdit>(pnlUst, "edTip");
    edTip->setReadOnly(true);
    neIsim_L = Label(pnlUst, "neIsim_L", "Dizayn Adı");
    neIsim = Named<forms::TVrnEdit>(pnlUst, "neIsim");
    rbDizayn = Named<forms::TRehberBtn>(pnlUst, "rbDizayn");
    rbDizayn->setText(QStringLiteral("NR"));
    rbDizayn->SetLUFormCaption(QStringLiteral("Dizayn Rehberi"));
    // Table, fields and target edit are fixed here. The restriction depends on the session and
    // follows in FormCreate, just before Loaded is called.
    rbDizayn->LUTableName = QStringLiteral("EPOSTADIZAYNSABIT");
    rbDizayn->LUFieldName[0] = QStringLiteral("DZNADI");
    rbDizayn->LUFieldName[1] = QStringLiteral("DZNACIK");
    rbDizayn->LUCustomEdit = neIsim;
    neAciklama_L = Label(pnlUst, "neAciklama_L", "Açıklama");
    neAciklama = Named<QLineEdit>(pnlUst, "neAciklama");
    neAciklama->setReadOnly(true);

    pnlAlt = Named<QFrame>(this, "pnlAlt");
    btnTamam = Named<forms::TVrnBitButton>(pnlAlt, "btnTamam");
    btnTamam->setText(QStringLiteral("&Tamam"));
    btnTamam->SetVrnButtonType(forms::TVrnButtonType::nbtnOk);
    btnIptal = Named<forms::TVrnBitButton>(pnlAlt, "btnIptal");
    btnIptal->setText(QStringLiteral("İ&ptal"));
    btnIptal->SetVrnButtonType(forms::TVrnButtonType::nbtnCancel);
    // Cancel has to work while the edit holds an unknown name, although neIsimExit refuses to let
    // the focus go; the guard is told that this button abandons the form.
    platform::ui::FormGuard::SetAbandons(*btnIptal);

    auto* upper = new QGridLayout(pnlUst);
    upper->addWidget(edTip_L, 0, 0);
    upper->addWidget(edTip, 0, 1, Qt::AlignLeft);
    upper->addWidget(neIsim_L, 1, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(neIsim, 1);
    nameRow->addWidget(rbDizayn);
    upper->addLayout(nameRow, 1, 1);
    upper->addWidget(neAciklama_L, 2, 0);
    upper->addWidget(neAciklama, 2, 1);
    upper->setColumnStretch(1, 1);
    auto* lower = new QHBoxLayout(pnlAlt);
    lower->addStretch();
    lower->addWidget(btnTamam);
    lower->addWidget(btnIptal);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(pnlUst);
    whole->addWidget(pnlAlt);
    // Comes after the layouts are filled, because sizeHint derives the height from them.
    resize(420, sizeHint().height());

    // Unlike the button handlers, this one is not wrapped in Guarded, so the Abort in neIsimExit
    // is not stopped here and reaches the code that raised Exited.
    connect(neIsim, &forms::TVrnEdit::Exited, this, [this] { neIsimExit(); });
    connect(btnTamam, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { btnTamamClick(); }); });
    connect(btnIptal, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { btnIptalClick(); }); });
    openChooser = this;
}

// Defined here because deleting TmpQ needs the complete data::TXQuery, which the header only
// declares.
TfrmEPostaForm::~TfrmEPostaForm()
{
    // A second chooser may have taken the pointer over meanwhile; destroying the older one must
    // not clear it.
    if (openChooser == this)
        openChooser = nullptr;
}

std::unique_ptr<TfrmEPostaForm> TfrmEPostaForm::FormOlustur(std::int32_t ModulId)
{
    const forms::FormSession& session = forms::CurrentFormSession();
    // ModulId is the design kind for the constructor and is separate from the running module
    // passed before it. With no Qt parent, the returned pointer is the sole owner.
    std::unique_ptr<TfrmEPostaForm> form(forms::TBasisVrnForm::DilCreate<TfrmEPostaForm>(
        nullptr, core::TVorelkModul::nmCari, session.RunningProgram(), session.RunningModule(), ModulId));
    form->SetCanDoSaveFormLayout(false);
    return form;
}

TfrmEPostaForm* TfrmEPostaForm::Current()
{
    return openChooser;
}

void TfrmEPostaForm::FormCreate()
{
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session "1 = 1" keeps the condition valid after AND: kind 3 gives " DIZAYNTIPI = 3
    // AND 1 = 1".
    rbDizayn->LURestriction = QStringLiteral(" DIZAYNTIPI = ") + QString::number(FModulId) + QStringLiteral(" AND ") +
                              (session ? session->WhereXValue() : QStringLiteral("1 = 1"));
    rbDizayn->Loaded();
    edTip->setText(QString::number(FModulId));
}

bool TfrmEPostaForm::KeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) {
        // Clicking the button takes the same path as the mouse, through Guarded and btnIptalClick.
        // Escape with a modifier goes to the base class.
        btnIptal->click();
        return true;
    }
    return TVrnForm::KeyDown(event);
}

bool TfrmEPostaForm::LookUpName()
{
    if (EPostaDizaynBul(*TmpQ, FModulId, neIsim->Text().trimmed())) {
        DizaynNo = static_cast<std::int32_t>(TmpQ->FieldByName(QStringLiteral("DIZAYNNO")).AsInteger());
        neAciklama->setText(TmpQ->FieldByName(QStringLiteral("DZNACIK")).AsString());
        return true;
    }
    // Both are reset so that the number and description of an earlier name do not survive a failed
    // lookup.
    DizaynNo = -1;
    neAciklama->clear();
    return false;
}

void TfrmEPostaForm::FocusName()
{
    // The guard is asked to move the focus first; plain setFocus serves when the form has no guard
    // or the guard declines.
    if (auto* guard = platform::ui::FormGuard::Of(this); !guard || !guard->MoveFocus(neIsim))
        neIsim->setFocus();
}

bool TfrmEPostaForm::DizaynKontrol()
{
    if (LookUpName())
        return true;
    FocusName();
    return false;
}

void TfrmEPostaForm::neIsimExit()
{
    // An unknown name keeps the focus in the edit: leaving it is refused, and the guard puts the focus back.
    if (!neIsim->Text().trimmed().isEmpty() && !LookUpName())
        platform::Abort();
}

void TfrmEPostaForm::btnTamamClick()
{
    // The name is looked up again here, so the number belongs to the text as it stands now. A
    // blank or unknown name leaves the window open with the focus on the edit.
    if (!neIsim->Text().trimmed().isEmpty() && DizaynKontrol()) {
        SetModalResult(ModalOk);
        close();
        return;
    }
    FocusName();
}

void TfrmEPostaForm::btnIptalClick()
{
    // Leaving the edit may already have stored the number of a valid name, so cancel has to take
    // it back.
    DizaynNo = -1;
    SetModalResult(ModalCancel);
    close();
}

} // namespace messaging
