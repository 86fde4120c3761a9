// The page set-up, zoom and size dialogs of report windows.
#include "reports/page_setup_form.h"

#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/form_session.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/ui/handler_guard.h"
#include "reports/report_form.h"
#include "reports/sheet_book.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// The running program numbers of the dialogs while they are active.
constexpr int PageSetupProgram = 913;
constexpr int ZoomProgram = 904;

// The built-in fields (names are common messages 137 to 142) and the style placeholders (143 to 148).
constexpr int FirstFieldName = 137;
constexpr int FirstStyleName = 143;
// The order follows the messages from FirstFieldName on: FormCreate pairs message 137 with "&P"
// and message 142 with "&A", so a code moved here changes which field name it belongs to.
const char* const FieldCodes[] = {"&P", "&N", "&D", "&T", "&F", "&A"};
// The last two entries are a bare "&" because TranslateField builds those codes itself, from the
// size or font name typed inside the placeholder.
const char* const StyleCodes[] = {"&B", "&I", "&U", "&S", "&", "&"};
constexpr int BuiltInFields = 6;
// Compared with the entry count of the option list, which includes the "no field" entry at index
// 0.
constexpr int MaxFields = 15;
constexpr int NoFieldMessage = 149;
constexpr int HeaderItem = 111;
constexpr int FooterItem = 113;
constexpr int DownThenAcrossItem = 128;
constexpr int AcrossThenDownItem = 129;
constexpr int NewHeaderButton = 136;
constexpr int NewFooterButton = 115;
// The question about an unknown placeholder is put together from these three pieces, with the
// placeholder inserted between them twice.
constexpr int AskFirst = 157;
constexpr int AskMiddle = 158;
constexpr int AskLast = 159;
constexpr int CustomZoomItem = 50;
// The captions of the page set-up's own controls, common messages from 9601 on.
constexpr int Captions = 9600;

// The longest header or footer text and a cell's text.
constexpr int MaxHeaderLength = 255;
// Applied when stored cells are loaded, when the editor's text goes into a cell and when the
// window title is offered as a header.
constexpr int MaxCellText = 40;

// The common messages of the format menu's height and width commands.
constexpr int HeightCommand = 52;
constexpr int WidthCommand = 54;

// The session language whose texts are English.
constexpr int EnglishLanguage = 1;

// Row 1 across columns A to IV. IV is column 9 * 26 + 22 = 256.
const QString TitleRowOne = QStringLiteral("$A$1:$IV$1");
const QString TitleColumnA = QStringLiteral("$A$1:$A$16384");

// The constants hold message numbers as positive values and the lookup wants them negated, so
// Common(137) asks for message -137.
QString Common(int number)
{
    return core::MesajGetir(-number, -1);
}

// Names a control and gives it the caption number as a negative "tag" property: caption 2 becomes
// -9602. Caption 0 leaves the control without a tag, for controls whose text is not a fixed
// caption. The same pointer comes back, so a control can be created, tagged and added to a layout
// in one expression.
template <class Control>
Control* Tagged(Control* control, const char* name, int caption)
{
    control->setObjectName(QString::fromLatin1(name));
    if (caption != 0)
        control->setProperty("tag", -(Captions + caption));
    return control;
}

// Uses the same format settings that Apply parses with, so a margin shown here can be read back
// with the same decimal separator.
QString MarginText(double value)
{
    return platform::FloatToStr(value, platform::FormatSettings());
}

} // namespace

// Builds the three tabs and connects the buttons without touching a book, because Book and
// ReportUnqId are set by the caller after construction. The option list stays empty until
// FormCreate, and the values arrive with ShowBook.
TPrinterForm::TPrinterForm()
{
    setObjectName(QStringLiteral("PrinterForm"));
    setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    setProperty("tag", -(Captions + 1));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    // Margins.
    auto* margins = new QWidget;
    auto* marginForm = new QFormLayout(margins);
    // Takes the member pointer by reference, so the call itself assigns topM_ and the others. The
    // tag goes on the label and the edit gets none, since its text is a value.
    const auto marginEdit = [&](QLineEdit*& edit, const char* name, const char* label, int caption) {
        edit = Tagged(new QLineEdit(margins), name, 0);
        marginForm->addRow(Tagged(new QLabel(QString::fromUtf8(label), margins), "", caption), edit);
    };
    marginEdit(topM_, "TopM", "Yukarıdan", 2);
    marginEdit(bottomM_, "BottomM", "Aşağıdan", 3);
    marginEdit(rightM_, "RightM", "Sağdan", 4);
    marginEdit(leftM_, "LeftM", "Soldan", 5);
    yatayOrt_ = Tagged(new QCheckBox(QStringLiteral("Yatayda Ortalama"), margins), "YatayOrt", 6);
    duseyOrt_ = Tagged(new QCheckBox(QStringLiteral("Düşeyde Ortalama"), margins), "DuseyOrt", 7);
    marginForm->addRow(yatayOrt_);
    marginForm->addRow(duseyOrt_);
    printScale_ = Tagged(new QLineEdit(margins), "PrintScale", 0);
    // Three digit positions with "_" shown for the blanks, which keeps the scale within three
    // digits.
    printScale_->setInputMask(QStringLiteral("999;_"));
    marginForm->addRow(Tagged(new QLabel(QStringLiteral("Basma Oranı"), margins), "", 8), printScale_);
    tabs_->addTab(margins, QStringLiteral("Kenar Boşlukları"));

    // Header and footer.
    auto* headers = new QWidget;
    auto* headerLayout = new QVBoxLayout(headers);
    auto* choice = Tagged(new QGroupBox(QStringLiteral("Alan Seçimi"), headers), "HeaderFooter", 9);
    auto* choiceLayout = new QHBoxLayout(choice);
    headerChoice_ = new QRadioButton(Common(HeaderItem), choice);
    footerChoice_ = new QRadioButton(Common(FooterItem), choice);
    headerChoice_->setChecked(true);
    choiceLayout->addWidget(headerChoice_);
    choiceLayout->addWidget(footerChoice_);
    headerLayout->addWidget(choice);
    const auto grid = [&](const char* name) {
        auto* table = new QTableWidget(4, 3, headers);
        table->setObjectName(QString::fromLatin1(name));
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->setHorizontalHeaderLabels({Common(Captions + 42), Common(Captions + 43), Common(Captions + 44)});
        table->setMinimumHeight(140);
        // Every cell gets an item at once. ShowBook, StoreLayout and SayfaDuzeniAc dereference
        // item(r, c) without a null check and rely on this.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                table->setItem(r, c, new QTableWidgetItem);
        headerLayout->addWidget(table);
        return table;
    };
    header_ = grid("Header_List");
    footer_ = grid("Footer_List");
    // The header choice was checked before its toggled signal is connected below, so the matching
    // state of the footer grid has to be set by hand.
    footer_->setEnabled(false);
    auto* optionRow = new QHBoxLayout;
    optionsCB_ = Tagged(new QComboBox(headers), "OptionsCB", 0);
    buttonYeni_ = Tagged(new QPushButton(Common(NewHeaderButton), headers), "ButtonYeni", 0);
    optionRow->addWidget(Tagged(new QLabel(QStringLiteral("Seçenekler"), headers), "", 10));
    optionRow->addWidget(optionsCB_, 1);
    optionRow->addWidget(buttonYeni_);
    headerLayout->addLayout(optionRow);
    editor_ = new QWidget(headers);
    auto* editorLayout = new QHBoxLayout(editor_);
    newHeaderFooter_ = Tagged(new QLineEdit(editor_), "NewHeaderFooter", 0);
    editorLayout->addWidget(newHeaderFooter_, 1);
    // Each placeholder starts with a space, so that fields added one after another stay apart in
    // the editor's text.
    const struct {
        const char* name;
        const char* caption;
        const char* placeholder;
        int tag;
    } fieldButtons[] = {{"SayfaNo", "Sayfa No", " {SayfaNo}", 11},
                        {"ToplamSayfa", "Toplam Sayfa", " {ToplamSayfa}", 12},
                        {"Tarih", "Tarih", " {Tarih}", 13},
                        {"Saat", "Saat", " {Saat}", 14},
                        {"WorkBookAdi", "Kitap Adı", " {WorkBookAdı}", 15}};
    for (const auto& b : fieldButtons) {
        auto* button = Tagged(new QPushButton(QString::fromUtf8(b.caption), editor_), b.name, b.tag);
        // The captions and placeholders hold Turkish letters, so they are decoded as UTF-8. The
        // lambda below keeps its own copy of the string, because the button outlives this local
        // table.
        const QString placeholder = QString::fromUtf8(b.placeholder);
        connect(button, &QPushButton::clicked, this,
                [this, placeholder] { newHeaderFooter_->setText(newHeaderFooter_->text() + placeholder); });
        editorLayout->addWidget(button);
    }
    auto* fontButton = Tagged(new QPushButton(QStringLiteral("Yazı Tipi"), editor_), "Font", 16);
    auto* okButton = Tagged(new QPushButton(QStringLiteral("Tamam"), editor_), "ButtonTamam", 17);
    auto* cancelButton = Tagged(new QPushButton(QStringLiteral("İptal"), editor_), "ButtonIpt", 18);
    editorLayout->addWidget(fontButton);
    editorLayout->addWidget(okButton);
    editorLayout->addWidget(cancelButton);
    headerLayout->addWidget(editor_);
    editor_->hide();
    tabs_->addTab(headers, QStringLiteral("Üst Bilgi/Alt Bilgi"));

    // Report options.
    auto* report = new QWidget;
    auto* reportLayout = new QVBoxLayout(report);
    sat1Bas_ = Tagged(new QCheckBox(QStringLiteral("1.Satır Başlık"), report), "Sat1Bas", 19);
    sut1Bas_ = Tagged(new QCheckBox(QStringLiteral("1.Sütun Başlık"), report), "Sut1Bas", 20);
    gridLines_ = Tagged(new QCheckBox(QStringLiteral("Kılavuz Çizgileri"), report), "GridLines", 21);
    blackWhite_ = Tagged(new QCheckBox(QStringLiteral("Siyah Beyaz"), report), "BlackWhite", 22);
    satNo_ = Tagged(new QCheckBox(QStringLiteral("Satır Numaraları"), report), "SatNo", 23);
    sutNo_ = Tagged(new QCheckBox(QStringLiteral("Sütun Numaraları"), report), "SutNo", 24);
    for (QCheckBox* box : {sat1Bas_, sut1Bas_, gridLines_, blackWhite_, satNo_, sutNo_})
        reportLayout->addWidget(box);
    auto* order = Tagged(new QGroupBox(QStringLiteral("Sayfa Sırası"), report), "SayfaSiraGB", 25);
    auto* orderLayout = new QVBoxLayout(order);
    downThenAcross_ = new QRadioButton(Common(DownThenAcrossItem), order);
    acrossThenDown_ = new QRadioButton(Common(AcrossThenDownItem), order);
    downThenAcross_->setChecked(true);
    orderLayout->addWidget(downThenAcross_);
    orderLayout->addWidget(acrossThenDown_);
    reportLayout->addWidget(order);
    reportLayout->addStretch();
    tabs_->addTab(report, QStringLiteral("Rapor"));

    // The roles serve to arrange the buttons. The box's accepted and rejected signals are not
    // connected; each button's click is handled separately below.
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = Tagged(buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole), "OkBtn", 17);
    auto* print = Tagged(buttons->addButton(QStringLiteral("Yaz..."), QDialogButtonBox::ActionRole), "YazBtn", 26);
    auto* setup =
        Tagged(buttons->addButton(QStringLiteral("Yazıcı Ayarları"), QDialogButtonBox::ActionRole), "YaziciBtn", 27);
    auto* cancel = Tagged(buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole), "IptBtn", 18);
    layout->addWidget(buttons);

    // The two choices exclude each other, so watching the header button is enough: choosing the
    // footer arrives here as header == false.
    connect(headerChoice_, &QRadioButton::toggled, this, [this](bool header) {
        header_->setEnabled(header);
        footer_->setEnabled(!header);
        buttonYeni_->setText(Common(header ? NewHeaderButton : NewFooterButton));
    });
    // The activated signal comes from a choice by the user, not from changes made in code, so
    // filling the list never alters a cell. Index 0 is the "no field" entry and empties the
    // current cell.
    connect(optionsCB_, &QComboBox::activated, this, [this](int index) {
        QTableWidget* grid = ActiveGrid();
        if (QTableWidgetItem* item = grid->currentItem())
            item->setText(index == 0 ? QString() : optionsCB_->itemText(index));
    });
    // The editor starts from the current cell's text, or empty when no cell is current.
    connect(buttonYeni_, &QPushButton::clicked, this, [this] {
        const QTableWidgetItem* item = ActiveGrid()->currentItem();
        newHeaderFooter_->setText(item ? item->text() : QString());
        ShowEditor(true);
    });
    // Drops the typed text; neither the cell nor the option list has been changed at this point.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        newHeaderFooter_->clear();
        ShowEditor(false);
    });
    connect(okButton, &QPushButton::clicked, this, [this] { platform::ui::Guarded([&] { AcceptEditor(); }); });
    // Fonts are kept per column, not per cell: the four rows of a section share one font. With no
    // current cell, currentColumn() is -1 and the left section's font is edited.
    connect(fontButton, &QPushButton::clicked, this, [this] {
        std::array<QFont, 3>& fonts = headerChoice_->isChecked() ? ustFontTipi_ : altFontTipi_;
        const int column = std::max(ActiveGrid()->currentColumn(), 0);
        bool accepted = false;
        const QFont chosen = QFontDialog::getFont(&accepted, fonts[column], this);
        if (accepted)
            fonts[column] = chosen;
    });
    // Apply comes first because it parses the typed numbers. If it throws, the layout is not
    // stored and the dialog does not reach close().
    connect(ok, &QPushButton::clicked, this, [this] {
        platform::ui::Guarded([&] {
            Apply();
            StoreLayout();
            SetModalResult(1);
            close();
        });
    });
    // The controls are applied before printing so that the printout follows what is on screen. A
    // cancelled print is caught inside, so the layout is still stored and the dialog closes with
    // result 1, as after OK.
    connect(print, &QPushButton::clicked, this, [this] {
        platform::ui::Guarded([&] {
            Apply();
            try {
                if (Book)
                    Book->FilePrint(true, false);
            } catch (const EPrintCanceled&) {
                // Cancelled in the print dialog: nothing to say.
            }
            StoreLayout();
            SetModalResult(1);
            close();
        });
    });
    connect(setup, &QPushButton::clicked, this, [this] {
        if (Book)
            Book->FilePrintSetupDlg();
    });
    // Leaves without Apply and StoreLayout, so the edits in the controls are dropped.
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

void TPrinterForm::FormCreate()
{
    // The "no field" entry must be added first. Index 0 is treated as "empty the cell", and the
    // name and code arrays are used from index 1 so that, with distinct names, list entry i is
    // OptionName[i].
    optionsCB_->addItem(Common(NoFieldMessage));
    for (int i = 1; i <= BuiltInFields; ++i) {
        OptionName[i] = Common(FirstFieldName + i - 1);
        OptionCode[i] = QString::fromLatin1(FieldCodes[i - 1]);
        if (optionsCB_->findText(OptionName[i]) < 0)
            optionsCB_->addItem(OptionName[i]);
    }
    for (int i = 1; i <= 6; ++i) {
        // The first four names are later compared whole; the fifth and sixth serve as prefixes, so
        // the cut to 15 characters must leave enough to tell them apart.
        PrintName[i] = Common(FirstStyleName + i - 1).left(15);
        PrintCode[i] = QString::fromLatin1(StyleCodes[i - 1]);
    }
    // Reads messages 9628 to 9630 for the three tabs; an empty message keeps the caption set in
    // the constructor.
    for (int i = 0; i < 3; ++i) {
        const QString tab = Common(Captions + 28 + i);
        if (!tab.isEmpty())
            tabs_->setTabText(i, tab);
    }
    forms::CurrentFormSession().SetRunningProgram(PageSetupProgram);
}

QTableWidget* TPrinterForm::ActiveGrid() const
{
    return headerChoice_->isChecked() ? header_ : footer_;
}

// Switches between picking cells and typing a text. While the editor is open, both grids, the
// option list and the button that opened it are disabled.
void TPrinterForm::ShowEditor(bool show)
{
    editor_->setVisible(show);
    for (QWidget* other : {static_cast<QWidget*>(header_), static_cast<QWidget*>(footer_),
                           static_cast<QWidget*>(optionsCB_), static_cast<QWidget*>(buttonYeni_)})
        other->setEnabled(!show);
    // The loop above has just enabled both grids, so the one not chosen must be disabled again.
    if (!show)
        header_->setEnabled(headerChoice_->isChecked()), footer_->setEnabled(!headerChoice_->isChecked());
}

// Fills the controls in two steps: first from the book's layout, then the header and footer cells
// from the layout stored for the report. Book and ReportUnqId must be set before the call, and
// FormCreate must have filled the option names that EncodeGrid looks up. Without a book it just
// selects the first tab.
void TPrinterForm::ShowBook()
{
    tabs_->setCurrentIndex(0);
    if (!Book)
        return;
    const sheet::PageLayout& layout = Book->PageLayout();
    topM_->setText(MarginText(layout.topMargin));
    bottomM_->setText(MarginText(layout.bottomMargin));
    rightM_->setText(MarginText(layout.rightMargin));
    leftM_->setText(MarginText(layout.leftMargin));
    yatayOrt_->setChecked(layout.hCenter);
    duseyOrt_->setChecked(layout.vCenter);
    printScale_->setText(QString::number(layout.scale));
    gridLines_->setChecked(layout.gridLines);
    blackWhite_->setChecked(layout.noColor);
    satNo_->setChecked(layout.rowHeading);
    sutNo_->setChecked(layout.colHeading);
    (layout.leftToRight ? acrossThenDown_ : downThenAcross_)->setChecked(true);
    // The title boxes show what the book repeats now, so that a plain OK keeps it.
    const sheet::PrintTitleRange titles = sheet::ParsePrintTitles(layout.titles);
    sat1Bas_->setChecked(titles.row1 == 1);
    sut1Bas_->setChecked(titles.col1 == 1);
    // Without a report id there is no stored layout to look for, and the grids stay as they are.
    if (!ReportUnqId.isEmpty()) {
        // With no session the directory part is empty and the library name is used alone. No
        // separator is added between the two parts here.
        const core::TBasisClass* session = core::CurrentSession();
        const core::LibraryHandle library =
            core::LoadDLL((session ? session->OrtakProgDir() : QString()) + ReportLibrary);
        if (library) {
            // The cells are copied to the grids when the entry exists and its call reports
            // success; otherwise the grids keep their contents. The library is freed in either
            // case.
            if (const auto* read = library->Find(SayfaDuzeniOkuEntry);
                read && core::CallDLLEntry(library, *read, core::GetDataGlobal(), this, HCells, FCells))
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 3; ++c) {
                        header_->item(r, c)->setText(HCells[r][c].left(MaxCellText));
                        footer_->item(r, c)->setText(FCells[r][c].left(MaxCellText));
                    }
            core::FreeHelperDLL(library);
        }
    }
    // Taken after the cells are filled, with the same encoder Apply uses, so that Apply can tell
    // whether the user changed anything.
    OrjHeader = EncodeGrid(*header_, ustFontTipi_);
    OrjFooter = EncodeGrid(*footer_, altFontTipi_);
}

// Walks the grid row by row and writes left, centre and right for each row, skipping empty cells.
// For example, a centre cell holding OptionName[1] in 10 point bold Serif gives " &C
// &P&"Serif"&10&B". When all cells are empty the result is an empty string.
QString TPrinterForm::EncodeGrid(const QTableWidget& grid, const std::array<QFont, 3>& fonts) const
{
    static const char* const sections[] = {" &L ", " &C ", " &R "};
    QString result;
    // One less than the entry count, since index 0 is the "no field" entry.
    const int fields = optionsCB_->count() - 1;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString text = grid.item(r, c) ? grid.item(r, c)->text() : QString();
            if (text.isEmpty())
                continue;
            QString value = text;
            // A field is recognised when the whole cell equals its name, and the first match wins.
            // Other text goes out as typed. The second condition keeps the index inside the array
            // however long the list is.
            for (int i = 1; i <= fields && i < static_cast<int>(OptionName.size()); ++i)
                if (text == OptionName[i]) {
                    value = OptionCode[i];
                    break;
                }
            const QFont& font = fonts[c];
            QString codes;
            if (!font.family().isEmpty())
                codes += QStringLiteral("&\"%1\"").arg(font.family());
            // Qt reports a point size of -1 for a font sized in pixels; such a font gets no size
            // code.
            if (font.pointSize() > 0)
                codes += QStringLiteral("&%1").arg(font.pointSize());
            if (font.bold())
                codes += QStringLiteral("&B");
            if (font.italic())
                codes += QStringLiteral("&I");
            if (font.underline())
                codes += QStringLiteral("&U");
            if (font.strikeOut())
                codes += QStringLiteral("&S");
            result += QString::fromLatin1(sections[c]) + value + codes + QStringLiteral("\r\n");
        }
    // Removes the line break after the last cell. The space in front of the first section code
    // stays.
    while (result.endsWith(QLatin1Char(' ')) || result.endsWith(QLatin1Char('\n')) ||
           result.endsWith(QLatin1Char('\r')))
        result.chop(1);
    return result;
}

// Works from left to right: finished text collects in result and rest shrinks, so inserted codes
// are never scanned again. With OptionName[1] equal to "No", "A {No} B" finds the braces at 2 and
// 5, puts "A &P" in result, leaves " B" in rest and returns "A &P B".
QString TPrinterForm::TranslateField(const QString& text)
{
    QString result;
    QString rest = text;
    const int fields = optionsCB_->count() - 1;
    for (;;) {
        const int open = rest.indexOf(QLatin1Char('{'));
        if (open < 0)
            break;
        // A placeholder ends at the first "}" after its "{"; without one the rest is plain text.
        const int close = rest.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        result += rest.left(open);
        const QString placeholder = rest.mid(open, close - open + 1);
        rest = rest.mid(close + 1);
        // The name without its braces. The lookups try both forms, so a message may hold the name
        // with or without them.
        const QString name = placeholder.mid(1, placeholder.size() - 2);
        QString code;
        bool found = false;
        // Fields are tried before styles, so a name present in both lists gives the field's code.
        for (int i = 1; i <= fields && !found; ++i)
            if (name == OptionName[i] || placeholder == OptionName[i])
                code = OptionCode[i], found = true;
        // The first four style names must match whole. The last two are handled in the next loop
        // as prefixes of the placeholder including its "{", so those names have to begin with the
        // brace.
        for (int i = 1; i <= 4 && !found; ++i)
            if (name == PrintName[i] || placeholder == PrintName[i])
                code = PrintCode[i], found = true;
        // "{Size12}" gives "&12", the size or font name after the placeholder's own name.
        for (int i = 5; i <= 6 && !found; ++i)
            if (!PrintName[i].isEmpty() && placeholder.startsWith(PrintName[i]))
                code = QStringLiteral("&") + placeholder.mid(PrintName[i].size()).chopped(1), found = true;
        // An unknown placeholder is put to the user. Answer 7 removes it; any other answer keeps
        // the name without its braces, so "{abc}" becomes "abc".
        if (!found) {
            const QString question = Common(AskFirst) + placeholder + Common(AskMiddle) + placeholder + Common(AskLast);
            const bool keep = core::ShowVorelkMesaj(question, core::MessageKind::Question) != 7;
            code = keep ? name : QString();
        }
        result += code;
    }
    // What is left in rest has no complete placeholder and is added unchanged. The result is also
    // kept in NewCode.
    NewCode = result + rest;
    return NewCode;
}

// A text already in the option list is not added again but still goes into the current cell. An
// empty text adds no field and empties the cell.
void TPrinterForm::AcceptEditor()
{
    const QString text = newHeaderFooter_->text();
    if (!text.isEmpty() && optionsCB_->findText(text) < 0) {
        int slot = 0;
        if (optionsCB_->count() >= MaxFields) {
            optionsCB_->insertItem(optionsCB_->count() - 1, text);
            slot = 14;
        } else {
            // The array slot is the new entry's list index: with seven entries the text lands at
            // index 7 and uses slot 7.
            optionsCB_->addItem(text);
            slot = optionsCB_->count() - 1;
        }
        if (slot > 0 && slot < static_cast<int>(OptionName.size())) {
            OptionName[slot] = text;
            OptionCode[slot] = TranslateField(text);
        }
    }
    if (QTableWidgetItem* item = ActiveGrid()->currentItem())
        item->setText(text.left(MaxCellText));
    ShowEditor(false);
}

// Writes straight into the book's own layout through the reference, then refreshes the book once
// at the end. Without a book it does nothing.
void TPrinterForm::Apply()
{
    if (!Book)
        return;
    sheet::PageLayout& layout = Book->PageLayout();
    layout.gridLines = gridLines_->isChecked();
    layout.noColor = blackWhite_->isChecked();
    layout.rowHeading = satNo_->isChecked();
    layout.colHeading = sutNo_->isChecked();
    layout.leftToRight = acrossThenDown_->isChecked();
    const platform::TFormatSettings& settings = platform::FormatSettings();
    layout.leftMargin = platform::StrToFloat(leftM_->text(), settings);
    layout.rightMargin = platform::StrToFloat(rightM_->text(), settings);
    layout.topMargin = platform::StrToFloat(topM_->text(), settings);
    layout.bottomMargin = platform::StrToFloat(bottomM_->text(), settings);
    layout.hCenter = yatayOrt_->isChecked();
    layout.vCenter = duseyOrt_->isChecked();
    const QString header = EncodeGrid(*header_, ustFontTipi_).left(MaxHeaderLength);
    const QString footer = EncodeGrid(*footer_, altFontTipi_).left(MaxHeaderLength);
    // The grids are not filled from the book's existing header text, so an unchanged grid must not
    // overwrite it. The header is replaced only when its encoding differs from the one ShowBook
    // recorded; the footer follows the same rule.
    if (header != OrjHeader)
        layout.header = header;
    if (footer != OrjFooter)
        layout.footer = footer;
    // Column A alone, with row 1 when that box is ticked too.
    QStringList titles;
    if (sat1Bas_->isChecked())
        titles << TitleRowOne;
    if (sut1Bas_->isChecked())
        titles << TitleColumnA;
    // Both boxes ticked give "$A$1:$IV$1,$A$1:$A$16384". With neither ticked the string is empty
    // and the book's print titles are cleared.
    layout.titles = titles.join(QLatin1Char(','));
    // Spaces are taken out first so that blank positions of the masked field do not reach the
    // number conversion.
    layout.scale = static_cast<int>(platform::StrToInt(QString(printScale_->text()).remove(QLatin1Char(' '))));
    // A fixed scale and fitting to the page are alternatives, so writing the scale switches
    // fitting off.
    layout.fitToPage = false;
    Book->Refresh();
}

// Hands the cells to the report library's store entry, the counterpart of the read in ShowBook.
// Without a report id or without the library nothing is stored, and the caller goes on to close
// the dialog.
void TPrinterForm::StoreLayout()
{
    if (ReportUnqId.isEmpty())
        return;
    const core::TBasisClass* session = core::CurrentSession();
    const core::LibraryHandle library = core::LoadDLL((session ? session->OrtakProgDir() : QString()) + ReportLibrary);
    if (!library)
        return;
    // Both arrays are refilled from the grids before the call, since they may still hold what
    // ShowBook read.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            HCells[r][c] = header_->item(r, c)->text();
            FCells[r][c] = footer_->item(r, c)->text();
        }
    if (const auto* store = library->Find(SayfaDuzeniSaklaEntry))
        core::CallDLLEntry(library, *store, core::GetDataGlobal(), this, HCells, FCells);
    // The entry pointer was obtained from this library, so the library is released only after the
    // call has returned.
    core::FreeHelperDLL(library);
}

void SayfaDuzeniAc(TBasisRaporForm& RaporForm)
{
    SheetBook* book = RaporForm.ClassicBook();
    if (!book || !book->GetIsClassic())
        return;
    std::unique_ptr<TPrinterForm> form(forms::TBasisVrnForm::Create<TPrinterForm>(nullptr, -1, -1));
    // Book and report id have to be in place before ShowBook, which reads both.
    form->Book = book;
    form->ReportUnqId = RaporForm.ReportUniqueID;
    form->ShowBook();
    QTableWidget* grid = form->HeaderList();
    // Picks the column right of the current one, at most the last. With no current cell, -1
    // becomes 0 and then 1, so the title goes to the centre of the first row.
    const int column = std::min(std::max(grid->currentColumn(), 0) + 1, 2);
    const int row = std::max(grid->currentRow(), 0);
    // A text from the stored layout is kept. The title is put in after ShowBook recorded
    // OrjHeader, so it counts as a change and OK writes it into the book's header.
    if (grid->item(row, column)->text().isEmpty())
        grid->item(row, column)->setText(RaporForm.windowTitle().left(MaxCellText));
    form->setWindowModality(Qt::ApplicationModal);
    form->ShowModal();
}

// ---- zoom

TVrnFormZoom::TVrnFormZoom()
{
    setObjectName(QStringLiteral("VrnFormZoom"));
    setWindowTitle(QStringLiteral("Yakınlaştır"));
    setProperty("tag", -46);
    auto* layout = new QVBoxLayout(this);
    zoom = new QLabel(this);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->hide();
    auto* group = Tagged(new QGroupBox(QStringLiteral("Büyültme"), this), "Buyultme", 31);
    auto* groupLayout = new QVBoxLayout(group);
    // The scales read as percentages, written as the session's language writes them.
    const auto percent = [](int scale) {
        return forms::CurrentFormSession().Language() == EnglishLanguage ? QStringLiteral("%1%").arg(scale)
                                                                         : QStringLiteral("%%1").arg(scale);
    };
    // The order is shared with the values in Accept, and index 2 is the custom choice tied to the
    // spin box; change them together.
    const QString texts[] = {percent(200), percent(75), Common(CustomZoomItem), percent(100), percent(50)};
    for (int i = 0; i < 5; ++i) {
        choices_[i] = new QRadioButton(texts[i], group);
        groupLayout->addWidget(choices_[i]);
    }
    EditOzel = new QSpinBox(group);
    EditOzel->setObjectName(QStringLiteral("EditOzel"));
    EditOzel->setRange(10, 400);
    EditOzel->setValue(100);
    groupLayout->addWidget(EditOzel);
    // 100 percent is preselected whatever scale was passed in. The signal is connected after this,
    // so the spin box is disabled explicitly.
    choices_[3]->setChecked(true);
    EditOzel->setEnabled(false);
    connect(choices_[2], &QRadioButton::toggled, EditOzel, &QSpinBox::setEnabled);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = Tagged(buttons->addButton(QStringLiteral("&Tamam"), QDialogButtonBox::AcceptRole), "OkBtn", 17);
    auto* cancel = Tagged(buttons->addButton(QStringLiteral("İ&ptal"), QDialogButtonBox::RejectRole), "IptBtn", 18);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    layout->addWidget(buttons);
    forms::CurrentFormSession().SetRunningProgram(ZoomProgram);
}

// Puts the value of the checked choice into the hidden label, where ZoomDialog reads it after the
// dialog closes. The spin box text is used for index 2 alone.
void TVrnFormZoom::Accept()
{
    const QString values[] = {QStringLiteral("200"), QStringLiteral("75"), EditOzel->text(), QStringLiteral("100"),
                              QStringLiteral("50")};
    for (int i = 0; i < 5; ++i)
        if (choices_[i]->isChecked())
            zoom->setText(values[i]);
    SetModalResult(1);
    close();
}

int ZoomDialog(int viewScale)
{
    std::unique_ptr<TVrnFormZoom> form(forms::TBasisVrnForm::Create<TVrnFormZoom>(nullptr, -1, -1));
    form->zoom->setText(QString::number(viewScale));
    // A close without Accept leaves a result other than 1, and the caller gets its own scale back.
    if (form->ShowModal() != 1)
        return viewScale;
    // Text that is not a whole number also falls back to the old scale. A custom choice of 125
    // comes back as "125" and returns 125.
    bool ok = false;
    const int value = form->zoom->text().toInt(&ok);
    return ok ? value : viewScale;
}

// ---- row height and column width

THWDlg::THWDlg()
{
    setObjectName(QStringLiteral("HWDlg"));
    auto* layout = new QFormLayout(this);
    SayiEdit = new QSpinBox(this);
    SayiEdit->setObjectName(QStringLiteral("SayiEdit"));
    // The value is in twips, 1440 to the inch, so the upper limit is about 22.75 inches.
    SayiEdit->setRange(0, 32767);
    auto* row = new QHBoxLayout;
    row->addWidget(SayiEdit, 1);
    row->addWidget(new QLabel(QStringLiteral("twips"), this));
    layout->addRow(Tagged(new QLabel(QStringLiteral("Sütun Genişliği : "), this), "Label1", 32), row);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = Tagged(buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole), "OkBtn", 17);
    auto* cancel = Tagged(buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole), "IptBtn", 18);
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    layout->addRow(buttons);
    // The size dialog runs under the page set-up's program number.
    forms::CurrentFormSession().SetRunningProgram(PageSetupProgram);
}

// Applies one size to the whole selected range: with rows 3 to 5 selected and 300 entered, the
// height case calls SetRowHeight for rows 3 to 5 with 300. Rows matter for heights and columns for
// widths. Without a book the dialog still closes with result 1.
void THWDlg::Accept()
{
    if (Book) {
        int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
        Book->GetSelection(0, r1, c1, r2, c2);
        if (GYukseklikmi)
            Book->SetRowHeight(r1, r2, SayiEdit->value(), false);
        else
            Book->SetColWidth(c1, c2, SayiEdit->value(), false);
    }
    SetModalResult(1);
    close();
}

void KolonSatirBoyutu(SheetBook& Book, bool RowHeight)
{
    std::unique_ptr<THWDlg> dialog(forms::TBasisVrnForm::Create<THWDlg>(nullptr, -1, -1));
    // Accept reads both fields, so they are set before the dialog is shown.
    dialog->Book = &Book;
    dialog->GYukseklikmi = RowHeight;
    // The window is named as the command that opened it.
    dialog->setWindowTitle(Common(RowHeight ? HeightCommand : WidthCommand));
    // The result is not examined because Accept has already changed the book, and cancelling
    // changes nothing.
    dialog->ShowModal();
}

} // namespace reports
