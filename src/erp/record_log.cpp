/*
 * Builds the statement that calls ZQK_INTERNALLOGISLE and runs it when the session's Log_Tutulacak
 * is 'E'. DetayLogYaz puts the detailed-log switch in front of that path, while SetQueryDirectLog
 * applies the same switch to the caller's query. Writing a row needs a session on the thread,
 * since Session throws without one.
 */
#include "erp/record_log.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"

namespace erp {

namespace {

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

// The log body; data holding the end marker is split over two sections, so that it can neither end the element
// nor forge elements of its own.
QString Body(const QString& data)
{
    QString text = data;
    // The split falls between the second bracket and the ">", so an XML parser joins the two
    // sections back to the original text.
    text.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<VORELK_LOG><INFO><![CDATA[") + text + QStringLiteral("]]></INFO></VORELK_LOG>");
}

bool DetailedLogOn()
{
    return core::PrgParamBool(core::Switch::Genel, core::Switch::DetayLog);
}

} // namespace

QString RecordLogCommand(const QString& Key, const QString& Data)
{
    const core::TBasisClass& session = Session();
    const QString information = session.GetExecutedSQLInfo(true);
    // Oracle gets an anonymous block with both documents wrapped in XMLTYPE; the other database
    // types get an EXEC with the same arguments in the same order.
    if (session.DataBaseType() == core::TDataBaseType::dtOracle)
        return QStringLiteral("BEGIN\r\nZQK_INTERNALLOGISLE(") + core::Trnk(Key) + QLatin1Char(',') +
               core::Trnk(QStringLiteral("O")) + QStringLiteral(",XMLTYPE(") + core::Trnk(Body(Data)) +
               QStringLiteral("),NULL,XMLTYPE(") + core::Trnk(information) + QStringLiteral("));\r\nEND;");
    return QStringLiteral("EXEC \r\n ZQK_INTERNALLOGISLE ") + core::Trnk(Key) + QLatin1Char(',') +
           core::Trnk(QStringLiteral("O")) + QLatin1Char(',') + core::Trnk(Body(Data)) + QStringLiteral(",NULL,") +
           core::Trnk(information) + QLatin1Char(' ');
}

bool OperationLog(const QString& Key, const QString& Data)
{
    if (Session().Log_Tutulacak() != QLatin1Char('E'))
        return false;
    data::TXQuery query;
    query.SetLog(false);
    query.DDLStatement = true;
    query.Execute(RecordLogCommand(Key, Data));
    return true;
}

void DetayLogYaz(const QString& Key, const QString& Text)
{
    // A line needs both this switch and the company's 'E'. The result is dropped, so the caller
    // can't tell whether a row was written.
    if (DetailedLogOn())
        OperationLog(Key, QStringLiteral(" DetayLog | ") + Text);
}

void SetQueryDirectLog(data::TXQuery& Query, bool Force)
{
    // The value is set either way, so a call without Force while the switch is off turns direct
    // logging off.
    Query.SetDirectLog(Force || DetailedLogOn());
}

} // namespace erp
