#include "data/stored_procedure.h"

#include "data/query_messages.h"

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

QString TZQKCall::CallText() const
{
    QString text;
    if (DataBaseType == dtMsSQL)
        text = QStringLiteral("EXEC ") + StoredProcName;
    else if (DataBaseType == dtOracle)
        text = QStringLiteral("Begin ") + StoredProcName + QStringLiteral("(");
    bool any = false;
    for (const QString& argument : params_) {
        if (argument.isEmpty())
            break;
        const QChar kind = argument.front();
        if (kind == QLatin1Char('$'))
            text += QuotedLiteral(argument.mid(1));
        else if (kind == QLatin1Char('#'))
            text += argument.mid(1);
        else if (kind == QLatin1Char('%'))
            text += QStringLiteral("NULL");
        text += QLatin1Char(',');
        any = true;
    }
    if (any)
        text.chop(1);
    if (DataBaseType == dtOracle)
        text += QStringLiteral("); End;");
    return text.trimmed();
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
    try {
        query_.Execute();
    } catch (const EVrnDataBaseError& error) {
        // Mapped once more so that the text names the call; the class of the first mapping stays.
        QString base = QStringLiteral("DBQuery : ") + query_.Name;
        if (!query_.SQL().isEmpty())
            base += CrLf + QStringLiteral("SQL : ") + (session ? session->MaskSecrets(query_.SQL()) : query_.SQL());
        ThrowDBError(error.ErrorClass(), base + CrLf + error.Message());
    }
}

} // namespace data
