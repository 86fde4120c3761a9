// The forms' record actions and voucher window over the link factory and the tag wizard, installed once for the
// process.
#include "shell/record_action_services.h"

#include "forms/accounting_integration.h"
#include "forms/record_actions.h"
#include "links/link_factory.h"
#include "links/tag_wizard.h"

namespace shell {

namespace {

// Keeps no state: each call takes what it needs from the form and the arguments, so one instance
// can serve all forms.
class LinkedRecordActions : public forms::RecordActionServices {
public:
    void OpenRecordLog(forms::TBasisVrnForm&, const QStringList& linkValues) override
    {
        // The link lives until the end of this statement, so LinkExecute returns before it is
        // released.
        links::TVrnFormlinkFactory::GetVrnLink(links::TVrnLinkAction::ActBelgeBazindaLogRaporu, linkValues)
            ->LinkExecute();
    }

    void ShowTagWizard(forms::TBasisVrnForm& form, forms::TBasisVrnForm::TagType type, const QStringList& keys,
                       const std::vector<std::pair<QString, QString>>& tableViews, const QString& caption) override
    {
        links::TVorelkTagDetailItem item;
        item.ModulNo = form.VrnMdlNo();
        item.ProgramNo = form.VrnPrgNo();
        // A data tag carries the record's keys and the table and view pairs; another type is
        // treated as a menu tag and carries the caption instead.
        if (type == forms::TBasisVrnForm::TagType::nttData) {
            item.TagType = links::TVorelkTagType::nttData;
            std::vector<QStringList> pairs;
            for (const auto& [table, view] : tableViews)
                pairs.push_back({table, view});
            item.PrepareData(keys, pairs);
        } else {
            item.TagType = links::TVorelkTagType::nttMenu;
            item.PrepareData(caption);
        }
        links::TfrmTagWizard::ShowWizard(form.OwnerModule(), item);
    }

    Link RecordLink(forms::TBasisVrnForm& form, const QStringList& keys, const QString& description) override
    {
        // The form's module and program numbers select the action, so the caller need not know it.
        const links::TVrnLinkAction action =
            links::TVrnFormlinkFactory::GetLinkAction(form.VrnMdlNo(), form.VrnPrgNo());
        const std::unique_ptr<links::TVrnFormLink> link = links::TVrnFormlinkFactory::GetVrnLink(action, keys);
        link->Description = description;
        Link result;
        // The JSON is filled in whether or not the link passes these two tests, so callers should
        // look at valid first.
        result.valid = !link->EmptyLink() && link->isValid();
        result.json = link->ToJsonFull();
        // The count is checked because a link without controls has no element 0; the value is then
        // empty.
        result.firstValue = link->Count() > 0 ? link->GetLinkControl(0).CtrlValue : QString();
        return result;
    }
};

} // namespace

void InstallRecordActions()
{
    // The initialiser runs once, even if first calls come from several threads together.
    static const bool installed = [] {
        // Static because its address is handed to the forms and must stay valid after this call.
        static LinkedRecordActions actions;
        forms::SetRecordActions(&actions);
        // A voucher opens in the journal voucher program, on its month and number.
        forms::SetVoucherViewer([](const QString& month, const QString& number) {
            links::TVrnFormlinkFactory::GetVrnLink(links::TVrnLinkAction::ActYevmiyeFis, {month, number})
                ->LinkExecute();
        });
        return true;
    }();
    (void)installed;
}

} // namespace shell
