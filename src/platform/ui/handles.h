// Handles: every number that a script or a peer sees for a window, a tree node, a native object, a device
// context, a brush or a pen comes from one process table, never from an address. A number reaches only what was
// handed out under it, and only while that object lives. Messages sent to a window's number reach the answers
// that our own windows give to message numbers.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

class QObject;
class QWidget;

namespace platform::ui {

// A reference to an object that its holder does not own and is not told about when it goes: it gives the
// object while it exists and null afterwards.
class TLiveRef {
public:
    TLiveRef() = default;
    // A QObject, watched through a guarded pointer.
    explicit TLiveRef(QObject* object);
    // An object that lives inside `anchor` (a tree's node, a grid's column): it exists while the anchor does and
    // `present` still finds it there.
    TLiveRef(QObject* anchor, void* object, std::function<bool(QObject& anchor, void* object)> present);
    // An object shared elsewhere, watched through a weak reference.
    template <typename T>
    static TLiveRef Weak(const std::shared_ptr<T>& object)
    {
        TLiveRef ref;
        ref.weak_ = std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(object));
        ref.object_ = const_cast<std::remove_const_t<T>*>(object.get());
        ref.mode_ = Mode::Weak;
        return ref;
    }

    // The object while it exists, else null.
    void* Get() const;
    template <typename T>
    T* As() const
    {
        return static_cast<T*>(Get());
    }
    bool Exists() const { return Get() != nullptr; }
    // The QObject that carries the object (the object itself for a QObject); null for a weak reference.
    QObject* Anchor() const { return anchor_.data(); }
    // What the reference was made for, alive or not: two references to one object have the same identity.
    const void* Identity() const { return object_; }

private:
    enum class Mode { None, Object, Inside, Weak };
    Mode mode_ = Mode::None;
    QPointer<QObject> anchor_;
    void* object_ = nullptr;
    std::function<bool(QObject&, void*)> present_;
    std::weak_ptr<void> weak_;
};

// A record that a window message carries (the form's field rights for its grids, a query's record as text) has a
// kind of its own, so that a number of another object never reads as one; so has a script object that other
// script objects name by number (a rectangle's or a canvas's native number), apart from the objects of controls.
enum class THandleKind { Window, Node, NativeObject, ScriptObject, DeviceContext, Brush, Pen, FieldRights, Text };

// The number of the object as a handle of that kind: the same number for as long as the object lives, a new
// one for another object. Never 0.
std::int32_t HandleOf(THandleKind kind, const TLiveRef& object);
// The object handed out under the number for that kind; null for a number never handed out, handed out for
// another kind, or whose object is gone.
void* ObjectOfHandle(THandleKind kind, std::int32_t handle);
template <typename T>
T* ObjectOfHandle(THandleKind kind, std::int32_t handle)
{
    return static_cast<T*>(ObjectOfHandle(kind, handle));
}
// Forgets the number: it reaches nothing afterwards.
void ReleaseHandle(std::int32_t handle);

// The window handle of a widget, and the widget of a window handle (null when unknown or gone).
std::int32_t WindowHandle(QWidget& window);
QWidget* WindowOfHandle(std::int32_t handle);

// Our own windows answer window messages by number: the answer of `window` to `message` (a second one replaces
// the first; an empty one removes it). The answer goes with the window.
using TMessageAnswer = std::function<std::int32_t(std::int32_t wParam, std::int32_t lParam)>;
void SetMessageAnswer(QWidget& window, std::int32_t message, TMessageAnswer answer);
// Delivers the message at once and gives the window's answer; 0 when the window does not answer it.
std::int32_t SendWindowMessage(QWidget& window, std::int32_t message, std::int32_t wParam, std::int32_t lParam);
// The same by window handle: 0 for a number that names no window.
std::int32_t SendMessageToHandle(std::int32_t handle, std::int32_t message, std::int32_t wParam, std::int32_t lParam);
// Delivers the message after the events waiting now; false for a number that names no window.
bool PostMessageToHandle(std::int32_t handle, std::int32_t message, std::int32_t wParam, std::int32_t lParam);

} // namespace platform::ui
