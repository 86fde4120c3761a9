/*
 * Registers the library entries that show messages and exceptions, convert date texts between the
 * Gregorian and Persian calendars, and explain foreign key errors. A message or exception goes to
 * the function installed for it, else to a box on the desktop, else to standard error. The date
 * conversions read and write the order of the short date format, through SplitDate and JoinDate.
 * Foreign key errors are recognised by matching the wording of SQL Server and Oracle.
 */
#include "family/bridge_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "platform/date_text.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"

#include <QApplication>
#include <QCalendar>
#include <QMessageBox>
#include <QRegularExpression>
#include <mutex>

namespace family {

namespace {

// Guards both `answerer` and `reporter`, which may be replaced while another thread shows a
// message.
std::mutex answererLock;
DialogAnswerer answerer;
ExceptionReporter reporter;

// The results ShowBox gives: Ok for plain messages, Yes or No for questions.
constexpr int ButtonOk = 1;
constexpr int ButtonYes = 6;
constexpr int ButtonNo = 7;

bool IsQuestion(int kind)
{
    return kind == core::MessageKind::Question || kind == core::MessageKind::Question4 ||
           kind == core::MessageKind::Question8;
}

// Message boxes need a QApplication, not just a core application, and on the offscreen and minimal
// platforms nobody could see or close one, so a modal box would wait for ever.
bool DesktopShows()
{
    const auto platform = QGuiApplication::platformName();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal");
}

int ShowBox(const QString& text, int kind)
{
    // The function is copied under the lock and called after its release. It may take long or
    // install another answerer itself, which would deadlock if the mutex were still held.
    DialogAnswerer chosen;
    {
        const std::lock_guard guard(answererLock);
        chosen = answerer;
    }
    if (chosen)
        return chosen(text, kind);
    if (DesktopShows()) {
        // Everything but an explicit Yes, closing the box included, counts as No.
        if (IsQuestion(kind))
            return QMessageBox::question(nullptr, QString(), text) == QMessageBox::Yes ? ButtonYes : ButtonNo;
        if (kind == core::MessageKind::Error || kind == core::MessageKind::Warning)
            QMessageBox::warning(nullptr, QString(), text);
        else
            QMessageBox::information(nullptr, QString(), text);
        return ButtonOk;
    }
    // Without a desktop a question is answered no, so that nothing is done that nobody agreed to.
    fprintf(stderr, "%s\n", text.toUtf8().constData());
    return IsQuestion(kind) ? ButtonNo : ButtonOk;
}

void ShowException(const platform::Exception& e)
{
    ExceptionReporter chosen;
    {
        const std::lock_guard guard(answererLock);
        chosen = reporter;
    }
    if (chosen) {
        chosen(e.ClassName(), e.Message());
        return;
    }
    if (DesktopShows()) {
        QMessageBox::critical(nullptr, e.ClassName(), e.Message());
        return;
    }
    fprintf(stderr, "%s: %s\n", e.ClassName().toUtf8().constData(), e.Message().toUtf8().constData());
}

// The day, month and year of a date text in the order of the short date format, between any separators.
bool SplitDate(const QString& text, int& year, int& month, int& day)
{
    const auto& settings = platform::FormatSettings();
    // Only runs of digits are kept, so `05.03.2024` and `05/03/2024` give the same three parts. A
    // text with a time after the date has more than three and is refused.
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
    const QString pattern = settings.ShortDateFormat.toUpper();
    if (parts.size() != 3)
        return false;
    // Each run of D, M or Y in the format is reduced to its letter: `DD.MM.YYYY` gives D, M, Y. A
    // format without separators is a single run and makes the split fail.
    QStringList order;
    for (const QString& piece : pattern.split(QRegularExpression(QStringLiteral("[^DMY]+")), Qt::SkipEmptyParts))
        order << piece.left(1);
    if (order.size() != 3)
        return false;
    bool ok = true;
    for (int index = 0; index < 3 && ok; ++index) {
        // The conditional picks the variable to assign. A number too large for an int clears `ok`
        // and ends the loop. Ranges are not checked, and a two-digit year is taken literally, so
        // callers must test that the date exists.
        const int value = parts[index].toInt(&ok);
        (order[index] == QLatin1String("D") ? day : order[index] == QLatin1String("M") ? month : year) = value;
    }
    return ok;
}

// Writes the numbers in the short date format: with `dd/MM/yyyy` and a dot as separator, 1402, 1,
// 5 becomes `05.01.1402`. Day and month get at least two digits and the year at least four,
// whatever the length of their runs in the format.
QString JoinDate(int year, int month, int day)
{
    const auto& settings = platform::FormatSettings();
    QString text = settings.ShortDateFormat.toUpper();
    const auto put = [&text](const QRegularExpression& part, int value, int width) {
        text.replace(part, QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')));
    };
    put(QRegularExpression(QStringLiteral("D+")), day, 2);
    put(QRegularExpression(QStringLiteral("M+")), month, 2);
    put(QRegularExpression(QStringLiteral("Y+")), year, 4);
    text.replace(QLatin1Char('/'), settings.DateSeparator);
    return text;
}

} // namespace

// Replaces the former answerer; an empty one brings back the desktop box or standard error.
void SetDialogAnswerer(DialogAnswerer chosen)
{
    const std::lock_guard guard(answererLock);
    answerer = std::move(chosen);
}

void SetExceptionReporter(ExceptionReporter chosen)
{
    const std::lock_guard guard(answererLock);
    reporter = std::move(chosen);
}

// A text that is no valid date comes back unchanged, without an error, unlike in
// PersianTextToDate. With the format DD.MM.YYYY, `21.03.2023` becomes `01.01.1402`.
QString GregorianTextToPersian(const QString& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // SplitDate has to run first, since isValid tests the numbers it fills in; the order of `||`
    // ensures that.
    if (!SplitDate(text, year, month, day) || !QDate::isValid(year, month, day))
        return text;
    const auto parts = QCalendar(QCalendar::System::Jalali).partsFromDate(QDate(year, month, day));
    return JoinDate(parts.year, parts.month, parts.day);
}

double PersianTextToDate(const QString& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // A text that cannot be split and a day the Persian calendar does not have both end as an
    // invalid date, so one check below covers them.
    const QDate date = SplitDate(text, year, month, day)
                           ? QCalendar(QCalendar::System::Jalali).dateFromParts(year, month, day)
                           : QDate();
    if (!date.isValid())
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return platform::TDateTime::FromQDate(date).Value();
}

bool DescribeForeignKeyConflict(const QString& errorText, QString& description, int& kind)
{
    description.clear();
    // On a match, `kind` is 0 for DELETE, 1 for INSERT, 2 for UPDATE and 3 for the remaining
    // MERGE. It is also 0 when nothing matches, so the return value must be looked at first.
    kind = 3;
    // Captures the statement, the sort of constraint, its name, the table and, when given, the
    // column. The dot also matches line breaks, so a message wrapped between constraint and table
    // is still recognised.
    static const QRegularExpression sqlServer(
        QStringLiteral(R"re(The (INSERT|UPDATE|DELETE|MERGE) statement conflicted with the )re"
                       R"re((FOREIGN KEY|REFERENCE|FOREIGN KEY SAME TABLE) constraint "([^"]*)")re"
                       R"re(.*?table "([^"]*)"(?:, column '([^']*)')?)re"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression oracle(QStringLiteral(R"re(ORA-0229([12]): [^(]*\(([^)]*)\))re"));
    if (const auto match = sqlServer.match(errorText); match.hasMatch()) {
        const QString statement = match.captured(1);
        if (statement == QLatin1String("DELETE"))
            kind = 0;
        else if (statement == QLatin1String("INSERT"))
            kind = 1;
        else if (statement == QLatin1String("UPDATE"))
            kind = 2;
        // Table `dbo.ORDERS`, column `ID` and constraint `FK_A` give `ORDERS.ID (FK_A)`; without a
        // column it is `ORDERS (FK_A)`.
        QString table = match.captured(4);
        if (table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
            table = table.mid(4);
        description = table;
        if (!match.captured(5).isEmpty())
            description += QLatin1Char('.') + match.captured(5);
        description += QStringLiteral(" (") + match.captured(3) + QLatin1Char(')');
        return true;
    }
    if (const auto match = oracle.match(errorText); match.hasMatch()) {
        // ORA-02292 reports child rows that still refer to the record, as on a delete. ORA-02291
        // reports a missing parent key and gives 1 for inserts and updates alike, since the error
        // does not tell them apart. The description is just the constraint's name from the
        // parentheses.
        kind = match.captured(1) == QLatin1String("2") ? 0 : 1;
        description = match.captured(2);
        return true;
    }
    kind = 0;
    return false;
}

void RegisterBridgeLibrary()
{
    platform::Library library(core::ZubrasLibrary);
    library.Add(core::ShowVrnMesajEntry, [](const QString&, const QString& text, std::int32_t kind,
                                            core::DataGlobalRef) { return ShowBox(text, kind); });
    library.Add(core::ShowVorelkExceptionEntry,
                [](core::DataGlobalRef, QWidget*, QObject*, const platform::Exception& e) { ShowException(e); });
    library.Add(core::StrDateToStrFarsiEntry,
                [](core::DataGlobalRef, const QString& text) { return GregorianTextToPersian(text); });
    library.Add(core::StrFarsiToDateEntry,
                [](core::DataGlobalRef, const QString& text) { return platform::TDateTime(PersianTextToDate(text)); });
    library.Add(core::ForeignDescriptionEntry, [](core::DataGlobalRef, platform::db::Connection*,
                                                  const QString& errorText, QString& description, std::int32_t& kind) {
        // A local int carries the result across, because the entry's parameter is a std::int32_t
        // and the function takes a reference to int.
        int found = 0;
        const bool described = DescribeForeignKeyConflict(errorText, description, found);
        kind = found;
        return described;
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
