// The framework's save dialog, which tells the host's main window while it is open.
#pragma once

#include <QFileDialog>

namespace forms {

class TSaveDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TSaveDialog(QWidget* parent = nullptr);
    // True when the user chose a file.
    bool Execute();
};

} // namespace forms
