#include "transfer/stock/stock_form_parts.h"

#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/restriction_model.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/transfer_form.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

using core::Message;
using core::Module;

// The costing methods in the order of MalTur.
constexpr int CostMethodMessages[] = {183, 184, 185, 186, 187, 188, 650};
constexpr Message ProjectLookupCaption{Module::Palso, -2144};
constexpr int ProjectCodeTitle = 1154;
constexpr int ProjectNameTitle = 1155;
constexpr std::uint16_t ProjectVersion[] = {9, 0, 18};
constexpr Message TekStokHarHint{Module::Palso, 709};
constexpr Message AllSerials{Module::Vorelk, 779};
constexpr Message SerialsWithBalance{Module::Palso, 721};

forms::TVrnMaskEdit* DateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new forms::TVrnMaskEdit(parent);
    edit->setObjectName(name);
    edit->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    forms::UseSessionDateMask(*edit);
    edit->SetAllowNullDate(false);
    return edit;
}

void Colour(QWidget& widget, bool enabled)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    widget.setPalette(palette);
}

// The costing method the stock parameters name: 'A' (also when empty) the monthly average, 'F' FIFO, 'L' LIFO.
int PreselectedMethod()
{
    QChar letter = QLatin1Char('A');
    try {
        if (data::TXQuery* parameters = erp::GetCachedPrmQuery(data::PRM_STOK, nullptr, false, -1);
            parameters && parameters->FindField(QStringLiteral("C_YEDEK3"))) {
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
    return MalTur::Fifo;
}

} // namespace

StockOptionControls::StockOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix)
{
    pzvBazTar = DateEdit(parent, QStringLiteral("PzvBazTar") + suffix);
    layout->addRow(QStringLiteral("Palso Baz Tarihi"), pzvBazTar);
    pzvTar = DateEdit(parent, QStringLiteral("PzvTar") + suffix);
    layout->addRow(QStringLiteral("Palso Tarihi"), pzvTar);
    malTur = new QComboBox(parent);
    malTur->setObjectName(QStringLiteral("MalTur") + suffix);
    layout->addRow(QStringLiteral("Maliyet Türü"), malTur);
    ithIhr = StockCheckBox(parent, QStringLiteral("chbIthIhr") + suffix,
                           QStringLiteral("İthalat/İhracat hareketleri aktarılmasın "));
    layout->addRow(ithIhr);
    dinDepo = StockCheckBox(parent, QStringLiteral("chbDinDepo") + suffix,
                            QStringLiteral("Dinamik depo için palso yapilsin"));
    layout->addRow(dinDepo);
}

void StockOptionControls::AddProject(QWidget* parent, QFormLayout* layout, const QString& boxName,
                                     const QString& editName, const QString& buttonName)
{
    auto* row = new QHBoxLayout;
    cbProje = StockCheckBox(parent, boxName, QStringLiteral("Proje Kırılımlı Palso"));
    neProje = new QLineEdit(parent);
    neProje->setObjectName(editName);
    projeRehBtn = new forms::TRehberBtn(parent);
    projeRehBtn->setObjectName(buttonName);
    projeRehBtn->LUTableName = QStringLiteral("Proje");
    projeRehBtn->LUFieldName[0] = QStringLiteral("Proje_Kodu");
    projeRehBtn->LUFieldName[1] = QStringLiteral("Proje_Aciklama");
    projeRehBtn->LUDisStr[0] = QStringLiteral("#%1").arg(ProjectCodeTitle);
    projeRehBtn->LUDisStr[1] = QStringLiteral("#%1").arg(ProjectNameTitle);
    projeRehBtn->SetLUFormCaption(QStringLiteral("#%1").arg(ProjectLookupCaption.number));
    projeRehBtn->LUCustomEdit = neProje;
    row->addWidget(cbProje);
    row->addWidget(neProje);
    row->addWidget(projeRehBtn);
    layout->addRow(row);
    QObject::connect(cbProje, &QCheckBox::clicked, cbProje, [this] { ProjectClicked(); });
}

void StockOptionControls::FillDefaults()
{
    const QString baseDate = PalsoTarihi();
    pzvBazTar->setText(platform::DateToStr(platform::StrToDateTime(baseDate)));
    pzvTar->setText(platform::DateToStr(platform::StrToDateTime(baseDate).AddDays(1)));
    malTur->clear();
    for (const int message : CostMethodMessages)
        malTur->addItem(core::MesajGetir(message, static_cast<int>(Module::Palso)));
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
    options.MalTur = static_cast<std::uint8_t>(std::max(0, malTur->currentIndex()));
    options.IthIhrHarAktar = ithIhr->isChecked();
    options.DinDepoPalsoYap = dinDepo->isChecked();
    if (cbProje) {
        options.ProjeKir = cbProje->isChecked();
        options.ProjeStr = neProje->text();
    }
}

SerialOptionControls::SerialOptionControls(QWidget* parent, QFormLayout* layout, const QString& suffix, bool cellBox)
{
    chbSeri2 =
        StockCheckBox(parent, QStringLiteral("chbSeri2") + suffix, QStringLiteral("Palsode Seri-2 Dikkate Alınsın"));
    layout->addRow(chbSeri2);
    if (cellBox) {
        chbHucreKirilim = StockCheckBox(parent, QStringLiteral("chbHucreKirilim") + suffix,
                                        QStringLiteral("Palsode Hücre Kodu Dikkate Alınsın"));
        layout->addRow(chbHucreKirilim);
    }
    seriPzv = new forms::TRadioGroup(parent);
    seriPzv->setObjectName(QStringLiteral("SeriPzv") + suffix);
    seriPzv->SetColumns(2);
    seriPzv->SetItems({QStringLiteral("Hepsi"), QStringLiteral("Bakiye Verenler")});
    seriPzv->SetItemIndex(0);
    seriPzv->setEnabled(false);
    layout->addRow(seriPzv);
    // The boxes that the separate mode closes; the mode's own box stays outside, so that it can be unchecked.
    pnlSeriliParam = new QWidget(parent);
    pnlSeriliParam->setObjectName(QStringLiteral("pnlSeriliParam"));
    auto* panel = new QVBoxLayout(pnlSeriliParam);
    panel->setContentsMargins(0, 0, 0, 0);
    chbSadeceGirisSeri = StockCheckBox(pnlSeriliParam, QStringLiteral("chbSadeceGirisSeri") + suffix,
                                       QStringLiteral("Sadece Girişte Seri Takibi Yapılan Stoklar da Palsoedilsin"));
    chbTekStokHar = StockCheckBox(pnlSeriliParam, QStringLiteral("chbTekStokHar") + suffix,
                                  QStringLiteral("Seri Kadar Stok Hareket Atılmasın"));
    chbEksiBakiye = StockCheckBox(pnlSeriliParam, QStringLiteral("chbEksiBakiyePalsoedilsin") + suffix,
                                  QStringLiteral("Eksi Bakiyeliler Palsoedilsin"));
    for (QWidget* box : {static_cast<QWidget*>(chbSadeceGirisSeri), static_cast<QWidget*>(chbTekStokHar),
                         static_cast<QWidget*>(chbEksiBakiye)})
        panel->addWidget(box);
    layout->addRow(pnlSeriliParam);
    chbSeriStokAyri = StockCheckBox(parent, QStringLiteral("chbSeriStokAyri") + suffix,
                                    QStringLiteral("Stok ve Seri Bakiyesi Ayrı Bağlantısız Olarak Aktarılsın"));
    layout->addRow(chbSeriStokAyri);
}

void SerialOptionControls::Localize()
{
    chbTekStokHar->setToolTip(core::MesajGetir(TekStokHarHint));
    seriPzv->SetItems({core::MesajGetir(AllSerials), core::MesajGetir(SerialsWithBalance)});
    seriPzv->SetItemIndex(0);
}

void SerialOptionControls::SeparateClicked(const QString& note)
{
    const bool separate = chbSeriStokAyri->isChecked();
    if (separate) {
        core::ShowVorelkMesaj(note, core::MessageKind::Error);
        chbEksiBakiye->setChecked(false);
        chbSadeceGirisSeri->setChecked(false);
    }
    chbTekStokHar->setChecked(true);
    pnlSeriliParam->setEnabled(!separate);
    seriPzv->setEnabled(separate);
}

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

QCheckBox* StockCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

bool NewerVersion()
{
    return core::OnayliSurumKontrol(ProjectVersion[0], ProjectVersion[1], ProjectVersion[2], false);
}

bool ProjectsShown()
{
    return NewerVersion() && StockSession().Proje_Uygulamasi() == QLatin1Char('E');
}

bool DetailShown(int malTur)
{
    const erp::TG_VClass& session = StockSession();
    return (malTur == MalTur::Fifo || malTur == MalTur::Lifo) && !session.EsnekYapVarMi() &&
           session.Local_Depo() != QLatin1Char('E');
}

QChar DovMuh()
{
    const QChar setting = StockSession().Dovizli_Muhasebe();
    return setting.isNull() || setting == QLatin1Char(' ') ? QLatin1Char('T') : setting;
}

void OracleSortArea()
{
    if (StockSession().DataBaseType() != core::TDataBaseType::dtOracle)
        return;
    data::TXQuery query;
    query.Execute(QStringLiteral("BEGIN\rEXECUTE IMMEDIATE ") +
                  core::Trnk(QStringLiteral("ALTER SESSION SET SORT_AREA_SIZE=200000000")) + QStringLiteral(";\rEND;"));
}

std::unique_ptr<TYTLColumn> StockMovementColumns(bool firmaYTLBol)
{
    const auto plain = static_cast<short>(Rounding::Plain);
    auto columns = std::make_unique<TYTLColumn>();
    for (const char* column : {"STHAR_NF", "STHAR_BF", "STHAR_IAF"})
        columns->AddYTLCol(QLatin1String(column),
                           YTLExpression(QStringLiteral("STHAR.") + QLatin1String(column), plain));
    const QString discount = YTLExpression(QStringLiteral("STHAR.STHAR_SATISK"), plain);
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
        columns->AddYTLCol(QStringLiteral("STHAR_DOVFIAT"),
                           QStringLiteral("(CASE WHEN STHAR.STHAR_DOVTIP=") +
                               QString::number(StockSession().Firma_Dov_Tipi()) + QStringLiteral(" THEN ") +
                               YTLExpression(QStringLiteral("STHAR.STHAR_DOVFIAT"), plain) +
                               QStringLiteral(" ELSE STHAR.STHAR_DOVFIAT END)"));
    }
    return columns;
}

QWidget* AddRestrictionTab(QTabWidget& pages, RestrictionModel& model, const QString& name)
{
    auto* tab = forms::TTabSheet::AddTo(pages, name + QStringLiteral("_Tab"), QStringLiteral("Stok Kısıtları"), 0);
    auto* layout = new QVBoxLayout(tab);
    data::TXQuery cards;
    cards.RecSQL(QStringLiteral("SELECT * FROM STSABIT WHERE 1 = 2"));
    model.LoadLanguage();
    model.Activate(cards, {}, QStringLiteral("STSABIT"));

    // One row per condition: and/or, field, operator and value, kept in the model as they change.
    auto* grid = new QTableWidget(0, 4, tab);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({model.RestrictionTitles().value(0), model.RestrictionTitles().value(2),
                                     model.RestrictionTitles().value(3), model.RestrictionTitles().value(4)});
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    const auto addRow = [grid, &model] {
        const int row = grid->rowCount();
        grid->insertRow(row);
        if (row + 1 > model.RowCount())
            model.AppendRow();
        auto* andOr = new QComboBox(grid);
        andOr->addItems(model.AndOrItems());
        auto* field = new QComboBox(grid);
        field->addItems(model.FieldItems());
        field->setCurrentIndex(-1);
        auto* op = new QComboBox(grid);
        op->addItems(model.OperatorItems());
        op->setCurrentIndex(-1);
        grid->setCellWidget(row, 0, andOr);
        grid->setCellWidget(row, 1, field);
        grid->setCellWidget(row, 2, op);
        grid->setItem(row, 3, new QTableWidgetItem);
        const int modelRow = row + 1;
        QObject::connect(andOr, &QComboBox::currentTextChanged, grid,
                         [&model, modelRow](const QString& text) { model.StoreAndOr(modelRow, text); });
        QObject::connect(field, &QComboBox::currentTextChanged, grid,
                         [&model, modelRow](const QString& text) { model.StoreField(modelRow, text); });
        QObject::connect(op, &QComboBox::currentIndexChanged, grid, [&model, modelRow](int index) {
            if (index < 0)
                return;
            const int kind = index <= otNotEquals ? index : (index == otNotEquals + 1 ? otNull : otNotNull);
            model.StoreOperator(modelRow, static_cast<TOperatorType>(kind));
        });
    };
    addRow();
    QObject::connect(grid, &QTableWidget::itemChanged, grid, [grid, &model, addRow](QTableWidgetItem* item) {
        if (item->column() != 3)
            return;
        model.StoreValue(item->row() + 1, ColValue1, item->text());
        if (item->row() == grid->rowCount() - 1 && !item->text().isEmpty())
            addRow();
    });
    return tab;
}

QString RestrictionText(const RestrictionModel& model)
{
    return model.SQLTxt();
}

} // namespace transfer::stock
