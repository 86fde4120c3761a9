#include "family/style_library.h"

#include "shell/visual_style.h"

namespace family {

namespace {

// Light surfaces, dark text of good contrast, one muted red for what is current or chosen, and room around
// controls; nothing fixes a size, so layouts stay free. It sets no font: a form's own face and size (the
// desktop's Verdana of 11 pixels) are what its layout was made for. Texts paint no surface of their own, so a
// label shows the colour of the panel it stands on.
constexpr const char* VorelkRed = R"(
QWidget {
    background-color: #f7f7f5;
    color: #1f2328;
    selection-background-color: #b5473a;
    selection-color: #ffffff;
}
QLabel { background-color: transparent; }
QMainWindow::separator, QSplitter::handle { background-color: #e3e1dc; }
QMenuBar { background-color: #efeeea; border-bottom: 1px solid #dcd9d2; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected, QMenu::item:selected { background-color: #f2dcd8; color: #1f2328; }
QMenu { background-color: #ffffff; border: 1px solid #d6d3cc; }
QMenu::item { padding: 5px 24px 5px 20px; }
QMenu::item:disabled { color: #9a9892; }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {
    background-color: #ffffff;
    border: 1px solid #c9c6bf;
    border-radius: 3px;
    padding: 3px 5px;
}
QSpinBox, QDoubleSpinBox, QDateEdit { padding-right: 18px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 16px; }
QAbstractSpinBox::up-button { subcontrol-position: top right; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, QDateEdit:focus {
    border: 1px solid #b5473a;
}
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { background-color: #eeede9; color: #8d8b85; }
QPushButton {
    background-color: #ffffff;
    border: 1px solid #bdb9b1;
    border-radius: 3px;
    padding: 5px 14px;
}
QPushButton:hover { background-color: #f6ebe9; border-color: #b5473a; }
QPushButton:pressed { background-color: #ecd3cf; }
QPushButton:default { border: 1px solid #b5473a; }
QPushButton:disabled { color: #9a9892; border-color: #d6d3cc; }
QGroupBox { border: 1px solid #dcd9d2; border-radius: 4px; margin-top: 12px; padding-top: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #5b5953; }
QTabWidget::pane { border: 1px solid #dcd9d2; background-color: #fbfbfa; }
QTabBar::tab { background-color: #efeeea; border: 1px solid #dcd9d2; padding: 5px 12px; margin-right: 2px; }
QTabBar::tab:selected { background-color: #fbfbfa; border-bottom-color: #fbfbfa; color: #8e3328; }
QHeaderView::section { background-color: #efeeea; border: none; border-right: 1px solid #dcd9d2;
                       border-bottom: 1px solid #dcd9d2; padding: 4px 6px; }
QTableView, QTreeView, QListView { background-color: #ffffff; alternate-background-color: #f7f5f1;
                                    gridline-color: #e6e3dd; border: 1px solid #d6d3cc; }
QStatusBar { background-color: #efeeea; border-top: 1px solid #dcd9d2; color: #4a4843; }
QToolTip { background-color: #fffdf6; color: #1f2328; border: 1px solid #c9c6bf; padding: 3px; }
)";

} // namespace

QString StyleSheet(const QString& styleName)
{
    if (styleName.compare(QStringLiteral("Vorelk_Red"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(VorelkRed).trimmed();
    return {};
}

void RegisterStyleLibrary()
{
    platform::Library library(shell::StyleLibraryFile);
    library.Add(shell::StyleResourceEntry, [](const QString& name) { return StyleSheet(name); });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
