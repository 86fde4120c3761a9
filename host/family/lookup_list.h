// The family's lookup list: the rows of a table in up to five columns, under a restriction, searched as the user
// types, with single or multiple choice; registered as the lookup entries of the lookup library.
#pragma once

#include "forms/control_session.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace family {

class LookupList : public QDialog {
    Q_OBJECT
public:
    LookupList(const forms::LookupRequest& request, bool multiple, QWidget* parent = nullptr);

    // Shows only the rows that hold the text in one of their columns, letter case ignored.
    void Search(const QString& text);
    // Single choice: the current row's first return columns joined by ";". Multiple choice: the first column of
    // the checked rows joined by ",". Empty when nothing is chosen.
    QString Result() const;
    QTableWidget* Rows() const { return rows_; }
    QLineEdit* SearchEdit() const { return search_; }

private:
    void Fill(const forms::LookupRequest& request);

    bool multiple_;
    int returnColumns_;
    QLineEdit* search_;
    QTableWidget* rows_;
};

// Registers the lookup library with its single-choice and multiple-choice entries.
void RegisterLookupListEntries();

} // namespace family
