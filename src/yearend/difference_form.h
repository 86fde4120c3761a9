// TFarkListeFrm, the form every difference list descends from: the compared company, the code fields with their
// lookups and checks, the rounding accounts and "Kayıtlara Geçsin", OK's checks and question, and the start of a
// list in its own window and worker.
#pragma once

#include "data/query.h"
#include "transfer/base/transfer_form.h"
#include "yearend/difference_run.h"

#include <QLineEdit>
#include <functional>
#include <vector>

class QCheckBox;
class QFormLayout;
class QGroupBox;

namespace forms {
class TRehberBtn;
}

namespace yearend {

// A lookup list: its table, key column and title, a display column and title, the window's caption, and up to
// three further display columns with their titles.
struct CodeLookup {
    QString table;
    QString keyColumn;
    QString keyTitle;
    QString displayColumn;
    QString displayTitle;
    QString caption;
    std::vector<std::pair<QString, QString>> moreColumns;
};

// A code edit whose leaving checks it: an empty one passes, a typed code must pass its check; a failed check
// keeps the focus there.
class TFarkKodEdit : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    TFarkKodEdit(QWidget* parent, std::function<bool(const QString&)> check)
        : QLineEdit(parent), check_(std::move(check))
    {
    }
    void LeaveControl() override;
    bool Check() const;

private:
    std::function<bool(const QString&)> check_;
};

class TFarkListeFrm : public transfer::TPzvOnSorFrm {
    Q_OBJECT
public:
    QString YuvBorcHesKod() const { return yuvBorcHesKod_->text().trimmed(); }
    QString YuvAlacHesKod() const { return yuvAlacHesKod_->text().trimmed(); }
    bool KayGec() const;

protected:
    // The list's program number (15 to 18) and the accounting-code lookup's texts.
    TFarkListeFrm(int program, const CodeLookup& accountLookup);

    // The list's own message of the confirmation, the window's caption and the list as the inputs stand.
    virtual QString ConfirmationText() const = 0;
    virtual QString ReportCaption() const = 0;
    virtual DifferenceList List() const = 0;
    // Checks of the list's inputs that are not code fields; false moves the focus to the failing one.
    virtual bool CheckOwnInputs() { return true; }

    // The group where a list puts its own inputs, above "Muhasabe Bilgileri".
    QFormLayout* QueryLayout() const { return queryLayout_; }
    QGroupBox* QueryGroup() const { return queryGroup_; }
    // Adds a code field with its lookup button; `check` gets the trimmed, non-empty text. Fields are checked
    // on OK in the order they are added. A non-empty label is shown with message `labelTag` in the session's language.
    TFarkKodEdit* AddCodeField(QFormLayout& layout, const QString& label, int labelTag, const char* name,
                               const char* buttonName, const CodeLookup& lookup,
                               std::function<bool(const QString&)> check);
    // Whether a row for the code exists in a table of the compared company: "SELECT * FROM table WHERE key = 'code'".
    bool CodeExists(const QString& table, const QString& keyColumn, const QString& code);
    bool AccountExists(const QString& code);
    // The query that checks codes, on the compared company.
    data::TXQuery& CheckQuery();

    void FormCreate() override;
    void OkBtnClick() override;
    bool event(QEvent* event) override;

private:
    void StartList();

    int program_;
    int basAy_ = -1;
    CodeLookup accountLookup_;
    QGroupBox* queryGroup_ = nullptr;
    QFormLayout* queryLayout_ = nullptr;
    TFarkKodEdit* yuvBorcHesKod_ = nullptr;
    TFarkKodEdit* yuvAlacHesKod_ = nullptr;
    QCheckBox* cbKayGec_ = nullptr;
    std::vector<TFarkKodEdit*> codeFields_;
    data::TXQuery tmpQ_;
    QString checkCompany_;
};

} // namespace yearend
