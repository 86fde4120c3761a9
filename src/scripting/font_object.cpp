/*
 * Gives scripts live access to a font that belongs to a control or a canvas, one attribute at a
 * time. Getters go through Read, which checks that the owner still exists before a callback of the
 * holder touches it; the QFont setters go through Change. The character set travels apart from the
 * font, through two optional callbacks, because QFont has no place for it.
 */
#include "scripting/font_object.h"

#include "core/type_library.h"
#include "scripting/live_wrappers.h"

#include <QWidget>
#include <cmath>

namespace scripting {

namespace {

const char* const CharsetProperty = "fontCharset";

// Runs during static setup for its side effect; the flag itself is not read. The library is
// registered before the interface that names it.
[[maybe_unused]] const bool fontInterfaceRegistered = [] {
    core::RegisterTypeLibrary(FontTypeLibrary, FontLibraryGuid, 2, 0);
    core::RegisterDispatchInterface(
        FontTypeLibrary,
        core::DispatchInterfaceOf<VrnFont>(QStringLiteral("IFontDisp"), IFontDispGuid, &VrnFont::Members));
    return true;
}();

} // namespace

VrnFont::VrnFont(Holder holder)
    : core::TBasisAutoIntfObject(FontTypeLibrary, FontLibraryGuid, IFontDispGuid), holder_(std::move(holder))
{
}

std::shared_ptr<VrnFont> VrnFont::OfControl(QWidget& control)
{
    // The callbacks share this QPointer and use it unchecked, so the owner test in Read has to
    // come before any of them.
    QPointer<QWidget> widget(&control);
    Holder holder;
    holder.owner = platform::ui::TLiveRef(&control);
    holder.read = [widget] { return widget->font(); };
    holder.write = [widget](const QFont& font) { widget->setFont(font); };
    // The number is kept as a dynamic property of the widget, so two font objects made for one
    // control see the same character set.
    holder.readCharset = [widget] {
        const QVariant kept = widget->property(CharsetProperty);
        return kept.isValid() ? kept.toInt() : DefaultCharset;
    };
    holder.writeCharset = [widget](std::int32_t charset) { widget->setProperty(CharsetProperty, charset); };
    return std::make_shared<VrnFont>(std::move(holder));
}

QFont VrnFont::Read() const
{
    if (!holder_.owner.Exists())
        ObjectNoLongerExists();
    return holder_.read();
}

void VrnFont::Change(const std::function<void(QFont&)>& change)
{
    // The font is read afresh and written back whole, so a change to one attribute keeps the
    // others, even those altered through another font object.
    QFont font = Read();
    change(font);
    holder_.write(font);
}

QString VrnFont::Get_Name()
{
    return Read().family();
}

void VrnFont::Set_Name(const QString& Value)
{
    Change([&](QFont& font) { font.setFamily(Value); });
}

double VrnFont::Get_Size()
{
    return Read().pointSizeF();
}

void VrnFont::Set_Size(double Value)
{
    // The negated test also catches NaN, for which every comparison is false; isfinite then stops
    // infinity.
    if (!(Value > 0) || !std::isfinite(Value))
        throw platform::Exception(QStringLiteral("A font size must be above 0, not %1").arg(Value));
    Change([&](QFont& font) { font.setPointSizeF(Value); });
}

bool VrnFont::Get_Bold()
{
    // Semi-bold already counts as bold: a weight of 650 reads as true.
    return Read().weight() >= QFont::DemiBold;
}

void VrnFont::Set_Bold(bool Value)
{
    Change([&](QFont& font) { font.setBold(Value); });
}

bool VrnFont::Get_Italic()
{
    return Read().italic();
}

void VrnFont::Set_Italic(bool Value)
{
    Change([&](QFont& font) { font.setItalic(Value); });
}

bool VrnFont::Get_Underline()
{
    return Read().underline();
}

void VrnFont::Set_Underline(bool Value)
{
    Change([&](QFont& font) { font.setUnderline(Value); });
}

bool VrnFont::Get_Strikethrough()
{
    return Read().strikeOut();
}

void VrnFont::Set_Strikethrough(bool Value)
{
    Change([&](QFont& font) { font.setStrikeOut(Value); });
}

std::int32_t VrnFont::Get_Weight()
{
    return Read().weight();
}

void VrnFont::Set_Weight(std::int32_t Value)
{
    if (Value < 1 || Value > 1000)
        throw platform::Exception(QStringLiteral("A font weight lies between 1 and 1000, not %1").arg(Value));
    Change([&](QFont& font) { font.setWeight(static_cast<QFont::Weight>(Value)); });
}

std::int32_t VrnFont::Get_Charset()
{
    // Only the owner check matters here; the font it returns is dropped.
    Read();
    return holder_.readCharset ? holder_.readCharset() : DefaultCharset;
}

void VrnFont::Set_Charset(std::int32_t Value)
{
    Read();
    if (Value < 0 || Value > 255)
        throw platform::Exception(QStringLiteral("A character set lies between 0 and 255, not %1").arg(Value));
    if (!holder_.writeCharset) {
        // Writing back the value that Get_Charset reports is accepted as a no-op, while 0, for
        // example, throws.
        if (Value != DefaultCharset)
            throw platform::Exception(QStringLiteral("This font keeps only the default character set"));
        return;
    }
    holder_.writeCharset(Value);
}

const platform::MemberTable& VrnFont::Members()
{
    using platform::Property;
    static const platform::Members<VrnFont> members{
        "IFontDisp",
        {Property("Name", &VrnFont::Get_Name, &VrnFont::Set_Name),
         Property("Size", &VrnFont::Get_Size, &VrnFont::Set_Size),
         Property("Bold", &VrnFont::Get_Bold, &VrnFont::Set_Bold),
         Property("Italic", &VrnFont::Get_Italic, &VrnFont::Set_Italic),
         Property("Underline", &VrnFont::Get_Underline, &VrnFont::Set_Underline),
         Property("Strikethrough", &VrnFont::Get_Strikethrough, &VrnFont::Set_Strikethrough),
         Property("Weight", &VrnFont::Get_Weight, &VrnFont::Set_Weight),
         Property("Charset", &VrnFont::Get_Charset, &VrnFont::Set_Charset)}};
    return members;
}

} // namespace scripting
