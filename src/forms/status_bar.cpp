/*
 * Lays out numbered label panels and looks them up from either end, depending on the flipped flag.
 */
#include "forms/status_bar.h"

#include <QLabel>

namespace forms {

void TVrnStatusBar::FlipChildren()
{
    setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    flipped_ = !flipped_;
}

QLabel* TVrnStatusBar::AddPanel(int width)
{
    auto* panel = new QLabel(this);
    // The size is taken before the panel is added, so the first is "Panel0".
    panel->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    if (width > 0)
        panel->setMinimumWidth(width);
    addPermanentWidget(panel);
    panels_.push_back(panel);
    return panel;
}

QLabel* TVrnStatusBar::Panel(int index) const
{
    return index >= 0 && index < PanelCount() ? panels_[static_cast<std::size_t>(index)] : nullptr;
}

QLabel* StatusPanelAt(const TVrnStatusBar& bar, int index)
{
    // With four flipped panels, index 0 gives panel 3; index 4 gives -1, hence nullptr.
    return bar.Panel(bar.isFlipped() ? bar.PanelCount() - 1 - index : index);
}

void SetStatusText(QStatusBar& bar, const QString& text)
{
    bar.showMessage(text);
}

} // namespace forms
