#include "forms/record_actions.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "forms/form_session.h"
#include "platform/date_text.h"
#include "platform/text_format.h"

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

namespace forms {

namespace {

RecordActionServices* services = nullptr;

const QString KeySeparator = QStringLiteral("#$#");

// The lock of a record is kept per running module and program.
QString LockCondition(const QString& keyText)
{
    const FormSession& session = CurrentFormSession();
    return QStringLiteral(" WHERE MODUL_NO=%1 AND PROGRAM_NO=%2 AND KEYDATA=%3")
        .arg(session.RunningModule())
        .arg(session.RunningProgram())
        .arg(core::Trnk(keyText));
}

} // namespace

QString RecordKeyText(const QStringList& values)
{
    QString text;
    for (const QString& value : values) {
        if (!text.isEmpty())
            text += KeySeparator;
        text += value;
    }
    return text;
}

RecordActionServices* CurrentRecordActions()
{
    return services;
}

RecordActionServices* SetRecordActions(RecordActionServices* newServices)
{
    return std::exchange(services, newServices);
}

QString TBasisVrnForm::LockMarker() const
{
    return QLatin1Char(' ') + CurrentFormSession().Text(LockMarkerMessage);
}

void TBasisVrnForm::ChangeCaptionMarker(bool add)
{
    QString caption = windowTitle();
    caption.remove(LockMarker(), Qt::CaseInsensitive);
    if (add)
        caption += LockMarker();
    setWindowTitle(caption);
}

void TBasisVrnForm::AddLockMarker()
{
    ChangeCaptionMarker(true);
}

void TBasisVrnForm::RemoveLockMarker()
{
    ChangeCaptionMarker(false);
}

void TBasisVrnForm::LockOrUnLockData()
{
    const QString keyText = RecordKeyText(GetLogKeyData());
    const FormSession& session = CurrentFormSession();
    data::TXQuery query;
    if (query.RecSQL(QStringLiteral("SELECT INCKEYNO, USERID FROM LOCKEDDATAMAS") + LockCondition(keyText))) {
        // Only the holder or an administrator releases a lock; the button may be stale when another user
        // locked the record since the last refresh, so the holder is checked here again.
        if (query.FieldByName(QStringLiteral("USERID")).AsInteger() != session.User() && !session.Admin()) {
            AddLockMarker();
            return;
        }
        query.Execute(QStringLiteral("DELETE FROM LOCKEDDATAMAS WHERE INCKEYNO=") +
                      query.FieldByName(QStringLiteral("INCKEYNO")).AsString());
        RemoveLockMarker();
        return;
    }
    data::TXQuery insert;
    insert.SetTableName(QStringLiteral("TBLLOCKEDDATAMAS"));
    insert.SequenceName = QStringLiteral("TBLLOCKEDDATAMAS_SEQ");
    insert.RightChecking = false;
    insert.RecSQL(QStringLiteral("SELECT * FROM LOCKEDDATAMAS WHERE 1 = 2"));
    insert.Insert();
    insert.FieldByName(QStringLiteral("MODUL_NO")).SetAsInteger(session.RunningModule());
    insert.FieldByName(QStringLiteral("PROGRAM_NO")).SetAsInteger(session.RunningProgram());
    insert.FieldByName(QStringLiteral("KEYDATA")).SetAsString(keyText);
    insert.FieldByName(QStringLiteral("USERID")).SetAsInteger(session.User());
    insert.Post();
    AddLockMarker();
}

bool TBasisVrnForm::CheckLockBtnEnable()
{
    const QString keyText = RecordKeyText(GetLogKeyData());
    data::TXQuery query;
    if (!query.RecSQL(QStringLiteral("SELECT USERID FROM LOCKEDDATAMAS") + LockCondition(keyText))) {
        RemoveLockMarker();
        return true;
    }
    AddLockMarker();
    return query.FieldByName(QStringLiteral("USERID")).AsInteger() == CurrentFormSession().User();
}

void TBasisVrnForm::LogAc()
{
    RecordActionServices* actions = CurrentRecordActions();
    if (!actions)
        return;
    QStringList values{platform::DateToStr(platform::TDateTime::FromDate(1900, 1, 1)),
                       platform::DateToStr(platform::TDateTime::FromDate(2079, 1, 1)), QStringLiteral("-1"),
                       QString::number(DefaultMdlNo()), QString::number(DefaultPrgNo())};
    values += GetLogKeyData();
    actions->OpenRecordLog(*this, values);
}

std::vector<std::pair<QString, QString>> TBasisVrnForm::GetTagTableViews() const
{
    std::vector<std::pair<QString, QString>> pairs;
    data::TXQuery query;
    query.AddSQL(QStringLiteral("SELECT DISTINCT MM.TABLENAME,MM.VIEWNAME"));
    query.AddSQL(QStringLiteral("FROM HASHTAGTABLEVIEW_MAPPING MM"));
    query.AddSQL(QStringLiteral("WHERE MM.MODUL_NO=%1 AND MM.PROGRAM_NO=%2").arg(mdlNo_).arg(prgNo_));
    query.Open();
    for (; !query.Eof(); query.Next())
        pairs.emplace_back(query.Fields(0).AsString(), query.Fields(1).AsString());
    return pairs;
}

void TBasisVrnForm::ShowTagEditor(TagType type)
{
    RecordActionServices* actions = CurrentRecordActions();
    if (!actions)
        return;
    if (type == TagType::nttData)
        actions->ShowTagWizard(*this, type, GetLogKeyData(), GetTagTableViews(), QString());
    else
        actions->ShowTagWizard(*this, type, {}, {}, windowTitle());
}

void TBasisVrnForm::GenerateLink()
{
    RecordActionServices* actions = CurrentRecordActions();
    if (!actions)
        return;
    const RecordActionServices::Link link = actions->RecordLink(*this, GetLogKeyData(), windowTitle());
    if (!link.valid)
        return;
    QGuiApplication::clipboard()->setText(RecordLinkScheme + QString::fromLatin1(link.json.toLatin1().toBase64()));
    core::ShowVorelkMesaj(platform::Format(CurrentFormSession().Text(LinkCopiedMessage), {link.firstValue}),
                          core::MessageKind::Error);
}

} // namespace forms
