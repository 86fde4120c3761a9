/*
 * Runs the main window around one login and one module host. RunDesktop sets up the application,
 * loads the module library and creates the window, whose Open logs in, starts the host, builds the
 * menu and shows the session, in that order. Switching company closes all of that and opens it
 * again with other options, going back to the former ones if the login is refused. A form session
 * placed beside the window positions the program windows and answers their shortcut keys.
 */
#include "app/desktop.h"
#include "app/texts.h"

#include "app/database_login.h"
#include "app/gui_application.h"
#include "app/login.h"
#include "app/module_library.h"
#include "app/program_run.h"

#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "family/family.h"
#include "family/message_box.h"
#include "forms/form_session.h"
#include "shell/module_exports.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTranslator>
#include <QVBoxLayout>
#include <cstdio>

namespace app {

namespace {

// The picture of the module, compiled into its library.
const QString ModulePicture = QStringLiteral(":/transfer/palso.png");

// Opens a connection of its own for each call, so it works without touching the session's. The
// rows are copied out before the connection closes; a statement without a row set gives an empty
// list.
std::vector<platform::db::Row> Rows(const LoginOptions& options, const QString& database, const QString& sql,
                                    const std::vector<platform::db::Parameter>& parameters = {})
{
    const auto connection = platform::db::Connect(DatabaseSettings(options, database));
    const auto result = connection->Run(sql, parameters);
    const auto* rows = result.LastRowSet();
    return rows ? rows->rows : std::vector<platform::db::Row>();
}

// Company, unit and branch to switch to, filled from the system database and the chosen company.
class SwitchDialog : public QDialog {
public:
    // The order matters: companies and unit are filled in before the signals are connected, so
    // that FillBranches runs once rather than at each change. The branch is chosen last, because
    // FillBranches empties that list.
    SwitchDialog(const LoginOptions& options, QWidget* parent) : QDialog(parent), options_(options)
    {
        const Texts text = TextsOf(options);
        setObjectName(QStringLiteral("SwitchDialog"));
        setWindowTitle(text("Şirket, işletme ve şube", "Company, unit and branch"));
        company = new QComboBox(this);
        company->setObjectName(QStringLiteral("Company"));
        unit = new QSpinBox(this);
        unit->setObjectName(QStringLiteral("Unit"));
        unit->setRange(0, 32767);
        branch = new QComboBox(this);
        branch->setObjectName(QStringLiteral("Branch"));
        auto* form = new QFormLayout;
        form->addRow(text("Şirket", "Company"), company);
        form->addRow(text("İşletme", "Business unit"), unit);
        form->addRow(text("Şube", "Branch"), branch);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(text("&Tamam", "&OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(text("&Vazgeç", "&Cancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);

        for (const auto& row :
             Rows(options, QStringLiteral("VORELK"),
                  QStringLiteral("SELECT SIRKET, SIRKETYILI, UNVAN FROM SIRKETLER30 ORDER BY SIRKET")))
            company->addItem(QStringLiteral("%1 (%2) %3").arg(row[0].ToString(), row[1].ToString(), row[2].ToString()),
                             row[0].ToString());
        // findData gives -1 for a company that is not listed; max turns that into the first entry.
        company->setCurrentIndex(std::max(0, company->findData(options.company.trimmed().toUpper())));
        unit->setValue(options.unit.value_or(0));
        connect(company, &QComboBox::currentIndexChanged, this, &SwitchDialog::FillBranches);
        connect(unit, &QSpinBox::valueChanged, this, &SwitchDialog::FillBranches);
        FillBranches();
        branch->setCurrentIndex(std::max(0, branch->findData(options.branch.value_or(0))));
    }

    // Starts from the current options, so that user, language and server stay as they were. With
    // no branch listed, the empty data converts to branch 0.
    LoginOptions Chosen() const
    {
        LoginOptions chosen = options_;
        chosen.company = company->currentData().toString();
        chosen.unit = unit->value();
        chosen.branch = branch->currentData().toInt();
        return chosen;
    }

    QComboBox* company;
    QSpinBox* unit;
    QComboBox* branch;

private:
    // Runs at each change of company or unit. The list is cleared first, so branches of the former
    // choice never remain, even when the query fails. A branch whose AKTIF is null counts as 'H'
    // and is left out.
    void FillBranches()
    {
        branch->clear();
        const QString name = company->currentData().toString();
        if (name.isEmpty())
            return;
        try {
            for (const auto& row : Rows(options_, name,
                                        QStringLiteral("SELECT SUBE_KODU, UNVAN FROM TBLSUBELER WHERE ISLETME_KODU = ? "
                                                       "AND COALESCE(AKTIF, 'H') = 'E' ORDER BY SUBE_KODU"),
                                        {{unit->value()}}))
                branch->addItem(QStringLiteral("%1 %2").arg(row[0].ToString(), row[1].ToString()),
                                static_cast<int>(row[0].ToInt()));
        } catch (const platform::Exception&) {
            // A company that cannot be read offers no branch; the login then says why.
        }
    }

    LoginOptions options_;
};

// Puts each program window over the desktop when it is first shown, a step further for each window already
// open, and no larger than the screen's free area.
class DesktopFormSession : public forms::FormSession {
public:
    explicit DesktopFormSession(QWidget& desktop) : desktop_(desktop) {}

    // Acts only on top-level windows being shown, and not on the desktop itself.
    void DesktopEventHappened(QWidget& form, forms::DesktopEvent event) override
    {
        if (event != forms::DesktopEvent::Shown || !form.isWindow() || &form == &desktop_)
            return;
        // A QPointer becomes null when its window is destroyed; those entries are dropped here so
        // that the places stay dense.
        windows_.removeAll(nullptr);
        if (!windows_.contains(&form))
            windows_ << &form;
        const QScreen* screen = desktop_.screen();
        const QRect free = screen ? screen->availableGeometry() : desktop_.geometry();
        const QRect area = desktop_.geometry().intersected(free);
        // The step cycles through eight values, 0 to 168 pixels, and the ninth placing starts at 0
        // again.
        const int step = 24 * (placed_++ % 8);
        // The step is taken off the limit as well: on a free area of 1920 by 1080 with a step of
        // 48, a window gets at most 1872 by 1032.
        QSize size = form.size().boundedTo(free.size() - QSize(step, step));
        form.resize(size);
        QPoint corner = area.topLeft() + QPoint(40 + step, 40 + step);
        // Pulls the window back from the right and bottom edges. With a free area from 0 to 1919
        // and a width of 1900, x goes from 40 to 19.
        corner.setX(std::min(corner.x(), free.right() - size.width()));
        corner.setY(std::min(corner.y(), free.bottom() - size.height()));
        // The left and top edges win over the other two. A window as wide as the 1920-pixel area
        // would get x = -1 from the line above, since right() is 1919; max brings it back to 0.
        form.move(std::max(corner.x(), free.left()), std::max(corner.y(), free.top()));
    }

    // Ctrl+Alt+M opens the desktop's menu; Alt with a digit brings the program window opened in that place to
    // the front (1 the first, 0 the tenth); F4 goes back to the desktop. Ctrl+Shift keys have no meaning here.
    void Notice(forms::HostNotice notice, QWidget&, int key) override
    {
        switch (notice) {
        case forms::HostNotice::DesktopMenu:
            Front(desktop_);
            // Highlights the first top-level item that can be used, since groups with nothing to
            // offer are on the bar but hidden.
            if (auto* window = qobject_cast<QMainWindow*>(&desktop_))
                for (QAction* item : window->menuBar()->actions())
                    if (item->isVisible() && item->isEnabled()) {
                        window->menuBar()->setActiveAction(item);
                        break;
                    }
            break;
        case forms::HostNotice::DesktopShortcut: {
            // Digits count the windows that still exist, so destroying the first one makes the
            // second answer to Alt+1. A hidden window keeps its place but is not brought forward.
            windows_.removeAll(nullptr);
            // Key_0 comes just before Key_1 and would give -1, so it is mapped to 9 by hand; Key_3
            // gives 2, the third window.
            const int place = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
            if (place >= 0 && place < windows_.size() && windows_[place]->isVisible())
                Front(*windows_[place]);
            break;
        }
        case forms::HostNotice::FunctionKeyF4: Front(desktop_); break;
        case forms::HostNotice::CtrlShiftKey: break;
        }
    }

private:
    // raise changes the stacking order only; activateWindow asks for the keyboard focus as well.
    static void Front(QWidget& window)
    {
        window.raise();
        window.activateWindow();
    }

    // Held by reference, so the desktop must outlive this object; RunDesktop declares it first for
    // that reason.
    QWidget& desktop_;
    int placed_ = 0;
    // The program windows in the order they were first shown.
    QList<QPointer<QWidget>> windows_;
};

} // namespace

// Creates the label and the four panels before calling Open, which ends by writing into them. A
// login that fails here leaves the constructor as an exception, so the destructor does not run and
// RunDesktop reports the error.
Desktop::Desktop(const ModuleExports& exports, const LoginOptions& options) : exports_(exports)
{
    setObjectName(QStringLiteral("PalsoDesktop"));
    welcome_ = new QLabel(this);
    welcome_->setObjectName(QStringLiteral("Welcome"));
    welcome_->setAlignment(Qt::AlignCenter);
    welcome_->setWordWrap(true);
    welcome_->setMargin(24);
    setCentralWidget(welcome_);
    // Walks over the addresses of the four members, so that each pointer is set as well as its
    // label added to the bar.
    for (QLabel** label : {&company_, &unit_, &branch_, &user_}) {
        *label = new QLabel(this);
        (*label)->setContentsMargins(8, 0, 8, 0);
        statusBar()->addPermanentWidget(*label);
    }
    company_->setObjectName(QStringLiteral("CompanyPanel"));
    unit_->setObjectName(QStringLiteral("UnitPanel"));
    branch_->setObjectName(QStringLiteral("BranchPanel"));
    user_->setObjectName(QStringLiteral("UserPanel"));
    resize(960, 600);
    Open(options);
}

// Closes the session while the window and its menu bar still exist.
Desktop::~Desktop()
{
    Close();
}

// Each step rests on the one before: the host starts with the login in place, BuildMenu reads the
// host's items, and ShowSession reads the login. The options are stored only once the login has
// succeeded, and before the texts that take their language from them.
void Desktop::Open(const LoginOptions& options)
{
    login_ = std::make_unique<Login>(options);
    options_ = options;
    host_ = std::make_unique<ModuleHost>(exports_);
    host_->Init();
    BuildMenu();
    ShowSession();
}

// Undoes Open in reverse: menu, window handle, module, then login. It may be called again when
// nothing is open, as the host is checked first and resetting an empty login does nothing.
void Desktop::Close()
{
    // The menu bar's items show the module's menus, which go with the module.
    menuBar()->clear();
    core::SetApplicationMainFormHandle(0);
    if (host_) {
        host_->Close();
        host_.reset();
    }
    login_.reset();
}

bool Desktop::SwitchTo(const LoginOptions& options)
{
    // A copy, because Open may already have overwritten options_ by the time a later step fails.
    const LoginOptions previous = options_;
    Close();
    try {
        Open(options);
        return true;
    } catch (const platform::Exception& error) {
        // The message is shown while no session is in use; the previous one is opened again after
        // the user closes it.
        QMessageBox::warning(this, windowTitle(), error.Message());
        Open(previous);
        return false;
    }
}

void Desktop::AskSwitch()
{
    // The dialog is preset from the present session, and Cancel leaves that session untouched.
    SwitchDialog dialog(options_, this);
    if (dialog.exec() == QDialog::Accepted)
        SwitchTo(dialog.Chosen());
}

// Mirrors the module's top-level items on the window's bar, then adds the desktop's own session
// menu.
void Desktop::BuildMenu()
{
    const Texts text = TextsOf(options_);
    // The module's top-level items keep their places, which the desktop-integration calls count; a group with
    // nothing to offer is not shown.
    menuBar()->clear();
    for (QAction* item : host_->MenuItems()) {
        auto* shown = menuBar()->addAction(item->text());
        shown->setObjectName(item->objectName());
        // The bar's action shows the module's own QMenu and does not take ownership of it, so the
        // bar must be cleared before the module goes.
        shown->setMenu(item->menu());
        // An item offers something when at least one child is visible and not a separator. A menu
        // holding only separators, or an item without a menu, is hidden but still added, which
        // keeps the positions of the others.
        bool offers = false;
        for (const QAction* child : item->menu() ? item->menu()->actions() : QList<QAction*>())
            offers = offers || (child->isVisible() && !child->isSeparator());
        shown->setVisible(item->isVisible() && offers);
        shown->setEnabled(item->isEnabled());
    }
    // Added after the module's items, so that it does not shift their places.
    QMenu* session = menuBar()->addMenu(text("&Oturum", "&Session"));
    session->setObjectName(QStringLiteral("SessionMenu"));
    QAction* change =
        session->addAction(text("Şirket, işletme ve şube &değiştir...", "&Switch company, unit and branch..."));
    change->setObjectName(QStringLiteral("SwitchSession"));
    connect(change, &QAction::triggered, this, &Desktop::AskSwitch);
    session->addSeparator();
    QAction* exit = session->addAction(text("Çı&kış", "E&xit"));
    exit->setObjectName(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // winId creates the native window if there is none yet, so the handle is valid even before the
    // desktop is shown. Close sets it back to 0.
    core::SetApplicationMainFormHandle(winId());
}

// Reads the names from the open login rather than from the options, so the panels show the session
// in force even where an option was left out.
void Desktop::ShowSession()
{
    const Texts text = TextsOf(options_);
    const erp::TG_VClass& session = login_->Session();
    QString title = session.DataBaseName();
    const auto rows =
        Rows(options_, QStringLiteral("VORELK"), QStringLiteral("SELECT UNVAN FROM SIRKETLER30 WHERE SIRKET = ?"),
             {{session.DataBaseName()}});
    // The title stays the database name when the company has no row in the table or an empty
    // UNVAN.
    if (!rows.empty() && !rows.front()[0].ToString().isEmpty())
        title = rows.front()[0].ToString();
    setWindowTitle(QStringLiteral("Palso - %1 %2").arg(session.DataBaseName()).arg(session.SirketYili()));
    const QString texts =
        QStringLiteral("<h2>%1</h2><p>%2 %3</p><p>%4</p>")
            .arg(title.toHtmlEscaped())
            .arg(text("Mali yıl", "Financial year"))
            .arg(session.SirketYili())
            .arg(text("Devir programları Kayıt menüsündedir.", "The transfer programs are in the Records menu."));
    // The module's picture, which its library brings, beside the texts.
    welcome_->setText(QFile::exists(ModulePicture)
                          ? QStringLiteral("<table align=\"center\" cellpadding=\"16\"><tr><td><img src=\"%1\"></td>"
                                           "<td valign=\"middle\">%2</td></tr></table>")
                                .arg(ModulePicture, texts)
                          : texts);
    company_->setText(text("Şirket: ", "Company: ") + session.DataBaseName() + QStringLiteral(" (") +
                      QString::number(session.SirketYili()) + QLatin1Char(')'));
    unit_->setText(text("İşletme: ", "Unit: ") + QString::number(session.Isletme_Kodu()));
    branch_->setText(text("Şube: ", "Branch: ") + QString::number(session.Vorelk_Sube()));
    user_->setText(text("Kullanıcı: ", "User: ") + session.Vorelk_User_Name());
}

// The order of the locals matters, since they are destroyed in reverse: the form session is
// restored first, then the desktop closes its module, and the library goes after that.
int RunDesktop(const LoginOptions& options, std::optional<int> open)
{
    const auto application = MakeApplication(false);
    // Qt's own dialogs (choosing a file, a font, a colour) speak Turkish in a Turkish session.
    QTranslator qtTexts;
    // Any language but "en", an absent one included, gets the Turkish texts. Installing does not
    // hand over ownership, so the translator is a local of the whole function and lives through
    // exec.
    if (options.language != QLatin1String("en") &&
        qtTexts.load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    family::InstallDesktopServices();
    try {
        const ModuleLibrary library;
        Desktop desktop(library.Exports(), options);
        DesktopFormSession placing(desktop);
        forms::FormSession* const previous = forms::SetFormSession(&placing);
        // Puts the former form session back on every way out, exceptions included, before
        // `placing` is destroyed.
        const struct Restore {
            forms::FormSession* previous;
            ~Restore() { forms::SetFormSession(previous); }
        } restore{previous};
        // The program is started before the desktop is shown, so that it can set the property read
        // below.
        if (open)
            desktop.Host().Run(*open);
        // A property that was never set counts as yes; only an explicit false keeps the desktop
        // hidden.
        if (qApp->property(shell::ShowMainFormProperty).toBool() ||
            !qApp->property(shell::ShowMainFormProperty).isValid())
            desktop.show();
        return QApplication::exec() == 0 ? ExitDone : ExitRefused;
    } catch (const platform::Exception& error) {
        // Reached when the library, the first login or the program asked for raises an error; the
        // text goes to standard error because there may be no window to show it in.
        std::fprintf(stderr, "palso: %s\n", error.Message().toUtf8().constData());
        return ExitRefused;
    }
}

} // namespace app
