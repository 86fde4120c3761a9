/*
 * Builds a modal dialog that holds a pair of editors for each kind of input and shows just the
 * ones that the requested type needs. ShowInputBox creates the box, runs it and copies out the
 * result. The constructor makes and wires up the controls, and the first show fills in the initial
 * value and reveals the editors. Ok gathers the values, lets the caller's validation refuse them
 * and closes the box; Cancel leaves no result. Lookup callbacks do not return their value but pass
 * it through the control session.
 */
#include "forms/input_box.h"

#include "forms/buttons.h"
#include "forms/control_session.h"
#include "forms/form_session.h"
#include "forms/lookup_button.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/ui/handler_guard.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>
#include <memory>

namespace forms {

namespace {

// Given to SetModalResult as the box closes. ShowInputBox does not look at the modal result:
// callers tell Ok from Cancel by whether retVal_ holds values.
constexpr int ModalOk = 1;
constexpr int ModalCancel = 2;

// Makes a hidden child with an object name. The explicit hide matters: Qt shows a parent's
// children along with it unless they were hidden explicitly, so without it the editors of every
// type would appear at once.
template <class Control>
Control* Named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->hide();
    return control;
}

QDateTime ToQt(platform::TDateTime value)
{
    return value.ToQDateTime();
}

platform::TDateTime FromQt(const QDateTime& value)
{
    return platform::TDateTime::FromQDateTime(value);
}

} // namespace

// Creates the editors of all types, whatever the type asked for, so the public control pointers
// are set for each box. The type decides later, in showEvent, which of them become visible. The
// callbacks are moved into the box, which keeps them for as long as it lives.
TfrmInputBox::TfrmInputBox(const QString& caption, TInputType type, const QString& warning, const QStringList& values,
                           const QString& initValue, TRehberClick lookup, TValidationFunction validation, bool multiple,
                           std::function<void()> textBoxExit, int maxLength)
    : typ_(type), initValue_(initValue), multiple_(multiple), lookup_(std::move(lookup)),
      validation_(std::move(validation))
{
    setObjectName(QStringLiteral("frmInputBox"));
    SetCanDoSaveFormLayout(false);
    setWindowTitle(caption);
    lblUyari = new QLabel(warning, this);
    lblUyari->setObjectName(QStringLiteral("lblUyari"));
    lblUyari->setWordWrap(true);
    lblUyari->setVisible(!warning.isEmpty());
    lblBaslangic = new QLabel(this);
    lblBaslangic->setObjectName(QStringLiteral("lblBaslangic"));
    lblBitis = new QLabel(this);
    lblBitis->setObjectName(QStringLiteral("lblBitis"));
    edtString = Named<QLineEdit>(this, "edtString");
    edtString2 = Named<QLineEdit>(this, "edtString2");
    edtInteger = Named<QSpinBox>(this, "edtInteger");
    edtInteger2 = Named<QSpinBox>(this, "edtInteger2");
    edtFloat = Named<QDoubleSpinBox>(this, "edtFloat");
    edtFloat2 = Named<QDoubleSpinBox>(this, "edtFloat2");
    edtDateTime = Named<QDateTimeEdit>(this, "edtDateTime");
    edtDateTime2 = Named<QDateTimeEdit>(this, "edtDateTime2");
    edtTime = Named<QDateTimeEdit>(this, "edtTime");
    edtTime2 = Named<QDateTimeEdit>(this, "edtTime2");
    edtCombo = Named<QComboBox>(this, "edtCombo");
    edtCombo2 = Named<QComboBox>(this, "edtCombo2");
    rhb1 = Named<TRehberBtn>(this, "rhb1");
    rhb2 = Named<TRehberBtn>(this, "rhb2");
    btnTamam = new TVrnBitButton(this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnIptal = new TVrnBitButton(this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    // A QSpinBox accepts 0 to 99 unless told otherwise, so the range is opened to all of int. The
    // float editors below need the same, as their default ends at 99.99.
    for (QSpinBox* edit : {edtInteger, edtInteger2})
        edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    for (QDoubleSpinBox* edit : {edtFloat, edtFloat2}) {
        edit->setRange(-1e15, 1e15);
        // The editor rounds to two decimals, so Value can give no finer fraction than hundredths.
        edit->setDecimals(2);
        edit->setGroupSeparatorShown(true);
    }
    for (QDateTimeEdit* edit : {edtTime, edtTime2})
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    for (QComboBox* edit : {edtCombo, edtCombo2}) {
        edit->setEditable(true);
        edit->addItems(values);
        // Adding items to an empty combo selects the first one. Taking the selection away makes
        // the box open with no choice made, so an untouched combo is not mistaken for a choice of
        // item 0.
        edit->setCurrentIndex(-1);
    }
    // A length of 0 or less means no limit from the caller and leaves Qt's own maximum in place.
    for (QLineEdit* edit : {edtString, edtString2})
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
    // The exit callback belongs to the first text editor alone; for other types it is dropped.
    // editingFinished comes when the editor loses focus or the user presses Enter in it.
    if (textBoxExit && type == TInputType::iString)
        connect(edtString, &QLineEdit::editingFinished, this,
                [exit = std::move(textBoxExit)] { platform::ui::Guarded(exit); });

    // Captions come from the session's messages. An empty text, such as for a message that gives
    // none, falls back to the Turkish wording so that no button or label is blank.
    const FormSession& session = CurrentFormSession();
    const QString cancelText = session.Text(InputCancelCaption);
    const QString okText = session.Text(InputOkCaption);
    btnIptal->setText(cancelText.isEmpty() ? QStringLiteral("İptal") : cancelText);
    btnTamam->setText(okText.isEmpty() ? QStringLiteral("Tamam") : okText);
    const QString fromText = session.Text(InputFromCaption);
    const QString toText = session.Text(InputToCaption);
    lblBaslangic->setText(fromText.isEmpty() ? QStringLiteral("Başlangıç Değeri") : fromText);
    lblBitis->setText(toText.isEmpty() ? QStringLiteral("Bitiş Değeri") : toText);
    btnIptal->SetVrnButtonType(TVrnButtonType::nbtnCancel);
    btnTamam->SetVrnButtonType(TVrnButtonType::nbtnOk);
    btnTamam->setDefault(true);
    rhb1->Loaded();
    rhb2->Loaded();

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUyari, 0, 0, 1, 3);
    // A single value needs no from and to labels, so they show just for a pair.
    const bool labels = multiple;
    lblBaslangic->setVisible(labels);
    lblBitis->setVisible(labels);
    grid->addWidget(lblBaslangic, 1, 0);
    grid->addWidget(lblBitis, 2, 0);
    for (int index = 0; index < 2; ++index) {
        auto* row = new QHBoxLayout;
        // All six editors of a position share one row. Hidden widgets take no room in a Qt layout,
        // so the one that is shown fills the row next to its lookup button. A new input type needs
        // its editors added here as well as in Editor.
        for (QWidget* editor : {static_cast<QWidget*>(index == 0 ? edtString : edtString2),
                                static_cast<QWidget*>(index == 0 ? edtInteger : edtInteger2),
                                static_cast<QWidget*>(index == 0 ? edtFloat : edtFloat2),
                                static_cast<QWidget*>(index == 0 ? edtDateTime : edtDateTime2),
                                static_cast<QWidget*>(index == 0 ? edtTime : edtTime2),
                                static_cast<QWidget*>(index == 0 ? edtCombo : edtCombo2)})
            row->addWidget(editor, 1);
        row->addWidget(index == 0 ? rhb1 : rhb2);
        grid->addLayout(row, index + 1, 1, 1, 2);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnIptal);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 220);

    // Lookup buttons appear only when a callback was given, and the second one only for a pair.
    // LookUp relies on this, since it calls lookup_ without testing it.
    rhb1->setVisible(static_cast<bool>(lookup_));
    rhb2->setVisible(lookup_ && multiple);
    // Clicked comes after the button has run its own lookup. These buttons get no table here, so
    // that step merely clears the session's result, and the caller's callback does the real work.
    connect(rhb1, &TRehberBtn::Clicked, this, [this] { platform::ui::Guarded([this] { LookUp(edtString); }); });
    connect(rhb2, &TRehberBtn::Clicked, this, [this] { platform::ui::Guarded([this] { LookUp(edtString2); }); });
    connect(btnTamam, &QPushButton::clicked, this, [this] { platform::ui::Guarded([this] { Ok(); }); });
    connect(btnIptal, &QPushButton::clicked, this, [this] {
        // A refused Ok may have left a value in retVal_, so it is cleared here; otherwise Cancel
        // would return that value instead of nothing.
        retVal_.reset();
        SetModalResult(ModalCancel);
        close();
    });
}

// Maps the type to its editor: index 0 is the first, any other index the second. Value and Ok cast
// the result by the same type, so a change to this table must be matched there. Date and date-time
// share one editor and differ in display format and in how the value is read.
QWidget* TfrmInputBox::Editor(int index) const
{
    const bool first = index == 0;
    switch (typ_) {
    case TInputType::iString: return first ? edtString : edtString2;
    case TInputType::iInteger: return first ? edtInteger : edtInteger2;
    case TInputType::iFloat: return first ? edtFloat : edtFloat2;
    case TInputType::iDateTime:
    case TInputType::iDate: return first ? edtDateTime : edtDateTime2;
    case TInputType::iTime: return first ? edtTime : edtTime2;
    case TInputType::iCombo: return first ? edtCombo : edtCombo2;
    }
    return nullptr;
}

void TfrmInputBox::showEvent(QShowEvent* event)
{
    TVrnForm::showEvent(event);
    // Qt sends a show event each time the window is shown. Only the first one initialises, so
    // hiding and showing the box again keeps what the user has typed.
    if (std::exchange(shown_, true))
        return;
    retVal_.reset();
    // Gives no value for an empty or unreadable initial text; the editors then keep the date or
    // time they were created with.
    const auto init = [this]() -> std::optional<platform::TDateTime> {
        if (initValue_.isEmpty())
            return std::nullopt;
        return platform::TryStrToDateTime(initValue_, platform::FormatSettings());
    };
    switch (typ_) {
    case TInputType::iString:
        if (!initValue_.isEmpty()) {
            edtString->setText(initValue_);
            edtString2->setText(initValue_);
        }
        break;
    case TInputType::iDateTime:
    case TInputType::iDate:
        for (QDateTimeEdit* edit : {edtDateTime, edtDateTime2}) {
            edit->setDisplayFormat(typ_ == TInputType::iDate ? QStringLiteral("dd.MM.yyyy")
                                                             : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            // For a plain date the time part is dropped: Qt turns a valid date with an invalid
            // QTime into midnight.
            if (const auto value = init())
                edit->setDateTime(typ_ == TInputType::iDate ? QDateTime(ToQt(*value).date(), QTime()) : ToQt(*value));
        }
        break;
    case TInputType::iTime:
        if (const auto value = init())
            for (QDateTimeEdit* edit : {edtTime, edtTime2})
                edit->setTime(ToQt(*value).time());
        break;
    default: break;
    }
    Editor(0)->show();
    if (multiple_)
        Editor(1)->show();
    // The editors shown just now change the layout's needs, so the size is worked out after them,
    // not before.
    adjustSize();
    Editor(0)->setFocus();
}

// Reads one editor as a Variant of the type's own kind. A combo gives an empty Variant because it
// yields two values per editor, which Ok collects itself.
platform::Variant TfrmInputBox::Value(int index) const
{
    switch (typ_) {
    case TInputType::iString: return static_cast<QLineEdit*>(Editor(index))->text();
    case TInputType::iInteger: return static_cast<long long>(static_cast<QSpinBox*>(Editor(index))->value());
    case TInputType::iFloat: return static_cast<QDoubleSpinBox*>(Editor(index))->value();
    case TInputType::iDateTime: return FromQt(static_cast<QDateTimeEdit*>(Editor(index))->dateTime());
    case TInputType::iDate: return FromQt(QDateTime(static_cast<QDateTimeEdit*>(Editor(index))->date(), QTime()));
    case TInputType::iTime: {
        const QTime time = static_cast<QDateTimeEdit*>(Editor(index))->time();
        // A time is given as a fraction of a day, with 86,400,000 milliseconds to the day: 18:00
        // is 64,800,000 ms and gives 0.75.
        return time.msecsSinceStartOfDay() / 86400000.0;
    }
    case TInputType::iCombo: return platform::Variant();
    }
    return platform::Variant();
}

// Collects the values in editor order, then validates, then closes. A combo adds two entries per
// editor, so a pair of combos gives four: with items A and B, choosing B and typing X gives "1",
// "B", "-1", "X". The validation function sees this same list.
void TfrmInputBox::Ok()
{
    std::vector<platform::Variant> values;
    const int count = multiple_ ? 2 : 1;
    for (int index = 0; index < count; ++index) {
        if (typ_ == TInputType::iCombo) {
            const auto* combo = static_cast<QComboBox*>(Editor(index));
            // A typed text that is no item has no index.
            const int item = combo->findText(combo->currentText());
            values.emplace_back(QString::number(item));
            values.emplace_back(combo->currentText());
        } else {
            values.push_back(Value(index));
        }
    }
    // Without a validation function all values are accepted. A refusal returns before close, so
    // the box stays open for the user to correct the entry.
    if (validation_ && !validation_(values)) {
        retVal_ = std::vector<platform::Variant>{platform::Variant(QString())};
        return;
    }
    retVal_ = std::move(values);
    SetModalResult(ModalOk);
    close();
}

// Runs the caller's lookup for one text editor. The callback must leave its choice in the current
// session's lookup result; an empty result leaves the editor's text as it was.
void TfrmInputBox::LookUp(QLineEdit* edit)
{
    ControlSession& session = CurrentControlSession();
    // Cleared first, so that a lookup the user abandons cannot hand over the choice of an earlier
    // one.
    session.SetLookupResult(QString());
    const bool second = edit == edtString2;
    // For the second editor the box goes behind other windows while the callback runs and comes
    // back to the front after it.
    if (second)
        lower();
    lookup_();
    if (second)
        raise();
    if (!session.LookupResult().isEmpty()) {
        edit->setText(session.LookupResult());
        if (edit->isEnabled() && edit->isVisible())
            edit->setFocus();
    }
}

InputBoxResult ShowInputBox(QWidget* AOwner, const QString& Caption, TInputType InputType, const QString& UyariMetni,
                            const QStringList& Value, const QString& initValue, TRehberClick pRehberClick,
                            TValidationFunction pValidationProcedure, bool Multiple, std::function<void()> TextBoxExit,
                            int MaxLength)
{
    // The box has no parent widget, so the unique_ptr is its sole owner here. RetVal gives a
    // reference into the box, but the return by value copies it before the box is destroyed.
    std::unique_ptr<TfrmInputBox> box(TBasisVrnForm::Create<TfrmInputBox>(
        nullptr, -1, -1, Caption, InputType, UyariMetni, Value, initValue, std::move(pRehberClick),
        std::move(pValidationProcedure), Multiple, std::move(TextBoxExit), MaxLength));
    if (AOwner) {
        box->adjustSize();
        const QRect owner = AOwner->window()->frameGeometry();
        // The owner's centre less half the box gives the top left corner. With the centre at (500,
        // 400) and a box of 300 by 200, whose rect centre is (149, 99), the box moves to (351,
        // 301).
        box->move(owner.center() - box->rect().center());
    }
    box->ShowModal();
    return box->RetVal();
}

} // namespace forms
