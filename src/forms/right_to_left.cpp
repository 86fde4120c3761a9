#include "forms/right_to_left.h"

#include "forms/desktop_theme.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>

namespace forms {

namespace {

// The distance of a mirrored control from its parent's right edge, and the mark of a parent that keeps it.
constexpr const char* RightGap = "palsoRightGap";
constexpr const char* KeepsRightGaps = "palsoKeepsRightGaps";

bool PlacedByHand(const QWidget& control)
{
    const QWidget* parent = control.parentWidget();
    if (!parent || control.isWindow())
        return false;
    const QLayout* layout = parent->layout();
    return !layout || layout->indexOf(&control) < 0;
}

// Keeps the hand-placed children of a parent at their distance from its right edge when it resizes.
class RightAnchors : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            if (auto* parent = qobject_cast<QWidget*>(watched))
                for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (const QVariant gap = child->property(RightGap); gap.isValid())
                        child->move(parent->width() - child->width() - gap.toInt(), child->y());
        return false;
    }
};

} // namespace

void ApplyRightToLeft(QWidget& form)
{
    form.setLayoutDirection(Qt::RightToLeft);
    ChangeUIFont(form, QApplication::font("QMenu").family());
    // The layouts mirror their controls; a control placed by hand is mirrored here, once, and then follows the
    // right edge, as one anchored on the left followed the left edge.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!PlacedByHand(*control) || control->property(RightGap).isValid())
            continue;
        QWidget* parent = control->parentWidget();
        const int gap = control->x();
        control->setProperty(RightGap, gap);
        control->move(parent->width() - control->width() - gap, control->y());
        if (!parent->property(KeepsRightGaps).toBool()) {
            parent->setProperty(KeepsRightGaps, true);
            parent->installEventFilter(new RightAnchors(parent));
        }
    }
}

} // namespace forms
