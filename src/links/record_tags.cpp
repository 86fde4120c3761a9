// Record tags in the company database: reading a record's tags, storing a tag with its attachments and removing
// an attachment.
#include "links/record_tags.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "links/form_link.h"

namespace links {

namespace {

// Builds SQL text and runs it through data::TXQuery, with RightChecking off on each query. An item
// is filled by PrepareData and stored by SaveOrUpdate, which settles the tag's key first, then
// each attachment's key, then the table and view rows, because each level stores the key of the
// level above. Reading goes the other way: GetTags collects the distinct matching texts and has
// GetTag load each one, folding the joined rows back into items.
const QString KeySeparator = QStringLiteral("#$$#");

// The texts joined, the separator only after a text that is not empty.
QString Joined(const QStringList& values, const QString& separator)
{
    // Empty values at the start leave no separator, later ones do: {"", "A", "B"} gives "A#$$#B",
    // while {"A", "", "B"} gives "A#$$##$$#B".
    QString text;
    for (const QString& value : values) {
        if (!text.isEmpty())
            text += separator;
        text += value;
    }
    return text;
}

QString DisplayJson(const QString& text)
{
    // The template has no quotes round %1, so JsonString has to deliver the complete JSON string,
    // quotes included.
    return QStringLiteral("{\"DisplayText\":%1}").arg(JsonString(text));
}

// An insert into a table with an identity column; gives the key it produced.
int InsertWithKey(const QString& statement, const QString& sequence)
{
    data::TXQuery query;
    query.RightChecking = false;
    // The request for the key and the sequence name are set before Execute; the key is then read
    // from the same query object.
    query.GetLastRecordId = true;
    query.SequenceName = sequence;
    query.Execute(statement);
    return query.LastRecordId;
}

void Run(const QString& statement)
{
    data::TXQuery query;
    query.RightChecking = false;
    query.Execute(statement);
}

QString Number(int value)
{
    return QString::number(value);
}

} // namespace

QString TagTypeLetter(TVorelkTagType type)
{
    return type == TVorelkTagType::nttData ? QStringLiteral("D") : QStringLiteral("M");
}

TVorelkTagType TagTypeOf(const QString& letter)
{
    // Only the first character counts, and its case matters: "d" or any other letter gives
    // nttMenu.
    return letter.isEmpty() || letter.startsWith(QLatin1Char('D')) ? TVorelkTagType::nttData : TVorelkTagType::nttMenu;
}

// Does nothing unless TagType is nttData, so the type has to be set before the call. Keys {"10",
// "A"} give TaggedData "10#$$#A" and the display text "10 A".
void TVorelkTagDetailItem::PrepareData(const QStringList& pLogKeyData,
                                       const std::vector<QStringList>& pTagMasterTableData)
{
    if (TagType != TVorelkTagType::nttData)
        return;
    TaggedData = Joined(pLogKeyData, KeySeparator);
    ParamVal = DisplayJson(Joined(pLogKeyData, QStringLiteral(" ")));
    // Pairs are appended to what the list already holds, and entries after the second are ignored.
    for (const QStringList& pair : pTagMasterTableData)
        if (pair.size() >= 2)
            TableViewList.push_back({pair[0], pair[1]});
}

// The counterpart for nttMenu items; for a data item it changes nothing. The caption serves both
// as the stored data and as the display text.
void TVorelkTagDetailItem::PrepareData(const QString& pMenuCaption)
{
    if (TagType != TVorelkTagType::nttMenu)
        return;
    TaggedData = pMenuCaption;
    ParamVal = DisplayJson(pMenuCaption);
}

// Addresses the row by Inckeyno, so the item must have been loaded or saved before.
// TVorelkTag::DeleteTagTra also clears master rows left without attachments.
void TVorelkTagDetailItem::Delete() const
{
    Run(QStringLiteral("DELETE HASHTAGTRA WHERE INCKEYNO=") + Number(Inckeyno));
}

// The program number comes before the module number here, the reverse of GetTags. The filters also
// decide whether the tag is found at all: a stored text with no attachment in the given module and
// program gives nullptr.
std::unique_ptr<TVorelkTag> TVorelkTag::GetTag(const QString& ATagValue, bool ALoadDetails, int pProgNo, int pModulNo)
{
    data::TXQuery query;
    query.RightChecking = false;
    query.AddSQL(QStringLiteral("SELECT HT.*,TRAT.TABLENAME,TRAT.VIEWNAME FROM HASHTAG HT"));
    // The left join yields one row per table and view pair, and still one row for an attachment
    // that has no pairs.
    query.AddSQL(QStringLiteral("  LEFT JOIN HASHTAGTRATABLEVIEW TRAT ON TRAT.TAGTRAID=HT.TAGTRAID"));
    query.AddSQL(QStringLiteral("WHERE HT.TAG=") + core::Trnk(ATagValue));
    if (pModulNo != -1)
        query.AddSQL(QStringLiteral("AND HT.MODULID=") + Number(pModulNo));
    if (pProgNo != -1)
        query.AddSQL(QStringLiteral("AND HT.PROGRAMID=") + Number(pProgNo));
    query.Open();
    if (query.Eof())
        return nullptr;
    auto tag = std::make_unique<TVorelkTag>();
    tag->TagId = static_cast<int>(query.FieldByName(QStringLiteral("TAGID")).AsInteger());
    tag->TagValue = query.FieldByName(QStringLiteral("TAG")).AsString();
    // Without details the caller gets the key and the text, and Items stays empty.
    if (!ALoadDetails)
        return tag;
    qint64 previous = -1;
    // A new item starts whenever TAGTRAID differs from the row before, so grouping relies on an
    // attachment's rows arriving next to each other. Rows 7/T1, 7/T2 and 9 without a table give
    // two items, the first with two pairs and the second with none.
    for (; !query.Eof(); query.Next()) {
        const qint64 traId = query.FieldByName(QStringLiteral("TAGTRAID")).AsInteger();
        if (traId != previous) {
            TVorelkTagDetailItem item;
            item.Inckeyno = static_cast<int>(traId);
            item.TaggedData = query.FieldByName(QStringLiteral("TAGGEDDATA")).AsString();
            item.TagType = TagTypeOf(query.FieldByName(QStringLiteral("TAGTYPE")).AsString());
            item.ModulNo = static_cast<int>(query.FieldByName(QStringLiteral("MODULID")).AsInteger());
            item.ProgramNo = static_cast<int>(query.FieldByName(QStringLiteral("PROGRAMID")).AsInteger());
            item.ParamVal = query.FieldByName(QStringLiteral("PARAMVALUE")).AsString();
            tag->Items.push_back(std::move(item));
            previous = traId;
        }
        const QString table = query.FieldByName(QStringLiteral("TABLENAME")).AsString();
        // The row of an attachment without pairs has no table name and must not add a blank pair.
        if (!table.isEmpty())
            tag->Items.back().TableViewList.push_back(
                {table, query.FieldByName(QStringLiteral("VIEWNAME")).AsString()});
    }
    return tag;
}

void TVorelkTag::SaveOrUpdate()
{
    data::TXQuery query;
    query.RightChecking = false;
    // A text that is already stored keeps its master row and lends its key to the items below.
    if (query.RecSQL(QStringLiteral("SELECT TAGID FROM HASHTAGMAS WHERE TAG=") + core::Trnk(TagValue)))
        TagId = static_cast<int>(query.Fields(0).AsInteger());
    else
        TagId =
            InsertWithKey(core::Sql("INSERT INTO TBLHASHTAGMAS (TAG) VALUES ({tag})", {{"tag", core::Trnk(TagValue)}}),
                          QStringLiteral("TBLHASHTAGMAS_SEQ"));
    for (TVorelkTagDetailItem& item : Items) {
        // One set of values feeds both the lookup and the insert, so a row written here is found
        // again by the same six columns on the next save.
        const std::initializer_list<std::pair<const char*, QString>> values{
            {"tag", Number(TagId)},
            {"data", core::Trnk(item.TaggedData)},
            {"module", Number(item.ModulNo)},
            {"program", Number(item.ProgramNo)},
            {"param", core::Trnk(item.ParamVal)},
            {"type", core::Trnk(TagTypeLetter(item.TagType))}};
        data::TXQuery found;
        found.RightChecking = false;
        // The match covers all six values, so an item whose ParamVal or TaggedData was changed is
        // stored as a new attachment; the earlier row is not updated.
        if (found.RecSQL(core::Sql(R"(
                SELECT INCKEYNO FROM HASHTAGTRA
                WHERE TAGID = {tag} AND TAGGEDDATA = {data} AND MODULID = {module} AND PROGRAMID = {program}
                  AND PARAMVALUE = {param} AND TAGTYPE = {type})",
                                   values))) {
            item.Inckeyno = static_cast<int>(found.Fields(0).AsInteger());
            // The old pairs go first, otherwise the insert below would add to them. An item whose
            // list is now empty thereby ends up with no pairs.
            DeleteTagTraTableViews(item.Inckeyno);
        } else {
            item.Inckeyno = InsertWithKey(core::Sql(R"(
                INSERT INTO TBLHASHTAGTRA (TAGID, TAGGEDDATA, MODULID, PROGRAMID, PARAMVALUE, TAGTYPE)
                VALUES ({tag}, {data}, {module}, {program}, {param}, {type}))",
                                                    values),
                                          QStringLiteral("TBLHASHTAGTRA_SEQ"));
        }
        // With no pairs the statement would end after VALUES, which is not valid SQL.
        if (item.TableViewList.empty())
            continue;
        QStringList rows;
        // All pairs go into one insert as a comma-separated list of row values. The arg call with
        // three texts fills the places in one pass, so a name that contains "%1" is not
        // substituted again.
        for (const TVorelkTagDetailItemTableViewInfo& pair : item.TableViewList)
            rows << QStringLiteral("(%1, %2, %3)")
                        .arg(Number(item.Inckeyno), core::Trnk(pair.TableName), core::Trnk(pair.ViewName));
        Run(QStringLiteral("INSERT INTO TBLHASHTAGTRATABLEVIEW (TAGTRAID, TABLENAME, VIEWNAME) VALUES ") +
            rows.join(QStringLiteral(", ")));
    }
}

void TVorelkTag::Delete() const
{
    // Goes by the text and not by TagId, so it also works on a tag object that was never loaded.
    Run(QStringLiteral("DELETE HASHTAGMAS WHERE TAG=") + core::Trnk(TagValue));
}

void TVorelkTag::DeleteTagTraTableViews(int pTagTraId)
{
    Run(QStringLiteral("DELETE HASHTAGTRATABLEVIEW WHERE TAGTRAID=") + Number(pTagTraId));
}

void TVorelkTag::DeleteTagTra(int pTagTraId)
{
    Run(QStringLiteral("DELETE HASHTAGTRA WHERE INCKEYNO=") + Number(pTagTraId));
    // Runs after the attachment is gone, so that a tag losing its last attachment is caught too.
    // It sweeps the whole master table, not just this tag.
    Run(QStringLiteral("DELETE FROM TBLHASHTAGMAS WHERE TAGID NOT IN (SELECT DISTINCT TAGID FROM TBLHASHTAGTRA)"));
}

std::unique_ptr<TVorelkTagList> TVorelkTagList::GetTags(int AmodulNo, int AProgNo, const QString& AparamValues,
                                                        const QString& ATaggedData, const QString& ATagValue,
                                                        const QString& ATagType)
{
    data::TXQuery query;
    query.RightChecking = false;
    // The condition that is always true lets each filter below start with AND, whichever of them
    // are used.
    query.AddSQL(QStringLiteral("SELECT DISTINCT TAG FROM HASHTAG  WHERE 1=1"));
    if (AmodulNo != -1)
        query.AddSQL(QStringLiteral("AND MODULID=") + Number(AmodulNo));
    if (AProgNo != -1)
        query.AddSQL(QStringLiteral("AND PROGRAMID=") + Number(AProgNo));
    const std::pair<const char*, const QString*> texts[] = {
        {"TAGTYPE", &ATagType}, {"TAG", &ATagValue}, {"TAGGEDDATA", &ATaggedData}, {"PARAMVALUE", &AparamValues}};
    for (const auto& [column, value] : texts)
        if (!value->isEmpty())
            query.AddSQL(QStringLiteral("AND %1=%2").arg(QLatin1String(column), core::Trnk(*value)));
    query.AddSQL(QStringLiteral("ORDER BY TAG"));
    query.Open();
    if (query.Eof())
        return nullptr;
    // The texts are read to the end before GetTag opens a query of its own for each.
    QStringList names;
    for (; !query.Eof(); query.Next())
        names << query.Fields(0).AsString();
    auto list = std::make_unique<TVorelkTagList>();
    // Only module and program are passed on, in GetTag's reversed order. A tag found by its type,
    // data or parameter therefore comes with all its attachments in that module and program, not
    // just the matching ones.
    for (const QString& name : names)
        if (auto tag = TVorelkTag::GetTag(name, true, AProgNo, AmodulNo))
            list->push_back(std::move(tag));
    return list;
}

} // namespace links
