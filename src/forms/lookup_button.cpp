/*
 * Turns a click into a lookup over the button's table and passes the choice on. The result travels
 * through the control session's lookup result into ResultStr and the attached edit, and Clicked
 * follows so that the form's handler can read it. Single choice sends a filled request, while
 * multiple choice hands over the button itself.
 */
#include "forms/lookup_button.h"

#include "forms/control_session.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/control_value.h"
#include "platform/ui/handler_guard.h"

#include <QFont>
#include <dlfcn.h>

namespace forms {

namespace {

constexpr int KeyPathLimit = 256;

// The file of the library that holds the framework, as the lookup's key for remembered layouts.
QString ModuleFileName()
{
    // Asks the dynamic loader which file holds this function's own address. On failure the name is
    // empty and the key starts at its underscore.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFileName), &info) == 0 || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

TRehberBtn::TRehberBtn(QWidget* parent) : TVrnSpeedButton(parent)
{
    setText(QStringLiteral("NR"));
    connect(this, &QToolButton::clicked, this, [this] {
        // The form's handler runs only if the lookup went through, so it does not act on a failed
        // one.
        if (platform::ui::Guarded([this] { RunLookup(); }))
            emit Clicked();
    });
}

bool TRehberBtn::StandardLookup()
{
    return CurrentControlSession().ProgramSwitch(QStringLiteral("REHBER"), QStringLiteral("STANDART"));
}

void TRehberBtn::SetLUFormCaption(const QString& caption)
{
    // The caption is kept unresolved, as RunLookup resolves it again for the window title.
    formCaption_ = caption;
    setToolTip(CurrentControlSession().ResolveMsgCaption(caption, false));
}

void TRehberBtn::LoadLookUpIcon()
{
    setText(QString());
    if (!MultipleChoice || StandardLookup()) {
        SetVrnButtonType(TVrnButtonType::nbtnRehber);
        // Without the picture store the button still shows that it opens a list.
        if (PngImage().isNull())
            setText(QStringLiteral("..."));
        return;
    }
    // The picture is removed so that the bold dots stand alone.
    SetPngImage(QImage());
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(8);
    setFont(bold);
    setText(QStringLiteral("..."));
}

void TRehberBtn::Loaded()
{
    LoadLookUpIcon();
    const int tag = platform::ui::ComponentTag(*this);
    // The tag's message is a last resort: a caption or a hint set earlier wins, and tag 0 means
    // none. The form must therefore set these before calling Loaded.
    if (formCaption_.isEmpty() && toolTip().isEmpty() && tag != 0)
        setToolTip(CurrentControlSession().ModuleMessage(tag));
}

QString TRehberBtn::LookupKey() const
{
    QString key = ModuleFileName().left(KeyPathLimit) + QLatin1Char('_');
    if (parent())
        key += platform::ui::ControlClassName(*parent());
    return key + QLatin1Char('_') + objectName();
}

void TRehberBtn::RunLookup()
{
    ControlSession& session = CurrentControlSession();
    // Both results are emptied first, so a lookup without a choice leaves no value from an earlier
    // click.
    session.SetLookupResult(QString());
    ResultStr.clear();
    // A button without a table or first column skips the lookup; its click still signals Clicked,
    // which lets a form run its own.
    if (!LUTableName.isEmpty() && !LUFieldName[0].isEmpty()) {
        if (!MultipleChoice || StandardLookup()) {
            LookupRequest request;
            request.key = LookupKey();
            request.table = LUTableName;
            for (int i = 0; i < 5; ++i) {
                request.fields[i] = LUFieldName[i];
                request.titles[i] = session.ResolveMsgCaption(LUDisStr[i], true);
                request.fieldTypes[i] = LUFieldType[i];
            }
            request.caption = session.ResolveMsgCaption(formCaption_, false);
            request.restriction = LURestriction;
            request.returnFieldId = LUReturnFieldId;
            // Passed by address, so a change the lookup makes stays in the button for the next
            // click.
            request.masterFields = &LUMasterFields;
            session.SetLookupResult(session.Lookup(request));
        } else {
            session.SetLookupResult(session.LookupMany(*this));
        }
        ResultStr = session.LookupResult();
        platform::ui::SetControlValue(LUCustomEdit, ResultStr);
    }
}

} // namespace forms
