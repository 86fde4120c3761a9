// Form links: their JSON texts, link text, link file and execution through the family's form bridge.
#include "links/form_link.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "erp/module_registry.h"
#include "forms/desktop_host.h"
#include "forms/record_actions.h"
#include "platform/code_page.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace links {

namespace {

// The hint over a report cell that carries a link.
constexpr core::Message LinkHintMessage{core::Module::Vorelk, 5416};

// Savetofile appends this to the first control's value, so a value of 120 gives the file name
// 120.vorelkLnk.
const QString LinkFileExtension = QStringLiteral(".vorelkLnk");

} // namespace

// One pass copies the text and tracks whether it is inside a string, so that only control
// characters within strings are rewritten. The result then goes through the strict parser.
std::optional<QJsonObject> ParseJsonObject(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escaped pair is copied whole, so an escaped quote does not end the string. A
        // backslash at the very end has no partner and falls through to the plain copy.
        if (inString && c == u'\\' && i + 1 < text.size()) {
            cleaned += c;
            cleaned += text[++i];
            continue;
        }
        if (c == u'"')
            inString = !inString;
        if (inString && c.unicode() < 32) {
            cleaned += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            continue;
        }
        cleaned += c;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(cleaned.toUtf8(), &error);
    // A valid array at the top level is refused too, since the callers read named members.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString JsonString(const QString& value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'/': out += QLatin1String("\\/"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default:
            if (c.unicode() < 32 || c.unicode() > 127)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Base64Kodla(const QByteArray& S)
{
    return QString::fromLatin1(S.toBase64());
}

// The link is not const because building its JSON may turn empty control values into blanks.
QString LinkText(TVrnFormLink& link)
{
    return forms::RecordLinkScheme +
           Base64Kodla(platform::EncodeCodePage(link.ToJsonFull(), platform::CodePage::Windows1254));
}

// ---- TVrnFormLinkControl

std::unique_ptr<TVrnFormLinkControl> TVrnFormLinkControl::AlterCreate(const QString& Aname, const QString& AValue)
{
    auto control = std::make_unique<TVrnFormLinkControl>();
    control->CtrlName = Aname;
    control->CtrlValue = AValue;
    return control;
}

void TVrnFormLinkControl::Assign(const TVrnFormLinkControl* Source)
{
    if (!Source)
        return;
    // The owning link is not copied either, so the target stays attached to its own collection.
    RefCtrlName = Source->RefCtrlName;
    CtrlName = Source->CtrlName;
    CtrlValue = Source->CtrlValue;
}

QString TVrnFormLinkControl::ToJson()
{
    if (CtrlValue.isEmpty())
        CtrlValue = QStringLiteral(" ");
    // The three texts are filled in by one call. With chained calls, a value holding %2 would be
    // taken for a place marker.
    return QStringLiteral("{\"Value\":%1,\"Name\":%2,\"PropName\":%3}")
        .arg(JsonString(CtrlValue), JsonString(CtrlName), JsonString(CtrlPropName));
}

// ---- TVrnFormLink

std::unique_ptr<TVrnFormLink> TVrnFormLink::CreateWithoutTarget()
{
    auto link = std::make_unique<TVrnFormLink>();
    // With 0 instead of -1, EmptyLink is false, while isValid still fails because it needs numbers
    // from 1 up.
    link->ModulNo = 0;
    link->ProgramNo = 0;
    return link;
}

TVrnFormLinkControl& TVrnFormLink::Add()
{
    // Controls are held by pointer, so a reference returned here stays valid while the list grows,
    // until Clear or the end of the link.
    controls_.push_back(std::make_unique<TVrnFormLinkControl>(this));
    return *controls_.back();
}

const TVrnFormLinkControl& TVrnFormLink::GetLinkControl(int Index) const
{
    // Casting const away shares the bounds check; the other overload changes nothing itself.
    return const_cast<TVrnFormLink*>(this)->GetLinkControl(Index);
}

TVrnFormLinkControl& TVrnFormLink::GetLinkControl(int Index)
{
    if (Index < 0 || Index >= Count())
        throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return *controls_[Index];
}

void TVrnFormLink::SetLinkControl(int Index, const TVrnFormLinkControl& Value)
{
    GetLinkControl(Index).Assign(&Value);
}

bool TVrnFormLink::isValid() const
{
    // A link without a target counts as valid, even with no controls, so callers that read control
    // 0 must check Count as well.
    if (EmptyLink())
        return true;
    // Only the first control's value is tested, and the trim makes the blank that ToJson puts in
    // count as missing.
    return ProgramNo >= 1 && ModulNo >= 1 && !controls_.empty() && !controls_.front()->CtrlValue.trimmed().isEmpty();
}

void TVrnFormLink::InitRaporHint(bool ADetail)
{
    if (!ADetail) {
        RaporHint = core::MesajGetir(LinkHintMessage);
        return;
    }
    RaporHint = erp::GetModulAdi(ModulNo) + QLatin1String("\r\n") + erp::GetProgramAdi(ModulNo, ProgramNo) +
                QLatin1String("\r\n");
    for (const auto& control : controls_)
        RaporHint += QStringLiteral("[ ") + control->CtrlValue + QStringLiteral(" ]\r\n");
}

QString TVrnFormLink::ControlsJson()
{
    QStringList items;
    for (const auto& control : controls_)
        items << control->ToJson();
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString TVrnFormLink::ToJsonFull()
{
    // The numbers go in first and the texts together in one call, so a percent sign in a
    // description cannot disturb the later markers.
    return QStringLiteral("{\"Modul\":%1,\"Program\":%2,\"Description\":%3,\"RaporHint\":%4,\"Controls\":%5}")
        .arg(ModulNo)
        .arg(ProgramNo)
        .arg(JsonString(Description), JsonString(RaporHint), ControlsJson());
}

QString TVrnFormLink::ToJson()
{
    return QStringLiteral("{\"Controls\":%1}").arg(ControlsJson());
}

QString TVrnFormLink::ToString() const
{
    QString text;
    for (const auto& control : controls_)
        text += control->CtrlName + QLatin1Char('=') + control->CtrlValue + QLatin1String("\r\n");
    return text;
}

QString TVrnFormLink::Savetofile()
{
    // Failures of any kind, exceptions included, end as an empty path, the one error sign a caller
    // gets.
    try {
        if (controls_.empty())
            return {};
        const QString name = controls_.front()->CtrlValue;
        // The value names the file; one that holds a folder separator would lead out of the temporary folder.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
            return {};
        const QString path = forms::GetTempDir() + name + LinkFileExtension;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        const QByteArray bytes =
            platform::EncodeCodePage(ToJsonFull() + QLatin1String("\r\n"), platform::CodePage::Windows1254);
        // A short write or a failed flush counts as failure, so a path is returned only after the
        // full text was handed over.
        if (file.write(bytes) != bytes.size() || !file.flush())
            return {};
        return path;
    } catch (...) {
        return {};
    }
}

void TVrnFormLink::LinkExecute()
{
    // The handler receives this pointer by reference and may put another link in its place, or
    // null to cancel. A replacement's own before-handler is not called.
    TVrnFormLink* link = this;
    if (OnLinkBeforeExecute)
        OnLinkBeforeExecute(link);
    if (!link || link->EmptyLink())
        return;
    // A link with its own execution never reaches the form bridge.
    if (link->SelfExecute) {
        link->SelfExecute(*link);
        return;
    }
    core::ExecuteVorelkForm(link->ModulNo, link->ProgramNo, link->ToJson());
}

std::unique_ptr<TVrnFormLink> TVrnFormLink::Deserilize(const QString& Adata)
{
    const std::optional<QJsonObject> object = ParseJsonObject(Adata);
    if (!object)
        return nullptr;
    auto link = std::make_unique<TVrnFormLink>();
    // A missing number reads as 0, not -1, so such a link is not empty but fails isValid.
    link->ModulNo = object->value(QLatin1String("Modul")).toInt();
    link->ProgramNo = object->value(QLatin1String("Program")).toInt();
    link->Description = object->value(QLatin1String("Description")).toString();
    link->RaporHint = object->value(QLatin1String("RaporHint")).toString();
    if (object->contains(QLatin1String("Controls")))
        for (const QJsonValue& element : object->value(QLatin1String("Controls")).toArray()) {
            TVrnFormLinkControl& control = link->Add();
            control.CtrlValue = element.toObject().value(QLatin1String("Value")).toString();
            control.CtrlName = element.toObject().value(QLatin1String("Name")).toString();
        }
    return link;
}

} // namespace links
