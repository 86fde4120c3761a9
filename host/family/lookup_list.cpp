#include "family/lookup_list.h"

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

// A column of the request takes part when it names a field.
int ColumnCount(const forms::LookupRequest& request)
{
    int count = 0;
    while (count < static_cast<int>(request.fields.size()) &&
           !request.fields[static_cast<std::size_t>(count)].isEmpty())
        ++count;
    return count;
}

QString Run(const forms::LookupRequest& request, bool multiple)
{
    LookupList list(request, multiple, QApplication::activeWindow());
    if (list.exec() != QDialog::Accepted)
        return QString();
    return list.Result();
}

} // namespace

LookupList::LookupList(const forms::LookupRequest& request, bool multiple, QWidget* parent)
    : QDialog(parent), multiple_(multiple), returnColumns_(std::max(1, request.returnFieldId))
{
    setObjectName(QStringLiteral("LookupList"));
    setWindowTitle(request.caption.isEmpty() ? request.table : request.caption);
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
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!multiple_)
            accept();
    });
    Fill(request);
    rows_->resizeColumnsToContents();
    rows_->horizontalHeader()->setStretchLastSection(true);
    resize(std::max(sizeHint().width(), 480), 360);
}

void LookupList::Fill(const forms::LookupRequest& request)
{
    const int columns = ColumnCount(request);
    rows_->setColumnCount(columns);
    QStringList titles;
    QStringList fields;
    for (int i = 0; i < columns; ++i) {
        const auto index = static_cast<std::size_t>(i);
        fields << request.fields[index];
        titles << (request.titles[index].isEmpty() ? request.fields[index] : request.titles[index]);
    }
    rows_->setHorizontalHeaderLabels(titles);
    if (columns == 0)
        return;
    // The table, its columns and the restriction come from the calling form's design.
    QString sql = QStringLiteral("SELECT ") + fields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + request.table;
    if (!request.restriction.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + request.restriction;
    data::TXQuery query;
    query.SetSQL(sql);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const int row = rows_->rowCount();
        rows_->insertRow(row);
        for (int col = 0; col < columns; ++col) {
            auto* cell = new QTableWidgetItem(query.Fields(col).AsString().trimmed());
            if (col == 0 && multiple_) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(Qt::Unchecked);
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
        bool match = wanted.isEmpty();
        for (int col = 0; !match && col < rows_->columnCount(); ++col)
            match = rows_->item(row, col)->text().contains(wanted, Qt::CaseInsensitive);
        rows_->setRowHidden(row, !match);
        if (match && first < 0)
            first = row;
    }
    if (first >= 0)
        rows_->setCurrentCell(first, 0);
}

QString LookupList::Result() const
{
    if (multiple_) {
        QStringList chosen;
        for (int row = 0; row < rows_->rowCount(); ++row)
            if (rows_->item(row, 0)->checkState() == Qt::Checked)
                chosen << rows_->item(row, 0)->text();
        return chosen.join(QLatin1Char(','));
    }
    const int row = rows_->currentRow();
    if (row < 0 || rows_->isRowHidden(row))
        return QString();
    QStringList values;
    for (int col = 0; col < std::min(returnColumns_, rows_->columnCount()); ++col)
        values << rows_->item(row, col)->text();
    return values.join(QLatin1Char(';'));
}

void RegisterLookupListEntries()
{
    // Other entries of the same library may be registered already; they stay.
    const auto existing = platform::FindLibrary(forms::LookupLibraryFile);
    platform::Library library = existing ? *existing : platform::Library(forms::LookupLibraryFile);
    library.Add(forms::ShowRehberEntry, [](const forms::LookupRequest& request) { return Run(request, false); });
    library.Add(forms::SelectMultipleEntry, [](const forms::LookupRequest& request) { return Run(request, true); });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
