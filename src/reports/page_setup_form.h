// The report dialogs: page set-up of the first book (margins, centring, scale, header and footer with their
// field codes, print titles and options, layouts kept per report), zoom, and row height or column width.
#pragma once

#include "forms/basis_form.h"
#include "reports/report_library.h"

#include <QFont>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace reports {

class SheetBook;
class TBasisRaporForm;

class TPrinterForm : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    TPrinterForm();

    SheetBook* Book = nullptr;
    QString ReportUnqId;
    HeaderCells HCells{};
    HeaderCells FCells{};
    QString NewCode;
    QString OrjHeader;
    QString OrjFooter;

    // Reads the book into the controls (and the stored layout of the report).
    void ShowBook();
    // Writes the controls into the book.
    void Apply();
    // The header or footer text of a grid: a line per non-empty cell with its section, value and font codes.
    QString EncodeGrid(const QTableWidget& grid, const std::array<QFont, 3>& fonts) const;
    // The codes of a field text: placeholders in braces replaced by their codes; one without a closing brace
    // stays as it is.
    QString TranslateField(const QString& text);
    // Adds the editor's text as a field and puts it in the current cell.
    void AcceptEditor();

    QTableWidget* HeaderList() { return header_; }
    QTableWidget* FooterList() { return footer_; }
    QCheckBox* Sat1Bas() { return sat1Bas_; }
    QCheckBox* Sut1Bas() { return sut1Bas_; }
    QLineEdit* Editor() { return newHeaderFooter_; }
    QComboBox* Options() { return optionsCB_; }

    std::array<QString, 26> OptionName{};
    std::array<QString, 26> OptionCode{};
    std::array<QString, 7> PrintName{};
    std::array<QString, 7> PrintCode{};

protected:
    void FormCreate() override;

private:
    QTableWidget* ActiveGrid() const;
    void ShowEditor(bool show);
    void StoreLayout();

    QTabWidget* tabs_;
    QLineEdit* topM_;
    QLineEdit* bottomM_;
    QLineEdit* rightM_;
    QLineEdit* leftM_;
    QCheckBox* yatayOrt_;
    QCheckBox* duseyOrt_;
    QLineEdit* printScale_;
    QRadioButton* headerChoice_;
    QRadioButton* footerChoice_;
    QTableWidget* header_;
    QTableWidget* footer_;
    QComboBox* optionsCB_;
    QPushButton* buttonYeni_;
    QWidget* editor_;
    QLineEdit* newHeaderFooter_;
    QCheckBox* sat1Bas_;
    QCheckBox* sut1Bas_;
    QCheckBox* gridLines_;
    QCheckBox* blackWhite_;
    QCheckBox* satNo_;
    QCheckBox* sutNo_;
    QRadioButton* downThenAcross_;
    QRadioButton* acrossThenDown_;
    std::array<QFont, 3> ustFontTipi_;
    std::array<QFont, 3> altFontTipi_;
};

// Opens the page set-up of a report window whose book is the first kind; nothing for the other.
void SayfaDuzeniAc(TBasisRaporForm& RaporForm);

class TVrnFormZoom : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    TVrnFormZoom();
    // The value passed in and out as text.
    QLabel* zoom;
    QRadioButton* Choice(int index) { return choices_[index]; }
    QSpinBox* EditOzel;
    void Accept();

private:
    std::array<QRadioButton*, 5> choices_{};
};

class THWDlg : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    THWDlg();
    SheetBook* Book = nullptr;
    bool GYukseklikmi = false;
    QSpinBox* SayiEdit;
    void Accept();
};

// Opens the size dialog over the book's selection: row heights, or column widths.
void KolonSatirBoyutu(SheetBook& Book, bool RowHeight);
// The zoom dialog; the new view scale, or the old one when cancelled.
int ZoomDialog(int viewScale);

} // namespace reports
