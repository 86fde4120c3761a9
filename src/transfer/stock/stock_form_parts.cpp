/*
 * Builds the option controls of the stock transfer screens and turns the user's choices into
 * StockOptions and SerialOptions. The constructors create the widgets, FillDefaults and Localize
 * supply dates, texts and preselections, click handlers keep dependent boxes consistent, and the
 * two Fill methods read the result out. Since SerialOptions derives from StockOptions, both Fill
 * methods can write into one object, each setting its own members. The free functions connect
 * screen callbacks to the transfer, answer questions about the session, build the converted
 * movement columns and set up the restriction tab, whose model RestrictionText later turns into
 * SQL.
 */
#include "transfer/stock/stock_form_parts.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/column_captions.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/restriction_model.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/transfer_form.h"
#include "transfer/base/view_kisit.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/radio_group.h"
#include "forms/tab_sheet.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

constexpr int BaseDateTag = 905;
constexpr int TransferDateTag = 917;

constexpr int CostKindCaption = 1790;

using core::Message;
using core::Module;

// The costing methods in the order of MalTur.
constexpr int CostMethodMessages[] = {183, 184, 185, 186, 187, 188, 650};
constexpr Message ProjectLookupCaption{Module::Palso, -2144};
constexpr int ProjectCodeTitle = 1154;
constexpr int ProjectNameTitle = 1155;
// The three parts of version 9.0.18, handed in this order to the version check in NewerVersion.
constexpr std::uint16_t ProjectVersion[] = {9, 0, 18};
constexpr Message TekStokHarHint{Module::Palso, 709};
constexpr Message AllSerials{Module::Vorelk, 779};
constexpr Message SerialsWithBalance{Module::Palso, 721};

// The palette is a copy, so the change shows only once it is set back on the widget. A closed
// field takes the button colour of its own palette instead of white, which makes it look inactive.
void Colour(QWidget& widget, bool enabled)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    widget.setPalette(palette);
}

// The costing method the stock parameters name: 'A' (also when empty) the monthly average, 'F' FIFO, 'L' LIFO.
int PreselectedMethod()
{
    // This default stands when there is no parameter query, no C_YEDEK3 column, a blank value or
    // an exception, so all of these end in the monthly average.
    QChar letter = QLatin1Char('A');
    try {
        if (data::TXQuery* parameters = erp::GetCachedPrmQuery(data::PRM_STOK, nullptr, false, -1);
            parameters && parameters->FindField(QStringLiteral("C_YEDEK3"))) {
            // Only the first character after trimming counts, in either case: " lifo" gives 'L'.
            const QString text = parameters->FieldByName(QStringLiteral("C_YEDEK3")).AsString().trimmed();
            if (!text.isEmpty())
                letter = text.at(0).toUpper();
        }
    } catch (const platform::Exception&) {
        // Without the parameter the default holds.
    }
    if (letter == QLatin1Char('A'))
        return MalTur::MonthlyAverage;
    if (letter == QLatin1Char('L'))
        return MalTur::Lifo;
    // FIFO is the fallback for every letter other than 'A' and 'L', not just for 'F'; an 'X' in
    // the parameter ends here too.
    return MalTur::Fifo;
}

} // namespace

// The suffix goes on the object names, so that more than one set of these controls can sit on a
// form and still be told apart. The cost combo box stays empty until FillDefaults runs, and the
// project controls exist only after AddProject.
StockOptionControls::StockOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix)
{
    pzvBazTar = TransferDateEdit(parent, QStringLiteral("PzvBazTar") + suffix);
    auto* baseLabel = new QLabel(QStringLiteral("Palso Baz Tarihi"), parent);
    platform::ui::SetComponentTag(*baseLabel, BaseDateTag);
    layout->addRow(baseLabel, pzvBazTar);
    pzvTar = TransferDateEdit(parent, QStringLiteral("PzvTar") + suffix);
    auto* dateLabel = new QLabel(QStringLiteral("Palso Tarihi"), parent);
    platform::ui::SetComponentTag(*dateLabel, TransferDateTag);
    layout->addRow(dateLabel, pzvTar);
    malTur = new QComboBox(parent);
    malTur->setObjectName(QStringLiteral("MalTur") + suffix);
    layout->addRow(QStringLiteral("Maliyet Türü"), malTur);
    // addRow made this label itself from the text, so it can be fetched from the layout only after
    // the row has been added.
    platform::ui::SetComponentTag(*layout->labelForField(malTur), CostKindCaption);
    ithIhr = StockCheckBox(parent, QStringLiteral("chbIthIhr") + suffix,
                           QStringLiteral("İthalat/İhracat hareketleri aktarılmasın "), IthIhrCaption);
    layout->addRow(ithIhr);
    dinDepo = StockCheckBox(parent, QStringLiteral("chbDinDepo") + suffix,
                            QStringLiteral("Dinamik depo için palso yapılsın"), DinDepoCaption);
    layout->addRow(dinDepo);
}

// Adds the optional project row: a box for breaking the transfer down by project, a field for one
// project code and its lookup button. Methods that touch these widgets test cbProje first, or run
// only from its click.
void StockOptionControls::AddProject(QWidget* parent, QFormLayout* layout, const QString& boxName,
                                     const QString& editName, const QString& buttonName)
{
    auto* row = new QHBoxLayout;
    cbProje = StockCheckBox(parent, boxName, QStringLiteral("Proje Kırılımlı Palso"), ProjectCaption);
    neProje = new QLineEdit(parent);
    neProje->setObjectName(editName);
    projeRehBtn = new forms::TRehberBtn(parent);
    projeRehBtn->setObjectName(buttonName);
    projeRehBtn->LUTableName = QStringLiteral("Proje");
    projeRehBtn->LUFieldName[0] = QStringLiteral("Proje_Kodu");
    projeRehBtn->LUFieldName[1] = QStringLiteral("Proje_Aciklama");
    // Titles are passed as a number sign followed by a message number, here "#1154", rather than
    // as finished text. The caption below takes only the number of ProjectLookupCaption, not its
    // module.
    projeRehBtn->LUDisStr[0] = QStringLiteral("#%1").arg(ProjectCodeTitle);
    projeRehBtn->LUDisStr[1] = QStringLiteral("#%1").arg(ProjectNameTitle);
    projeRehBtn->SetLUFormCaption(QStringLiteral("#%1").arg(ProjectLookupCaption.number));
    projeRehBtn->LUCustomEdit = neProje;
    row->addWidget(cbProje);
    row->addWidget(neProje);
    row->addWidget(projeRehBtn);
    layout->addRow(row);
    // The clicked signal comes from the user, not from setChecked, so code that ticks the box must
    // call ProjectClicked itself. The lambda holds this object's address, so the object must
    // neither move nor disappear while the box can be clicked.
    QObject::connect(cbProje, &QCheckBox::clicked, cbProje, [this] { ProjectClicked(); });
}

// Proposes the base date and, as transfer date, the day after it: a base date of 31 December gives
// 1 January. It also fills the costing methods, replacing an earlier list, so a second call
// discards what the user had chosen.
void StockOptionControls::FillDefaults()
{
    const QString baseDate = PalsoTarihi();
    pzvBazTar->setText(platform::DateToStr(platform::StrToDateTime(baseDate)));
    pzvTar->setText(platform::DateToStr(platform::StrToDateTime(baseDate).AddDays(1)));
    malTur->clear();
    for (const int message : CostMethodMessages)
        malTur->addItem(core::MesajGetir(message, static_cast<int>(Module::Palso)));
    // The index equals the MalTur value because the items were added in the order of
    // CostMethodMessages; reordering that array would select and store the wrong method.
    malTur->setCurrentIndex(PreselectedMethod());
}

void StockOptionControls::ShowProject(bool shown)
{
    if (!cbProje)
        return;
    cbProje->setVisible(shown);
    neProje->setVisible(shown);
    projeRehBtn->setVisible(shown);
}

// Breaking down by project and naming one project exclude each other. Ticking the box closes the
// field and its lookup and clears the code, because Fill reads the field even while it is
// disabled.
void StockOptionControls::ProjectClicked()
{
    const bool open = !cbProje->isChecked();
    neProje->setEnabled(open);
    Colour(*neProje, open);
    projeRehBtn->setEnabled(open);
    if (!open)
        neProje->clear();
}

void StockOptionControls::Fill(StockOptions& options) const
{
    options.PzvBazTar = platform::StrToDate(pzvBazTar->text());
    options.PzvTar = platform::StrToDate(pzvTar->text());
    // An empty combo box reports -1, which would become 255 in the unsigned byte; the lower bound
    // turns it into 0, the first method.
    options.MalTur = static_cast<std::uint8_t>(std::max(0, malTur->currentIndex()));
    options.IthIhrHarAktar = ithIhr->isChecked();
    options.DinDepoPalsoYap = dinDepo->isChecked();
    // Without the project row, ProjeKir and ProjeStr keep the values the caller gave them.
    if (cbProje) {
        options.ProjeKir = cbProje->isChecked();
        options.ProjeStr = neProje->text();
    }
}

// When cellBox is false the cell code box is not created, and Fill tests for that before reading
// it. The group for all serials or those with a balance starts closed, since it matters only in
// the separate mode and that box starts unticked.
SerialOptionControls::SerialOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix, bool cellBox)
{
    chbSeri2 = StockCheckBox(parent, QStringLiteral("chbSeri2") + suffix,
                             QStringLiteral("Palsode Seri-2 Dikkate Alınsın"), Seri2Caption);
    layout->addRow(chbSeri2);
    if (cellBox) {
        chbHucreKirilim = StockCheckBox(parent, QStringLiteral("chbHucreKirilim") + suffix,
                                        QStringLiteral("Palsode Hücre Kodu Dikkate Alınsın"), HucreKirilimCaption);
        layout->addRow(chbHucreKirilim);
    }
    seriPzv = new forms::TRadioGroup(parent);
    seriPzv->setObjectName(QStringLiteral("SeriPzv") + suffix);
    seriPzv->SetColumns(2);
    // The order of the items is the value of SeriPzv: 0 copies every serial row, 1 writes only
    // serials with a balance. Localize must keep the same order.
    seriPzv->SetItems({QStringLiteral("Hepsi"), QStringLiteral("Bakiye Verenler")});
    seriPzv->SetItemIndex(0);
    seriPzv->setEnabled(false);
    layout->addRow(seriPzv);
    // The boxes that the separate mode closes; the mode's own box stays outside, so that it can be unchecked.
    pnlSeriliParam = new QWidget(parent);
    pnlSeriliParam->setObjectName(QStringLiteral("pnlSeriliParam"));
    auto* panel = new QVBoxLayout(pnlSeriliParam);
    panel->setContentsMargins(0, 0, 0, 0);
    // These three boxes are children of the panel, so that SeparateClicked can close them together
    // by disabling it.
    chbSadeceGirisSeri = StockCheckBox(pnlSeriliParam, QStringLiteral("chbSadeceGirisSeri") + suffix,
                                       QStringLiteral("Sadece Girişte Seri Takibi Yapılan Stoklar da Palsoedilsin"),
                                       SadeceGirisSeriCaption);
    chbTekStokHar = StockCheckBox(pnlSeriliParam, QStringLiteral("chbTekStokHar") + suffix,
                                  QStringLiteral("Seri Kadar Stok Hareket Atılmasın"), TekStokHarCaption);
    chbEksiBakiye = StockCheckBox(pnlSeriliParam, QStringLiteral("chbEksiBakiyePalsoedilsin") + suffix,
                                  QStringLiteral("Eksi Bakiyeliler Palsoedilsin"), EksiBakiyeCaption);
    for (QWidget* box : {static_cast<QWidget*>(chbSadeceGirisSeri), static_cast<QWidget*>(chbTekStokHar),
                         static_cast<QWidget*>(chbEksiBakiye)})
        panel->addWidget(box);
    layout->addRow(pnlSeriliParam);
    chbSeriStokAyri =
        StockCheckBox(parent, QStringLiteral("chbSeriStokAyri") + suffix,
                      QStringLiteral("Stok ve Seri Bakiyesi Ayrı Bağlantısız Olarak Aktarılsın"), SeriStokAyriCaption);
    layout->addRow(chbSeriStokAyri);
}

void SerialOptionControls::Localize()
{
    chbTekStokHar->setToolTip(core::MesajGetir(TekStokHarHint));
    seriPzv->SetItems({core::MesajGetir(AllSerials), core::MesajGetir(SerialsWithBalance)});
    // The new items need a selection again, and it is always the first. Localize therefore belongs
    // before the user's choice, which it would otherwise reset.
    seriPzv->SetItemIndex(0);
}

// To be called after the separate mode's box has changed, as it reads the new state. Turning the
// mode on shows the note, closes the panel and opens the serial group; turning it off does the
// reverse without a message.
void SerialOptionControls::SeparateClicked(const QString& note)
{
    const bool separate = chbSeriStokAyri->isChecked();
    if (separate) {
        core::ShowVorelkMesaj(note, core::MessageKind::Error);
        // Disabling the panel does not untick its boxes and Fill would still read them, so these
        // two are cleared here. They stay cleared when the mode is switched off again.
        chbEksiBakiye->setChecked(false);
        chbSadeceGirisSeri->setChecked(false);
    }
    // Ticked in both directions, so leaving the separate mode also returns to one opening movement
    // per run of equal depots, whatever was chosen before.
    chbTekStokHar->setChecked(true);
    pnlSeriliParam->setEnabled(!separate);
    seriPzv->setEnabled(separate);
}

// Sets the serial members and the inherited EksiBakiyePalsoedilsin, which
// StockOptionControls::Fill leaves alone. EskiEkran is not touched and stays as the caller set it.
void SerialOptionControls::Fill(SerialOptions& options) const
{
    options.EksiBakiyePalsoedilsin = chbEksiBakiye->isChecked();
    options.TekStokHar = chbTekStokHar->isChecked();
    if (chbHucreKirilim)
        options.HucreKirilim = chbHucreKirilim->isChecked();
    options.SadeceGirisSeri = chbSadeceGirisSeri->isChecked();
    options.Seri2 = chbSeri2->isChecked();
    options.SeriStokAyri = chbSeriStokAyri->isChecked();
    options.SeriPzv = static_cast<std::uint8_t>(std::max(0, seriPzv->ItemIndex()));
}

// The condition that limits a stock lookup to what the current boxes would carry. The separate
// mode takes every stock, so it wins over the entry-only box; otherwise a stock needs serial
// tracking on entry, and also on exit unless that box is ticked.
QString SerialOptionControls::StockCodes() const
{
    if (chbSeriStokAyri->isChecked())
        return QStringLiteral(" 1=1 ");
    if (chbSadeceGirisSeri->isChecked())
        return QStringLiteral("GIRIS_SERI='E'");
    return QStringLiteral("GIRIS_SERI='E' AND CIKIS_SERI='E'");
}

// Info and memo lines both go to the form's progress callback, errors to its own. A question
// counts as agreed only on an explicit yes; any other answer returns false.
StockReports ScreenReports(TPzvOnSorFrm& form)
{
    StockReports reports;
    reports.InfoYaz = form.ProgressCallback();
    reports.HataYaz = form.ErrorCallback();
    reports.MemoYaz = form.ProgressCallback();
    reports.Soru = [](const QString& text) {
        return core::ShowVorelkMesaj(text, core::MessageKind::Question) == core::AnswerYes;
    };
    return reports;
}

QCheckBox* StockCheckBox(QWidget* parent, const QString& name, const QString& caption, int captionTag)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    platform::ui::SetComponentTag(*box, captionTag);
    return box;
}

bool NewerVersion()
{
    return core::OnayliSurumKontrol(ProjectVersion[0], ProjectVersion[1], ProjectVersion[2], false);
}

bool ProjectsShown()
{
    // The version is tested first, so the project setting is not even read when that test fails.
    return NewerVersion() && StockSession().Proje_Uygulamasi() == QLatin1Char('E');
}

// Detail is offered only for FIFO and LIFO, and then only when EsnekYapVarMi is false and
// Local_Depo is not 'E'.
bool DetailShown(int malTur)
{
    const erp::TG_VClass& session = StockSession();
    return (malTur == MalTur::Fifo || malTur == MalTur::Lifo) && !session.EsnekYapVarMi() &&
           session.Local_Depo() != QLatin1Char('E');
}

QChar DovMuh()
{
    const QChar setting = StockSession().Dovizli_Muhasebe();
    // A setting that was never filled, null or a blank, counts as 'T'; any other character is
    // passed on unchanged.
    return setting.isNull() || setting == QLatin1Char(' ') ? QLatin1Char('T') : setting;
}

// Enlarges the sort area to 200,000,000 bytes for the current Oracle session; on other databases
// it returns without sending anything. PL/SQL does not accept ALTER SESSION as a direct statement,
// hence the EXECUTE IMMEDIATE inside the block.
void OracleSortArea()
{
    if (StockSession().DataBaseType() != core::TDataBaseType::dtOracle)
        return;
    data::TXQuery query;
    query.Execute(QStringLiteral("BEGIN\rEXECUTE IMMEDIATE ") +
                  core::Trnk(QStringLiteral("ALTER SESSION SET SORT_AREA_SIZE=200000000")) + QStringLiteral(";\rEND;"));
}

// Maps movement columns to SQL expressions that convert their amounts. The expressions name the
// table as STHAR, so a query that uses them must give the movements that alias.
std::unique_ptr<TYTLColumn> StockMovementColumns(bool firmaYTLBol)
{
    const auto plain = static_cast<short>(Rounding::Plain);
    auto columns = std::make_unique<TYTLColumn>();
    for (const char* column : {"STHAR_NF", "STHAR_BF", "STHAR_IAF"})
        columns->AddYTLCol(QLatin1String(column),
                           YTLExpression(QStringLiteral("STHAR.") + QLatin1String(column), plain));
    const QString discount = YTLExpression(QStringLiteral("STHAR.STHAR_SATISK"), plain);
    // Small values take a separate branch. Normally 0.5 lies below 1 and becomes 0.0005, while 5
    // goes through the general conversion. Under AzerbaycanEskiYil the limit is 0.001: 0.0005
    // stays as it is and 0.5 is converted.
    columns->AddYTLCol(QStringLiteral("STHAR_SATISK"),
                       AzerbaycanEskiYil()
                           ? QStringLiteral("(CASE WHEN STHAR.STHAR_SATISK<0.001 THEN STHAR.STHAR_SATISK ELSE ") +
                                 discount + QStringLiteral(" END)")
                           : QStringLiteral("(CASE WHEN STHAR.STHAR_SATISK<1 THEN STHAR.STHAR_SATISK/1000 ELSE ") +
                                 discount + QStringLiteral(" END)"));
    columns->AddYTLCol(QStringLiteral("REDMIK"), YTLExpression(QStringLiteral("STHAR.REDMIK"), plain));
    if (firmaYTLBol) {
        columns->AddYTLCol(QStringLiteral("FIRMA_DOVTUT"), YTLExpression(QStringLiteral("STHAR.FIRMA_DOVTUT"), plain));
        columns->AddYTLCol(QStringLiteral("FIRMA_DOVMAL"), YTLExpression(QStringLiteral("STHAR.FIRMA_DOVMAL"), plain));
        // The price is in the currency of its own row, so it is converted only where that currency
        // is the company's; rows in other currencies keep their price.
        columns->AddYTLCol(QStringLiteral("STHAR_DOVFIAT"),
                           QStringLiteral("(CASE WHEN STHAR.STHAR_DOVTIP=") +
                               QString::number(StockSession().Firma_Dov_Tipi()) + QStringLiteral(" THEN ") +
                               YTLExpression(QStringLiteral("STHAR.STHAR_DOVFIAT"), plain) +
                               QStringLiteral(" ELSE STHAR.STHAR_DOVFIAT END)"));
    }
    return columns;
}

namespace {

constexpr int StockRestrictionsTab = 1712;
constexpr int StockCodeCaption = 506;
constexpr int StockCodeTitle = 498;
constexpr int StockNameTitle = 507;
constexpr int GroupCodeCaption = 522;
constexpr int GroupCodeTitle = 494;
constexpr int GroupNameTitle = 682;
constexpr int MainGroupCaption = 521;
constexpr int MainGroupTitle = 495;
constexpr int MainGroupNameTitle = 828;

QString StockText(int number)
{
    return core::MesajGetir(number, static_cast<int>(Module::Stok));
}

// The lookup the restriction editor asks for a column of the stock cards; the chosen key becomes the value.
void StockGuide(const std::function<QString()>& stockCodes, const QString& fieldName, const QString& fieldDesc,
                QString& value)
{
    // Only the part after the last dot counts, so "STSABIT.KOD_3" is looked up as KOD_3.
    const QString field = AsciiUpper(fieldName.section(QLatin1Char('.'), -1));
    const QString description = fieldDesc.isEmpty() ? field : fieldDesc;
    std::array<core::LookupColumn, 4> columns{};
    core::LookupColumn key;
    QString table;
    QString caption;
    QString restriction;
    const QRegularExpression groupCode(QStringLiteral("^KOD_([1-5])$"));
    if (field == QLatin1String("STOK_KODU")) {
        table = QStringLiteral("STSABIT");
        key = {field, StockText(StockCodeTitle), 1};
        columns[0] = {QStringLiteral("STOK_ADI"), StockText(StockNameTitle), 1};
        caption = StockText(StockCodeCaption);
        // The callback is asked each time the lookup opens, so the list follows the boxes as they
        // stand then. Only the stock code lookup is limited this way.
        restriction = stockCodes ? stockCodes() : QString();
    } else if (const auto match = groupCode.match(field); match.hasMatch()) {
        // The digit picks the table: KOD_3 reads its codes from STOKKOD3.
        table = QStringLiteral("STOKKOD") + match.captured(1);
        key = {QStringLiteral("GRUP_KOD"), StockText(GroupCodeTitle), 1};
        columns[0] = {QStringLiteral("GRUP_ISIM"), StockText(GroupNameTitle), 1};
        caption = StockText(GroupCodeCaption);
    } else if (field == QLatin1String("GRUP_KODU")) {
        table = QStringLiteral("STGRUP");
        key = {QStringLiteral("GRUP_KOD"), StockText(MainGroupTitle), 1};
        columns[0] = {QStringLiteral("GRUP_ISIM"), StockText(MainGroupNameTitle), 1};
        caption = StockText(MainGroupCaption);
    } else {
        // Any other column is looked up in the stock cards themselves: its own values are the key,
        // with stock name and code beside them.
        table = QStringLiteral("STSABIT STSABIT");
        key = {field, description, 1};
        columns[0] = {QStringLiteral("STOK_ADI"), StockText(StockNameTitle), 1};
        columns[1] = {QStringLiteral("STOK_KODU"), StockText(StockCodeCaption), 1};
        caption = description;
    }
    // The lookup result is shared, so it is emptied first. Otherwise a lookup closed without a
    // choice could hand over the key picked in an earlier one; an empty result leaves value
    // unchanged.
    core::SetRehberSonucu(QString());
    core::ShowRehber(table, key, columns, caption, restriction, 0, {}, false);
    if (const QString chosen = core::RehberSonucu(); !chosen.isEmpty())
        value = chosen;
}

} // namespace

// The editor works on the caller's model by address, so the model has to outlive the tab. The
// callback is copied into the guide handler, and whatever it refers to must live as long too.
QWidget* AddRestrictionTab(QTabWidget& pages, RestrictionModel& model, const QString& name,
                           std::function<QString()> stockCodes)
{
    auto* tab = forms::TTabSheet::AddTo(pages, name + QStringLiteral("_Tab"), QStringLiteral("Stok Kısıtları"),
                                        StockRestrictionsTab);
    auto* layout = new QVBoxLayout(tab);
    auto* editor = new TViewKisit(tab, &model);
    editor->setObjectName(name);
    editor->SetShowOrderTab(false);
    editor->SetValueColWidth(90);
    data::TXQuery cards;
    // The condition is never true, so the query brings the columns of STSABIT for the editor
    // without reading any stock.
    cards.SetSQL(QStringLiteral("SELECT * FROM STSABIT WHERE 1 = 2"));
    editor->Activate(cards, ColumnCaptions(QStringLiteral("STSABIT"), cards), QStringLiteral("STSABIT"));
    editor->OnNeedGuide = [stockCodes](QObject*, const QString& fieldName, const QString& fieldDesc, core::TFieldType,
                                       QString& value) { StockGuide(stockCodes, fieldName, fieldDesc, value); };
    layout->addWidget(editor);
    return tab;
}

QString RestrictionText(const RestrictionModel& model)
{
    return model.SQLTxt();
}

} // namespace transfer::stock
