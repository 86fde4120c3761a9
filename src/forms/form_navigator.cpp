/*
 * Builds a form's record toolbar: a row of buttons made from one table, then a line that names the
 * database and the company. A click only goes out as ButtonClicked with the button's index; no
 * record is touched here. That index is at once the row in the table, the button's tag, its slot
 * in buttons_ and the number that SetButtonEnable and SetButtonVisible take. Hints and labels are
 * filled once, in the constructor, so they keep what the session said at that moment.
 */
#include "forms/form_navigator.h"

#include "forms/control_session.h"
#include "forms/vrn_label.h"
#include "platform/ui/control_properties.h"

#include <QBoxLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace forms {

namespace {

// A row's place is its index and must match NavigatorButton: moving "ToolBtnPost" from place 6
// would change the tag and the number its click sends.
struct ButtonRow {
    const char* name;
    int hintMessage; // common message
    QStyle::StandardPixmap picture;
};

// In the order of their index.
constexpr ButtonRow Buttons[NavigatorButtonCount] = {{"ToolBtnFirst", 30, QStyle::SP_MediaSkipBackward},
                                                     {"ToolBtnPrior", 31, QStyle::SP_MediaSeekBackward},
                                                     {"ToolBtnNext", 32, QStyle::SP_MediaSeekForward},
                                                     {"ToolBtnLast", 33, QStyle::SP_MediaSkipForward},
                                                     {"ToolBtnInsert", 34, QStyle::SP_FileIcon},
                                                     {"ToolBtnDelete", 35, QStyle::SP_TrashIcon},
                                                     {"ToolBtnPost", 36, QStyle::SP_DialogSaveButton},
                                                     {"ToolBtnCancel", 37, QStyle::SP_DialogCancelButton},
                                                     {"ToolBtnUser", 1550, QStyle::SP_DirHomeIcon},
                                                     {"ToolBtnLastValue", 853, QStyle::SP_BrowserReload},
                                                     {"ToolBtnLog", 1648, QStyle::SP_FileDialogDetailedView},
                                                     {"ToolBtnTag", 5015, QStyle::SP_FileDialogInfoView},
                                                     {"ToolBtnLink", 6155, QStyle::SP_FileLinkIcon},
                                                     {"ToolBtnLock", 6197, QStyle::SP_MessageBoxWarning},
                                                     {"ToolBtnDataImport", 6148, QStyle::SP_DialogOpenButton}};

// Cuts the database name and the value beside it to 20 characters each, without a mark; a
// shortened company name ends in " ..." instead.
constexpr int NameLimit = 20;
constexpr int CompanyLimit = 50;

} // namespace

// Child widgets are created with a parent, so Qt deletes them with the navigator and the members
// are plain pointers.
TVorelkFormNavigator::TVorelkFormNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbDbNav"));
    layout->addWidget(bar);
    const ControlSession& session = CurrentControlSession();
    for (int index = 0; index < NavigatorButtonCount; ++index) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(Buttons[index].name));
        platform::ui::SetComponentTag(*button, index);
        button->setToolTip(session.CommonMessage(Buttons[index].hintMessage));
        button->setIcon(style()->standardIcon(Buttons[index].picture));
        bar->addWidget(button);
        // The index is captured by value because the loop variable is gone when a click arrives.
        // With the navigator as context, the connection ends when it is destroyed.
        connect(button, &QToolButton::clicked, this, [this, index] { emit ButtonClicked(index); });
        buttons_[index] = button;
    }
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("pnlStbar"));
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(4, 0, 0, 0);
    // Pairs the address of each label member with its object name, so one loop creates the label
    // and stores it. FillInformation uses all three pointers unchecked and must therefore come
    // after this loop.
    for (auto [label, name] : {std::pair{&dbType_, "NlblDbType"}, std::pair{&dbName_, "NlblDbname"},
                               std::pair{&companyDesc_, "NlblCompanyDesc"}}) {
        *label = new TVrnLabel(line);
        (*label)->setObjectName(QString::fromLatin1(name));
        lineLayout->addWidget(*label);
    }
    lineLayout->addStretch();
    // The stretch of 1 gives the spare width to the line; the toolbar, with 0, keeps to its own
    // size.
    layout->addWidget(line, 1);
    created_ = true;
    FillInformation();
}

void TVorelkFormNavigator::FillInformation()
{
    const ControlSession::DatabaseInfo info = CurrentControlSession().Database();
    const QString type = info.oracle ? QStringLiteral("ORACLE") : QStringLiteral("MSSQL");
    // Oracle is shown by its user, the other type by its database name.
    const QString name = (info.oracle ? info.databaseUser : info.databaseName).left(NameLimit);
    QString company = info.companyName;
    // A name of 60 characters becomes its first 50 and " ...", 54 in all; one of exactly 50 stays
    // whole.
    if (company.size() > CompanyLimit)
        company = company.left(CompanyLimit) + QStringLiteral(" ...");
    dbType_->SetCaption(type + QStringLiteral(" | "));
    dbName_->SetCaption(name + QStringLiteral(" / ") + info.value.left(NameLimit) + QStringLiteral(" | "));
    companyDesc_->SetCaption(company);
}

void TVorelkFormNavigator::SetButtonEnable(int index, bool enable)
{
    // An index outside 0 to 14 is ignored here, whereas Button() throws std::out_of_range for it.
    if (index >= 0 && index < NavigatorButtonCount)
        buttons_[index]->setEnabled(enable);
}

void TVorelkFormNavigator::SetButtonVisible(int index, bool visible)
{
    if (index >= 0 && index < NavigatorButtonCount)
        buttons_[index]->setVisible(visible);
}

// The form owns the panel and the panel owns the navigator, so the returned pointer is valid only
// while they live.
TVorelkFormNavigator* TVorelkFormNavigator::CreateInstance(QWidget& form)
{
    auto* panel = new QWidget(&form);
    panel->setObjectName(QStringLiteral("pnlNavFrame"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* navigator = new TVorelkFormNavigator(panel);
    panelLayout->addWidget(navigator);
    // Only a box layout can take the panel at position 0. With another layout, or none, the cast
    // gives null and the panel is just a child of the form.
    if (auto* box = qobject_cast<QBoxLayout*>(form.layout()))
        box->insertWidget(0, panel);
    // SetButtonVisible does not bring the panel up: its buttons appear only once the panel itself
    // is shown.
    panel->hide();
    return navigator;
}

} // namespace forms
