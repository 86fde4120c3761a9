// TVrnStatusBar: the status bar with its panels, which remembers whether it was flipped for right-to-left
// layout, so that panels can be counted from the other end while it is.
#pragma once

#include <QStatusBar>
#include <vector>

class QLabel;

namespace forms {

class TVrnStatusBar : public QStatusBar {
    Q_OBJECT
public:
    using QStatusBar::QStatusBar;

    bool isFlipped() const { return flipped_; }
    // Mirrors the bar; every flip toggles the flag.
    void FlipChildren();

    // The panels, in the order they were added (as the design lists them).
    QLabel* AddPanel(int width = 0);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* Panel(int index) const;

private:
    bool flipped_ = false;
    std::vector<QLabel*> panels_;
};

// The panel at `index`, counted from the other end while the bar is flipped; nullptr outside the panels.
QLabel* StatusPanelAt(const TVrnStatusBar& bar, int index);

// Sets a status bar's simple text.
void SetStatusText(QStatusBar& bar, const QString& text);

} // namespace forms
