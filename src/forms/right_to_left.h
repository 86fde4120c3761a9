// The right-to-left face of a form in a Persian or Egyptian session: the layouts mirror, every control takes the
// menu font, and a control placed by hand on the left keeps its distance from the right edge instead.
#pragma once

class QWidget;

namespace forms {

void ApplyRightToLeft(QWidget& form);

} // namespace forms
