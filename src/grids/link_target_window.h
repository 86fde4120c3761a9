// TfrmLinkFormSelection: the link wizard's first step, a searchable list of the programs a link can open with a
// record lookup; it gives the chosen program's link action and name.
#pragma once

#include "forms/vrn_form.h"

#include <memory>

namespace links {
struct TVrnLinkInfo;
}

namespace grids {

class TModuleEngine;
class TVorelkCxGrid;
class TVorelkCxGridListView;

class TfrmLinkFormSelection : public forms::TVrnForm {
    Q_OBJECT
public:
    // Made through Create, as every form of the framework.
    TfrmLinkFormSelection();
    ~TfrmLinkFormSelection() override;

    TVorelkCxGrid& Grid() const { return *grid_; }
    TModuleEngine& Programs() const { return *programs_; }
    const links::TVrnLinkInfo& Result() const { return *result_; }
    // The window's designed size.
    QSize sizeHint() const override { return {487, 595}; }
    // Takes the program of the focused record, as a double click on a data cell does.
    void ChooseFocused();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ForgetRunningProgram();

    TVorelkCxGrid* grid_;
    TVorelkCxGridListView* view_;
    std::unique_ptr<TModuleEngine> programs_;
    std::unique_ptr<links::TVrnLinkInfo> result_;
};

// Shows the window modally; Info takes the choice only when the user chose a program.
void ShowLinkTargetSelection(links::TVrnLinkInfo& Info);

} // namespace grids
