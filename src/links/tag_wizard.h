// The tag wizard: shows the tags of a record or window in a tag-editor page and stores each tag that the page
// adds or removes at once.
#pragma once

#include "forms/vrn_form.h"
#include "links/record_tags.h"

#include <QTemporaryDir>
#include <memory>

namespace links {

class TVrnWebBrowser;

class TfrmTagWizard : public forms::TVrnForm {
    Q_OBJECT
public:
    // Shows the wizard modally for the item.
    static void ShowWizard(forms::TBasGFrmDM* AOwner, const TVorelkTagDetailItem& pTagDetailBaseItem);
    // The wizard for the item with its page loaded, not yet shown; the caller frees it.
    static TfrmTagWizard* Open(forms::TBasGFrmDM* AOwner, const TVorelkTagDetailItem& pTagDetailBaseItem);
    ~TfrmTagWizard() override;

    TVrnWebBrowser& Browser() const { return *browser_; }
    const TVorelkTagList& Tags() const { return *tags_; }
    QString PageFile() const { return pageFile_; }

    void AddTagValue(const QString& text);
    void RemoveTagValue(const QString& text);
    // The page's HTML: plain ASCII, every stored text a script string literal.
    QString BuildPage() const;
    // The page has no size of its own to ask for.
    QSize sizeHint() const override { return {371, 203}; }

    // Made through Create, as every form of the framework.
    TfrmTagWizard();

private:
    void BeforeNavigate(const QString& URL, bool& Cancel);
    void WritePage();

    TVrnWebBrowser* browser_ = nullptr;
    std::unique_ptr<TVorelkTagList> tags_;
    TVorelkTagDetailItem item_;
    std::unique_ptr<QTemporaryDir> pageFolder_;
    QString pageFile_;
};

// The text as a script string literal in single quotes: quotes, the backslash, "<", ">", "&", control and
// non-ASCII characters as \u escapes.
QString ScriptString(const QString& text);

} // namespace links
