#include "forms/status_bar.h"

namespace forms {

void TVrnStatusBar::FlipChildren()
{
    setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    flipped_ = !flipped_;
}

void SetStatusText(QStatusBar& bar, const QString& text)
{
    bar.showMessage(text);
}

} // namespace forms
