/*
 * Lays out the form in code, loads the flag and the script from the program parameters and writes
 * both back on OK. The check box governs the editor: it is enabled and filled from PzvScriptOku
 * only while the box is ticked. The script passes through FromStored on its way to the editor and
 * through ToStored on its way back. FormClose then sets the standard menu items by the stored
 * flag.
 */
#include "transfer/base/parameters_form.h"

#include "transfer/base/form_buttons.h"
#include "transfer/base/module_menu.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "erp/program_params.h"
#include "forms/buttons.h"
#include "forms/form_data_module.h"
#include "forms/form_session.h"
#include "forms/script_editor.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message DefaultScriptLine{Module::Palso, 640};

// Caption tags (negative: common messages).
constexpr int FormCaption = -13;
constexpr int CompanySpecificCaption = 638;
constexpr int OkCaption = 102;
constexpr int CancelCaption = -24;

const QSize DesignedSize(658, 309);
constexpr int PalsoModule = 24;
constexpr int ParametersProgram = 20;

const QString CompanySpecificKey = QStringLiteral("FIRMAOZEL");
const QString ScriptKey = QStringLiteral("PZVSCRIPT");
const QString StoredLineBreak = QStringLiteral("<br>");
// The flag is tested only by comparison with this value, so an empty or unknown stored value
// counts as off.
const QString Yes = QStringLiteral("E");
const QString No = QStringLiteral("H");

// The store keeps the script on one line.
QString ToStored(QString script)
{
    // The pair has to go first: replacing the single characters before it would turn one \r\n into
    // two markers. As it stands, "a\r\nb" becomes "a<br>b".
    script.replace(QLatin1String("\r\n"), StoredLineBreak);
    script.replace(QLatin1Char('\n'), StoredLineBreak);
    return script.replace(QLatin1Char('\r'), StoredLineBreak);
}

// The kind of line break is not kept: a script saved with \r\n or \r comes back with \n alone.
QString FromStored(QString stored)
{
    return stored.replace(StoredLineBreak, QStringLiteral("\n"));
}

} // namespace

Tpzvpar::Tpzvpar()
{
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Parametre Kayıtları"));
    platform::ui::SetComponentTag(*this, FormCaption);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(11);
    setFont(verdana);
    resize(DesignedSize);

    auto* formLayout = new QVBoxLayout(this);
    auto* gbfirma = new QGroupBox(this);
    gbfirma->setObjectName(QStringLiteral("gbfirma"));
    auto* firmaRow = new QHBoxLayout(gbfirma);
    cbfirma_ = new QCheckBox(QStringLiteral("Dinamik Kodlama İle Firmaya Özel Palso Yapılsın"), gbfirma);
    cbfirma_->setObjectName(QStringLiteral("cbfirma"));
    // The text stands left of the box.
    cbfirma_->setLayoutDirection(Qt::RightToLeft);
    platform::ui::SetComponentTag(*cbfirma_, CompanySpecificCaption);
    firmaRow->addWidget(cbfirma_);
    firmaRow->addStretch(1);
    formLayout->addWidget(gbfirma);

    nscPalso_ = new forms::TKWTZXP(this);
    nscPalso_->setObjectName(QStringLiteral("nscPalso"));
    nscPalso_->setMinimumHeight(200);
    formLayout->addWidget(nscPalso_, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    btnTamam_ = AddBitButton(*buttonRow, this, QStringLiteral("btnTamam"), forms::TVrnButtonType::nbtnOk,
                             QStringLiteral("&Tamam"), OkCaption);
    btnIptal_ = AddBitButton(*buttonRow, this, QStringLiteral("btnIptal"), forms::TVrnButtonType::nbtnCancel,
                             QStringLiteral("&İptal"), CancelCaption);
    formLayout->addLayout(buttonRow);

    // The clicked signal follows user action and not setChecked, so setting the box in FormCreate
    // does not run CbfirmaClick and load the script a second time.
    connect(cbfirma_, &QCheckBox::clicked, this, [this] { platform::ui::Guarded([this] { CbfirmaClick(); }); });
    connect(btnTamam_, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { BtnTamamClick(); }); });
    connect(btnIptal_, &QPushButton::clicked, this, [this] { close(); });
}

Tpzvpar::~Tpzvpar() = default;

forms::TVrnForm* Tpzvpar::Open(forms::TBasGFrmDM* owner, int prgNo)
{
    return TBasisVrnForm::Create<Tpzvpar>(owner, PalsoModule, prgNo);
}

// FPzvParams is created here and not in the constructor, so PzvScriptOku, BtnTamamClick and
// FormClose, which use it unchecked, may run only after this method.
void Tpzvpar::FormCreate()
{
    TFormChild::FormCreate();
    FPzvParams = std::make_unique<erp::VrnPrgParams>(erp::PrgIds::piPzv);
    cbfirma_->setChecked(FPzvParams->GetParam(CompanySpecificKey) == Yes);
    nscPalso_->setEnabled(cbfirma_->isChecked());
    if (nscPalso_->isEnabled())
        nscPalso_->SetSourceCode(PzvScriptOku());
    // Centres on the area of the primary screen left free by task bars and the like; without a
    // screen the form stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect bounds = geometry();
        bounds.moveCenter(screen->availableGeometry().center());
        move(bounds.topLeft());
    }
}

QSize Tpzvpar::sizeHint() const
{
    return TFormChild::sizeHint().expandedTo(DesignedSize);
}

void Tpzvpar::changeEvent(QEvent* event)
{
    TFormChild::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test lets only the gain through, so losing the focus does not set the session's
    // module and program again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        platform::ui::Guarded([this] { FormActivate(); });
}

void Tpzvpar::FormActivate()
{
    // Messages and rights refer to this program while its form is active.
    forms::FormSession& session = forms::CurrentFormSession();
    session.SetRunningModule(PalsoModule);
    session.SetRunningProgram(ParametersProgram);
}

// The default text is put together at each call and is not saved here; it reaches the store only
// if OK saves the editor's content. For an empty stored value FromStored adds nothing, so the
// result is the default alone.
QString Tpzvpar::PzvScriptOku()
{
    const QString stored = FPzvParams->GetParam(ScriptKey);
    QString text;
    if (stored.isEmpty())
        text = core::Trnk(QString()) + core::MesajGetir(DefaultScriptLine) + QLatin1Char('\n');
    return text + FromStored(stored);
}

void Tpzvpar::CbfirmaClick()
{
    nscPalso_->setEnabled(cbfirma_->isChecked());
    // Ticking the box replaces the editor's text with the stored script or the default; unticking
    // only disables the editor and leaves its text in place.
    if (cbfirma_->isChecked())
        nscPalso_->SetSourceCode(PzvScriptOku());
}

void Tpzvpar::BtnTamamClick()
{
    FPzvParams->SaveParam(CompanySpecificKey, cbfirma_->isChecked() ? Yes : No);
    FPzvParams->SaveParam(ScriptKey, ToStored(nscPalso_->SourceCode()));
    // The post button is clicked only after both SaveParam calls have been made; a form without an
    // owner module skips the click and still closes.
    if (forms::TBasGFrmDM* module = OwnerModule())
        module->ClickButton(forms::PostBtn);
    close();
}

forms::TBasisVrnForm::CloseAction Tpzvpar::FormClose()
{
    const CloseAction action = TFormChild::FormClose();
    // The flag is read from the parameters and not from the check box, so a tick abandoned with
    // the cancel button leaves the menu as the stored value has it.
    ApplyCompanySpecificTransfer(FPzvParams->GetParam(CompanySpecificKey) == Yes);
    return action;
}

} // namespace transfer
