// TVrnStatusBar: the status bar that remembers whether it was flipped for right-to-left layout, so that panels
// can be counted from the other end while it is.
#pragma once

#include <QStatusBar>

namespace forms {

class TVrnStatusBar : public QStatusBar {
    Q_OBJECT
public:
    using QStatusBar::QStatusBar;

    bool isFlipped() const { return flipped_; }
    // Mirrors the bar; every flip toggles the flag.
    void FlipChildren();

private:
    bool flipped_ = false;
};

// Sets a status bar's simple text.
void SetStatusText(QStatusBar& bar, const QString& text);

} // namespace forms
