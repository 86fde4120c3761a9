// How scripts, links and imports reach a form from outside its own code: component names and captions, the
// script menu, and filling the form from link data.
#pragma once

#include "platform/exceptions.h"

#include <QPointer>
#include <QString>

class QMenu;
class QWidget;

namespace forms {

// The exception of a data import that stopped at a control that kept the focus.
class EDataImportException : public platform::Exception {
public:
    EDataImportException(QString message, QWidget* control) : Exception(std::move(message)), control_(control) {}
    QString ClassName() const override { return QStringLiteral("EDataImportException"); }
    QWidget* Control() const { return control_; }

private:
    QPointer<QWidget> control_;
};

// The kinds that GetFormValue answers.
enum FormValueKind { FormValueCaption = 12, FormValueSupportsCustomMenu = 13, FormValueReserved = 15 };

} // namespace forms
