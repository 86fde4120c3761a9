// TVorelkFormNavigator: the record toolbar of a form, mirroring the form data module's record buttons, with a
// line naming the database and the company.
#pragma once

#include <QWidget>
#include <array>

class QToolButton;

namespace forms {

class TVrnLabel;

// The navigator's buttons; the index is the button's tag and the record button of the data module it clicks.
enum class NavigatorButton : std::uint8_t {
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Post,
    Cancel,
    User,
    LastValue,
    Log,
    Tag,
    Link,
    Lock,
    DataImport
};
constexpr int NavigatorButtonCount = 15;

class TVorelkFormNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TVorelkFormNavigator(QWidget* parent = nullptr);

    // Puts a hidden panel "pnlNavFrame" at the top of the form, with a navigator in it.
    static TVorelkFormNavigator* CreateInstance(QWidget& form);

    void SetButtonEnable(int index, bool enable);
    void SetButtonVisible(int index, bool visible);
    QToolButton* Button(int index) const { return buttons_.at(index); }
    bool Created() const { return created_; }

    TVrnLabel* DbType() const { return dbType_; }
    TVrnLabel* DbName() const { return dbName_; }
    TVrnLabel* CompanyDesc() const { return companyDesc_; }

signals:
    // A button was clicked: the form data module runs its own record button of that index.
    void ButtonClicked(int index);

private:
    void FillInformation();

    std::array<QToolButton*, NavigatorButtonCount> buttons_{};
    TVrnLabel* dbType_ = nullptr;
    TVrnLabel* dbName_ = nullptr;
    TVrnLabel* companyDesc_ = nullptr;
    bool created_ = false;
};

} // namespace forms
