// What the three stock transfer screens share: the controls of one transfer's options (dates, costing method,
// boxes, the project code) with their rules, the redenomination map of the movement columns, and the
// restriction of the stocks.
#pragma once

#include "transfer/stock/serial_transfer.h"
#include "transfer/stock/stock_transfer_base.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace forms {
class TRehberBtn;
class TVrnMaskEdit;
} // namespace forms

namespace forms {
class TRadioGroup;
}

namespace transfer {
class RestrictionModel;
class TPzvOnSorFrm;
class TYTLColumn;
} // namespace transfer

namespace transfer::stock {

// The options of one transfer as a screen shows them; the names get Suffix ("_Serisiz", "_Serili" or none).
class StockOptionControls {
public:
    // Adds the dates, the costing method and the import/export and dynamic-depot boxes to Layout.
    StockOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix);

    // The project box, edit and lookup button, in a row of Layout.
    void AddProject(QWidget* parent, QFormLayout* layout, const QString& boxName, const QString& editName,
                    const QString& buttonName);
    // The default dates and the costing method the stock parameters choose.
    void FillDefaults();
    // The project controls show only where projects are tracked and the approved version allows them.
    void ShowProject(bool shown);
    // Checking the project box empties and closes the fixed project code.
    void ProjectClicked();
    // Dates, method, boxes and project into Options; a date that cannot be read raises the conversion error.
    void Fill(StockOptions& options) const;

    forms::TVrnMaskEdit* pzvBazTar = nullptr;
    forms::TVrnMaskEdit* pzvTar = nullptr;
    QComboBox* malTur = nullptr;
    QCheckBox* ithIhr = nullptr;
    QCheckBox* dinDepo = nullptr;
    QCheckBox* cbProje = nullptr;
    QLineEdit* neProje = nullptr;
    forms::TRehberBtn* projeRehBtn = nullptr;
};

// The options of the serial transfer beside the shared ones; the names get Suffix.
class SerialOptionControls {
public:
    // With CellBox the box "Palsode Hücre Kodu Dikkate Alınsın" is added here; the older screen has its own.
    SerialOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix, bool cellBox);

    // The texts from the message catalogue.
    void Localize();
    // The separate mode closes the paired mode's boxes and opens its own choice, after showing Note.
    void SeparateClicked(const QString& note);
    void Fill(SerialOptions& options) const;
    // The stocks the serial transfer carries as the boxes stand, for the stock-code lookup.
    QString StockCodes() const;

    QCheckBox* chbSeri2 = nullptr;
    QCheckBox* chbHucreKirilim = nullptr;
    forms::TRadioGroup* seriPzv = nullptr;
    QWidget* pnlSeriliParam = nullptr;
    QCheckBox* chbSadeceGirisSeri = nullptr;
    QCheckBox* chbTekStokHar = nullptr;
    QCheckBox* chbEksiBakiye = nullptr;
    QCheckBox* chbSeriStokAyri = nullptr;
};

// What a screen's transfers report through: its progress text, its error log and the message box.
StockReports ScreenReports(TPzvOnSorFrm& form);
// The messages of the stock options' captions, through which the language switch captions them.
constexpr int IrsaliyeCaption = 1786;
constexpr int HarKontrolCaption = 1784;
constexpr int SabitKayitCaption = 1740;
constexpr int IthIhrCaption = 1788;
constexpr int DinDepoCaption = 1782;
constexpr int ProjectCaption = 1780;
constexpr int NonSerialTabCaption = 1794;
constexpr int SerialTabCaption = 1796;
constexpr int EksiBakiyeCaption = 1798;
constexpr int Seri2Caption = 1800;
constexpr int HucreKirilimCaption = 1802;
constexpr int SadeceGirisSeriCaption = 1804;
constexpr int TekStokHarCaption = 1806;
constexpr int SeriStokAyriCaption = 1808;
constexpr int DetayliCaption = 1824;

// A check box with its name, its designed caption and the message that captions it in the session's language.
QCheckBox* StockCheckBox(QWidget* parent, const QString& name, const QString& caption, int captionTag);
// The approved product version has project boxes and the master-data check (9.0.18).
bool NewerVersion();
// Projects are tracked and the version shows the project boxes.
bool ProjectsShown();
// The detailed FIFO/LIFO rows may be chosen for this method.
bool DetailShown(int malTur);
// The first letter of the company's foreign-currency accounting, 'T' when unset.
QChar DovMuh();
// On Oracle, a large sort area for the grouped reads.
void OracleSortArea();
// The redenomination map of the stock movement columns; the company-currency columns only with FirmaYTLBol.
std::unique_ptr<TYTLColumn> StockMovementColumns(bool firmaYTLBol);
// A tab "Stok Kısıtları" with the restriction editor of the stocks over STSABIT, added to Pages. Its lookups offer
// the stock cards (limited by the condition StockCodes gives, when it gives one), the group codes and the
// values of any other card column.
QWidget* AddRestrictionTab(QTabWidget& pages, RestrictionModel& model, const QString& name,
                           std::function<QString()> stockCodes = {});
// The restriction's condition; a value that cannot be read raises the conversion error.
QString RestrictionText(const RestrictionModel& model);

} // namespace transfer::stock
