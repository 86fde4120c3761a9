#include "core/sql_dialect.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"

#include <QLocale>
#include <atomic>

namespace core {

namespace {

std::atomic<WorkPlaceWrapper> workPlaceWrapper{nullptr};

TDataBaseType CurrentType()
{
    const TBasisClass* session = CurrentSession();
    return session ? session->DataBaseType() : TDataBaseType::dtMsSQL;
}

bool OnOracle()
{
    return CurrentType() == TDataBaseType::dtOracle;
}

bool OnSqlServer()
{
    return CurrentType() == TDataBaseType::dtMsSQL;
}

// The six letters whose code-page 1254 code differs from their Unicode code.
constexpr struct {
    char16_t unicode;
    char16_t codePage;
} TurkishLetters[] = {{u'Ğ', 208}, {u'ğ', 240}, {u'İ', 221}, {u'ı', 253}, {u'Ş', 222}, {u'ş', 254}};

QString FormatDate(const QString& pattern, platform::TDateTime date)
{
    return platform::FormatDateTime(pattern, date, platform::FormatSettings());
}

} // namespace

QString EscapeSingleQuotes(const QString& S)
{
    if (!S.contains(QLatin1Char('\'')))
        return S;
    QString result;
    result.reserve(S.size() + 8);
    for (const QChar c : S) {
        result += c;
        if (c == QLatin1Char('\''))
            result += c;
    }
    return result;
}

QString Trnk(const QString& S)
{
    return QLatin1Char('\'') + EscapeSingleQuotes(S) + QLatin1Char('\'');
}

QString DBNull()
{
    if (OnSqlServer())
        return QStringLiteral(" IsNull");
    if (OnOracle())
        return QStringLiteral(" NVL");
    return QString();
}

QString DBNullConstant()
{
    return QStringLiteral(" NULL ");
}

QString DBOwnerPrefix()
{
    return OnSqlServer() ? QStringLiteral("DBO.") : QString();
}

QString DBConcatOp()
{
    return OnSqlServer() ? QStringLiteral(" + ") : QStringLiteral(" || ");
}

QString DBEmptyValue(TFieldType FieldType, bool UseChr0)
{
    if (IsNumericFieldType(FieldType))
        return QStringLiteral(" 0 ");
    if (OnSqlServer())
        return QStringLiteral(" '' ");
    if (IsDateFieldType(FieldType))
        return QLatin1Char(' ') + Trnk(DBDateStr(platform::TDateTime::FromDate(1900, 1, 1))) + QLatin1Char(' ');
    return UseChr0 ? QStringLiteral(" CHR(0) ") : QStringLiteral(" '' ");
}

QString IsNullSQL(const QString& Expr, const QString& Replacement)
{
    const QString function = OnSqlServer() ? QStringLiteral(" IsNull(") : QStringLiteral(" NVL(");
    return function + Expr + QStringLiteral(", ") + Replacement + QStringLiteral(") ");
}

QString DBIsNullExpr(const QString& Expr, TFieldType FieldType)
{
    return IsNullSQL(Expr, DBEmptyValue(FieldType, true));
}

QString DBValueStr(const QString& Text, TFieldType FieldType, bool UseChr0)
{
    const bool numeric = IsNumericFieldType(FieldType);
    if (OnOracle() && !numeric && Text.isEmpty())
        return DBEmptyValue(FieldType, UseChr0);
    if (numeric) {
        if (Text.trimmed().isEmpty())
            return DBEmptyValue(FieldType, UseChr0);
        if (FieldType == TFieldType::ftFloat)
            return DBFloatStr(VrnStrToFloat(Text.trimmed()));
        return Text;
    }
    return Trnk(Text);
}

QString DBSubString(const QString& Expr, int Start, int Len)
{
    const QString arguments =
        Expr + QLatin1Char(',') + QString::number(Start) + QLatin1Char(',') + QString::number(Len);
    if (OnSqlServer())
        return QStringLiteral(" SubString(") + arguments + QStringLiteral(") ");
    if (OnOracle())
        return QStringLiteral(" SubStr(") + arguments + QStringLiteral(") ");
    return QString();
}

QString CrossDBTableName(const QString& DBName, const QString& Table)
{
    QString table = Table;
    const TBasisClass* session = CurrentSession();
    if (session && session->YTLSirket() && DBName.trimmed().toUpper() == QLatin1String("VORELK") &&
        Table.trimmed().toUpper() == QLatin1String("DOVIZ"))
        table = QStringLiteral("YTLDOVIZ");
    if (OnSqlServer())
        return DBName + QStringLiteral("..") + table;
    if (OnOracle())
        return DBName + QLatin1Char('.') + table;
    return QString();
}

QString DBUpperCase(const QString& S)
{
    // The server upper-cases by its collation, never by the Turkish rule of the dotted i.
    return OnOracle() ? S : QLocale::c().toUpper(S);
}

int DBCompareText(const QString& A, const QString& B)
{
    if (OnOracle())
        return QString::localeAwareCompare(A.trimmed(), B.trimmed());
    return QString::localeAwareCompare(QLocale().toUpper(A.trimmed()), QLocale().toUpper(B.trimmed()));
}

QString DBDateFormat()
{
    if (OnOracle())
        return QStringLiteral("YYYY-MM-DD");
    const TBasisClass* session = CurrentSession();
    return session ? session->FormatDate() : QStringLiteral("mm/dd/yyyy");
}

QString DBDateStr(platform::TDateTime D)
{
    if (D.Value() <= 0)
        return QString();
    const QString pattern = DBDateFormat();
    QString result = FormatDate(pattern, D);
    if (pattern.contains(QLatin1Char('/')) && !result.contains(QLatin1Char('/'))) {
        result.replace(QLatin1Char('.'), QLatin1Char('/'));
        result.replace(QLatin1Char('-'), QLatin1Char('/'));
    } else if (pattern.contains(QLatin1Char('.')) && !result.contains(QLatin1Char('.'))) {
        result.replace(QLatin1Char('/'), QLatin1Char('.'));
        result.replace(QLatin1Char('-'), QLatin1Char('.'));
    } else if (pattern.contains(QLatin1Char('-')) && !result.contains(QLatin1Char('-'))) {
        result.replace(QLatin1Char('/'), QLatin1Char('-'));
        result.replace(QLatin1Char('.'), QLatin1Char('-'));
    }
    return result;
}

QString DBDateLiteral(bool WithTime, platform::TDateTime D)
{
    if (!WithTime)
        return Trnk(DBDateStr(D));
    if (D.Value() <= 0)
        return QStringLiteral("''");
    if (OnOracle())
        return Trnk(FormatDate(QStringLiteral("YYYY-MM-DD") + QStringLiteral(" HH:NN:SS"), D));
    const auto& settings = platform::FormatSettings();
    QString text = FormatDate(DBDateFormat() + QStringLiteral(" HH:NN"), D);
    if (!text.contains(QLatin1Char('/')))
        text.replace(settings.DateSeparator, QLatin1Char('/'));
    if (!text.contains(QLatin1Char(':')))
        text.replace(settings.TimeSeparator, QLatin1Char(':'));
    return Trnk(text);
}

QString DBFloatStr(double X)
{
    const auto& settings = platform::FormatSettings();
    QString text = FloatToStrN(14, true, X);
    text.remove(settings.ThousandSeparator);
    const TBasisClass* session = CurrentSession();
    const QChar source =
        session && session->VorelkCulture() == TVorelkCulture::ncIran ? settings.DecimalSeparator : QLatin1Char(',');
    const QChar decimal = session ? session->FormatFloat() : QLatin1Char('.');
    if (decimal == QLatin1Char('.')) {
        if (!text.contains(QLatin1Char('.')))
            text.replace(source, QLatin1Char('.'));
    } else if (decimal == source) {
        if (!text.contains(source))
            text.replace(QLatin1Char('.'), source);
    }
    if (!text.contains(decimal) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')))
        text += decimal + QStringLiteral("0");
    return text;
}

bool DBTurkishReplacementOn()
{
    const TBasisClass* session = CurrentSession();
    if (!session)
        return true;
    if (session->AutoTranslateChar())
        return false;
    const auto culture = session->VorelkCulture();
    return culture != TVorelkCulture::ncRussian && culture != TVorelkCulture::ncUkrayna;
}

QString WideToDBTurkish(const QString& S)
{
    QString result = S.trimmed();
    if (!DBTurkishReplacementOn())
        return result;
    for (QChar& c : result)
        for (const auto& letter : TurkishLetters)
            if (c.unicode() == letter.unicode)
                c = QChar(letter.codePage);
    return result;
}

QString DBTurkishToWide(const QString& S)
{
    QString result = S;
    for (QChar& c : result)
        for (const auto& letter : TurkishLetters)
            if (c.unicode() == letter.codePage)
                c = QChar(letter.unicode);
    return result;
}

void SetWorkPlaceWrapper(WorkPlaceWrapper wrapper)
{
    workPlaceWrapper.store(wrapper);
}

QString PrepareProviderSQL(bool WorkPlace, bool Plain, const QString& SQL)
{
    const WorkPlaceWrapper wrapper = workPlaceWrapper.load();
    const QString wrapped = wrapper ? wrapper(WorkPlace, Plain, SQL) : SQL;
    return Plain ? wrapped.trimmed() : WideToDBTurkish(wrapped);
}

} // namespace core
