// The input box: asks the user for one value, or a pair of values (from, to), of a given kind.
#pragma once

#include "forms/vrn_form.h"
#include "platform/variant.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace forms {

class TRehberBtn;
class TVrnBitButton;

enum class TInputType { iString, iInteger, iFloat, iDateTime, iDate, iTime, iCombo };

// The values of an input box: nothing after Cancel; otherwise one value, or two for a pair (a combo gives the
// index as text and the text for each of its editors).
using InputBoxResult = std::optional<std::vector<platform::Variant>>;
using TRehberClick = std::function<void()>;
using TValidationFunction = std::function<bool(const std::vector<platform::Variant>&)>;

// Common messages of the buttons.
constexpr core::Message InputCancelCaption{Module::Vorelk, 25};
constexpr core::Message InputOkCaption{Module::Vorelk, 44};
// Common messages of the labels of a pair of values.
constexpr core::Message InputFromCaption{Module::Vorelk, 6401};
constexpr core::Message InputToCaption{Module::Vorelk, 6402};

class TfrmInputBox : public TVrnForm {
    Q_OBJECT
public:
    TfrmInputBox(const QString& caption, TInputType type, const QString& warning, const QStringList& values,
                 const QString& initValue, TRehberClick lookup, TValidationFunction validation, bool multiple,
                 std::function<void()> textBoxExit, int maxLength);

    const InputBoxResult& RetVal() const { return retVal_; }
    // The editors of the type: the first, and the second of a pair.
    QWidget* Editor(int index) const;

    QLabel* lblUyari;
    QLabel* lblBaslangic;
    QLabel* lblBitis;
    QLineEdit* edtString;
    QLineEdit* edtString2;
    QSpinBox* edtInteger;
    QSpinBox* edtInteger2;
    QDoubleSpinBox* edtFloat;
    QDoubleSpinBox* edtFloat2;
    QDateTimeEdit* edtDateTime;
    QDateTimeEdit* edtDateTime2;
    QDateTimeEdit* edtTime;
    QDateTimeEdit* edtTime2;
    QComboBox* edtCombo;
    QComboBox* edtCombo2;
    TRehberBtn* rhb1;
    TRehberBtn* rhb2;
    TVrnBitButton* btnTamam;
    TVrnBitButton* btnIptal;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Ok();
    void LookUp(QLineEdit* edit);
    platform::Variant Value(int index) const;

    TInputType typ_;
    QString initValue_;
    bool multiple_;
    TRehberClick lookup_;
    TValidationFunction validation_;
    InputBoxResult retVal_;
    bool shown_ = false;
};

// Shows the input box modally at the centre of its owner and gives what the user entered.
InputBoxResult ShowInputBox(QWidget* AOwner, const QString& Caption, TInputType InputType, const QString& UyariMetni,
                            const QStringList& Value, const QString& initValue, TRehberClick pRehberClick = {},
                            TValidationFunction pValidationProcedure = {}, bool Multiple = false,
                            std::function<void()> TextBoxExit = {}, int MaxLength = 0);

} // namespace forms
