/*
 * Collects messages in a list and shows them one at a time in a modal dialog with back and next
 * buttons. The Ekle and EkleOK methods append entries, and Kontrol decides whether the user has to
 * see them: one entry that is not plain information opens the dialog at that entry, while a list
 * of information alone is dropped silently. The list and the current index are shared by all
 * steps, and the index must be set before the dialog is shown, because the show event draws from
 * it. Confirming with the OK button empties the list for the next run.
 */
#include "documents/lines/information_form.h"

#include "core/messages.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "forms/basis_form.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message Caption{Module::Fatura, 2606};
constexpr Message GeriCaption{Module::Fatura, 2607};
constexpr Message IleriCaption{Module::Fatura, 2608};
constexpr Message HataNoCaption{Module::Fatura, 2609};
constexpr Message Kod1Caption{Module::Fatura, 863};
constexpr Message Kod2Caption{Module::Fatura, 864};
constexpr Message TamamCaption{Module::Fatura, 1015};
// The common heading of a server's validation error, whose first two lines say all.
constexpr Message ValidationError{Module::Vorelk, 1598};

const QString CrLf = QStringLiteral("\r\n");

// The built-in text stands in when the message catalogue has none. It is read as UTF-8, which
// captions with Turkish letters depend on.
QString Text(Message message, const char* fallback)
{
    const QString text = core::MesajGetir(message);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Everything before the second line break, when the text has one.
QString FirstTwoLines(const QString& text)
{
    // For "A\r\nB\r\nC" the first break is at 1, the search goes on from 3 and finds the second at
    // 4, so "A\r\nB" remains. Text with fewer than two breaks comes back whole.
    const qsizetype first = text.indexOf(CrLf);
    if (first < 0)
        return text;
    const qsizetype second = text.indexOf(CrLf, first + CrLf.size());
    return second < 0 ? text : text.left(second);
}

QStyle::StandardPixmap IconOf(THataTip tip)
{
    switch (tip) {
    case THataTip::htBilgi: return QStyle::SP_MessageBoxInformation;
    case THataTip::htAcik: return QStyle::SP_MessageBoxWarning;
    // Leaves the switch for the critical icon, which also serves any value not listed.
    case THataTip::htIkaz: break;
    }
    return QStyle::SP_MessageBoxCritical;
}

} // namespace

// Every widget gets a parent here, directly or through its layout, and Qt deletes it with the
// dialog; that is why the destructor has nothing to do.
THataForm::THataForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("HataForm"));
    setWindowTitle(Text(Caption, "Bilgilendirme formu"));

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    Image = new QLabel(panel1);
    Image->setObjectName(QStringLiteral("Image"));
    AciklamaL = new QLabel(panel1);
    AciklamaL->setObjectName(QStringLiteral("AciklamaL"));
    AciklamaL->setWordWrap(true);
    AciklamaL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AciklamaL->setMinimumWidth(360);
    HataKod1_P = new QLabel(Text(Kod1Caption, "Kod 1"), panel1);
    HataKod1_P->setObjectName(QStringLiteral("HataKod1_P"));
    HataKod1 = new QLineEdit(panel1);
    HataKod1->setObjectName(QStringLiteral("HataKod1"));
    HataKod1->setReadOnly(true);
    HataKod2_P = new QLabel(Text(Kod2Caption, "Kod 2"), panel1);
    HataKod2_P->setObjectName(QStringLiteral("HataKod2_P"));
    hatakod2 = new QLineEdit(panel1);
    hatakod2->setObjectName(QStringLiteral("hatakod2"));
    hatakod2->setReadOnly(true);

    auto* top = new QGridLayout(panel1);
    // The icon spans three rows beside the text, and the text spans the four columns that hold the
    // two code labels and fields below it.
    top->addWidget(Image, 0, 0, 3, 1, Qt::AlignTop);
    top->addWidget(AciklamaL, 0, 1, 1, 4);
    top->addWidget(HataKod1_P, 1, 1);
    top->addWidget(HataKod1, 1, 2);
    top->addWidget(HataKod2_P, 1, 3);
    top->addWidget(hatakod2, 1, 4);
    top->setColumnStretch(4, 1);

    Panel2 = new QLabel(Text(HataNoCaption, "Hata No"), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    HataNo_L = new QLabel(this);
    HataNo_L->setObjectName(QStringLiteral("HataNo_L"));
    auto* bevel1 = new QFrame(this);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    GeriBtn = new QPushButton(Text(GeriCaption, "< &Geri "), this);
    GeriBtn->setObjectName(QStringLiteral("GeriBtn"));
    IleriBtn = new QPushButton(Text(IleriCaption, "İ&leri >"), this);
    IleriBtn->setObjectName(QStringLiteral("IleriBtn"));
    TamamBtn = new QPushButton(Text(TamamCaption, "&Tamam"), this);
    TamamBtn->setObjectName(QStringLiteral("TamamBtn"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel2);
    bottom->addWidget(HataNo_L);
    bottom->addStretch(1);
    bottom->addWidget(GeriBtn);
    bottom->addWidget(IleriBtn);
    bottom->addWidget(TamamBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel1, 1);
    layout->addWidget(bevel1);
    layout->addLayout(bottom);

    connect(GeriBtn, &QPushButton::clicked, this, &THataForm::GeriBtnClick);
    connect(IleriBtn, &QPushButton::clicked, this, &THataForm::IleriBtnClick);
    connect(TamamBtn, &QPushButton::clicked, this, &THataForm::TamamBtnClick);
}

THataForm::~THataForm() = default;

// Normalises an entry before storing it: an empty text becomes a visible mark, a long one is cut,
// and a validation error is reduced to its first two lines. With Goster the whole list is checked
// at once, which may open the dialog before this call returns.
void THataForm::Ekle(bool Goster, std::uint16_t HataKod1Value, std::uint16_t HataKod2Value, THataTip HataTip,
                     const QString& Aciklama)
{
    THataKayit item{HataKod1Value, HataKod2Value, HataTip, {}};
    if (Aciklama.isEmpty()) {
        item.Aciklama = QStringLiteral("(X)");
    } else {
        item.Aciklama = Aciklama.left(HataAciklamaUzunluk);
        // Only information gets a closing full stop, and only while there is room, so the text
        // never grows past the limit it was just cut to.
        if (HataTip == THataTip::htBilgi && !item.Aciklama.endsWith(QLatin1Char('.')) &&
            item.Aciklama.size() < HataAciklamaUzunluk)
            item.Aciklama += QLatin1Char('.');
    }
    const QString validation = core::MesajGetir(ValidationError);
    // The empty test matters: every string contains the empty string, so without it a missing
    // catalogue text would shorten all messages to two lines.
    if (!validation.isEmpty() && item.Aciklama.contains(validation))
        item.Aciklama = FirstTwoLines(item.Aciklama);
    Liste.push_back(std::move(item));
    if (Goster)
        Kontrol();
}

bool THataForm::EkleOK(bool OK, const QString& OKMes, const QString& NOKMes)
{
    // The outcome is recorded either way, as information or as an error, and handed back so that
    // the call can stand inside a condition. Nothing is shown until Kontrol runs.
    if (OK)
        Ekle(false, 0, 0, THataTip::htBilgi, OKMes);
    else
        Ekle(false, 0, 0, THataTip::htIkaz, NOKMes);
    return OK;
}

void THataForm::AddQueryError(const data::TXQuery& Q)
{
    const data::TXLastErr& error = Q.LastErr();
    // A query without an error text adds no entry, so this may be called after any failed step.
    if (error.ErrMes.isEmpty())
        return;
    const QString validation = core::MesajGetir(ValidationError);
    // A validation error is passed on bare, since Ekle keeps only its first two lines and a
    // heading in front would use up one of them. Other errors carry the statement that failed
    // along with the server's text.
    const QString text = !validation.isEmpty() && error.ErrMes.contains(validation)
                             ? error.ErrMes
                             : QStringLiteral("NATIVE: ") + CrLf + error.ErrMes + CrLf + QStringLiteral("STATEMENT:") +
                                   CrLf + error.ErrSQL;
    Ekle(false, 0, 0, THataTip::htIkaz, text);
}

bool THataForm::EkleOK(bool OK, const data::TXQuery* Q, const QString& OKMes, const QString& NOKMes)
{
    // The database error goes in before the caller's message, so Kontrol opens on the cause when
    // no earlier error is in the list.
    if (!OK && Q)
        AddQueryError(*Q);
    // With both messages empty only a query error is recorded, and a success leaves no trace in
    // the list.
    if (!OKMes.isEmpty() || !NOKMes.isEmpty())
        EkleOK(OK, OKMes, NOKMes);
    return OK;
}

bool THataForm::EkleOK(bool OK, data::TZQKCall* Call, const QString& OKMes, const QString& NOKMes)
{
    // The typed null pointer keeps the call on the overload for a query, which then skips the
    // database error.
    return EkleOK(OK, Call ? &Call->XQuery() : nullptr, OKMes, NOKMes);
}

// True means that an entry other than information was found, not that the user saw it, since
// ShowModal may decline to open. The dialog starts at the first such entry: with information,
// error, information it opens at "2 / 3", and both neighbours can be reached with the buttons.
bool THataForm::Kontrol()
{
    if (Liste.empty())
        return false;
    for (std::size_t i = 0; i < Liste.size(); ++i) {
        if (Liste[i].HataTip != THataTip::htBilgi) {
            FHataIndex = static_cast<int>(i);
            ShowModal();
            return true;
        }
    }
    // Reached only when every entry is information; they are discarded so that they do not turn up
    // beside a later error.
    Liste.clear();
    return false;
}

void THataForm::Temizle()
{
    Liste.clear();
}

int THataForm::ShowModal()
{
    // While the owning form imports data no dialog may halt the run. The entries stay in the list
    // in that case. Any other parent, or none, lets the dialog open.
    if (const auto* owner = qobject_cast<const forms::TBasisVrnForm*>(parentWidget()))
        if (owner->ImportDataFlag())
            return QDialog::Rejected;
    return exec();
}

void THataForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Drawn at each showing, because the list and the index may have changed since the last one.
    SetButtons();
    ShowItem();
    TamamBtn->setFocus();
}

void THataForm::SetButtons()
{
    // The size is cast to a signed number before 1 is taken off, so an empty list gives -1 and the
    // button is disabled instead of the value wrapping around.
    IleriBtn->setEnabled(FHataIndex < static_cast<int>(Liste.size()) - 1);
    GeriBtn->setEnabled(FHataIndex > 0);
}

void THataForm::ShowItem()
{
    // An index outside the list leaves the display as it was and prevents a read past its end.
    if (FHataIndex < 0 || FHataIndex >= static_cast<int>(Liste.size()))
        return;
    const THataKayit& item = Liste[static_cast<std::size_t>(FHataIndex)];
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    Image->setPixmap(style()->standardIcon(IconOf(item.HataTip), nullptr, this).pixmap(size, size));
    HataKod1->setText(QString::number(item.HataKod1));
    hatakod2->setText(QString::number(item.HataKod2));
    // A code of 0 means that none was given, so its label and field are hidden together.
    HataKod1_P->setVisible(item.HataKod1 != 0);
    HataKod1->setVisible(item.HataKod1 != 0);
    HataKod2_P->setVisible(item.HataKod2 != 0);
    hatakod2->setVisible(item.HataKod2 != 0);
    AciklamaL->setText(item.Aciklama);
    HataNo_L->setText(QString::number(FHataIndex + 1) + QStringLiteral(" / ") + QString::number(Liste.size()));
}

void THataForm::GeriBtnClick()
{
    // The limit is tested again here although the button is disabled at the first entry, so the
    // index cannot fall below 0.
    if (FHataIndex > 0)
        --FHataIndex;
    SetButtons();
    ShowItem();
}

void THataForm::IleriBtnClick()
{
    if (FHataIndex < static_cast<int>(Liste.size()) - 1)
        ++FHataIndex;
    SetButtons();
    ShowItem();
}

void THataForm::TamamBtnClick()
{
    // The list is emptied before the dialog closes, so code that continues after ShowModal finds
    // no entries left.
    Temizle();
    accept();
}

} // namespace documents
