// The tag wizard's window, its page and what the page's navigations report.
#include "links/tag_wizard.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/session_link.h"
#include "forms/desktop_host.h"
#include "links/page_resources.h"
#include "links/web_browser.h"
#include "platform/text_format.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QVBoxLayout>

namespace links {

namespace {

// Edits the tags of one item in a tag-editor page that runs inside a browser control. Open loads
// the stored tags, WritePage puts the HTML from BuildPage into a file of its own and the browser
// loads it. The page reports a change by navigating to an address that carries the command and the
// tag; BeforeNavigate stops that navigation and passes the text to AddTagValue or RemoveTagValue.
// Those two change the database first and then the list in memory, so tags_ follows what was
// stored. tags_, item_ and pageFile_ must be set before the browser navigates, because the
// handlers read them.
constexpr core::Message WizardCaption{core::Module::Vorelk, 6133};
constexpr core::Message Placeholder{core::Module::Vorelk, 6134};
constexpr core::Message PageFilesMissing{core::Module::Vorelk, 9731};
constexpr core::Message TagTooLong{core::Module::Vorelk, 9732};

// The longest tag that TBLHASHTAGMAS.TAG holds.
constexpr int MaxTagLength = 255;

// The page writes these prefixes into its addresses and BeforeNavigate looks for the same
// constants, so both sides change together. The tag text begins right after the prefix.
const QString InsertPrefix = QStringLiteral("InsertVal_");
const QString DeletePrefix = QStringLiteral("DeleteVal_");

// Builds the common start of the page's style sheet and script addresses. A folder such as
// "/srv/app" gets the slash it lacks, while an empty folder, as when there is no session, gets
// none, so that the library name then follows "://" directly.
QString ResourceRoot()
{
    const data::SessionLink* session = data::Session();
    QString folder = session ? session->OrtakProgDir() : QString();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return ResourceScheme + QStringLiteral("://") + folder + ResourceLibrary + QLatin1Char('/') + ResourceType;
}

// Tags and tagged data are compared by the database text rule and not with ==, so that adding and
// removing agree on which texts are the same.
bool SameText(const QString& a, const QString& b)
{
    return core::DBCompareText(a, b) == 0;
}

} // namespace

QString ScriptString(const QString& text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || u > 126 || u == u'\'' || u == u'"' || u == u'\\' || u == u'<' || u == u'>' || u == u'&')
            out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

TfrmTagWizard::TfrmTagWizard()
{
    setObjectName(QStringLiteral("frmTagWizard"));
    setWindowFlags(Qt::Tool);
    QFont face(QStringLiteral("Tahoma"));
    setFont(face);
    resize(371, 203);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new TVrnWebBrowser(this);
    browser_->setObjectName(QStringLiteral("VrnWebBrowser1"));
    // Installed before anything is loaded, so the page's first navigation is already judged by
    // BeforeNavigate.
    browser_->OnBeforeNavigate2 = [this](const QString& URL, bool& Cancel) { BeforeNavigate(URL, Cancel); };
    layout->addWidget(browser_);
    setWindowTitle(core::MesajGetir(WizardCaption));
}

TfrmTagWizard::~TfrmTagWizard() = default;

// The window stays in a unique_ptr until the last line, so an exception on the way frees it.
// Missing page files are reported by name before any window is made.
TfrmTagWizard* TfrmTagWizard::Open(forms::TBasGFrmDM* AOwner, const TVorelkTagDetailItem& pTagDetailBaseItem)
{
    const QStringList missing = MissingPageResources();
    if (!missing.isEmpty())
        throw platform::Exception(
            platform::Format(core::MesajGetir(PageFilesMissing), {missing.join(QStringLiteral(", "))}));
    std::unique_ptr<TfrmTagWizard> wizard(forms::TBasisVrnForm::Create<TfrmTagWizard>(AOwner, -1, -1));
    wizard->tags_ =
        TVorelkTagList::GetTags(pTagDetailBaseItem.ModulNo, pTagDetailBaseItem.ProgramNo, pTagDetailBaseItem.ParamVal,
                                pTagDetailBaseItem.TaggedData, QString(), TagTypeLetter(pTagDetailBaseItem.TagType));
    // The window always keeps a list, so that a tag added on an untagged record can be removed again.
    if (!wizard->tags_)
        wizard->tags_ = std::make_unique<TVorelkTagList>();
    // Centred on the window the user works in.
    if (const QWidget* main = QApplication::activeWindow())
        wizard->move(main->geometry().center() - wizard->rect().center());
    // The item serves as the pattern for attachments added later. Its own key is cleared so that
    // it is not carried over to them.
    wizard->item_ = pTagDetailBaseItem;
    wizard->item_.Inckeyno = 0;
    wizard->browser_->SetSilent(true);
    // WritePage must come before the navigation: it sets pageFile_, the one address that
    // BeforeNavigate lets through.
    wizard->WritePage();
    wizard->browser_->NavigateToLocalFile(wizard->pageFile_);
    // Ready once the page shows the record's tags, as the user sees it.
    wizard->browser_->WaitUntil(
        [&] { return wizard->browser_->RunScript(QStringLiteral("window.tagsShown === true")).toBool(); });
    return wizard.release();
}

// The window is freed when the modal call ends, also when that call throws.
void TfrmTagWizard::ShowWizard(forms::TBasGFrmDM* AOwner, const TVorelkTagDetailItem& pTagDetailBaseItem)
{
    std::unique_ptr<TfrmTagWizard> wizard(Open(AOwner, pTagDetailBaseItem));
    wizard->ShowModal();
}

void TfrmTagWizard::WritePage()
{
    // The temporary folder is shared by all users: the page lies in a folder of its own that only this user
    // can open, and both go with the window.
    pageFolder_ = std::make_unique<QTemporaryDir>(forms::GetTempDir() + QStringLiteral("palso-tags-XXXXXX"));
    if (!pageFolder_->isValid())
        throw platform::Exception(pageFolder_->errorString());
    QFile page(pageFolder_->filePath(QStringLiteral("tags.html")));
    // NewOnly makes the call fail if the file already exists, so nothing that is there gets
    // overwritten.
    if (!page.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw platform::Exception(QStringLiteral("%1: %2").arg(page.fileName(), page.errorString()));
    page.write(BuildPage().toLatin1());
    // Closing writes out what is still buffered before the browser is told to read the file.
    page.close();
    pageFile_ = page.fileName();
}

QString TfrmTagWizard::BuildPage() const
{
    const QString root = ResourceRoot();
    QStringList initial;
    // The stored texts become the elements of the script array initialTags, in list order. Without
    // a list the array is empty.
    if (tags_)
        for (const auto& tag : *tags_)
            initial << ScriptString(tag->TagValue);
    // The two callbacks assign a relative address, which the browser resolves against the page's
    // folder: adding "a/b" asks for InsertVal_a%2Fb beside tags.html. encodeURIComponent matters
    // here, since a bare slash in a tag would split the last path segment. The length in the
    // script and QString::size both count UTF-16 units, so the page and AddTagValue draw the limit
    // at the same place. tagsShown is set after the editor is built, and Open waits for it.
    QStringList lines{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge,chrome=1\">"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-9\">"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/css; charset=utf-8\">"),
        QStringLiteral("<link rel=\"stylesheet\" href=\"%1/csTagEditor\">").arg(root),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<div><textarea id=\"TagEditControl\"></textarea></div>"),
        QStringLiteral("<script src=\"%1/jquery11\"></script>").arg(root),
        QStringLiteral("<script src=\"%1/jqueryui\"></script>").arg(root),
        QStringLiteral("<script src=\"%1/jqTagEditor\"></script>").arg(root),
        QStringLiteral("<script>"),
        // List entries of the autocomplete widget may carry HTML labels; the typed term is matched without case
        // against the entries' text.
        QStringLiteral("$.widget('ui.autocomplete', $.ui.autocomplete, {"),
        QStringLiteral("  _renderItem: function (ul, item) {"),
        QStringLiteral("    return $('<li>').append($('<div>').html(item.label)).appendTo(ul);"),
        QStringLiteral("  }"),
        QStringLiteral("});"),
        QStringLiteral("$.ui.autocomplete.filter = function (array, term) {"),
        QStringLiteral("  var matcher = new RegExp($.ui.autocomplete.escapeRegex(term), 'i');"),
        QStringLiteral("  return $.grep(array, function (value) {"),
        QStringLiteral("    return matcher.test($('<div>').html(value.label || value.value || value).text());"),
        QStringLiteral("  });"),
        QStringLiteral("};"),
        QStringLiteral("$(document).ready(function () {"),
        QStringLiteral("  $('#TagEditControl').tagEditor({"),
        QStringLiteral("    initialTags: [%1],").arg(initial.join(QLatin1Char(','))),
        QStringLiteral("    placeholder: %1,").arg(ScriptString(core::MesajGetir(Placeholder) + QStringLiteral("..."))),
        // A tag longer than the column holds is still sent, so that the window says why, but stays off the page.
        QStringLiteral("    beforeTagSave: function (field, editor, tags, tag, val) {"),
        QStringLiteral("      window.location.href = '%1' + encodeURIComponent(val);").arg(InsertPrefix),
        QStringLiteral("      return val.length <= %1;").arg(MaxTagLength),
        QStringLiteral("    },"),
        QStringLiteral("    beforeTagDelete: function (field, editor, tags, val) {"),
        QStringLiteral("      window.location.href = '%1' + encodeURIComponent(val);").arg(DeletePrefix),
        QStringLiteral("    }"),
        QStringLiteral("  });"),
        QStringLiteral("  window.tagsShown = true;"),
        QStringLiteral("});"),
        QStringLiteral("</script>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TfrmTagWizard::BeforeNavigate(const QString& URL, bool& Cancel)
{
    // Only the page itself is loaded; every other address is a command of the page, read from its last path
    // segment as the page sent it.
    if (!pageFile_.isEmpty() && QUrl(URL).isLocalFile() &&
        QDir::cleanPath(QUrl(URL).toLocalFile()) == QDir::cleanPath(pageFile_))
        return;
    // Set before the command runs, so the tag editor stays on screen whatever the command does.
    Cancel = true;
    // The segment is cut out before it is decoded. InsertVal_a%2Fb therefore yields the tag "a/b";
    // decoding first would leave only "b" after the last slash and lose the prefix.
    const QString encoded = URL.mid(URL.lastIndexOf(QLatin1Char('/')) + 1);
    const QString command = QUrl::fromPercentEncoding(encoded.toUtf8());
    if (command.startsWith(DeletePrefix))
        RemoveTagValue(command.mid(DeletePrefix.size()));
    else if (command.startsWith(InsertPrefix))
        AddTagValue(command.mid(InsertPrefix.size()));
}

void TfrmTagWizard::AddTagValue(const QString& text)
{
    // The page sends an overlong tag too, and this is where it is refused, before anything is
    // stored. The exception passes through the browser control, which refuses the navigation and
    // shows the message later.
    if (text.size() > MaxTagLength)
        throw platform::Exception(platform::Format(core::MesajGetir(TagTooLong), {MaxTagLength}));
    auto tag = std::make_unique<TVorelkTag>();
    tag->TagValue = text;
    TVorelkTagDetailItem item = item_;
    item.Inckeyno = 0;
    tag->Items.push_back(item);
    // Saving comes before the list is touched, so a failure here leaves the list as it was. The
    // loop below compares the key that the item carries after this call.
    tag->SaveOrUpdate();
    // One text has one entry in the list. If the entry already holds an item with key 7 and the
    // save gives 7, nothing changes; if it gives 9, the entry gets a second item.
    for (auto& kept : *tags_)
        if (SameText(kept->TagValue, text)) {
            for (const TVorelkTagDetailItem& known : kept->Items)
                if (known.Inckeyno == tag->Items.front().Inckeyno)
                    return;
            kept->Items.push_back(tag->Items.front());
            return;
        }
    tags_->push_back(std::move(tag));
}

// A text that is not in the list, or a tag without an item for this record, ends the call with
// nothing deleted.
void TfrmTagWizard::RemoveTagValue(const QString& text)
{
    const auto tag = std::find_if(tags_->begin(), tags_->end(),
                                  [&text](const auto& kept) { return SameText(kept->TagValue, text); });
    if (tag == tags_->end())
        return;
    std::vector<TVorelkTagDetailItem>& items = (*tag)->Items;
    // A tag may hold several items, so the one to remove is found by its tagged data, module and
    // program.
    const auto item = std::find_if(items.begin(), items.end(), [this](const TVorelkTagDetailItem& kept) {
        return SameText(kept.TaggedData, item_.TaggedData) && kept.ModulNo == item_.ModulNo &&
               kept.ProgramNo == item_.ProgramNo;
    });
    if (item == items.end())
        return;
    // The attachment goes with its pair rows; the master row only when no attachment of any record uses it.
    TVorelkTag::DeleteTagTraTableViews(item->Inckeyno);
    TVorelkTag::DeleteTagTra(item->Inckeyno);
    // Erased only after both deletes, which read the key through this iterator and, if they throw,
    // leave the list unchanged. A tag left without items goes too, and items must not be used
    // after that because it belongs to the tag.
    items.erase(item);
    if (items.empty())
        tags_->erase(tag);
}

} // namespace links
