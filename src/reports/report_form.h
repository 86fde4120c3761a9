// TBasisRaporForm: the base of every report window: its book, its keyed arrays, drill-down links, number
// formats, column sizing and mirroring, its menus and commands, printing (also as draft text) and saving, and
// the main-thread end of its report worker's synchronised calls.
#pragma once

#include "core/report_list.h"
#include "forms/basis_form.h"
#include "forms/control_session.h"
#include "links/form_link.h"
#include "platform/format_settings.h"
#include "reports/report_book.h"
#include "reports/vrn_array.h"

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class QAction;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QToolBar;

namespace reports {

class SheetBook;
class TDraftPrint;

using core::TYaziciIslemi;
using forms::TQJDType;

// The row styles of a report: four levels by three kinds (heading, row, total), each a font colour and style.
struct TRaporStyle {
    TColor color = 0;
    bool bold = false;
    bool italic = false;
};
using TRaporYapisi = std::array<std::array<TRaporStyle, 3>, 4>;

// Draft parameters as the outside report library exchanges them.
struct TDraftParam {
    std::uint8_t TopSkipRow = 0;
    std::uint8_t RowDist = 0;
    std::uint8_t SheetIntv1 = 0;
    std::uint8_t SheetIntv2 = 0;
    bool NewPageOnBreak = false;
    std::uint8_t TitleRow = 0;
    bool Condense = false;
    QChar ColSpace;
    std::uint8_t NewPageColNo = 0;
    QByteArray NewPageBegin;
    QByteArray PrinterCode;
};

// The widest column a window allows, in 1/256 of a character.
constexpr int MaxColumnWidth = 17500;

class TBasisRaporForm : public forms::TBasisVrnForm {
    Q_OBJECT
public:
    TBasisRaporForm();
    ~TBasisRaporForm() override;

    IRaporBook& RaporBook() { return *book_; }
    // The first book's own control, or none with the second book.
    SheetBook* ClassicBook();
    TVrnArray& ReportData() { return Data; }
    // The separators the window's numbers are shown with and its texts of numbers read with: English ones in an
    // English session, the process's otherwise. A caller that hands the window a number as text writes it with
    // these, so that what it writes and what the window reads back agree.
    const platform::TFormatSettings& NumberSettings() const { return numberSettings_; }

    // ---- properties
    bool Finished() const { return bitti_; }
    int ReportCharCount = 0;
    QString ReportExcelFileName, ReportTextFileName, ReportHTMLFileName, ReportPDFFileName;
    TRaporYapisi ReportStructure{};
    QString SelectedField;
    int ProgramNumber = -1;
    bool Draft = false;
    int Perforated = 66;
    // The copies printed; a new window prints one.
    int CopyCount = 1;
    QString PrintHeader, PrintFooter;
    bool RecordCountOnSubTotal = false;
    TYaziciIslemi PrinterOperations = TYaziciIslemi::yiYazMa;
    bool Closing() const { return closing_; }
    void SetClosing(bool value) { closing_ = value; }
    bool ResetBottomLine = false;
    QString ReportUniqueID;
    int ReportPrinterIndex = -1;
    bool StoredDraft = false;
    forms::TQJDOndalikTipi QJDOndalikTipi = forms::TQJDOndalikTipi::notTamGoster;
    core::TQJDVal ReportQJDVal{};
    int QJDState = -1;
    bool ReportSignFiles = false;
    bool ReportNoSwapColumnPosition = false;
    int HeaderTolerance = 15;
    bool UseMaxColumnWidth = false;
    QString DownloadReportFileName;
    bool HeaderWriting = false;
    bool isSerbestReport = true;
    bool CheckRight = true;
    bool UseTitleExInfoOnPage = false;
    std::function<void()> OnModifyColumns;
    std::function<void(TBasisRaporForm&)> OnVrnScrSys_RaporAcilis;
    std::function<void(TBasisRaporForm&)> OnVrnScrSys_RaporKapanis;
    // Rows a sheet may hold.
    int MaxRow();

    // ---- operations (7.110)
    // A finished report opens as wide as its columns, as far as the screen allows, so that none is cut.
    void WidenToColumns();
    void SetBitti(bool Val, bool RaporModulu);
    bool DuzeltmeHakki() const;
    void KilitKontrol(bool IlkDefa);
    QString GetLinkKey(int nRow, int nCol);
    // Keeps a link for a cell, replacing an earlier one of the same key.
    void StoreLink(int nRow, int nCol, std::unique_ptr<links::TVrnFormLink> link);
    links::TVrnFormLink* LinkAt(int nRow, int nCol);
    static QString HeaderTimeStamp();
    virtual QString GetNumberFormat(const QString& ANumberFormat, TQJDType PQJDType, int ColIndex);
    void ColQJD(int Col, TQJDType QJDType, int Sat);
    void VrnSetColWidth(int R1, int C1, int R2, int C2, bool Default);
    void GenislikAyari(int K, bool Draft);
    void GenislikAyari(int K, bool Draft, const QStringList& StrBaslik);
    void MakeItLocalizedFont();
    void KolonlariDegistir();
    void KirilimSatiriYap(int Sat) { KirilimSatiriHucresiYap(Sat, 1); }
    void KirilimSatiriHucresiYap(int Sat, int Sut);
    bool KacSayfaGoster() const { return PrinterOperations == TYaziciIslemi::yiSayfaGoster; }
    bool Yazici() const;
    bool isDownload() const;
    // First book only: the book prints on the system's default printer, one copy on A4.
    void SetWindowsPrinterDefaultToBook();
    // The column's decimal kind (array 24).
    TQJDType ColumnKind(int col);
    void ReadDecimalSettings();

    // ---- commands, printing and saving (7.111)
    void YaziciyaGonder(bool YaziciAyar);
    void DraftYaz(int& KacSayfa);
    void RapFormat_Draft(int row1, int col1, int row2, int col2);
    TDraftParam TaslakOku();
    // Saves the book as text: one file, or one per sheet named after the file ("_" and the sheet number, ".txt").
    void txtKaydet(const platform::Variant* VrnImza, const QString& fileName, bool fromYaziciSec);
    void DigerDosyalariSakla();
    void DownloadReportFile();
    void HucreBicimle();
    // Runs a command of the run-time menus by the item's name.
    void RunMenuCommand(const QString& item);
    // The pages that the last print counted.
    int LastPageCount() const { return lastPageCount_; }

    // ---- the worker's end
    // Runs the method on the main thread and returns when it is done (at once on the main thread); false when it
    // raised, which has then been shown there.
    bool Synchronized(const std::function<void()>& method);
    // Runs the calls that workers are waiting for.
    Q_INVOKABLE void ServeSynchronized();
    // Whether the window is running a call for its worker now (one that shows a message, say).
    bool Serving() const { return serving_ > 0; }
    // Closes the window as soon as the call it is running for its worker has returned.
    void CloseWhenServed() { closeWhenServed_ = true; }

    // The menus and toolbar, for the windows built on this one.
    QToolBar* Toolbar() { return tbRapor_; }
    QMenu* OptionsMenu() { return mnRapSec_; }
    QAction* FindAction(const QString& name) const;
    QSize sizeHint() const override { return {900, 600}; }

protected:
    void FormCreate() override;
    void showEvent(QShowEvent* event) override;
    bool KeyDown(QKeyEvent& event) override;
    void ClipboardAction(int kind) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Adds an item (with its toolbar button when `button` names one) running the command of its name.
    QAction* AddItem(QMenu* menu, const QString& name, int message, const QString& button = {});
    // A submenu whose caption is a common message, found by its name like an item.
    QMenu* AddSubmenu(QMenu* menu, const QString& name, int message);
    void BuildMenus();
    void Translate();
    void ExecuteLink(int row, int col);
    void ShowLinkHint(int x, int y);
    // Writes a file of a kind, with the row page breaks taken out around a workbook save.
    void WriteKind(const QString& fileName, int kind);
    void RemovePageBreaksForSave(const std::function<void()>& save);
    void ReportDllCommand(const char* entry);

    TVrnArray Data;
    std::map<QString, std::unique_ptr<links::TVrnFormLink>> LinkData;
    IRaporBook* book_ = nullptr;
    bool useFormulaOne_ = true;
    platform::TFormatSettings numberSettings_;
    bool bitti_ = false;
    bool closing_ = false;
    int lastPageCount_ = 0;
    QWidget* panel1_ = nullptr;
    QToolBar* tbRapor_ = nullptr;
    QStatusBar* raporStatus_ = nullptr;
    QProgressBar* frmOlcek_ = nullptr;
    QMenuBar* mnRaporMain_ = nullptr;
    QMenu* mnRapSec_ = nullptr;
    std::map<QString, QAction*> actions_;

private:
    struct Request {
        std::function<void()> method;
        bool done = false;
        bool failed = false;
    };
    std::mutex mutex_;
    std::condition_variable served_;
    std::deque<Request*> queue_;
    int serving_ = 0;
    bool closeWhenServed_ = false;
};

// The messages of the report windows.
namespace RaporMessage {
constexpr core::Message DraftPagesUnknown{core::Module::BCek, 1129};
constexpr core::Message DraftPrintFailed{core::Module::BCek, 1130};
constexpr core::Message PageCountUnknown{core::Module::BCek, 1131};
constexpr core::Message PrintFailed{core::Module::BCek, 1132};
constexpr core::Message NothingToPrint{core::Module::BCek, 1133};
constexpr core::Message FileNotWritten{core::Module::BCek, 1134};
constexpr core::Message EditMenu{core::Module::Vorelk, 336};
constexpr core::Message NoPdfWithFirstBook{core::Module::Vorelk, 6196};
constexpr core::Message RecordCount{core::Module::Vorelk, 1260};
constexpr core::Message Elapsed{core::Module::Vorelk, 833};
constexpr core::Message ElapsedTime{core::Module::Vorelk, 786};
} // namespace RaporMessage

} // namespace reports
