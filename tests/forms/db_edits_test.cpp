/*
 * Tests the edits bound to a database field against MemoryField, a record field held in memory. A
 * test sets the field's type and value, links it to an edit, and then types or moves the focus;
 * the edit calls back into the field to start editing and to store its text. Setting refuseWrite
 * makes storing fail, which shows how an edit behaves when the field rejects its value. The
 * numeric texts use a dot for grouping and a comma for decimals.
 */
#include "forms/db_edit.h"
#include "forms/db_number.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include "form_fixture.h"

#include <QLabel>

using namespace forms;
using platform::TDateTime;

namespace {

// A field of one record, kept as text, with a data source that can be put into editing.
class MemoryField : public FieldLink {
public:
    TFieldType type = TFieldType::ftString;
    QString value;
    QString mask;
    bool editing = false;
    bool refuseWrite = false;
    // The value after each completed UpdateRecord, so a test sees both what was written and how
    // many times.
    QStringList written;

    bool HasField() const override { return true; }
    TFieldType FieldType() const override { return type; }
    int Size() const override { return 20; }
    int DisplayWidth() const override { return 20; }
    QString EditMask() const override { return mask; }
    QString EditText() const override { return value; }
    QString AsString() const override { return value; }
    TDateTime AsDateTime() const override { return value.isEmpty() ? TDateTime::Empty() : platform::StrToDate(value); }
    void SetText(const QString& text) override
    {
        // Thrown before the assignment, so a refused text leaves the old value in place.
        if (refuseWrite)
            throw platform::EConvertError(QStringLiteral("refused"));
        value = text;
    }
    void SetAsDateTime(TDateTime date) override { value = date.IsEmpty() ? QString() : platform::DateToStr(date); }
    bool IsValidChar(QChar c) const override
    {
        // A numeric field takes digits, signs and the decimal comma, but no letter and no grouping
        // dot; other types take any character.
        return !IsNumericField(type) || c.isDigit() || QStringLiteral("+-,").contains(c);
    }
    bool ReadOnly() const override { return false; }
    bool Editing() const override { return editing; }
    bool Edit() override
    {
        // Listeners are told only when editing starts, not when Edit is called again. The flag is
        // set first, so a listener that asks Editing() gets true.
        if (!editing) {
            editing = true;
            if (OnEditingChange)
                OnEditingChange();
        }
        return true;
    }
    void Modified() override {}
    void Reset() override
    {
        // Nothing is kept to go back to: the listener is simply told to read the current value
        // again.
        if (OnDataChange)
            OnDataChange();
    }
    void UpdateRecord() override
    {
        // The listener hands over its text here, so the value must be noted afterwards. If the
        // callback throws, nothing is added to the list.
        if (OnUpdateData)
            OnUpdateData();
        written << value;
    }
    void Change(const QString& text)
    {
        value = text;
        if (OnDataChange)
            OnDataChange();
    }
};

} // namespace

TEST(DBNEdit, CompletesAPartlyTypedDateFromToday)
{
    forms_test::FormFixture f;
    MemoryField field;
    field.type = TFieldType::ftDate;
    field.mask = QStringLiteral("!90/90/0000;1;_");
    auto* date = f.Add<TDBNEdit>("edtTarih");
    auto* next = f.Add<QLineEdit>("edtSonra");
    date->SetFieldLink(&field);
    f.Show();
    f.guard->MoveFocus(date);
    // With a mask the digits go in at the cursor, so it is put at the start for 12 to land in the
    // day.
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("12"));
    EXPECT_TRUE(field.editing);
    EXPECT_TRUE(f.guard->MoveFocus(next));
    EXPECT_EQ(field.value, QStringLiteral("12.03.2020"));
}

TEST(DBNEdit, RendersNumbersAndRefusesWhatTheFieldRefuses)
{
    forms_test::FormFixture f;
    MemoryField field;
    field.type = TFieldType::ftFloat;
    field.value = QStringLiteral("1234,5");
    auto* amount = f.Add<TDBNEdit>("edtTutar");
    auto* next = f.Add<QLineEdit>("edtSonra");
    amount->SetFieldLink(&field);
    f.Show();
    // Without the focus the number is shown grouped, 1.234,5; on entry it turns back into the
    // field's own text.
    f.guard->MoveFocus(next);
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,5"));

    f.guard->MoveFocus(amount);
    EXPECT_EQ(amount->text(), QStringLiteral("1234,5")) << "edited as the field's text";
    QTest::keyClick(amount, Qt::Key_End);
    // The x fails IsValidChar. Both signs pass it, yet neither stands in the text afterwards,
    // which now shows four decimals.
    QTest::keyClicks(amount, QStringLiteral("x-+"));
    EXPECT_EQ(amount->text(), QStringLiteral("1234,5000"));

    // On a refused write the focus stays and the whole text is selected, so the next key typed
    // replaces it.
    field.refuseWrite = true;
    EXPECT_FALSE(f.guard->MoveFocus(next));
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_TRUE(f.display.shown.isEmpty()) << "the field's refusal is silent";
    EXPECT_EQ(amount->selectedText(), amount->text());
}

TEST(DBNEdit, QuickViewRestrictionCannotBeTurnedIntoOtherSql)
{
    MemoryField field;
    TDBNEdit edit;
    edit.SetFieldLink(&field);
    const struct {
        TFieldType type;
        const char* restriction;
        const char* typed;
        const char* expected;
    } cases[] = {
        {TFieldType::ftString, "WHERE SUBEKODU = '$val'", "O'Brien", "WHERE SUBEKODU = 'O''Brien'"},
        {TFieldType::ftInteger, "WHERE NO = $VAL", "1 OR 1=1", "WHERE NO = 0"},
        {TFieldType::ftInteger, "WHERE NO = $VAL", "42", "WHERE NO = 42"},
        {TFieldType::ftFloat, "WHERE TUTAR = $VAL", "1.234,5", "WHERE TUTAR = 1234.5"},
        {TFieldType::ftString, "WHERE KOD IS NULL", "A", "WHERE KOD IS NULL"},
    };
    // The type is changed in the field after linking, and the same edit follows it at each call. A
    // text value has its quote doubled and so stays inside the literal; an integer that does not
    // parse becomes 0; 1.234,5 loses its grouping dot and gets a decimal point. The placeholder is
    // found in either letter case, and a restriction without one comes back unchanged.
    for (const auto& c : cases) {
        field.type = c.type;
        edit.QSuppState = QString::fromLatin1(c.restriction);
        edit.setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.QuickViewRestriction(), QString::fromLatin1(c.expected)) << c.typed;
    }
}

TEST(DBNEdit, PersonalDataMaskingKeepsItDisabled)
{
    forms_test::FormFixture f;
    // The label belongs to the edit by its name, the edit's name followed by _L, and is enabled
    // and disabled along with it.
    auto* label = f.Add<QLabel>("edtTc_L");
    auto* edit = f.Add<TDBNEdit>("edtTc");
    edit->SetIsKVKKAnonim(true);
    edit->setEnabled(true);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    edit->SetIsKVKKAnonim(false);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(label->isEnabled());
}

TEST(DBNumber, ShowsTheKindsDecimalsAndEditsOnlyOnceStarted)
{
    forms_test::FormFixture f;
    forms::TQJDVal counts{};
    f.session.counts = counts; // no decimals for amounts
    MemoryField field;
    field.type = TFieldType::ftFloat;
    field.value = QStringLiteral("1234");
    auto* number = f.Add<TDBNumber>("edtTutar");
    // The kind decides the number of decimals, so it is set before the field is linked and its
    // value shown.
    number->QJDType = TQJDType::ndstTutar;
    auto* next = f.Add<QLineEdit>("edtSonra");
    number->SetFieldLink(&field);
    f.Show();
    EXPECT_EQ(number->text(), QStringLiteral("1.234"));
    EXPECT_TRUE(number->isReadOnly());

    f.guard->MoveFocus(number);
    QTest::keyClick(number, Qt::Key_End);
    // The comma is dropped and the 5 joins the digits, so 1234 becomes 12345 and is shown as
    // 12.345. The field later receives it without the grouping dot.
    QTest::keyClicks(number, QStringLiteral(",5"));
    EXPECT_TRUE(field.editing);
    EXPECT_FALSE(number->isReadOnly());
    EXPECT_EQ(number->text(), QStringLiteral("12.345")) << "no decimal separator for a kind without decimals";

    EXPECT_TRUE(f.guard->MoveFocus(next));
    EXPECT_EQ(field.written, QStringList{QStringLiteral("12345")});

    field.refuseWrite = true;
    f.guard->MoveFocus(number);
    QTest::keyClicks(number, QStringLiteral("7"));
    EXPECT_FALSE(f.guard->MoveFocus(next));
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_TRUE(f.display.shown.isEmpty());
}
