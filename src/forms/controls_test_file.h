// The controls test file: for automated screen tests, the class, name and value of each data-carrying control
// of a form, with the rows of its grids and report books, written to a text file on Ctrl+Shift+F12.
#pragma once

#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

class TBasisVrnForm;

// One listed control.
class TExportVclInfo {
public:
    TExportVclInfo(QString controlClassName, QString controlName);

    // The class name padded to 30, a tab, the name padded to 30, a tab, the value's text padded to 50.
    QString ToString() const;

    QString fControlClassName;
    QString fControlName;
    platform::Variant fDisplayValue;
    QString fPropertyName;
    QStringList fItems;
    std::optional<QStringList> fGridData;
};

// Writes the rows of a control of another folder (a data grid, a report book) as text lines to the file named;
// false when it wrote no file. Registered under the control's class name by the folder that defines it.
using TestFileExport = std::function<bool(QWidget& control, const QString& fileName)>;
void RegisterTestFileExport(const QString& className, TestFileExport exporter);

// The recorded controls of a form in the file's order; `reportBook` tells whether a report book is among them.
std::vector<TExportVclInfo> CollectControlInfos(QWidget& form, bool& reportBook);
// The file's bytes: code page 1254, lines ended by CR LF.
QByteArray ControlsTestFileText(const std::vector<TExportVclInfo>& infos);

// Writes the form's controls test file under the root program folder, asking for its name, when the process
// runs with the CREATETESTFILE switch for the test customer; otherwise does nothing.
void CreateControlsTestFile(TBasisVrnForm& form);

} // namespace forms
