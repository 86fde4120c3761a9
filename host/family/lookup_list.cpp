/*
 * Reads rows of a table into a ListRows, shows them in a searchable dialog and gives the choice
 * back as one string. The library entries at the end differ in how they fill the ListRows; they
 * meet in ChooseFromList, which builds a LookupList, runs it modally and asks it for its Result.
 * The first column is the key: it carries the tick boxes and is the whole answer of a multiple
 * choice. An empty answer stands for a cancelled dialog as well as for nothing chosen.
 */
#include "family/lookup_list.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "forms/form_session.h"
#include "forms/lookup_entries.h"
#include "platform/library.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace family {

namespace {

using core::Module;

constexpr core::Message OkCaption{Module::Vorelk, 44};
constexpr core::Message CancelCaption{Module::Vorelk, 25};
constexpr core::Message NothingToList{Module::Vorelk, 9701};
constexpr core::Message CurrencyNumberTitle{Module::Vorelk, 9702};
constexpr core::Message CurrencyNameTitle{Module::Vorelk, 9703};
constexpr core::Message CurrencyShortNameTitle{Module::Vorelk, 9704};
constexpr core::Message CurrencyListCaption{Module::Vorelk, 9705};

// The users of the record scope, by number; their names are kept scrambled.
const QString UserTable = QStringLiteral("KULLANP");
const QString UserNumber = QStringLiteral("KULLANICI_NO");
const QString UserName = QStringLiteral("KULLANICI_ISIM");
// The currencies of the system database; the local currency (0) has no row.
const QString CurrencyTable = QStringLiteral("KUR");

ListRows ListOf(const forms::LookupRequest& request)
{
    QStringList fields;
    QStringList titles;
    // The columns end at the first empty field name, so a named one behind a gap is not read,
    // unlike the bridges' requests below, where gaps are skipped.
    for (std::size_t i = 0; i < request.fields.size() && !request.fields[i].isEmpty(); ++i) {
        fields << request.fields[i];
        titles << request.titles[i];
    }
    ListRows list = ReadListRows(request.table, fields, titles, request.restriction);
    list.caption = request.caption.isEmpty() ? request.table : request.caption;
    // At least the key column is returned, also for a returnFieldId of 0.
    list.returnColumns = std::max(1, request.returnFieldId);
    return list;
}

QString Text(core::Message message)
{
    return core::MesajGetir(message);
}

} // namespace

ListRows ReadListRows(const QString& table, const QStringList& fields, const QStringList& titles,
                      const QString& restriction)
{
    ListRows list;
    // A missing or empty title falls back to the field name; titles may be shorter than fields
    // because value() gives an empty string past the end.
    for (qsizetype i = 0; i < fields.size(); ++i)
        list.titles << (titles.value(i).isEmpty() ? fields[i] : titles[i]);
    // Without columns there is no query to build; the empty list makes ChooseFromList report that
    // there is nothing to list.
    if (fields.isEmpty())
        return list;
    // The table, its columns and the restriction come from the calling form's design.
    QString sql = QStringLiteral("SELECT ") + fields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table;
    if (!restriction.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + restriction;
    data::TXQuery query;
    query.SetSQL(sql);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        QStringList row;
        for (int col = 0; col < static_cast<int>(fields.size()); ++col)
            row << query.Fields(col).AsString().trimmed();
        list.rows.push_back(row);
    }
    return list;
}

ListRows ListOf(const core::LookupRequest& request)
{
    QStringList fields{request.key.name};
    QStringList titles{request.key.title};
    // The key is in already; a column without a name is passed over together with its title, which
    // keeps both lists in step.
    for (const core::LookupColumn& column : request.columns)
        if (!column.name.isEmpty()) {
            fields << column.name;
            titles << column.title;
        }
    ListRows list = ReadListRows(request.tableName, fields, titles, request.restriction);
    list.caption = request.caption.isEmpty() ? request.tableName : request.caption;
    list.returnColumns = std::max(1, static_cast<int>(request.returnFieldId));
    return list;
}

QString ChooseFromList(ListRows list, bool multiple)
{
    if (list.rows.empty()) {
        core::ShowVorelkMesaj(list.caption + QStringLiteral("\r\n") + Text(NothingToList),
                              core::MessageKind::Information);
        return QString();
    }
    LookupList shown(std::move(list), multiple, QApplication::activeWindow());
    if (shown.exec() != QDialog::Accepted)
        return QString();
    return shown.Result();
}

LookupList::LookupList(const forms::LookupRequest& request, bool multiple, QWidget* parent)
    : LookupList(ListOf(request), multiple, parent)
{
}

LookupList::LookupList(ListRows list, bool multiple, QWidget* parent)
    : QDialog(parent), multiple_(multiple), returnColumns_(std::max(1, list.returnColumns))
{
    setObjectName(QStringLiteral("LookupList"));
    setWindowTitle(list.caption);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtAra"));
    search_->setClearButtonEnabled(true);
    rows_ = new QTableWidget(this);
    rows_->setObjectName(QStringLiteral("grdRehber"));
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    const forms::FormSession& session = forms::CurrentFormSession();
    // The buttons keep Qt's own captions when the session has no text for them.
    for (const auto& [button, message] :
         {std::pair{QDialogButtonBox::Ok, OkCaption}, {QDialogButtonBox::Cancel, CancelCaption}})
        if (const QString text = session.Text(message); !text.isEmpty())
            buttons->button(button)->setText(text);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(rows_);
    layout->addWidget(buttons);
    connect(search_, &QLineEdit::textChanged, this, &LookupList::Search);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // In a multiple choice a double click does not close the dialog, since the ticks are the
    // answer and more may follow.
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!multiple_)
            accept();
    });
    Fill(list);
    // Column widths are measured from the cells, so this has to come after Fill.
    rows_->resizeColumnsToContents();
    rows_->horizontalHeader()->setStretchLastSection(true);
    resize(std::max(sizeHint().width(), 480), 360);
}

void LookupList::Fill(const ListRows& list)
{
    const int columns = static_cast<int>(list.titles.size());
    rows_->setColumnCount(columns);
    rows_->setHorizontalHeaderLabels(list.titles);
    for (const QStringList& values : list.rows) {
        const int row = rows_->rowCount();
        rows_->insertRow(row);
        for (int col = 0; col < columns; ++col) {
            // Each cell gets an item, with empty text when a row is shorter than the titles;
            // Search and Result use the items without a null check.
            auto* cell = new QTableWidgetItem(values.value(col));
            if (col == 0 && multiple_) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                // Setting a state is what makes the box appear. The comparison is by exact text,
                // so a value of "01" does not tick a row whose key reads "1".
                cell->setCheckState(list.ticked.contains(values.value(0)) ? Qt::Checked : Qt::Unchecked);
            }
            rows_->setItem(row, col, cell);
        }
    }
    if (rows_->rowCount() > 0)
        rows_->setCurrentCell(0, 0);
}

void LookupList::Search(const QString& text)
{
    const QString wanted = text.trimmed();
    int first = -1;
    for (int row = 0; row < rows_->rowCount(); ++row) {
        // An empty search matches at once, which shows the hidden rows again; otherwise the
        // columns are tried until one holds the text.
        bool match = wanted.isEmpty();
        for (int col = 0; !match && col < rows_->columnCount(); ++col)
            match = rows_->item(row, col)->text().contains(wanted, Qt::CaseInsensitive);
        rows_->setRowHidden(row, !match);
        if (match && first < 0)
            first = row;
    }
    // When nothing matches, the current row stays where it was though hidden; Result checks for
    // that and gives nothing.
    if (first >= 0)
        rows_->setCurrentCell(first, 0);
}

QString LookupList::Result() const
{
    if (multiple_) {
        QStringList chosen;
        // Hidden rows count too, so values can be ticked under one search and then under another
        // and still come back together: ticks on 10 and 25 give "10,25".
        for (int row = 0; row < rows_->rowCount(); ++row)
            if (rows_->item(row, 0)->checkState() == Qt::Checked)
                chosen << rows_->item(row, 0)->text();
        return chosen.join(QLatin1Char(','));
    }
    const int row = rows_->currentRow();
    if (row < 0 || rows_->isRowHidden(row))
        return QString();
    QStringList values;
    // Asking for more columns than there are gives those there are. With two return columns, the
    // row 120, Cash, Main gives "120;Cash".
    for (int col = 0; col < std::min(returnColumns_, rows_->columnCount()); ++col)
        values << rows_->item(row, col)->text();
    return values.join(QLatin1Char(';'));
}

void RegisterLookupListEntries()
{
    // Other entries of the same library may be registered already; they stay.
    const auto existing = platform::FindLibrary(forms::LookupLibraryFile);
    platform::Library library = existing ? *existing : platform::Library(forms::LookupLibraryFile);
    library.Add(forms::ShowRehberEntry,
                [](const forms::LookupRequest& request) { return ChooseFromList(ListOf(request), false); });
    library.Add(forms::SelectMultipleEntry,
                [](const forms::LookupRequest& request) { return ChooseFromList(ListOf(request), true); });
    // The bridges ask with columns 6 to 10 through "RCallExtended"; both show the same list.
    const auto tableLookup = [](const core::LookupRequest& request, QString& answer, core::DataGlobalRef) {
        // Cancelling overwrites the answer with an empty string; what the caller passed in is not
        // kept.
        answer = ChooseFromList(ListOf(request), false);
    };
    library.Add(core::RCallEntry, tableLookup);
    library.Add(core::RCallExtendedEntry, tableLookup);
    // A multiple choice of the same list, the values given starting ticked; the answer joins the chosen by ",".
    library.Add(core::SelectMultipleValueFromLookUpByValuesEntry,
                [](core::DataGlobalRef, const core::LookupRequest& request, std::int32_t, QString& answer) {
                    ListRows list = ListOf(request);
                    // The values have to match the trimmed key texts to start ticked; the plain
                    // SelectMultiple entry leaves this list empty and starts with no ticks.
                    list.ticked = request.values;
                    answer = ChooseFromList(std::move(list), true);
                });
    library.Add(core::RCallKullaniciEntry, [](const QString& numberTitle, const QString& nameTitle,
                                              const QString& caption, const QString& restriction, std::uint8_t,
                                              QString& answer, core::DataGlobalRef) {
        ListRows users = ReadListRows(UserTable, {UserNumber, UserName}, {numberTitle, nameTitle}, restriction);
        // The names are converted before the dialog takes the rows, so display and search both
        // work on the converted text. The restriction ran earlier, in the database, against the
        // stored form. Index 1 is present because two fields were asked for.
        for (QStringList& user : users.rows)
            core::ScrambleText10(user[1], false);
        users.caption = caption;
        answer = ChooseFromList(std::move(users), false);
    });
    library.Add(core::ShowDovizRehberEntry, [](core::DataGlobalRef, QString& answer) {
        // returnColumns is left at 1 here, as for the user list, so the answer is the number in
        // the first column and not a name.
        ListRows currencies =
            ReadListRows(CurrencyTable, {QStringLiteral("SIRA"), QStringLiteral("ISIM"), QStringLiteral("KISA_ISIM")},
                         {Text(CurrencyNumberTitle), Text(CurrencyNameTitle), Text(CurrencyShortNameTitle)}, QString());
        currencies.caption = Text(CurrencyListCaption);
        answer = ChooseFromList(std::move(currencies), false);
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
