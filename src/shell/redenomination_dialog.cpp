/*
 * Builds a small dialog with one check box and an OK button, and refuses to close until that
 * button has been pressed. The button sets the modal result, CloseQuery tests it, and Redenominate
 * gives the answer from the box.
 */
#include "shell/redenomination_dialog.h"

#include "forms/buttons.h"

#include <QCheckBox>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

namespace {

// The modal result of the OK button.
constexpr int ResultOk = 1;

enum Tags { FormTag = 362, BoxTag = 363, OkTag = 102 };

} // namespace

TfrmYTLSorgu::TfrmYTLSorgu()
{
    setObjectName(QStringLiteral("frmYTLSorgu"));
    setProperty("tag", FormTag);
    setWindowTitle(QStringLiteral("YTL Sorgulama"));
    // CustomizeWindowHint with the title hint alone leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    cbYTLPalso = new QCheckBox(QStringLiteral("Yeni Türk Lirasına Göre Palso Yapılsın"), this);
    cbYTLPalso->setObjectName(QStringLiteral("cbYTLPalso"));
    cbYTLPalso->setProperty("tag", BoxTag);
    cbYTLPalso->setChecked(true);
    OkBtn = new forms::TVrnBitButton(this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setProperty("tag", OkTag);
    OkBtn->setText(QStringLiteral("&Tamam"));
    OkBtn->SetVrnButtonType(forms::TVrnButtonType::nbtnOk);
    connect(OkBtn, &QPushButton::clicked, this, [this] { SetModalResult(ResultOk); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbYTLPalso);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    layout->addLayout(buttons);
    resize(312, 112);
}

bool TfrmYTLSorgu::Redenominate() const
{
    return cbYTLPalso->isChecked();
}

void TfrmYTLSorgu::showEvent(QShowEvent* event)
{
    TVrnForm::showEvent(event);
    if (const QScreen* shown = screen()) {
        // Measured with the window frame and centred in the area left free by taskbars; move
        // likewise takes the frame's corner.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool TfrmYTLSorgu::CloseQuery()
{
    // The base class is asked once OK was pressed, and can still refuse.
    return ModalResult() == ResultOk && TVrnForm::CloseQuery();
}

} // namespace shell
