#include "transfer/base/transfer_form.h"

#include "transfer/base/company_context.h"
#include "transfer/base/company_writer.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/form_buttons.h"
#include "transfer/base/transfer_date.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "data/connection.h"
#include "forms/buttons.h"
#include "forms/control_session.h"
#include "forms/mask_edit.h"
#include "forms/save_dialog.h"
#include "forms/tab_sheet.h"
#include "forms/text_file_saver.h"
#include "forms/wait_dialog.h"
#include "platform/date_text.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message CloseWithErrors{Module::Palso, 389};
constexpr Message RecordsInUse{Module::Vorelk, 2590};
constexpr Message ConfirmRun{Module::Palso, 390};
constexpr Message ConfirmRunWithoutYear{Module::Palso, 1920};
constexpr Message FinishedWithoutErrors{Module::Palso, 491};

// The tags through which the language switch captions the form's controls (negative: common messages).
constexpr int IntroductionTab = -813;
constexpr int ProcessTab = -1662;
constexpr int ResultTab = 367;
constexpr int TargetLabel = 122;
constexpr int OkCaption = 102;
constexpr int CancelCaption = -5;
constexpr int SaveToFile = 401;

const QSize DesignedSize(591, 383);
// The picture of the first page, compiled into the module, and the width it is shown at.
const QString PalsoPicture = QStringLiteral(":/transfer/palso.png");
constexpr int PictureWidth = 158;
// The least room of the options: what a 1024x768 screen leaves them beside the rest of the window.
constexpr int ScrollingOptionsHeight = 400;
// The info-background, window and button-face colours of the design.
const QColor InfoBackground(0xFF, 0xFF, 0xE1);
const QColor WindowColour(Qt::white);
const QColor ButtonFace(0xF0, 0xF0, 0xF0);
constexpr int TargetMaxLength = 30;
// The fewest milliseconds between two repaints of the progress text: about 20 a second.
constexpr qint64 RepaintInterval = 50;

// Whether a progress text carries on the one before it: the same words with another record's key after them, as
// a body reports each row of a step. Any other text starts a step.
bool SameStep(const QString& previous, const QString& next)
{
    const qsizetype shorter = std::min(previous.size(), next.size());
    qsizetype shared = 0;
    while (shared < shorter && previous[shared] == next[shared])
        ++shared;
    if (shared == 0)
        return false;
    const auto oneWord = [shared](const QString& text) {
        return std::none_of(text.begin() + shared, text.end(), [](QChar c) { return c.isSpace(); });
    };
    return (oneWord(previous) && oneWord(next)) || shared * 3 >= shorter * 2;
}

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The target-company edit: entering and leaving it run the form's handlers; a refused leave keeps the focus.
class TargetEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    TargetEdit(QWidget* parent, std::function<void()> enter, std::function<bool()> leave)
        : QLineEdit(parent), enter_(std::move(enter)), leave_(std::move(leave))
    {
    }
    void EnterControl() override { enter_(); }
    void LeaveControl() override
    {
        if (!leave_())
            platform::Abort();
    }

private:
    std::function<void()> enter_;
    std::function<bool()> leave_;
};

// Colours a control's own background; a style sheet of its own, so that the application's visual style, which
// styles every edit and panel, does not paint over it.
void SetBackground(QWidget& widget, const QColor& colour)
{
    widget.setAttribute(Qt::WA_StyledBackground, true);
    widget.setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(widget.objectName(), colour.name()));
}

// A strip of controls in a row, of the given height.
QWidget* Strip(QWidget* parent, const QString& name, int height, QHBoxLayout*& row)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setMinimumHeight(height);
    row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    return strip;
}

// The page control. It measures its height by its pages' sizes alone: a word-wrapped text on one page would
// otherwise make the height for a width of that page alone the window's, and the options page would start cut.
class PageControl : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    bool hasHeightForWidth() const override { return false; }
};

// The scrolling room of the options: it asks for all of its page, so that a screen with room shows every option
// at once, and keeps at least the page's width and all of a short page, so that only long options scroll.
class OptionsArea : public QScrollArea {
public:
    explicit OptionsArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("KisitScroll"));
        // The options take the focus, not the room they scroll in; the room follows the focus.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }

    QSize sizeHint() const override { return widget() ? Page() : QScrollArea::sizeHint(); }

    // A page that changes its layout (options added, shown or hidden) changes what the area asks for.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(),
                std::min(Page().height(), ScrollingOptionsHeight)};
    }

private:
    // All of the page.
    QSize Page() const { return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()); }
};

} // namespace

TPzvOnSorFrm::TPzvOnSorFrm()
{
    lastRepaint_ = NowMs() - RepaintInterval;
    BuildLayout();
}

void TPzvOnSorFrm::BuildLayout()
{
    setWindowFlag(Qt::Tool);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(11);
    setFont(verdana);
    resize(DesignedSize);

    auto* formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    pcPzvSorgu_ = new PageControl(this);
    pcPzvSorgu_->setObjectName(QStringLiteral("pcPzvSorgu"));
    formLayout->addWidget(pcPzvSorgu_);

    // The first tab: a picture and what the transfer does.
    auto* tsInformation = forms::TTabSheet::AddTo(*pcPzvSorgu_, QStringLiteral("tsInformation"),
                                                  QStringLiteral("Giriş"), IntroductionTab);
    auto* infoLayout = new QVBoxLayout(tsInformation);
    auto* bilgiGrp = new QGroupBox(tsInformation);
    bilgiGrp->setObjectName(QStringLiteral("BilgiGrp"));
    SetBackground(*bilgiGrp, Qt::white);
    infoLayout->addWidget(bilgiGrp);
    auto* bilgiRow = new QHBoxLayout(bilgiGrp);
    auto* imPalso = new QLabel(bilgiGrp);
    imPalso->setObjectName(QStringLiteral("imPalso"));
    imPalso->setFixedWidth(PictureWidth);
    imPalso->setAlignment(Qt::AlignCenter);
    imPalso->setPixmap(QPixmap(PalsoPicture).scaledToWidth(PictureWidth, Qt::SmoothTransformation));
    bilgiRow->addWidget(imPalso);
    lMesaj_ = new QLabel(bilgiGrp);
    lMesaj_->setObjectName(QStringLiteral("LMesaj"));
    lMesaj_->setWordWrap(true);
    lMesaj_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bilgiRow->addWidget(lMesaj_, 1);

    // The second tab: the target company, the descendant's options, the progress text and the buttons.
    auto* tsProcess =
        forms::TTabSheet::AddTo(*pcPzvSorgu_, QStringLiteral("tsProcess"), QStringLiteral("İşlem"), ProcessTab);
    auto* processLayout = new QVBoxLayout(tsProcess);
    QHBoxLayout* targetRow = nullptr;
    QWidget* pnl0 = Strip(tsProcess, QStringLiteral("Pnl0"), 30, targetRow);
    SetBackground(*pnl0, InfoBackground);
    auto* targetLabel = new QLabel(QStringLiteral("Palso Şirketi"), pnl0);
    targetLabel->setObjectName(QStringLiteral("PalsoSirket_L"));
    platform::ui::SetComponentTag(*targetLabel, TargetLabel);
    targetRow->addWidget(targetLabel);
    palsoSirket_ = new TargetEdit(
        pnl0, [this] { PalsoSirketEnter(); }, [this] { return PalsoSirketExit(); });
    palsoSirket_->setObjectName(QStringLiteral("PalsoSirket"));
    palsoSirket_->setMaxLength(TargetMaxLength);
    palsoSirket_->setMinimumWidth(209);
    palsoSirket_->setFocusPolicy(Qt::ClickFocus);
    SetBackground(*palsoSirket_, Qt::white);
    targetLabel->setBuddy(palsoSirket_);
    targetRow->addWidget(palsoSirket_);
    targetRow->addStretch(1);
    processLayout->addWidget(pnl0);

    kisitGrp_ = new QGroupBox(tsProcess);
    kisitGrp_->setObjectName(QStringLiteral("KisitGrp"));
    processLayout->addWidget(kisitGrp_, 1);
    auto* kisitLayout = new QVBoxLayout(kisitGrp_);
    // The options scroll when the screen is too small for them; the progress text and the buttons stay in view.
    auto* options = new OptionsArea(kisitGrp_);
    optionsPage_ = new QWidget(options);
    optionsPage_->setObjectName(QStringLiteral("KisitPanel"));
    auto* pageLayout = new QVBoxLayout(optionsPage_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout_ = new QVBoxLayout;
    pageLayout->addLayout(optionsLayout_);
    pageLayout->addStretch(1);
    options->setWidget(optionsPage_);
    kisitLayout->addWidget(options, 1);
    info_ = new QPlainTextEdit(kisitGrp_);
    info_->setObjectName(QStringLiteral("Info"));
    info_->setReadOnly(true);
    info_->setFrameShape(QFrame::NoFrame);
    info_->setFocusPolicy(Qt::NoFocus);
    // Two lines: the summary of a run and its time.
    const int twoLines = 2 * info_->fontMetrics().lineSpacing() + 16;
    info_->setMinimumHeight(std::max(36, twoLines));
    info_->setMaximumHeight(std::max(36, twoLines) + 8);
    SetBackground(*info_, InfoBackground);
    kisitLayout->addWidget(info_);
    QHBoxLayout* buttonRow = nullptr;
    QWidget* pnlAlt = Strip(kisitGrp_, QStringLiteral("pnlAlt"), 30, buttonRow);
    buttonRow->addStretch(1);
    okBtn_ = AddBitButton(*buttonRow, pnlAlt, QStringLiteral("OkBtn"), forms::TVrnButtonType::nbtnOk,
                          QStringLiteral("&Tamam"), OkCaption);
    cikBtn_ = AddBitButton(*buttonRow, pnlAlt, QStringLiteral("CikBtn"), forms::TVrnButtonType::nbtnCancel,
                           QStringLiteral("&Vazgeç"), CancelCaption);
    kisitLayout->addWidget(pnlAlt);
    connect(okBtn_, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { OkBtnClick(); }); });
    platform::ui::FormGuard::SetAbandons(*cikBtn_);
    connect(cikBtn_, &QPushButton::clicked, this, [this] { close(); });

    // The third tab: the error log and its menu.
    auto* tsLog =
        forms::TTabSheet::AddTo(*pcPzvSorgu_, QStringLiteral("tsLog"), QStringLiteral("İşlem Sonucu"), ResultTab);
    auto* logLayout = new QVBoxLayout(tsLog);
    auto* hataGrp = new QGroupBox(tsLog);
    hataGrp->setObjectName(QStringLiteral("HataGrp"));
    logLayout->addWidget(hataGrp);
    auto* hataLayout = new QVBoxLayout(hataGrp);
    // What a run that ended well wrote, above the errors of one that did not.
    ozet_ = new QPlainTextEdit(hataGrp);
    ozet_->setObjectName(QStringLiteral("Ozet"));
    ozet_->setReadOnly(true);
    ozet_->setFrameShape(QFrame::NoFrame);
    ozet_->hide();
    hataLayout->addWidget(ozet_);
    hata_ = new QTextEdit(hataGrp);
    hata_->setObjectName(QStringLiteral("Hata"));
    hata_->setReadOnly(true);
    hata_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    hata_->setContextMenuPolicy(Qt::CustomContextMenu);
    hataLayout->addWidget(hata_);
    hataPopup_ = new QMenu(this);
    hataPopup_->setObjectName(QStringLiteral("HataPopup"));
    sec1_ = hataPopup_->addAction(QStringLiteral("&Dosyaya Kayit"));
    sec1_->setObjectName(QStringLiteral("Sec1"));
    sec1_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    sec1_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    platform::ui::SetComponentTag(*sec1_, SaveToFile);
    hata_->addAction(sec1_);
    HataPopupPopup();
    connect(hataPopup_, &QMenu::aboutToShow, this, [this] { HataPopupPopup(); });
    connect(hata_, &QTextEdit::textChanged, this, [this] { HataPopupPopup(); });
    connect(hata_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowHataPopup(at); });
    connect(sec1_, &QAction::triggered, this, [this] { platform::ui::Guarded([this] { Sec1Click(); }); });
}

QSize TPzvOnSorFrm::sizeHint() const
{
    return TFormChild::sizeHint().expandedTo(DesignedSize);
}

void TPzvOnSorFrm::FormCreate()
{
    TFormChild::FormCreate();
    QFont bold = palsoSirket_->font();
    bold.setBold(true);
    palsoSirket_->setFont(bold);
    pcPzvSorgu_->setCurrentIndex(0);
    // The first page names the program until the descendant tells more.
    InfoYaz(windowTitle());
    FOldSirketAdi = PalsoSirketOku();
    palsoSirket_->setText(FOldSirketAdi);
}

void TPzvOnSorFrm::showEvent(QShowEvent* event)
{
    TFormChild::showEvent(event);
    // By now the descendant has made every option, those its own creation step adds too.
    OptionsBeforeButtons();
}

void TPzvOnSorFrm::OptionsBeforeButtons()
{
    // The descendant built its options after the buttons, so Tab would reach OK and Cancel first.
    QWidget* lastOption = nullptr;
    for (QWidget* at = nextInFocusChain(); at && at != this; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && optionsPage_->isAncestorOf(at))
            lastOption = at;
    if (!lastOption)
        return;
    setTabOrder(lastOption, okBtn_);
    setTabOrder(okBtn_, cikBtn_);
}

forms::TBasisVrnForm::CloseAction TPzvOnSorFrm::FormClose()
{
    return TFormChild::FormClose();
}

bool TPzvOnSorFrm::CloseQuery()
{
    if (!TFormChild::CloseQuery())
        return false;
    // An error log that would be lost is closed only on the user's word.
    if (!HasErrors())
        return true;
    return core::ShowVorelkMesaj(core::MesajGetir(CloseWithErrors), core::MessageKind::Question) == core::AnswerYes;
}

void TPzvOnSorFrm::PalsoSirketEnter()
{
    SetBackground(*palsoSirket_, WindowColour);
}

bool TPzvOnSorFrm::PalsoSirketExit()
{
    // An empty company is refused at OK only: leaving it empty must not stand in the way of Cancel or any other
    // control.
    if (palsoSirket_->text().trimmed().isEmpty())
        return true;
    return PalsoSirketKontrol(true);
}

bool TPzvOnSorFrm::PalsoSirketKontrol(bool PalsoZorunlu)
{
    const TargetCheck check = TargetCheck::Run(palsoSirket_->text(), FOldSirketAdi, PalsoZorunlu);
    palsoSirket_->setText(check.text);
    if (!check.info.isEmpty())
        ProcessInfo(check.info);
    if (check.recorded)
        SetBackground(*palsoSirket_, ButtonFace);
    target_ = check.target;
    return check.accepted;
}

void TPzvOnSorFrm::OkBtnClick()
{
    if (!PalsoSirketKontrol(true) || !OptionsKontrol())
        platform::Abort();
    if (core::ShowVorelkMesaj(RunQuestion(), core::MessageKind::Question) != core::AnswerYes)
        platform::Abort();
}

QString TPzvOnSorFrm::RunQuestion() const
{
    const QString company = WrittenCompany();
    int year = 0;
    try {
        year = SirketYiliOku(company);
    } catch (const platform::Exception&) {
        // Without the company list the question names the company alone.
    }
    return year > 0 ? platform::Format(core::MesajGetir(ConfirmRun), {company, year})
                    : platform::Format(core::MesajGetir(ConfirmRunWithoutYear), {company});
}

void TPzvOnSorFrm::RefuseOption(QWidget* control, const QString& why)
{
    ProcessInfo(why);
    pcPzvSorgu_->setCurrentWidget(kisitGrp_->parentWidget());
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
}

bool TPzvOnSorFrm::BaseDateKontrol(forms::TVrnMaskEdit& base, forms::TVrnMaskEdit* transferDate)
{
    const auto invalid = [this](forms::TVrnMaskEdit& edit) {
        RefuseOption(&edit, core::MesajGetir(Message{Module::Vorelk, forms::InvalidDateMessage}));
        return false;
    };
    const auto baseDate = EditDate(base);
    if (!baseDate)
        return invalid(base);
    std::optional<platform::TDateTime> transfer;
    if (transferDate) {
        transfer = EditDate(*transferDate);
        if (!transfer)
            return invalid(*transferDate);
    }
    const QString refusal = BaseDateRefusal(*baseDate, transfer);
    if (refusal.isEmpty())
        return true;
    RefuseOption(&base, refusal);
    return false;
}

RunEnd TPzvOnSorFrm::ProcessProc()
{
    const RunView view{[this](const QString& text) { ProcessInfo(text); },
                       [this](const QString& text) { HataYaz(text); },
                       [this](bool on) { okBtn_->setEnabled(on); },
                       [this] { HatalariGoster(); },
                       [this] { hata_->clear(); },
                       [this] { return HasErrors(); }};
    std::optional<CompanyWriter> writer;
    try {
        writer.emplace(WrittenCompany(), windowTitle());
    } catch (const ECompanyBusy& busy) {
        ShowBusy(busy.Message());
        return RunEnd::Failed;
    }
    ozet_->clear();
    ozet_->hide();
    hata_->show();
    const RunEnd end = transfer::ProcessProc(
        windowTitle(),
        [this, &writer] {
            ProcessBody();
            if (!HasErrors())
                ShowCarried(writer->Carried());
        },
        view);
    lastRun_ = end;
    return end;
}

QString TPzvOnSorFrm::WrittenCompany() const
{
    return target_ ? target_->Name() : AktifSirket(true);
}

void TPzvOnSorFrm::ShowCarried(const QString& carried)
{
    if (carried.isEmpty())
        return;
    // The result page of a good run: what it wrote and how it ended, with no empty error log beside it.
    ozet_->setPlainText(carried + QStringLiteral("\n\n") + core::MesajGetir(FinishedWithoutErrors));
    ozet_->show();
    hata_->setVisible(HasErrors());
    ProcessInfo(carried);
}

void TPzvOnSorFrm::ShowBusy(const QString& why)
{
    hata_->clear();
    HataYaz(why);
    HatalariGoster();
    lastRun_ = RunEnd::Failed;
}

void TPzvOnSorFrm::InfoYaz(const QString& St)
{
    lMesaj_->setText(St);
}

void TPzvOnSorFrm::ProcessInfo(const QString& St)
{
    const bool newStep = !SameStep(info_->toPlainText(), St);
    info_->setPlainText(St);
    // A body reports once per row; painting each would cost more than the row. A row's text not painted now is
    // painted with the next one that is, or when the window next handles its events. A step's text is painted at
    // once: the step's statements may run long before the next text comes.
    if (const qint64 now = NowMs(); newStep || now - lastRepaint_ >= RepaintInterval) {
        info_->viewport()->repaint();
        lastRepaint_ = now;
    }
}

void TPzvOnSorFrm::HataYaz(const QString& St)
{
    hata_->show();
    QTextCursor cursor(hata_->document());
    cursor.movePosition(QTextCursor::End);
    if (HasErrors())
        cursor.insertBlock();
    QTextCharFormat stamp;
    stamp.setForeground(Qt::red);
    stamp.setFontWeight(QFont::Bold);
    stamp.setFontUnderline(true);
    cursor.insertText(platform::DateTimeToStr(platform::TDateTime::Now()), stamp);
    cursor.insertBlock();
    const QTextCharFormat plain;
    cursor.setCharFormat(plain);
    // A wait for another run's lock that ended is told in the user's words; the statement and the server's own
    // text are for the debug log.
    if (data::IsLockWaitFailure(St)) {
        core::WriteDebuggerLine(windowTitle() + QStringLiteral(": ") + St);
        cursor.insertText(core::MesajGetir(RecordsInUse), plain);
    } else {
        cursor.insertText(St, plain);
    }
    // Each entry ends with an empty line.
    cursor.insertBlock();
}

void TPzvOnSorFrm::HatalariGoster()
{
    pcPzvSorgu_->setCurrentWidget(hata_->parentWidget()->parentWidget());
    hata_->setFocus();
}

bool TPzvOnSorFrm::HasErrors() const
{
    return !hata_->document()->isEmpty();
}

QString TPzvOnSorFrm::ErrorText() const
{
    return hata_->toPlainText();
}

const TargetCompany& TPzvOnSorFrm::Target() const
{
    if (!target_)
        throw platform::Exception(QStringLiteral("No transfer company has been accepted for this run."));
    return *target_;
}

bool TPzvOnSorFrm::AlterTrg(const QString& TrgN, const QString& TblN, bool Disabled)
{
    return Target().AlterTrg(TrgN, TblN, Disabled, ErrorCallback());
}

void TPzvOnSorFrm::FieldCopy(data::TXQuery& SourceQ, data::TXQuery& TargetQ, bool Kayit, bool Insert)
{
    transfer::FieldCopy(SourceQ, TargetQ, Kayit, Insert, ErrorCallback());
}

Progress TPzvOnSorFrm::ProgressCallback()
{
    return [form = QPointer<TPzvOnSorFrm>(this)](const QString& text) {
        if (form)
            form->ProcessInfo(text);
    };
}

ErrorLog TPzvOnSorFrm::ErrorCallback()
{
    return [form = QPointer<TPzvOnSorFrm>(this)](const QString& text) {
        if (form)
            form->HataYaz(text);
    };
}

void TPzvOnSorFrm::HataPopupPopup()
{
    sec1_->setEnabled(HasErrors());
}

void TPzvOnSorFrm::ShowHataPopup(const QPoint& at)
{
    hataPopup_->exec(hata_->viewport()->mapToGlobal(at));
}

void TPzvOnSorFrm::Sec1Click()
{
    forms::TSaveDialog dialog(this);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.selectFile(QStringLiteral("Hata"));
    dialog.setWindowTitle(QStringLiteral("Error Dosyası Kayıt"));
    if (!dialog.Execute() || dialog.selectedFiles().isEmpty())
        return;
    forms::TWaitDialog::ShowWaitDialog(windowTitle(), QString(), true);
    struct CloseWait {
        ~CloseWait() { forms::TWaitDialog::CloseAndFree(); }
    } closeWait;
    forms::TStringsControler::Instance().SaveToFile(*hata_, dialog.selectedFiles().constFirst(), false);
}

} // namespace transfer
