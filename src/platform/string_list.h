// TStringList: an ordered list of texts with name=value access, delimited and line texts, and optional sorting.
#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// An index outside the list, or a duplicate refused by a sorted list.
class EStringListError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EStringListError"); }
};

// What a sorted list does with a text it already holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<QString> items);

    // Adds at the end, or at the sorted place of a sorted list; gives the index. A sorted list that ignores
    // duplicates gives the index of the text it already holds.
    int Add(const QString& text);
    // Adds "name=value".
    int AddPair(const QString& name, const QString& value);
    void AddStrings(const TStringList& other);
    // Inserts at an index (0 to Count); a sorted list refuses.
    void Insert(int index, const QString& text);
    void Delete(int index);
    void Clear();
    void Exchange(int first, int second);
    void Move(int from, int to);

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    const QString& Strings(int index) const;
    void SetStrings(int index, const QString& text);
    const QString& operator[](int index) const { return Strings(index); }

    // The index of the first equal text (letter case ignored unless CaseSensitive), -1 when none.
    int IndexOf(const QString& text) const;
    // The index of the first item whose name is `name`, -1 when none.
    int IndexOfName(const QString& name) const;

    // Name=value access. Names(i) is the text before the first separator (empty when the item has none);
    // ValueFromIndex(i) the text after it.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString& value);
    // The value of the first item named `name`, empty when none.
    QString Values(const QString& name) const;
    // Sets the value of the first item named `name`, adding "name=value" when none; an empty value deletes it.
    void SetValues(const QString& name, const QString& value);

    // Delimited text: items joined by Delimiter, quoted with QuoteChar where they hold a blank, a delimiter or a
    // quote (or always the quote and delimiter only with StrictDelimiter). Reading splits at the delimiter (and at
    // blanks unless StrictDelimiter) and unquotes.
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // DelimitedText with "," and '"', StrictDelimiter off.
    QString CommaText() const;
    void SetCommaText(const QString& text);
    // Items each followed by LineBreak; reading splits at CR LF, LF or CR, and a last line break adds no item.
    QString Text() const;
    void SetText(const QString& text);

    bool Sorted() const { return sorted_; }
    // Turning sorting on sorts the list at once.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    void Sort();
    // Binary search in a sorted list: true when found; `index` is where the text is or would be.
    bool Find(const QString& text, int& index) const;

    QChar Delimiter = QLatin1Char(',');
    QChar QuoteChar = QLatin1Char('"');
    QChar NameValueSeparator = QLatin1Char('=');
    bool StrictDelimiter = false;
    QString LineBreak = QStringLiteral("\r\n");

    QStringList ToQStringList() const { return QStringList(items_.begin(), items_.end()); }
    static TStringList FromQStringList(const QStringList& items);

    std::vector<QString>::const_iterator begin() const { return items_.begin(); }
    std::vector<QString>::const_iterator end() const { return items_.end(); }

    friend bool operator==(const TStringList& a, const TStringList& b) { return a.items_ == b.items_; }

private:
    int Compare(const QString& a, const QString& b) const;
    void CheckIndex(int index) const;
    QString Delimited(QChar delimiter, QChar quote, bool strict) const;
    void LoadDelimited(const QString& text, QChar delimiter, QChar quote, bool strict);

    std::vector<QString> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

} // namespace platform
