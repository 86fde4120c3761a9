/*
 * Keeps a grid of restriction rows and a list of sort columns, and turns them into SQL text, a
 * readable text in the session's language and an XML form that can be loaded again. Activate
 * supplies the fields first; without it loading does nothing but clear the grid. Cells hold a text
 * and a tag, and 0 as tag means nothing chosen, or a parenthesis in the field column. CellOpen
 * decides which cells of a row count, and both RefreshAndOr and Condition rely on it. Typed values
 * are stored unchecked and are validated only when Condition builds its text, so the text methods
 * can throw.
 */
#include "transfer/base/restriction_model.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace transfer {

using core::FieldTypeOfColumn;
using core::TFieldType;

namespace {

struct OperatorText {
    // A non-empty text begins with a space, so Condition can append it directly after the field
    // name.
    const char* sql;
    int caption; // a common message; 0 for none
    const char* defaultCaption;
};

// By TOperatorType ordinal.
constexpr OperatorText Operators[] = {
    {" = ", 2396, "Eşittir"},        {" < ", 2397, "Küçüktür"},
    {" <= ", 2398, "Küçük Eşittir"}, {" > ", 2399, "Büyüktür"},
    {" >= ", 2400, "Büyük Eşittir"}, {" like ", 2401, "Benzer"},
    {" between ", 2402, "Arasında"}, {" in ", 2403, "İçinde"},
    {" <> ", 2404, "Eşit Değildir"}, {"", 0, ""},
    {" is null", 2624, "Boş"},       {" is not null", 3723, "Boş Değil"},
};
// Cells store the ordinal plus one as their tag, so a tag of 1 is the first entry here and 0 is
// "no operator". Reordering the table would change which operator a stored tag means.
constexpr int OperatorCount = static_cast<int>(std::size(Operators));

// The unit texts with their common messages, in the order of RestrictionModel::Text.
constexpr std::pair<int, const char*> UnitTexts[] = {
    {1241, "Artan"}, {1242, "Azalan"}, {1216, "ve"}, {1217, "veya"}, {1912, "değil"}};

// The grids' column titles with their common messages.
constexpr std::pair<int, const char*> RestrictionTitleTexts[] = {
    {1907, "Ve / Veya"}, {1908, "Değil"}, {1627, "Saha Adı"}, {1909, "Operatör"}, {1910, "Değer 1"}, {1911, "Değer 2"}};
constexpr std::pair<int, const char*> SortTitleTexts[] = {{1934, "Onay"}, {1935, "Saha"}, {1225, "Sıralama"}};

// These values, and Descending, are written to the XML as AO, INV and ORD; changing one changes
// how text that is already saved reads back.
constexpr int AndTag = 1;
constexpr int OrTag = 2;
constexpr int NotTag = 2;
constexpr int Descending = 2;

// Values of these types are passed to core::Trnk as typed, with no format check; blobs and memos
// count as text here.
bool IsTextType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftBlob || type == TFieldType::ftMemo ||
           type == TFieldType::ftWideString || type == TFieldType::ftWideMemo;
}

bool IsIntegerType(TFieldType type)
{
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftWord ||
           type == TFieldType::ftLargeint;
}

// Blanks around the number are accepted; an empty text or one with other characters throws, so a
// damaged attribute stops the load instead of counting as 0.
int ToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Removes the breaks without putting a blank in their place: "A\r\nB" becomes "AB". FullData
// depends on this, because its XML has to stay on one line.
QString WithoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// An element of the document read back: its name, its attributes in document order and its children.
struct Element {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<Element> children;
    // Null means the attribute is absent, which callers tell apart from an empty value. The
    // pointer refers into this element and lasts only as long as its attributes do.
    const QString* Attribute(const char* attribute) const
    {
        for (const auto& [key, value] : attributes)
            if (key == QLatin1String(attribute))
                return &value;
        return nullptr;
    }
};

// Builds the tree with a stack of open elements: a start tag pushes one, an end tag pops it and
// hands it to the element below, or makes it the root when the stack is empty. For <A><B/></A>, B
// is closed first and becomes a child of A. Character data between the tags is dropped.
Element Parse(const QString& xml)
{
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    Element root;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Element element;
            element.name = reader.name().toString();
            for (const auto& attribute : reader.attributes())
                element.attributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
            open.push_back(std::move(element));
        } else if (reader.isEndElement()) {
            // The element is moved out before pop_back, which destroys the stack's own copy. The
            // reader reports an end tag only for an open element, so the stack is not empty here.
            Element done = std::move(open.back());
            open.pop_back();
            if (open.empty()) {
                root = std::move(done);
                haveRoot = true;
            } else {
                open.back().children.push_back(std::move(done));
            }
        }
    }
    // A reader error also ends the loop above, so a broken document is detected here, after the
    // fact, and the partly built tree is thrown away.
    if (reader.hasError() || !haveRoot)
        throw platform::Exception(
            QStringLiteral("The restriction is not well-formed XML (line %1, column %2): %3")
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.hasError() ? reader.errorString() : QStringLiteral("no document element")));
    return root;
}

} // namespace

// The built-in texts go in first, so the model works without a session and every list already has
// its full length when LoadLanguage replaces single entries by index.
RestrictionModel::RestrictionModel()
{
    for (std::size_t i = 0; i < std::size(UnitTexts); ++i)
        texts_[i] = QString::fromUtf8(UnitTexts[i].second);
    for (int op = 0; op < OperatorCount; ++op)
        captions_[op] = QString::fromUtf8(Operators[op].defaultCaption);
    for (const auto& [number, text] : RestrictionTitleTexts)
        restrictionTitles_ << QString::fromUtf8(text);
    for (const auto& [number, text] : SortTitleTexts)
        sortTitles_ << QString::fromUtf8(text);
    ClearGrids();
    LoadLanguage();
}

// Without a session the present texts stay, and a message that comes back empty leaves its text as
// it was.
void RestrictionModel::LoadLanguage()
{
    if (!core::CurrentSession())
        return;
    for (std::size_t i = 0; i < std::size(UnitTexts); ++i) {
        const QString text = core::MesajGetir(UnitTexts[i].first, 255);
        if (!text.isEmpty())
            texts_[i] = text;
    }
    for (int op = 0; op < OperatorCount; ++op)
        if (Operators[op].caption) {
            const QString text = core::MesajGetir(Operators[op].caption, 255);
            if (!text.isEmpty())
                captions_[op] = text;
        }
    // Writes by index, so the list must already hold one entry for each entry of the table.
    const auto titles = [](const auto& table, QStringList& into) {
        for (int i = 0; i < static_cast<int>(std::size(table)); ++i)
            if (const QString text = core::MesajGetir(table[i].first, 255); !text.isEmpty())
                into[i] = text;
    };
    titles(RestrictionTitleTexts, restrictionTitles_);
    titles(SortTitleTexts, sortTitles_);
    // Sort rows keep a copy of the direction text and have to be renewed with the language.
    // Restriction cells keep the captions they were stored with, but Condition takes connectors
    // and operators from the tags.
    for (auto& row : sortRows_)
        row.directionText = texts_[row.direction == Descending ? 1 : 0];
}

// The empty first item lets the user clear the cell; StoreAndOr recognizes the others by comparing
// their text.
QStringList RestrictionModel::AndOrItems() const
{
    return {QString(), texts_[static_cast<int>(Text::And)], texts_[static_cast<int>(Text::Or)]};
}

QStringList RestrictionModel::NotItems() const
{
    return {QString(), texts_[static_cast<int>(Text::Not)]};
}

// Opens the query if needed, leaves it open, and reads only the column names and native types, not
// the rows.
void RestrictionModel::Activate(data::TXQuery& SrcDataset, const QStringList& FldDescs, const QString& FldPrefix)
{
    if (!SrcDataset.Active())
        SrcDataset.Open();
    std::vector<RestrictionField> fields;
    for (int i = 0; i < SrcDataset.FieldCount(); ++i) {
        const auto& field = SrcDataset.Fields(i);
        fields.push_back({field.FieldName(), FieldTypeOfColumn(field.NativeType())});
    }
    Activate(fields, FldDescs, FldPrefix);
}

// Adds the fields to those of earlier calls rather than replacing them; DeActivate is what empties
// the list. The restriction rows are lost either way. Descriptions count only if there is one for
// each field, and they stay in force only if all earlier fields have one too; otherwise the names
// are displayed.
void RestrictionModel::Activate(const std::vector<RestrictionField>& fields, const QStringList& FldDescs,
                                const QString& FldPrefix)
{
    ClearGrids();
    // The display order is alphabetical by description, else by name; duplicates are ignored.
    const bool useDescriptions = !FldDescs.isEmpty() && FldDescs.size() == static_cast<qsizetype>(fields.size());
    QMap<QString, std::pair<QString, QString>> sorted; // key in upper case: (display, name)
    std::vector<RestrictionField> all;
    for (int i = 0; i < FFieldList.size(); ++i)
        all.push_back({FFieldList[i], FFieldTypes[i]});
    all.insert(all.end(), fields.begin(), fields.end());
    QStringList descriptions = FFieldDesc;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        if (!useDescriptions)
            break;
        const QString& line = FldDescs[i];
        const int equals = line.indexOf(QLatin1Char('='));
        // A line "ADI=Name" gives the description "Name"; a line without "=" is taken whole.
        descriptions << (equals < 0 ? line : line.mid(equals + 1));
    }
    const bool described = useDescriptions && descriptions.size() == static_cast<qsizetype>(all.size());
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const QString display = described ? descriptions[i] : all[i].name;
        const QString entry = described ? display + QLatin1Char('=') + all[i].name : all[i].name;
        // The first of two equal entries wins, whatever their case. With a description the key
        // also contains the name, so "Name" for ADI has the key "NAME=ADI" and two columns may
        // share a description.
        if (!sorted.contains(entry.toUpper()))
            sorted.insert(entry.toUpper(), {display, all[i].name});
    }
    FFieldList.clear();
    FFieldDesc.clear();
    FFieldTypes.clear();
    // A QMap iterates in key order and yields the values here, so the three lists are filled in
    // the sorted order and stay parallel.
    for (const auto& [display, name] : sorted) {
        FFieldList << name;
        if (described)
            FFieldDesc << display;
        // Always finds an entry, since each name in the map came from this vector.
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& field) { return field.name == name; });
        FFieldTypes.push_back(found->type);
    }
    // The sort list starts anew with one unchecked, ascending row per field, so earlier sort
    // choices are dropped.
    sortRows_.clear();
    for (const QString& display : DisplayList())
        sortRows_.push_back({false, display, 1, texts_[0]});
    FActivated = true;
    FFldPrefix = FldPrefix;
}

// Also forgets the fields, which a later Activate would otherwise merge with its own. OnChangeData
// is not called.
void RestrictionModel::DeActivate()
{
    FActivated = false;
    ClearGrids();
    sortRows_.clear();
    FFieldList.clear();
    FFieldDesc.clear();
    FFieldTypes.clear();
    FFldPrefix.clear();
    FDataChanged = false;
}

// Either list is parallel to FFieldList, so a position in the result is also valid for the names
// and the types.
const QStringList& RestrictionModel::DisplayList() const
{
    return !FFieldDesc.isEmpty() && FFieldDesc.size() == FFieldList.size() ? FFieldDesc : FFieldList;
}

// Compares exactly, including case. An empty result means that the text is no field, as with a
// parenthesis.
QString RestrictionModel::ColumnName(const QString& displayText) const
{
    const int position = DisplayList().indexOf(displayText);
    return position >= 0 ? FFieldList[position] : QString();
}

// Row 0 is a placeholder, because restriction rows count from 1; one blank row remains to be
// filled. The sort rows are not touched.
void RestrictionModel::ClearGrids()
{
    rows_.assign(2, RestrictionRow{});
}

// The flag is set before the callback, so a handler that reads it already sees the change.
void RestrictionModel::ChangeData()
{
    FDataChanged = true;
    if (OnChangeData)
        OnChangeData();
}

// FFixFldList holds column names, while the cell holds the displayed text, hence the lookup. Only
// the first row of a listed field is fixed: with the same field in rows 1 and 3, row 1 is fixed
// and row 3 can be deleted or moved.
bool RestrictionModel::RowFixed(int row) const
{
    if (FFixFldList.isEmpty())
        return false;
    const QString& text = rows_[row][ColField].text;
    if (!FFixFldList.contains(ColumnName(text)))
        return false;
    for (int earlier = 1; earlier < row; ++earlier)
        if (rows_[earlier][ColField].text == text)
            return false;
    return true;
}

bool RestrictionModel::RowFree(int row) const
{
    return !RowFixed(row);
}

// A fixed row that has no operator yet is only an offer to the user and adds nothing to the
// condition.
bool RestrictionModel::RowInUse(int row) const
{
    return RowFree(row) || rows_[row][ColOperator].tag != 0;
}

// A parenthesis has tag 0, so the text has to be tested as well as the tag.
bool RestrictionModel::RowHasContent(int row) const
{
    const auto& field = rows_[row][ColField];
    return RowInUse(row) && (field.tag != 0 || !field.text.trimmed().isEmpty());
}

// The tag test keeps a field whose displayed text is "(" from being taken for a parenthesis.
bool RestrictionModel::OpeningRow(int row) const
{
    return rows_[row][ColField].tag == 0 && rows_[row][ColField].text.trimmed() == QLatin1String("(");
}

bool RestrictionModel::ClosingRow(int row) const
{
    return rows_[row][ColField].tag == 0 && rows_[row][ColField].text.trimmed() == QLatin1String(")");
}

// Tells whether a cell has a meaning in the row's present state, for editing as well as for
// output. With the rows "(", A, B, ")" the connector is open only in row 3: row 1 has nothing
// before it, row 2 follows the opening parenthesis and row 4 closes. The result is "(A and B)".
bool RestrictionModel::CellOpen(int row, int column) const
{
    if (row < 1 || row > RowCount())
        return false;
    const int op = rows_[row][ColOperator].tag - 1;
    switch (column) {
    case ColAndOr: {
        if (row < 2 || !(RowHasContent(row) || RowFree(row)) || ClosingRow(row) || OpeningRow(row - 1))
            return false;
        // Blank rows at the top do not count, so the first row with content gets no leading
        // connector.
        for (int earlier = 1; earlier < row; ++earlier)
            if (RowHasContent(earlier))
                return true;
        return false;
    }
    // A negation applies to a whole parenthesized group, not to a single comparison.
    case ColNot: return OpeningRow(row);
    case ColField: return true;
    case ColOperator: return rows_[row][ColField].tag != 0;
    // With no operator chosen op is -1 and both value cells are closed; the two null tests take no
    // value, and only between takes a second one.
    case ColValue1: return op >= 0 && op != otNull && op != otNotNull;
    case ColValue2: return op == otBetween;
    default: return false;
    }
}

// Restores the rule that an open connector cell has a choice, "and" by default, and a closed one
// is empty. An "or" already chosen survives. It has to run after rows are inserted, removed or
// moved, because that can change which cells are open.
void RestrictionModel::RefreshAndOr()
{
    for (int row = 1; row <= RowCount(); ++row) {
        auto& cell = rows_[row][ColAndOr];
        if (CellOpen(row, ColAndOr)) {
            if (cell.tag == 0)
                cell = {texts_[static_cast<int>(Text::And)], AndTag};
        } else {
            cell = {};
        }
    }
}

// The parentheses come last, so a position below the size of DisplayList is a field; SetXMLData
// depends on that.
QStringList RestrictionModel::FieldItems() const
{
    return DisplayList() + QStringList{QStringLiteral("("), QStringLiteral(")")};
}

// The order here is the one that OperatorAt decodes, so the two must change together.
QStringList RestrictionModel::OperatorItems() const
{
    QStringList items;
    for (int op = otEquals; op <= otNotEquals; ++op)
        items << OperatorCaption(op);
    items << OperatorCaption(otNull) << OperatorCaption(otNotNull);
    if (FUseEmptyOpr)
        items << OperatorCaption(otNone);
    return items;
}

QString RestrictionModel::DirectionText(int direction) const
{
    return direction == 1 ? texts_[0] : direction == Descending ? texts_[1] : QString();
}

// A list position is not an ordinal past otNotEquals: position 9 is otNull, while entry 9 of the
// operator table is the empty one.
TOperatorType RestrictionModel::OperatorAt(int index) const
{
    // The list runs from otEquals to otNotEquals, then otNull, otNotNull and, when offered, otNone.
    if (index >= otEquals && index <= otNotEquals)
        return static_cast<TOperatorType>(index);
    switch (index - otNotEquals) {
    case 1: return otNull;
    case 2: return otNotNull;
    default: return otNone;
    }
}

// The blanks on both sides are part of the cell text too, so comparisons with a caption must use
// this method's result. otNone has an empty caption.
QString RestrictionModel::OperatorCaption(int op) const
{
    if (op < 0 || op >= OperatorCount || op == otNone)
        return {};
    return QLatin1Char(' ') + captions_[op] + QLatin1Char(' ');
}

// An ordinal outside the table, such as the -1 of a row without an operator, adds nothing to the
// statement.
QString RestrictionModel::OperatorSql(int op)
{
    return op >= 0 && op < OperatorCount ? QString::fromLatin1(Operators[op].sql) : QString();
}

// An item that is neither text in the current language clears the cell. If the cell is open, the
// next RefreshAndOr sets it to "and" again.
void RestrictionModel::StoreAndOr(int row, const QString& item)
{
    const int tag = item == texts_[static_cast<int>(Text::And)]  ? AndTag
                    : item == texts_[static_cast<int>(Text::Or)] ? OrTag
                                                                 : 0;
    rows_.at(row)[ColAndOr] = {tag ? item : QString(), tag};
    ChangeData();
}

void RestrictionModel::StoreNot(int row, const QString& item)
{
    const bool negated = item == texts_[static_cast<int>(Text::Not)];
    rows_.at(row)[ColNot] = {negated ? item : QString(), negated ? NotTag : 0};
    ChangeData();
}

// Choosing "(" also appends a row with ")" at the end, except where the cell already held "(", so
// choosing it twice adds one closing row. A text that is not in the list changes nothing and
// reports nothing. A new field keeps the operator, a parenthesis clears it.
void RestrictionModel::StoreField(int row, const QString& item)
{
    auto& cells = rows_.at(row);
    const bool parenthesis = item == QLatin1String("(") || item == QLatin1String(")");
    if (parenthesis) {
        const bool wasOpening = cells[ColField].text == QLatin1String("(");
        cells[ColField] = {item, 0};
        cells[ColOperator] = {};
        if (item == QLatin1String("(") && !wasOpening) {
            AppendRow();
            rows_.back()[ColField] = {QStringLiteral(")"), 0};
        }
    } else {
        const int position = DisplayList().indexOf(item);
        if (position < 0)
            return;
        rows_.at(row)[ColField] = {item, position + 1};
    }
    // AppendRow may have moved the rows in memory, so the reference taken at the start is no
    // longer used. The values go because they were typed for the former field and its type.
    rows_.at(row)[ColValue1] = {};
    rows_.at(row)[ColValue2] = {};
    ChangeData();
    // A row that becomes ")" skips the refresh and may keep an old connector; Condition leaves it
    // out because the cell is closed.
    if (item != FieldItems().last())
        RefreshAndOr();
}

// Values already typed stay in their cells even if the new operator takes none; they are merely
// left out of the condition.
void RestrictionModel::StoreOperator(int row, TOperatorType op)
{
    rows_.at(row)[ColOperator] = {OperatorCaption(op), op + 1};
    ChangeData();
    if (OperatorCaption(op) != OperatorItems().last())
        RefreshAndOr();
}

// Takes the text unchecked; a wrong number or date shows up when ValueLiteral builds the
// statement.
void RestrictionModel::StoreValue(int row, int column, const QString& text)
{
    rows_.at(row).at(column) = {text, 0};
    ChangeData();
}

// May reallocate, so references to rows taken before the call are invalid afterwards.
void RestrictionModel::AppendRow()
{
    rows_.push_back(RestrictionRow{});
}

// The blank row is added at the end and swapped upwards until it reaches its place: with 3 rows
// and row = 2 it goes from 4 to 3 to 2. The bound of 1 protects the placeholder.
void RestrictionModel::InsertRow(int row)
{
    AppendRow();
    for (int at = RowCount(); at > row && at > 1; --at)
        std::swap(rows_[at], rows_[at - 1]);
    RefreshAndOr();
}

void RestrictionModel::DeleteRow(int row)
{
    if (!RowFree(row))
        return;
    // The last remaining row is blanked instead of removed, so row 1 always exists.
    if (RowCount() == 1)
        rows_[1] = {};
    else
        rows_.erase(rows_.begin() + row);
    RefreshAndOr();
    ChangeData();
}

void RestrictionModel::ClearRow(int row, int fromColumn)
{
    // In a fixed row the cells before the operator are kept, whatever the start column, so the
    // field cannot be cleared away.
    const int first = RowFree(row) ? fromColumn : std::max(fromColumn, static_cast<int>(ColOperator));
    for (int column = std::max(first, 1); column <= ColValue2; ++column)
        rows_.at(row)[column] = {};
    RefreshAndOr();
    ChangeData();
}

// The row above has to be free as well, because the swap would push it down.
bool RestrictionModel::CanMoveUp(int row) const
{
    return row >= 2 && row <= RowCount() && RowFree(row) && RowFree(row - 1);
}

bool RestrictionModel::CanMoveDown(int row) const
{
    return row >= 1 && row < RowCount() && RowFree(row);
}

// Moves by neighbouring swaps, so the rows passed keep their order: A B C D with row 2 moved by 2
// becomes A C D B. The target is limited to the existing rows, and whether the row may move is not
// tested here.
void RestrictionModel::MoveRow(int row, int by)
{
    const int target = std::clamp(row + by, 1, RowCount());
    while (row < target) {
        std::swap(rows_[row], rows_[row + 1]);
        ++row;
    }
    while (row > target) {
        std::swap(rows_[row], rows_[row - 1]);
        --row;
    }
    RefreshAndOr();
    ChangeData();
}

// Sort rows count from 0, unlike restriction rows. A direction other than 1 or 2 gets no text and
// sorts ascending in OrderTxt.
void RestrictionModel::SetSortRow(int row, bool checked, int direction)
{
    auto& sort = sortRows_.at(row);
    sort.checked = checked;
    sort.direction = direction;
    sort.directionText = DirectionText(direction);
    ChangeData();
}

void RestrictionModel::MoveSortRow(int row, int by)
{
    const int target = std::clamp(row + by, 0, static_cast<int>(sortRows_.size()) - 1);
    // Copied before the erase, which destroys the original. The target is the final position: A B
    // C D with row 0 moved by 2 becomes B C A D.
    const SortRow moved = sortRows_.at(row);
    sortRows_.erase(sortRows_.begin() + row);
    sortRows_.insert(sortRows_.begin() + target, moved);
}

// Fills the last row if it is blank or is a fixed row still without an operator, and appends a row
// otherwise. With otNone only the field cell is stored, which suits a parenthesis.
void RestrictionModel::AddFilter(const QString& FldVal, TOperatorType OprType, const QString& Value1,
                                 const QString& Value2)
{
    const int last = RowCount();
    const auto& field = rows_[last][ColField];
    if (RowInUse(last) && (field.tag != 0 || !field.text.trimmed().isEmpty()))
        AppendRow();
    const int row = RowCount();
    StoreField(row, FldVal);
    if (OprType == otNone)
        return;
    StoreOperator(row, OprType);
    StoreValue(row, ColValue1, Value1);
    StoreValue(row, ColValue2, Value2);
}

TFieldType RestrictionModel::FieldTypeOf(int row) const
{
    const int position = DisplayList().indexOf(rows_[row][ColField].text);
    return position >= 0 ? FFieldTypes[position] : TFieldType::ftUnknown;
}

// The form of the value follows from the type of the row's field. Numbers with a fraction and
// dates are parsed and written anew instead of being passed on as typed. A parenthesis row and a
// type not handled here give an empty text.
QString RestrictionModel::ValueLiteral(int row, const QString& value) const
{
    if (rows_[row][ColField].tag == 0)
        return {};
    const TFieldType type = FieldTypeOf(row);
    if (IsTextType(type))
        return core::Trnk(value);
    if (IsIntegerType(type)) {
        // Typed text reaches the statement as it stands, so it must be a number and nothing else.
        static const QRegularExpression integer(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
        // A blank integer passes unchanged, so it leaves the comparison without a value; "12a"
        // throws.
        if (!value.trimmed().isEmpty() && !integer.match(value).hasMatch())
            throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        return value;
    }
    if (type == TFieldType::ftFloat || type == TFieldType::ftCurrency) {
        if (value.trimmed().isEmpty())
            return {};
        return core::DBFloatStr(platform::StrToFloat(value));
    }
    if (core::IsDateFieldType(type)) {
        if (value.trimmed().isEmpty())
            return core::Trnk(QString());
        return core::Trnk(core::DBDateStr(platform::StrToDate(value)));
    }
    return {};
}

// Accepts numbers with a decimal point and single-quoted texts with inner quotes doubled,
// separated by commas: 1, 2.5, 'it''s' is returned in parentheses, while "1," throws. The user
// writes the quotes, as the list skips ValueLiteral, and the items are not compared with the
// field's type.
QString RestrictionModel::InList(const QString& value) const
{
    static const QRegularExpression list(
        QStringLiteral(R"(^\s*([+-]?\d+(\.\d+)?|'([^']|'')*')\s*(,\s*([+-]?\d+(\.\d+)?|'([^']|'')*')\s*)*$)"));
    if (!value.trimmed().isEmpty() && !list.match(value).hasMatch())
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid list of values").arg(value));
    return QLatin1Char('(') + value + QLatin1Char(')');
}

// Walks the cells from left to right and appends the open ones. With the prefix T, a row KOD = 5
// and a row AD with the null test give "T.KOD = 5 and T.AD is null". For the user the displayed
// field texts and the translated words take the place of names and SQL, but the values are the
// same literals.
QString RestrictionModel::Condition(bool forUser) const
{
    QString text;
    for (int row = 1; row <= RowCount(); ++row) {
        if (!RowInUse(row))
            continue;
        const auto& cells = rows_[row];
        const int op = cells[ColOperator].tag - 1;
        for (int column = ColAndOr; column <= ColValue2; ++column) {
            if (!CellOpen(row, column))
                continue;
            const auto& cell = cells[column];
            switch (column) {
            case ColAndOr:
                if (cell.tag == AndTag)
                    text += forUser ? QLatin1Char(' ') + texts_[static_cast<int>(Text::And)] + QLatin1Char(' ')
                                    : QStringLiteral(" and ");
                else if (cell.tag == OrTag)
                    text += forUser ? QLatin1Char(' ') + texts_[static_cast<int>(Text::Or)] + QLatin1Char(' ')
                                    : QStringLiteral(" or ");
                break;
            case ColNot:
                if (cell.tag)
                    text += forUser ? QLatin1Char(' ') + texts_[static_cast<int>(Text::Not)] + QLatin1Char(' ')
                                    : QStringLiteral(" not ");
                break;
            case ColField:
                // A text with tag 0 is a parenthesis and goes out as it is, without a prefix.
                if (cell.tag && !forUser) {
                    const QString name = ColumnName(cell.text);
                    text += FFldPrefix.trimmed().isEmpty() ? name : FFldPrefix + QLatin1Char('.') + name;
                } else {
                    text += cell.text;
                }
                break;
            case ColOperator: text += forUser ? OperatorCaption(op) : OperatorSql(op); break;
            case ColValue1: text += op == otIn ? InList(cell.text) : ValueLiteral(row, cell.text); break;
            case ColValue2:
                // This "and" belongs to between and is not a connector of rows.
                text += (forUser ? QLatin1Char(' ') + texts_[static_cast<int>(Text::And)] + QLatin1Char(' ')
                                 : QStringLiteral(" and ")) +
                        ValueLiteral(row, cell.text);
                break;
            default: break;
            }
        }
    }
    return WithoutLineBreaks(text);
}

QString RestrictionModel::SQLTxt() const
{
    return Condition(false);
}

QString RestrictionModel::UserSQLTxt() const
{
    return Condition(true);
}

// Returns the list without the ORDER BY keyword, empty if nothing is checked. The order of the
// sort rows is their priority: "T.KOD , T.AD DESC".
QString RestrictionModel::OrderTxt() const
{
    QString text;
    for (const auto& sort : sortRows_) {
        if (!sort.checked)
            continue;
        if (!text.trimmed().isEmpty())
            text += QStringLiteral(" , ");
        const QString name = ColumnName(sort.text);
        text += FFldPrefix.trimmed().isEmpty() ? name : FFldPrefix + QLatin1Char('.') + name;
        if (sort.direction == Descending)
            text += QStringLiteral(" DESC");
    }
    return text;
}

QString RestrictionModel::UserOrderTxt() const
{
    QString text;
    for (const auto& sort : sortRows_) {
        if (!sort.checked)
            continue;
        if (!text.trimmed().isEmpty())
            text += QStringLiteral(" , ");
        text += sort.text;
        if (sort.direction == Descending)
            text += QStringLiteral(" (") + texts_[1] + QLatin1Char(')');
    }
    return text;
}

// Lists a field once for each row that has it, including fixed rows that Condition skips for want
// of an operator.
QString RestrictionModel::UsedFldNames() const
{
    QStringList names;
    for (int row = 1; row <= RowCount(); ++row)
        if (rows_[row][ColField].tag) {
            const QString name = ColumnName(rows_[row][ColField].text);
            names << (FFldPrefix.trimmed().isEmpty() ? name : FFldPrefix + QLatin1Char('.') + name);
        }
    return names.join(QStringLiteral("\r\n")).trimmed();
}

// Gives the bare column names, without the prefix that UsedFldNames adds.
QString RestrictionModel::UsedOrderNames() const
{
    QStringList names;
    for (const auto& sort : sortRows_)
        if (sort.checked)
            names << ColumnName(sort.text);
    return names.join(QStringLiteral("\r\n")).trimmed();
}

// Writes every restriction row, even a blank one, but only the checked sort rows. An attribute for
// a connector, negation or operator is left out when nothing is chosen.
QString RestrictionModel::XMLData() const
{
    QString body;
    QXmlStreamWriter writer(&body);
    writer.writeStartElement(QStringLiteral("METADATA"));
    writer.writeStartElement(QStringLiteral("WHERE"));
    for (int row = 1; row <= RowCount(); ++row) {
        const auto& cells = rows_[row];
        writer.writeEmptyElement(QStringLiteral("ROW"));
        if (cells[ColAndOr].tag)
            writer.writeAttribute(QStringLiteral("AO"), QString::number(cells[ColAndOr].tag));
        if (cells[ColNot].tag)
            writer.writeAttribute(QStringLiteral("INV"), QString::number(cells[ColNot].tag));
        const QString& field = cells[ColField].text;
        writer.writeAttribute(QStringLiteral("FLD"), field);
        const QString column = ColumnName(field);
        // SLFD holds the column name, so a row can still be found after its description has
        // changed. A parenthesis has no column and is written as it stands.
        writer.writeAttribute(QStringLiteral("SLFD"), column.isEmpty() || field.trimmed().isEmpty() ? field : column);
        if (cells[ColOperator].tag)
            writer.writeAttribute(QStringLiteral("OP"), QString::number(cells[ColOperator].tag - 1));
        writer.writeAttribute(QStringLiteral("VAL1"), cells[ColValue1].text);
        writer.writeAttribute(QStringLiteral("VAL2"), cells[ColValue2].text);
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("ORDER"));
    for (int row = 0; row < static_cast<int>(sortRows_.size()); ++row) {
        const auto& sort = sortRows_[row];
        if (!sort.checked)
            continue;
        writer.writeEmptyElement(QStringLiteral("ROW"));
        writer.writeAttribute(QStringLiteral("ALLOW"), QStringLiteral("1"));
        writer.writeAttribute(QStringLiteral("FLD"), sort.text);
        writer.writeAttribute(QStringLiteral("ORD"), QString::number(sort.direction));
        // RID must stay the last attribute, because SetXMLData takes the position from the last
        // one whatever its name.
        writer.writeAttribute(QStringLiteral("RID"), QString::number(row + 1));
    }
    writer.writeEndElement();
    writer.writeEndElement();
    return WithoutLineBreaks(QStringLiteral("<?xml version=\"1.0\"?>") + body);
}

// Goes by position: the first child of the root holds the restrictions and the second the sort
// rows, whatever their names. The grid is cleared even when the model is not activated.
void RestrictionModel::SetXMLData(const QString& xml)
{
    ClearGrids();
    if (!FActivated)
        return;
    FDataChanged = false;
    const Element root = Parse(xml);
    const QStringList fieldItems = FieldItems();
    if (!root.children.empty()) {
        const Element& restriction = root.children[0];
        int j = 0;
        for (const Element& child : restriction.children) {
            ++j;
            // The cells are written directly rather than through the Store methods: StoreField
            // would add another ")" for each "(", and OnChangeData would be called during the
            // load.
            auto& cells = rows_[j];
            if (const QString* ao = child.Attribute("AO")) {
                const int tag = ToInt(*ao);
                cells[ColAndOr] = {tag == AndTag  ? texts_[static_cast<int>(Text::And)]
                                   : tag == OrTag ? texts_[static_cast<int>(Text::Or)]
                                                  : QString(),
                                   tag};
            }
            if (const QString* inv = child.Attribute("INV")) {
                const int tag = ToInt(*inv);
                cells[ColNot] = {tag == NotTag ? texts_[static_cast<int>(Text::Not)] : QString(), tag};
            }
            const QString* slfd = child.Attribute("SLFD");
            const QString* fld = child.Attribute("FLD");
            // Looks among the displayed texts and parentheses first, then the column names, then
            // the descriptions. These lists are parallel, so the position is valid for fieldItems
            // whichever one matched.
            const auto find = [&](const QString& value) {
                int position = fieldItems.indexOf(value);
                if (position < 0)
                    position = FFieldList.indexOf(value);
                if (position < 0)
                    position = FFieldDesc.indexOf(value);
                return position;
            };
            int position = slfd ? find(*slfd) : -1;
            if (position < 0 && fld)
                position = find(*fld);
            // For a field that is no longer known the cell stays blank, while the rest of the row
            // is still read.
            if (position >= 0) {
                cells[ColField] = {fieldItems[position], position < DisplayList().size() ? position + 1 : 0};
            }
            if (const QString* op = child.Attribute("OP")) {
                // The file holds the ordinal and the cell the ordinal plus one: OP="0" becomes tag
                // 1.
                const int tag = ToInt(*op) + 1;
                const QString caption = OperatorCaption(tag - 1);
                cells[ColOperator] = {OperatorItems().contains(caption) ? caption : QString(), tag};
            }
            if (const QString* value = child.Attribute("VAL1"))
                cells[ColValue1].text = *value;
            if (const QString* value = child.Attribute("VAL2"))
                cells[ColValue2].text = *value;
            // Provides the row for the next child, after the last use of the reference to this
            // one; the surplus row is removed after the loop.
            AppendRow();
        }
        if (j > 0)
            rows_.pop_back();
    }
    if (root.children.size() > 1) {
        for (const Element& child : root.children[1].children) {
            const QString* fld = child.Attribute("FLD");
            if (!fld)
                continue;
            const auto found = std::find_if(sortRows_.begin(), sortRows_.end(),
                                            [&](const SortRow& sort) { return sort.text == *fld; });
            // A sort field that is not in the present list is skipped without an error.
            if (found == sortRows_.end())
                continue;
            const int at = static_cast<int>(found - sortRows_.begin());
            auto& sort = *found;
            for (const auto& [key, value] : child.attributes) {
                if (key == QLatin1String("ALLOW"))
                    sort.checked = ToInt(value) == 1;
                else if (key == QLatin1String("FLD"))
                    sort.text = value;
                else if (key == QLatin1String("ORD")) {
                    sort.direction = ToInt(value);
                    sort.directionText = DirectionText(sort.direction);
                }
            }
            // Turns the stored position, counted from 1, into an index: RID="3" gives 2, so a row
            // found at 5 moves by -3.
            const int target = ToInt(child.attributes.back().second) - 1;
            if (target != at)
                MoveSortRow(at, target - at);
        }
    }
    RefreshAndOr();
    // A restriction just loaded counts as unchanged.
    FDataChanged = false;
}

// The "--" makes the XML an SQL comment, so the whole can stand in a statement and still carry the
// grid. This holds only while the XML is a single line.
QString RestrictionModel::FullData() const
{
    return SQLTxt() + QStringLiteral("--") + XMLData() + QStringLiteral("\r\n");
}

// Only the XML part is read; the SQL before it is ignored and follows again from the grid. A text
// without XML is not parsed, and leaves an empty grid with all sort rows unchecked and ascending.
void RestrictionModel::SetFullData(const QString& text)
{
    if (!FActivated)
        return;
    const int start = text.indexOf(QStringLiteral("<?xml"));
    if (start >= 0) {
        SetXMLData(text.mid(start).trimmed());
    } else {
        ClearGrids();
        for (auto& sort : sortRows_)
            sort = {false, sort.text, 1, texts_[0]};
    }
    RefreshAndOr();
    FDataChanged = false;
}

} // namespace transfer
