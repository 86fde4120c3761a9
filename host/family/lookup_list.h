// The family's lookup list: the rows of a table in its columns, under a restriction, searched as the user types,
// with single or multiple choice; registered as the lookup entries of the lookup library, the user list and the
// currency list among them.
#pragma once

#include "forms/control_session.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace core {
struct LookupRequest;
}

namespace family {

// What a list shows: the rows read for it under the column titles, the key column first.
struct ListRows {
    QString caption;
    QStringList titles;
    std::vector<QStringList> rows;
    // The columns a single choice gives back, joined by ";".
    int returnColumns = 1;
    // For a multiple choice, the first-column values that start ticked.
    QStringList ticked;
};

// The rows of a table's columns under a restriction, each text trimmed; the columns are those that name a field.
ListRows ReadListRows(const QString& table, const QStringList& fields, const QStringList& titles,
                      const QString& restriction);

class LookupList : public QDialog {
    Q_OBJECT
public:
    LookupList(const forms::LookupRequest& request, bool multiple, QWidget* parent = nullptr);
    LookupList(ListRows list, bool multiple, QWidget* parent = nullptr);

    // Shows only the rows that hold the text in one of their columns, letter case ignored.
    void Search(const QString& text);
    // Single choice: the current row's first return columns joined by ";". Multiple choice: the first column of
    // the checked rows joined by ",". Empty when nothing is chosen.
    QString Result() const;
    QTableWidget* Rows() const { return rows_; }
    QLineEdit* SearchEdit() const { return search_; }

private:
    void Fill(const ListRows& list);

    bool multiple_;
    int returnColumns_;
    QLineEdit* search_;
    QTableWidget* rows_;
};

// The list of a lookup request of the framework's bridges: the key and every later column that names a field.
ListRows ListOf(const core::LookupRequest& request);

// Shows the list and gives the choice; a list without rows says so instead and gives nothing.
QString ChooseFromList(ListRows list, bool multiple);

// Registers the lookup library with its single-choice and multiple-choice entries, the bridges' table lookups
// ("RCall", "RCallExtended"), the user list and the currency list.
void RegisterLookupListEntries();

} // namespace family
