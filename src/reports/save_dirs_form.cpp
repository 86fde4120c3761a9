// The report save folders form, context help and the report identifier.
#include "reports/save_dirs_form.h"

#include "core/bridges.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "forms/form_session.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// The program number of the form while it is active.
constexpr int SaveFoldersProgram = 75;

// The number is passed positive and negated here, so Common(568) asks MesajGetir for message -568.
QString Common(int number)
{
    return core::MesajGetir(-number, -1);
}

// The value the last lookup left, copied into the edit unless the user cancelled.
void TakeLookup(QLineEdit& edit)
{
    // The lookup result is parted by semicolons and its first part goes into the edit: "12;ABC"
    // gives "12". The click handlers blank the result before they open a lookup, so an empty first
    // part means that nothing was chosen and the edit keeps its text.
    const QString chosen = core::RehberSonucu().section(QLatin1Char(';'), 0, 0);
    if (!chosen.isEmpty())
        edit.setText(chosen);
}

// The table lives in the system database.
QString SaveFolders()
{
    return core::CrossDBTableName(QStringLiteral("VORELK"), SaveFoldersTable);
}

// True when RecSQL finds a row; Post checks a typed user and company with it before it writes.
bool Exists(const QString& sql)
{
    data::TXQuery query;
    return query.RecSQL(sql);
}

} // namespace

// Builds the widgets and wires their signals without reading the table; FormCreate fills the grid
// later.
TRapSaveForm::TRapSaveForm()
{
    setObjectName(QStringLiteral("RapSaveForm"));
    setWindowTitle(QStringLiteral("Rapor Saklama Seçenekleri"));
    setProperty("tag", -9645);
    auto* layout = new QVBoxLayout(this);
    RapSvDir_Grid = new QTableWidget(0, 3, this);
    RapSvDir_Grid->setObjectName(QStringLiteral("RapSvDir_Grid"));
    RapSvDir_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RapSvDir_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RapSvDir_Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(RapSvDir_Grid, 1);
    auto* form = new QFormLayout;
    // An edit with its caption and, when named, its lookup button beside it.
    const auto edit = [&](QLineEdit*& field, const char* name, const char* label, int tag,
                          QPushButton* lookup = nullptr) {
        // `field` refers to the member pointer itself, so this assignment is what sets KulNo,
        // Sirket and Dizin.
        field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        // FormCreate finds the caption by this name, "KulNoLbl" for KulNo, and takes the column
        // title from it, so the suffix must stay the same in both places.
        caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Lbl"));
        caption->setProperty("tag", -tag);
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        if (lookup)
            row->addWidget(lookup);
        form->addRow(caption, row);
    };
    auto* userLookup = new QPushButton(QStringLiteral("..."), this);
    userLookup->setObjectName(QStringLiteral("KullReh"));
    auto* companyLookup = new QPushButton(QStringLiteral("NR"), this);
    companyLookup->setObjectName(QStringLiteral("SirketRehBtn"));
    edit(KulNo, "KulNo", "Kullanici No", 9646, userLookup);
    KulIsim = new QLineEdit(this);
    KulIsim->setObjectName(QStringLiteral("KulIsim"));
    KulIsim->setReadOnly(true);
    form->addRow(QString(), KulIsim);
    connect(userLookup, &QPushButton::clicked, this, [this] {
        // Without this, a cancelled lookup would leave an earlier choice behind for TakeLookup to
        // copy.
        core::SetRehberSonucu(QString());
        const core::TBasisClass* session = core::CurrentSession();
        core::RCall_Kullanici(Common(568), Common(580), Common(591), session ? session->WhereXValue() : QString(), 0);
        TakeLookup(*KulNo);
        // setText does not emit editingFinished, so the name of a user taken from the lookup must
        // be refreshed explicitly.
        ShowUserName();
    });
    edit(Sirket, "Sirket", "Şirket", 9647, companyLookup);
    connect(companyLookup, &QPushButton::clicked, this, [this] {
        core::SetRehberSonucu(QString());
        core::ShowRehber(QStringLiteral("SIRKETLER30"), {QStringLiteral("SIRKET"), QStringLiteral("Sirket"), 1}, {},
                         QStringLiteral("Sirket Rehberi"), QString(), 0, {}, false);
        TakeLookup(*Sirket);
    });
    edit(Dizin, "Dizin", "Dizin", 9648);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    // Post returns a bool and does not fit the pointer type of this table, so a null action stands
    // for it in the click handler.
    const struct {
        const char* name;
        const char* caption;
        int tag;
        void (TRapSaveForm::*action)();
    } rows[] = {{"EkleBtn", "Ekle", 9649, &TRapSaveForm::AddRow},
                {"SilBtn", "Sil", 9650, &TRapSaveForm::DeleteRow},
                {"OkBtn", "Kaydet", 9651, nullptr},
                {"IptBtn", "İptal", 9618, &TRapSaveForm::Cancel}};
    for (const auto& row : rows) {
        auto* button = new QPushButton(QString::fromUtf8(row.caption), this);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setProperty("tag", -row.tag);
        // Copied by value, because the handler runs after `rows` has gone out of scope.
        const auto action = row.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (action)
                (this->*action)();
            else
                Post();
            KulNo->setFocus();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(RapSvDir_Grid, &QTableWidget::currentCellChanged, this, [this](int row) { ShowRow(row); });
    connect(KulNo, &QLineEdit::editingFinished, this, [this] { ShowUserName(); });
}

void TRapSaveForm::FormCreate()
{
    // The titles follow the column order user, company, folder, which Reload fills in the same
    // order.
    QStringList titles;
    for (const QLineEdit* field : {KulNo, Sirket, Dizin})
        titles << findChild<QLabel*>(field->objectName() + QStringLiteral("Lbl"))->text();
    RapSvDir_Grid->setHorizontalHeaderLabels(titles);
    Reload();
    forms::CurrentFormSession().SetRunningProgram(SaveFoldersProgram);
}

// Rebuilds the grid from the table and ends a pending insertion; Post and DeleteRow call it after
// writing, so the grid shows what the table then holds.
void TRapSaveForm::Reload()
{
    RapSvDir_Grid->setRowCount(0);
    data::TXQuery query;
    query.AddSQL(QStringLiteral("SELECT KULL_NO, SIRKET, DIZIN FROM ") + SaveFolders() +
                 QStringLiteral(" ORDER BY KULL_NO, SIRKET"));
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const int row = RapSvDir_Grid->rowCount();
        RapSvDir_Grid->insertRow(row);
        // The grid columns follow the SELECT: 0 user, 1 company, 2 folder. ShowRow, Post and
        // DeleteRow address them by these numbers.
        for (int c = 0; c < 3; ++c)
            RapSvDir_Grid->setItem(row, c, new QTableWidgetItem(query.Fields(c).AsString()));
    }
    inserting_ = false;
    // Making the first row current fills the edits through currentCellChanged. An empty grid has
    // no row to make current, so the edits are cleared directly.
    if (RapSvDir_Grid->rowCount() > 0)
        RapSvDir_Grid->setCurrentCell(0, 0);
    else
        ShowRow(-1);
}

// Copies a grid row into the edits; row -1, or a cell without an item, gives empty text.
void TRapSaveForm::ShowRow(int row)
{
    const auto text = [&](int c) {
        const QTableWidgetItem* item = row >= 0 ? RapSvDir_Grid->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    KulNo->setText(text(0));
    Sirket->setText(text(1));
    Dizin->setText(text(2));
    ShowUserName();
}

void TRapSaveForm::ShowUserName()
{
    bool number = false;
    // Text that is not a whole number runs no query and clears the name, just as an unknown user
    // does.
    const int user = KulNo->text().trimmed().toInt(&number);
    data::TXQuery query;
    if (number &&
        query.RecSQL(QStringLiteral("SELECT KULLANICI_ISIM FROM KULLANP WHERE KULLANICI_NO = %1").arg(user))) {
        QString name = query.Fields(0).AsString();
        // The stored name is scrambled; this call makes it readable in place.
        core::ScrambleText10(name, false);
        KulIsim->setText(name);
    } else {
        KulIsim->clear();
    }
}

// Checks user, company and folder in that order and returns at the first that fails, so nothing is
// deleted or written until the three have passed.
bool TRapSaveForm::Post()
{
    bool number = false;
    const int user = KulNo->text().trimmed().toInt(&number);
    if (!number || !Exists(QStringLiteral("SELECT KULLANICI_NO FROM KULLANP WHERE KULLANICI_NO = %1").arg(user))) {
        KulNo->setFocus();
        return false;
    }
    const QString company = Sirket->text().trimmed();
    if (company.isEmpty() ||
        !Exists(QStringLiteral("SELECT SIRKET FROM %1 WHERE SIRKET = %2")
                    .arg(core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30")),
                         core::Trnk(company)))) {
        Sirket->setFocus();
        return false;
    }
    const QString folder = Dizin->text().trimmed();
    // The folder is looked up from the machine the program runs on, so a path that exists only on
    // another one is refused.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        Dizin->setFocus();
        return false;
    }
    data::TXQuery query;
    const int current = RapSvDir_Grid->currentRow();
    // The key itself may have been edited, so the old row is removed by the key still in the grid.
    // Changing user 5 to 7 deletes the row of 5 here and writes one for 7 below. While inserting,
    // the current row is a different record and must stay.
    if (!inserting_ && current >= 0)
        query.Execute(QStringLiteral("DELETE FROM %3 WHERE KULL_NO = %1 AND SIRKET = %2")
                          .arg(RapSvDir_Grid->item(current, 0)->text().toInt())
                          .arg(core::Trnk(RapSvDir_Grid->item(current, 1)->text()), SaveFolders()));
    // A row already stored for the new user and company goes too, so posting replaces its folder
    // and does not add a second row for that pair.
    query.Execute(QStringLiteral("DELETE FROM %3 WHERE KULL_NO = %1 AND SIRKET = %2")
                      .arg(user)
                      .arg(core::Trnk(company), SaveFolders()));
    // The first arg call fills %1; the next fills %2 to %4 in one pass, so a percent sign inside a
    // folder name is not taken for a placeholder.
    query.Execute(QStringLiteral("INSERT INTO %4 (KULL_NO, SIRKET, DIZIN) VALUES (%1, %2, %3)")
                      .arg(user)
                      .arg(core::Trnk(company), core::Trnk(folder), SaveFolders()));
    Reload();
    return true;
}

// Only clears the edits and sets the flag; the table is untouched until Post. The grid keeps its
// current row, which is why Post needs the flag.
void TRapSaveForm::AddRow()
{
    inserting_ = true;
    KulNo->clear();
    Sirket->clear();
    Dizin->clear();
    KulIsim->clear();
}

// Takes the key from the grid and not from the edits, so unsaved typing cannot change which row is
// deleted.
void TRapSaveForm::DeleteRow()
{
    const int current = RapSvDir_Grid->currentRow();
    if (current < 0)
        return;
    data::TXQuery query;
    query.Execute(QStringLiteral("DELETE FROM %3 WHERE KULL_NO = %1 AND SIRKET = %2")
                      .arg(RapSvDir_Grid->item(current, 0)->text().toInt())
                      .arg(core::Trnk(RapSvDir_Grid->item(current, 1)->text()), SaveFolders()));
    Reload();
}

// Brings back the current row's values; with an empty grid the row is -1 and the edits become
// empty.
void TRapSaveForm::Cancel()
{
    inserting_ = false;
    ShowRow(RapSvDir_Grid->currentRow());
}

QString RaporKimligi(const QWidget* Form)
{
    // A missing property gives an invalid QVariant, whose text is empty, so a null form and a form
    // without an identifier look alike to the caller.
    return Form ? Form->property("ReportUniqueID").toString() : QString();
}

void AktifFormYardim(const QString& HelpInfo)
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return;
    // The cast gives null both when no window is active and when the active one is not a framework
    // form; help is then still requested, without a form and with -1, -1.
    auto* form = qobject_cast<forms::TBasisVrnForm*>(QApplication::activeWindow());
    int module = -1, program = -1;
    if (form) {
        module = form->VrnMdlNo();
        program = form->VrnPrgNo();
        // Under this program the module and program numbers come from the form's data and replace
        // the form's own.
        if (session->VorelkPrg() == core::TVorelkProgram::npZXB) {
            module = form->FormData().GetData(QStringLiteral("ZXBMdlNo")).ToInt();
            program = form->FormData().GetData(QStringLiteral("ZXBPrgNo")).ToInt();
        }
    }
    core::ShowVorelkHelp(HelpInfo, form, module, program);
}

} // namespace reports
