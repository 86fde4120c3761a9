// TVrnFormLink: a shortcut to a record in another program (module, program and the values of its key
// controls), with its JSON texts, its link text and its link file.
#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace links {

class TVrnFormLink;

// One key control: the component on the target form, its property and the value carried for it.
class TVrnFormLinkControl {
public:
    TVrnFormLinkControl() = default;
    explicit TVrnFormLinkControl(TVrnFormLink* collection) : collection_(collection) {}
    // A control outside any link with only a name and a value.
    static std::unique_ptr<TVrnFormLinkControl> AlterCreate(const QString& Aname, const QString& AValue);

    // Copies the source control, its property name excepted; any other source is ignored.
    void Assign(const TVrnFormLinkControl* Source);
    // The control object; an empty value becomes a single blank, in the control too.
    QString ToJson();

    QPointer<QWidget> RefCtrlName;
    QString CtrlName;
    QString CtrlValue;
    QString CtrlPropName;

private:
    TVrnFormLink* collection_ = nullptr;
};

class TVrnFormLink {
public:
    using TOnVrnLinkExecute = std::function<void(TVrnFormLink& Sender)>;
    using TOnVrnLinkBeforeExecute = std::function<void(TVrnFormLink*& Sender)>;

    // An empty link without a target (module and program -1).
    TVrnFormLink() = default;
    // An empty link whose module and program stay 0.
    static std::unique_ptr<TVrnFormLink> CreateWithoutTarget();

    TVrnFormLinkControl& Add();
    int Count() const { return static_cast<int>(controls_.size()); }
    TVrnFormLinkControl& GetLinkControl(int Index);
    const TVrnFormLinkControl& GetLinkControl(int Index) const;
    void Clear() { controls_.clear(); }
    void SetLinkControl(int Index, const TVrnFormLinkControl& Value);

    bool EmptyLink() const { return ModulNo == -1 || ProgramNo == -1; }
    bool isValid() const;
    void InitRaporHint(bool ADetail);
    QString ToJsonFull();
    // The payload that the target program receives: the controls alone.
    QString ToJson();
    QString ToString() const;
    // Writes the link file into the temporary folder; its path, or empty when it could not be written.
    QString Savetofile();
    void LinkExecute();
    // The link of a JSON text, or none when the text is no JSON.
    static std::unique_ptr<TVrnFormLink> Deserilize(const QString& Adata);

    int ModulNo = -1;
    int ProgramNo = -1;
    QString Description;
    QString RaporHint;
    TOnVrnLinkExecute SelfExecute;
    TOnVrnLinkBeforeExecute OnLinkBeforeExecute;

private:
    QString ControlsJson();

    std::vector<std::unique_ptr<TVrnFormLinkControl>> controls_;
};

// The JSON text of a value with this system's escapes: quote, backslash and slash escaped, the five named
// control characters by letter and every other character outside 32 to 127 as \u and four lower-case digits.
QString JsonString(const QString& value);
// The JSON object of a text, parsed leniently: raw control characters inside strings are taken as they stand.
std::optional<QJsonObject> ParseJsonObject(const QString& text);
// Standard Base64 of the bytes of the system's code page.
QString Base64Kodla(const QByteArray& S);
// The clipboard text of a link: the scheme and the Base64 of its full JSON.
QString LinkText(TVrnFormLink& link);

} // namespace links
