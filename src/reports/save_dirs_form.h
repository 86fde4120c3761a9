// The report save folders per user and company (table RAPSVDIR) with their maintenance form; the context help
// of the active window; and the report identifier that a report window takes from the form that opened it.
#pragma once

#include "forms/basis_form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace reports {

class TRapSaveForm : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    TRapSaveForm();

    // Reads the table into the grid.
    void Reload();
    // The current row's user name, readable, in KulIsim.
    void ShowUserName();
    // Posts the edits as the current row; a user, company or folder that does not exist focuses its edit and
    // posts nothing. True when posted.
    bool Post();
    void AddRow();
    void DeleteRow();
    void Cancel();

    QLineEdit* KulNo;
    QLineEdit* Sirket;
    QLineEdit* Dizin;
    QLineEdit* KulIsim;
    QTableWidget* RapSvDir_Grid;

protected:
    void FormCreate() override;

private:
    void ShowRow(int row);
    bool inserting_ = false;
};

// The report identifier of a program form: its "ReportUniqueID" property, empty when it has none.
QString RaporKimligi(const QWidget* Form);
// Context help for the active framework form: the bridge's help entry with the form and its module and program
// (none and -1, -1 without an active form); nothing without a session.
void AktifFormYardim(const QString& HelpInfo);

// The table of save folders.
inline const QString SaveFoldersTable = QStringLiteral("RAPSVDIR");

} // namespace reports
