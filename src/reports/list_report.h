// TRaporForm: the list-report window that a filler writes value by value, usually from the rows of a query: new
// sheets when one is full, grand totals and general aggregates, up to three break levels with sub-totals, and
// the finishing of the book when the filler is done.
#pragma once

#include "reports/report_form.h"

#include <array>

namespace data {
class TXQuery;
}

namespace reports {

// Level colours of break rows, and the grand total's.
constexpr TColor LevelColours[] = {0x000000, 0x800000, 0x800080};
constexpr TColor GrandTotalColour = 0x000080;
// Columns that carry totals.
constexpr int TotalColumns = 249;

// The Reserved argument of RaporBas: keep the active sheet; keep the row out of the record counts.
constexpr int KeepActiveSheet = 255;
constexpr int NotCounted = 254;

class TRaporForm : public TBasisRaporForm {
    Q_OBJECT
public:
    TRaporForm();
    // A window freed without being closed first still stops its worker, which would otherwise reach a window
    // that is gone.
    ~TRaporForm() override;

    void RaporBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                  bool LastField, data::TXQuery* StQuery, TQJDType QJDType,
                  std::unique_ptr<links::TVrnFormLink> VrnlinkData = nullptr);
    void RaporBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                  bool LastField, TQJDType QJDType, std::unique_ptr<links::TVrnFormLink> VrnlinkData = nullptr);
    void RaporTarihBas(int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col, int SumPos,
                       bool LastField, const QString& AddString);
    void NewSheetControl(unsigned& Row);
    void NewSheetControl(unsigned& Row, bool Kontrollu);
    void RenkAyari(unsigned Row1, unsigned Col1, unsigned Row2, unsigned Col2, TColor Color);
    void Box(int row1, int col1, int row2, int col2);
    void RapFormat();
    void RapFormat_Duzenlemesiz();
    void RapFormat_Kisitli(int bas_sut, int bas_sat, int bit_sut, int bit_sat, bool bsetdef);
    void SetWhereClause(data::TXQuery& Query);
    void SetOrderByClause(data::TXQuery& Query);
    // The final sub-totals and grand totals.
    void FinalBreakRows();
    // Saves as the kind chosen in the save filter (the first book's: 1 text, 2 workbook, 3 book, 4 HTML), the
    // kind's extension added to a name without it.
    void SaveAs(const QString& fileName, int filterIndex);
    // Asks for the file and the kind, of those the book offers, and saves.
    void SaveAsDialog();

    // ---- state
    int SatirDeg = 0;
    std::array<double, 21> Agg_Genel{};
    int BaslikSaha = 0;
    bool Kumule = false;
    bool RaporIlk = true;
    bool YaziciAyar = false;
    int OrderSahaSay = 0;
    bool BreakInfoFieldByName = false;

    // Whether the report threads are being shut down; finishing then does nothing.
    static bool& StoppingAll();

protected:
    void FormCreate() override;
    CloseAction FormClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A value converted for the session's calendar, with the last sheet made active unless Reserved keeps it.
    QString PrepareValue(int Reserved, const QString& FieldVal, int FieldType);
    double FieldNumber(const QString& text, TQJDType kind, int col);
    void WriteValue(const QString& text, int fieldType, unsigned row, int col, TQJDType kind);
    QString BookText(const QString& text) const;
    QString BreakFieldValue(data::TXQuery& query, int fieldIndex);
    QString BreakValue(data::TXQuery& query, int level);
    void HeadingRow(data::TXQuery& query, int level, int levels, unsigned& row);
    void SubTotalRow(int level, unsigned& row, TQJDType kind);
    void CountLine(int level, unsigned& row);
    void BreakLevels(int levels, int Reserved, const QString& FieldVal, int FieldType, unsigned& Row, int Col,
                     int SumPos, data::TXQuery& query, TQJDType QJDType);
    void FinishOutputs(bool withLayout);
    void LayOut();
    bool Stopping() const { return StoppingAll() || Closing(); }
    // Stops the window's worker, if one still runs, and waits for it while serving its calls.
    void StopWorker();

    // The whole value of each level's current group; the array keeps only its first 255 characters.
    std::array<QString, 4> groupValue_;
};

} // namespace reports
