/*
 * Checks the string list in its several roles: name=value table, delimited text, lines of a text,
 * sorted set and plain indexed list. Each test builds its own list, changes it and compares the
 * items or the text written back. Settings such as delimiter, sorting, duplicates and case
 * sensitivity belong to the list and shape the calls made after them, so the order of the steps
 * matters.
 */
#include "platform/string_list.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using platform::EStringListError;
using platform::TDuplicates;
using platform::TStringList;

TEST(StringList, ReadsAndWritesNameValuePairs)
{
    TStringList list{"SUBE_KODU=0", "isletme_kodu=1", "PLAIN", "EMPTY="};
    EXPECT_EQ(list.Values("Isletme_Kodu"), "1");
    // A line without an equals sign has neither name nor value, so both read as empty.
    EXPECT_EQ(list.Values("PLAIN"), "");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Names(3), "EMPTY");
    EXPECT_EQ(list.ValueFromIndex(0), "0");
    EXPECT_EQ(list.IndexOfName("empty"), 3);

    // The name is matched without regard to case, but the line takes the new spelling. Only the
    // first equals sign parts name from value, so the value is a=b.
    list.SetValues("isletme_KODU", "a=b");
    EXPECT_EQ(list[1], "isletme_KODU=a=b");
    EXPECT_EQ(list.Values("ISLETME_kodu"), "a=b");
    list.SetValues("YENI", "5");
    EXPECT_EQ(list[4], "YENI=5");
    // An empty value removes the line, which brings the five lines down to four.
    list.SetValues("SUBE_KODU", "");
    EXPECT_EQ(list.IndexOfName("SUBE_KODU"), -1);
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, SplitsAndJoinsDelimitedTexts)
{
    // Without strict mode blanks separate items too, so "b c" becomes two; strict mode splits at
    // the delimiter alone and keeps the blank in " w". A delimiter at the end adds an empty item.
    // A quoted empty text is one empty item, while no text at all gives none.
    const struct {
        QChar delimiter;
        bool strict;
        QString text;
        std::vector<QString> items;
        QString written; // empty: the text as given
    } cases[] = {
        {',', false, R"("a b",c,"d""e",)", {"a b", "c", "d\"e", ""}, {}},
        {',', false, R"( a , b c,"x")", {"a", "b", "c", "x"}, "a,b,c,x"},
        {';', true, "x y;z; w", {"x y", "z", " w"}, {}},
        {'{', true, "1{2{3", {"1", "2", "3"}, {}},
        {',', false, R"("")", {""}, {}},
        {',', false, "", {}, {}},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.Delimiter = c.delimiter;
        list.StrictDelimiter = c.strict;
        list.SetDelimitedText(c.text);
        EXPECT_EQ(list.ToQStringList(), QStringList(c.items.begin(), c.items.end())) << c.text.toStdString();
        EXPECT_EQ(list.DelimitedText(), c.written.isEmpty() ? c.text : c.written) << c.text.toStdString();
    }
    TStringList comma{"a b", "c"};
    EXPECT_EQ(comma.CommaText(), R"("a b",c)");
}

TEST(StringList, SplitsLinesAtEveryKindOfBreak)
{
    TStringList list;
    // CR LF counts as one break, but two CRs as two, which makes the empty fourth line. The final
    // break ends d and starts no further line.
    list.SetText("a\r\nb\nc\r\rd\n");
    EXPECT_EQ(list.ToQStringList(), QStringList({"a", "b", "c", "", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n\r\nd\r\n");
    list.SetText("");
    EXPECT_TRUE(list.IsEmpty());
}

TEST(StringList, KeepsASortedListSortedAndHandlesDuplicates)
{
    TStringList list{"delta", "Alpha", "charlie"};
    list.SetSorted(true);
    EXPECT_EQ(list.ToQStringList(), QStringList({"Alpha", "charlie", "delta"}));
    // The result is the place found by sorting: bravo goes between Alpha and charlie.
    EXPECT_EQ(list.Add("bravo"), 1);
    EXPECT_EQ(list.Add("ALPHA"), 0); // ignored: already there without regard to case
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf("CHARLIE"), 2);
    EXPECT_EQ(list.IndexOf("echo"), -1);
    // Inserting at a chosen place could break the order, so a sorted list refuses it.
    EXPECT_THROW(list.Insert(0, "zulu"), EStringListError);

    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(list.Add("Delta"), EStringListError);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add("Delta");
    EXPECT_EQ(list.Count(), 5);

    // The same text in another case no longer matches from here on.
    list.SetCaseSensitive(true);
    int index = -1;
    EXPECT_FALSE(list.Find("alpha", index));
    EXPECT_TRUE(list.Find("Alpha", index));
}

TEST(StringList, RefusesIndicesOutsideTheList)
{
    TStringList list{"a", "b"};
    EXPECT_THROW(list.Strings(2), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
    // An insert may go right behind the last item, index 2 here, but no further.
    EXPECT_THROW(list.Insert(3, "c"), EStringListError);
    list.Insert(2, "c");
    // The item is taken out first and then put at index 2, so a, b, c becomes b, c, a.
    list.Move(0, 2);
    EXPECT_EQ(list.ToQStringList(), QStringList({"b", "c", "a"}));
    list.Exchange(0, 1);
    EXPECT_EQ(list.ToQStringList(), QStringList({"c", "b", "a"}));
}
