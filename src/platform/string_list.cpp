/*
 * Keeps texts in a vector and reads or writes them as name=value pairs, delimited text or lines.
 * Both parsers clear the list and pass each item to Add, so a sorted list places items and applies
 * its duplicate rule while loading. A sorted list is searched by halving, which works only while
 * the items stand in the order that Compare defines, so a change of letter-case handling sorts
 * them again. CheckIndex turns a position outside 0 to Count() - 1 into an EStringListError.
 */
#include "platform/string_list.h"

#include <algorithm>

namespace platform {

namespace {

// A blank or a control character, which ends an unquoted item of a delimited text unless the delimiter is strict.
bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

TStringList::TStringList(std::initializer_list<QString> items) : items_(items) {}

TStringList TStringList::FromQStringList(const QStringList& items)
{
    TStringList list;
    list.items_.assign(items.begin(), items.end());
    return list;
}

// The one ordering behind sorting, searching and name matching. With letter case ignored, as it is
// by default, "ABC" and "abc" compare as equal.
int TStringList::Compare(const QString& a, const QString& b) const
{
    return QString::compare(a, b, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

int TStringList::Add(const QString& text)
{
    if (!sorted_) {
        items_.push_back(text);
        return Count() - 1;
    }
    // Find sets index to an equal text or, when there is none, to the place where the text
    // belongs, so one value serves as result and as insertion point. With dupAccept a repeated
    // text goes in before the first of its equals.
    int index = 0;
    if (Find(text, index)) {
        if (duplicates_ == TDuplicates::dupIgnore)
            return index;
        if (duplicates_ == TDuplicates::dupError)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
    }
    items_.insert(items_.begin() + index, text);
    return index;
}

int TStringList::AddPair(const QString& name, const QString& value)
{
    return Add(name + NameValueSeparator + value);
}

void TStringList::AddStrings(const TStringList& other)
{
    for (const auto& item : other.items_)
        Add(item);
}

void TStringList::Insert(int index, const QString& text)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    if (index < 0 || index > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    items_.insert(items_.begin() + index, text);
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Clear()
{
    items_.clear();
}

void TStringList::Exchange(int first, int second)
{
    CheckIndex(first);
    CheckIndex(second);
    std::swap(items_[first], items_[second]);
}

void TStringList::Move(int from, int to)
{
    if (from == to)
        return;
    // Both positions are checked before the item is taken out, so a bad one raises with the list
    // unchanged. The target counts after the removal: Move(0, 2) on a, b, c, d leaves b, c, d and
    // then gives b, c, a, d.
    CheckIndex(from);
    CheckIndex(to);
    QString item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

// The reference points into the vector, so it must not be kept across a change to the list.
const QString& TStringList::Strings(int index) const
{
    CheckIndex(index);
    return items_[index];
}

void TStringList::SetStrings(int index, const QString& text)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index);
    items_[index] = text;
}

int TStringList::IndexOf(const QString& text) const
{
    if (sorted_) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(items_[i], text) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        // An item without a separator has no name and is passed over, while "=x" has an empty
        // name.
        const int separator = items_[i].indexOf(NameValueSeparator);
        if (separator >= 0 && Compare(items_[i].left(separator), name) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Names(int index) const
{
    const QString& item = Strings(index);
    const int separator = item.indexOf(NameValueSeparator);
    return separator < 0 ? QString() : item.left(separator);
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString& item = Strings(index);
    // Only the first separator splits the item: "a=b=c" has the name "a" and the value "b=c".
    const int separator = item.indexOf(NameValueSeparator);
    return separator < 0 ? QString() : item.mid(separator + 1);
}

void TStringList::SetValueFromIndex(int index, const QString& value)
{
    const QString name = Names(index);
    if (value.isEmpty()) {
        Delete(index);
        return;
    }
    SetStrings(index, name + NameValueSeparator + value);
}

QString TStringList::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueFromIndex(index);
}

void TStringList::SetValues(const QString& name, const QString& value)
{
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0) {
        AddPair(name, value);
        return;
    }
    // The name keeps its place, so a sorted list stays sorted.
    items_[index] = name + NameValueSeparator + value;
}

QString TStringList::Delimited(QChar delimiter, QChar quote, bool strict) const
{
    // A single empty item would otherwise give the same empty text as an empty list; the pair of
    // quotes makes LoadDelimited read one empty item back.
    if (items_.size() == 1 && items_.front().isEmpty())
        return QString(2, quote);
    QString result;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const QString& item = items_[i];
        if (i > 0)
            result += delimiter;
        const bool needsQuotes = std::any_of(
            item.begin(), item.end(), [&](QChar c) { return c == delimiter || c == quote || (!strict && IsBlank(c)); });
        if (!needsQuotes) {
            result += item;
            continue;
        }
        result += quote;
        // A quote inside the item is doubled so that reading can tell it from the closing one: say
        // "hi" becomes "say ""hi""".
        for (const QChar c : item) {
            if (c == quote)
                result += quote;
            result += c;
        }
        result += quote;
    }
    return result;
}

void TStringList::LoadDelimited(const QString& text, QChar delimiter, QChar quote, bool strict)
{
    Clear();
    const qsizetype length = text.size();
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (!strict && at < length && IsBlank(text[at]) && text[at] != QChar(0))
            ++at;
    };
    skipBlanks();
    // Each round reads one item and at most one delimiter after it. Without strict, a b,"c,d"
    // gives a, b and c,d: the blank ends the first item and the quotes protect the comma.
    while (at < length) {
        QString item;
        if (text[at] == quote) {
            ++at;
            while (at < length) {
                if (text[at] == quote) {
                    // Two quotes in a row stand for one and the item goes on; a lone quote closes
                    // it. When no closing quote comes, the item runs to the end of the text.
                    if (at + 1 < length && text[at + 1] == quote) {
                        item += quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                item += text[at++];
            }
        } else {
            // With two delimiters in a row nothing is read here, and an empty item is added: a,,b
            // gives a, an empty text and b.
            const qsizetype start = at;
            while (at < length && text[at] != delimiter && (strict || !IsBlank(text[at])))
                ++at;
            item = text.mid(start, at - start);
        }
        Add(item);
        skipBlanks();
        if (at < length && text[at] == delimiter) {
            ++at;
            // A delimiter at the very end stands for one more, empty item.
            if (at == length)
                Add(QString());
            skipBlanks();
        }
    }
}

QString TStringList::DelimitedText() const
{
    return Delimited(Delimiter, QuoteChar, StrictDelimiter);
}

void TStringList::SetDelimitedText(const QString& text)
{
    LoadDelimited(text, Delimiter, QuoteChar, StrictDelimiter);
}

QString TStringList::CommaText() const
{
    return Delimited(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStringList::SetCommaText(const QString& text)
{
    LoadDelimited(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStringList::Text() const
{
    QString result;
    for (const auto& item : items_)
        result += item + LineBreak;
    return result;
}

void TStringList::SetText(const QString& text)
{
    Clear();
    const qsizetype length = text.size();
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < length) {
        const QChar c = text[at];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            ++at;
            continue;
        }
        Add(text.mid(start, at - start));
        // CR LF counts as one break; taken as two, it would add an empty item after each line.
        at += (c == QLatin1Char('\r') && at + 1 < length && text[at + 1] == QLatin1Char('\n')) ? 2 : 1;
        start = at;
    }
    if (start < length)
        Add(text.mid(start));
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
        return;
    caseSensitive_ = caseSensitive;
    if (sorted_)
        Sort();
}

void TStringList::Sort()
{
    // Equal items keep their earlier order, such as "b" and "B" while letter case is ignored.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const QString& a, const QString& b) { return Compare(a, b) < 0; });
}

bool TStringList::Find(const QString& text, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    // Items below low sort before the text, and items above high do not. For b in a, b, b, c with
    // dupAccept, the middle 1 matches and high becomes 0; then a moves low to 1, the first b. An
    // empty list skips the loop and gives index 0.
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = Compare(items_[middle], text);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (order == 0) {
                found = true;
                // Without duplicates the search ends here; with them it goes on to the left, so that the first of
                // equal texts is found.
                if (duplicates_ != TDuplicates::dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

} // namespace platform
