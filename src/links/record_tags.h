// Record tags: a free-text tag attached to a record (by its key values) or to a window (by its caption) of a
// module and program, as one master row per tag text, one row per attachment and the attachment's tables and
// views.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace links {

enum class TVorelkTagType { nttData, nttMenu };

// The stored letter of a kind ("D", "M") and the kind of a stored letter ("D" and empty give nttData).
QString TagTypeLetter(TVorelkTagType type);
TVorelkTagType TagTypeOf(const QString& letter);

struct TVorelkTagDetailItemTableViewInfo {
    QString TableName;
    QString ViewName;
};
using TVorelkTagDetailItemTableViewInfos = std::vector<TVorelkTagDetailItemTableViewInfo>;

// One attachment of a tag.
class TVorelkTagDetailItem {
public:
    // A record: the key values joined by "#$$#" and shown joined by blanks; the pairs with at least a table and
    // a view are kept.
    void PrepareData(const QStringList& pLogKeyData, const std::vector<QStringList>& pTagMasterTableData);
    // A window: its caption.
    void PrepareData(const QString& pMenuCaption);
    void Delete() const;

    QString TaggedData;
    TVorelkTagType TagType = TVorelkTagType::nttData;
    int ModulNo = -1;
    int ProgramNo = -1;
    QString ParamVal;
    TVorelkTagDetailItemTableViewInfos TableViewList;
    int Inckeyno = 0; // 0 until stored
};

class TVorelkTag {
public:
    // The tag with its attachments in the module and program (-1: any), or none when the text is not stored.
    static std::unique_ptr<TVorelkTag> GetTag(const QString& ATagValue, bool ALoadDetails, int pProgNo, int pModulNo);

    // Stores the tag text unless present and every item unless present, the items' pair rows anew; each item
    // then carries its row's key.
    void SaveOrUpdate();
    // Deletes the master row of the text.
    void Delete() const;
    static void DeleteTagTraTableViews(int pTagTraId);
    // Deletes the attachment, and every master row that no attachment uses any more.
    static void DeleteTagTra(int pTagTraId);

    int TagId = -1;
    QString TagValue;
    std::vector<TVorelkTagDetailItem> Items;
};

class TVorelkTagList : public std::vector<std::unique_ptr<TVorelkTag>> {
public:
    // The tags that match every given value (-1 and empty texts match all), in the order of their texts; none
    // when nothing matches.
    static std::unique_ptr<TVorelkTagList> GetTags(int AmodulNo, int AProgNo, const QString& AparamValues,
                                                   const QString& ATaggedData, const QString& ATagValue,
                                                   const QString& ATagType);
};

} // namespace links
