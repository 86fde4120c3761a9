// The script object of a font: name, size, bold, italic, underline, strike-through, weight and character set.
// It holds no font of its own: every read takes the font from its control (or grid column) and every write goes
// back to it at once. Once that control is gone every member fails with "object no longer exists".
#pragma once

#include "core/automation_object.h"
#include "platform/ui/handles.h"

#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace scripting {

inline const QString FontTypeLibrary = QStringLiteral("stdole2.tlb");
inline const QString FontLibraryGuid = QStringLiteral("{00020430-0000-0000-C000-000000000046}");
inline const QString IFontDispGuid = QStringLiteral("{BEF6E003-A874-101A-8BBA-00AA00300CAB}");

// The character set a font reports when its holder keeps none: the default one.
constexpr std::int32_t DefaultCharset = 1;

class VrnFont : public core::TBasisAutoIntfObject {
public:
    // Where the font lives: how to read it and write it back, and the character set kept beside it (a holder
    // without one reads DefaultCharset and refuses another).
    struct Holder {
        platform::ui::TLiveRef owner;
        std::function<QFont()> read;
        std::function<void(const QFont&)> write;
        std::function<std::int32_t()> readCharset;
        std::function<void(std::int32_t)> writeCharset;
    };
    explicit VrnFont(Holder holder);

    // The font of a control, written through setFont; the control keeps the character set.
    static std::shared_ptr<VrnFont> OfControl(QWidget& control);

    QString Get_Name();
    void Set_Name(const QString& Value);
    double Get_Size();
    void Set_Size(double Value);
    bool Get_Bold();
    void Set_Bold(bool Value);
    bool Get_Italic();
    void Set_Italic(bool Value);
    bool Get_Underline();
    void Set_Underline(bool Value);
    bool Get_Strikethrough();
    void Set_Strikethrough(bool Value);
    // 100 to 900: 400 normal, 700 bold.
    std::int32_t Get_Weight();
    void Set_Weight(std::int32_t Value);
    std::int32_t Get_Charset();
    void Set_Charset(std::int32_t Value);

    static const platform::MemberTable& Members();

private:
    QFont Read() const;
    void Change(const std::function<void(QFont&)>& change);

    Holder holder_;
};

} // namespace scripting
