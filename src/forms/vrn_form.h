// TVrnForm, the form class of module programs, TFormChild, the form that works over the thread's form data
// module and is freed when closed, and the dispatcher that finds a window's form data module.
#pragma once

#include "forms/basis_form.h"

#include <QString>

namespace forms {

class TBasGFrmDM;

class TVorelkMainFormDispatcher {
public:
    // The form data module that owns `control`; otherwise the thread's current one; none without one.
    static TBasGFrmDM* GetBasGFrm(const QObject* control);
};

// The lookups that program forms open from the keyboard; the family's lookup library fills them in.
class ProgramFormLookups {
public:
    virtual ~ProgramFormLookups() = default;
    // Ctrl+B: the alternative codes of the text in the active control (the profile library's guide).
    virtual void AlternativeCode(const QString& text);
    // Ctrl+R and system command 1113: the common operation kind; whether the lookup behind it is there.
    virtual bool OffersCommonOperationKind() const { return false; }
    virtual void CommonOperationKind() {}
    // Ctrl+T: the integration date.
    virtual void IntegrationDate() {}
    // F2: the lookup of the active control; gives the chosen text, empty when nothing was chosen.
    virtual QString F2Lookup(QWidget& form);
    // The currency guide of the system menu (command 1114); gives the chosen text.
    virtual bool OffersCurrencyGuide() const { return false; }
    virtual QString CurrencyGuide() { return QString(); }
    // The print list of a design kind and key.
    virtual void PrintList(const QString& kind, const QString& key) { (void)kind, (void)key; }
};
ProgramFormLookups& CurrentProgramFormLookups();
ProgramFormLookups* SetProgramFormLookups(ProgramFormLookups* lookups);

class TVrnForm : public TBasisVrnForm {
    Q_OBJECT
protected:
    TVrnForm() = default;
    bool KeyDown(QKeyEvent& event) override;
};

class TFormChild : public TVrnForm {
    Q_OBJECT
protected:
    TFormChild() = default;
    // A child form is always freed when closed, and its data module's record buttons go off.
    CloseAction FormClose() override;
};

} // namespace forms
