// Reading the text of the active control and setting a control's value from a lookup.
#pragma once

#include <QString>

class QWidget;

namespace platform::ui {

// A control that takes a value chosen in a lookup its own way (the composite grid).
class LookUpSetValue {
public:
    virtual ~LookUpSetValue() = default;
    virtual void SetLookUpValue(const QString& value) = 0;
};

// The text of the application's focused control: its "Text" property, empty without one.
QString GetActiveControlText();
// 1 when the value was set; 0 for a missing, disabled or hidden control or an empty text. The control takes
// the focus first when it can.
int SetControlValue(QWidget* control, const QString& text);

} // namespace platform::ui
