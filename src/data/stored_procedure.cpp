#include "data/stored_procedure.h"

#include "data/query_messages.h"

#include <algorithm>
#include <optional>

namespace data {

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

TZQKCall::TZQKCall()
{
    if (const auto* session = Session()) {
        DatabaseName = session->DataBaseName();
        DataBaseType = session->DataBaseType();
        UserName = session->DB_UserName();
        PassWord = session->DB_PassWord();
        VorelkProgram = session->VorelkPrg();
    }
    query_.SetLog(true);
}

TZQKCall::~TZQKCall() = default;

QString TZQKCall::Params(int index) const
{
    return index >= 0 && index < ParameterCount ? params_[static_cast<std::size_t>(index)] : QString();
}

void TZQKCall::SetParams(int index, const QString& value)
{
    if (index >= 0 && index < ParameterCount)
        params_[static_cast<std::size_t>(index)] = value;
}

namespace {

// The digits before and after the point of a number written as "-12.5", or nullopt for anything else.
std::optional<std::pair<int, int>> NumberShape(const QString& text)
{
    int integral = 0;
    int fraction = -1;
    for (qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && fraction < 0 && integral > 0)
            fraction = 0;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        else
            ++(fraction < 0 ? integral : fraction);
    }
    if (integral == 0 || fraction == 0)
        return std::nullopt;
    return std::pair{integral, std::max(fraction, 0)};
}

// A number argument as the parameter of the type it has as a literal: an integer that fits an int as an int, a
// decimal of up to 38 digits as a decimal of its digits and scale; anything else (an expression) stays in the text.
std::optional<platform::db::Parameter> NumberParameter(const QString& argument)
{
    const QString text = argument.trimmed();
    const auto shape = NumberShape(text);
    if (!shape || shape->first + shape->second > 38)
        return std::nullopt;
    if (shape->second > 0)
        return platform::db::Parameter{platform::Variant(platform::Decimal{text}), platform::db::ColumnType::Decimal};
    bool fits = false;
    const int value = text.toInt(&fits);
    if (!fits)
        return std::nullopt;
    return platform::db::Parameter{platform::Variant(static_cast<long long>(value)), platform::db::ColumnType::Integer};
}

// The call's text. With Values, on SQL Server, the texts and numbers go as "?" markers, their values appended to
// Values in order, so that every call of the procedure with arguments of the same types is one text.
QString CallOf(const QString& name, TDataBaseType type, const TVrnParams& arguments,
               std::vector<platform::db::Parameter>* values)
{
    if (type != dtMsSQL)
        values = nullptr;
    QString text;
    if (type == dtMsSQL)
        text = QStringLiteral("EXEC ") + name;
    else if (type == dtOracle)
        text = QStringLiteral("Begin ") + name + QStringLiteral("(");
    bool any = false;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            break;
        const QChar kind = argument.front();
        const QString value = argument.mid(1);
        const auto number = values && kind == QLatin1Char('#') ? NumberParameter(value) : std::nullopt;
        if (kind == QLatin1Char('$') && values) {
            text += QStringLiteral(" ?");
            values->push_back({platform::Variant(LiteralParameterText(value)), platform::db::ColumnType::VarChar});
        } else if (kind == QLatin1Char('$')) {
            text += QuotedLiteral(value);
        } else if (number) {
            text += QStringLiteral(" ?");
            values->push_back(*number);
        } else if (kind == QLatin1Char('#')) {
            text += value;
        } else if (kind == QLatin1Char('%')) {
            text += QStringLiteral("NULL");
        }
        text += QLatin1Char(',');
        any = true;
    }
    if (any)
        text.chop(1);
    if (type == dtOracle)
        text += QStringLiteral("); End;");
    return text.trimmed();
}

} // namespace

QString TZQKCall::CallText() const
{
    return CallOf(StoredProcName, DataBaseType, params_, nullptr);
}

void TZQKCall::Run()
{
    const auto* session = Session();
    if (DefaultDataBase && session) {
        DatabaseName = session->DataBaseName();
        DataBaseType = session->DataBaseType();
        UserName = session->DB_UserName();
        PassWord = session->DB_PassWord();
    }
    if (!DefaultDataBase) {
        if (session)
            DataBaseType = session->DataBaseType();
        query_.SwitchMultiLogin(VorelkProgram, DataBaseType, DatabaseName, UserName, PassWord);
    }
    // The arguments belong to one call: they are gone afterwards, also when it fails.
    struct ClearAfterRun {
        TZQKCall& call;
        ~ClearAfterRun()
        {
            try {
                call.query_.Close();
            } catch (...) {
            }
            call.params_.fill(QString());
        }
    } clear{*this};
    if (DataBaseType != dtOracle && DatabaseName.isEmpty())
        query_.RaiseDBError(CommonText(messages::NoDatabaseName), nullptr, {});
    if (StoredProcName.isEmpty())
        query_.RaiseDBError(CommonText(messages::NoProcedureName), nullptr, {});
    query_.SetSQL(CallText());
    std::vector<platform::db::Parameter> values;
    const QString sent = CallOf(StoredProcName, DataBaseType, params_, &values);
    try {
        query_.ExecuteWith(sent, std::move(values));
    } catch (const EVrnDataBaseError& error) {
        // Mapped once more so that the text names the call; the class of the first mapping stays.
        QString base = QStringLiteral("DBQuery : ") + query_.Name;
        if (!query_.SQL().isEmpty())
            base += CrLf + QStringLiteral("SQL : ") + (session ? session->MaskSecrets(query_.SQL()) : query_.SQL());
        ThrowDBError(error.ErrorClass(), base + CrLf + error.Message());
    }
}

} // namespace data
