/*
 * Gives objects integer handles and lets messages be sent to windows through those numbers. One
 * table, guarded by a mutex, maps a number to a kind and a live reference, and a second map leads
 * from the object back to its number, so both must change together. A message to a handle is
 * resolved to its window first, then looked up among the answers registered for that window.
 * Objects are not owned here: a handle whose object is gone simply resolves to nothing.
 */
#include "platform/ui/handles.h"

#include "platform/ui/handler_guard.h"

#include <QHash>
#include <QMetaObject>
#include <QWidget>
#include <map>
#include <mutex>

namespace platform::ui {

TLiveRef::TLiveRef(QObject* object) : mode_(object ? Mode::Object : Mode::None), anchor_(object), object_(object) {}

// Both the anchor and the inner object are required; if either is null the reference is empty from
// the start.
TLiveRef::TLiveRef(QObject* anchor, void* object, std::function<bool(QObject&, void*)> present)
    : mode_(anchor && object ? Mode::Inside : Mode::None), anchor_(anchor), object_(object),
      present_(std::move(present))
{
}

void* TLiveRef::Get() const
{
    switch (mode_) {
    case Mode::None: return nullptr;
    case Mode::Object: return anchor_.data();
    // The anchor is tested first because present_ receives it by reference. Without a present_
    // function the inner object counts as alive for as long as its anchor does.
    case Mode::Inside: return anchor_ && (!present_ || present_(*anchor_, object_)) ? object_ : nullptr;
    case Mode::Weak: return weak_.expired() ? nullptr : object_;
    }
    return nullptr;
}

namespace {

// Numbers start well above the small numbers a script might make up.
constexpr std::int32_t FirstHandle = 0x10000;

struct HandleEntry {
    THandleKind kind;
    TLiveRef object;
};

struct HandleTable {
    std::mutex lock;
    std::int32_t next = FirstHandle;
    std::map<std::int32_t, HandleEntry> entries;
    // The reverse of entries. The kind is part of the key, so one object can hold a separate
    // number for each kind.
    std::map<std::pair<THandleKind, const void*>, std::int32_t> numbers;
    std::size_t sweepAt = 256;

    // Drops the entries whose objects are gone, so that the table stays as large as what lives.
    void Sweep()
    {
        // The reverse key is erased while the entry still exists, since it is built from it; erase
        // then gives the next valid iterator.
        for (auto it = entries.begin(); it != entries.end();) {
            if (!it->second.object.Exists()) {
                numbers.erase({it->second.kind, it->second.object.Identity()});
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
};

HandleTable& Handles()
{
    static HandleTable table;
    return table;
}

struct Answers {
    QHash<const QObject*, QHash<std::int32_t, TMessageAnswer>> byWindow;
};

Answers& MessageAnswers()
{
    static Answers answers;
    return answers;
}

} // namespace

// Gives the same number again while the object lives, and 0 for a reference that is already dead.
std::int32_t HandleOf(THandleKind kind, const TLiveRef& object)
{
    if (!object.Exists())
        return 0;
    auto& table = Handles();
    const std::lock_guard guard(table.lock);
    const auto key = std::make_pair(kind, object.Identity());
    if (const auto found = table.numbers.find(key); found != table.numbers.end()) {
        const auto entry = table.entries.find(found->second);
        // A new object can be created at the address of a dead one and so match its key. The old
        // pair is then dropped and a fresh number given, so that a stale handle does not reach the
        // newcomer.
        if (entry != table.entries.end() && entry->second.object.Exists())
            return found->second;
        if (entry != table.entries.end())
            table.entries.erase(entry);
        table.numbers.erase(found);
    }
    if (table.entries.size() >= table.sweepAt) {
        table.Sweep();
        // The threshold follows the survivors, which keeps full sweeps rare: if 100 entries
        // remain, the next sweep waits for 456.
        table.sweepAt = 2 * table.entries.size() + 256;
    }
    const std::int32_t number = table.next++;
    table.entries.emplace(number, HandleEntry{kind, object});
    table.numbers.emplace(key, number);
    return number;
}

// The kind must match as well, since callers cast the untyped result according to the kind they
// asked for.
void* ObjectOfHandle(THandleKind kind, std::int32_t handle)
{
    auto& table = Handles();
    const std::lock_guard guard(table.lock);
    const auto found = table.entries.find(handle);
    if (found == table.entries.end() || found->second.kind != kind)
        return nullptr;
    return found->second.object.Get();
}

void ReleaseHandle(std::int32_t handle)
{
    auto& table = Handles();
    const std::lock_guard guard(table.lock);
    const auto found = table.entries.find(handle);
    if (found == table.entries.end())
        return;
    table.numbers.erase({found->second.kind, found->second.object.Identity()});
    table.entries.erase(found);
}

std::int32_t WindowHandle(QWidget& window)
{
    return HandleOf(THandleKind::Window, TLiveRef(&window));
}

QWidget* WindowOfHandle(std::int32_t handle)
{
    // The pointer was stored as a QObject, so it must go back through QObject before the downcast;
    // a direct cast from void* to QWidget could give a wrong address.
    return static_cast<QWidget*>(static_cast<QObject*>(ObjectOfHandle(THandleKind::Window, handle)));
}

// An empty answer removes the registration, and the window's row goes with its last answer.
void SetMessageAnswer(QWidget& window, std::int32_t message, TMessageAnswer answer)
{
    auto& answers = MessageAnswers().byWindow;
    if (!answer) {
        const auto found = answers.find(&window);
        if (found != answers.end()) {
            found->remove(message);
            if (found->isEmpty())
                answers.erase(found);
        }
        return;
    }
    if (!answers.contains(&window)) {
        const QObject* key = &window;
        // By the time destroyed is emitted the widget part no longer exists, so the address serves
        // purely as a key and is not dereferenced.
        QObject::connect(&window, &QObject::destroyed, [key] { MessageAnswers().byWindow.remove(key); });
    }
    answers[&window].insert(message, std::move(answer));
}

// A result of 0 can mean that no answer is registered or that the answer itself returned 0.
std::int32_t SendWindowMessage(QWidget& window, std::int32_t message, std::int32_t wParam, std::int32_t lParam)
{
    const auto& answers = MessageAnswers().byWindow;
    const auto found = answers.constFind(&window);
    if (found == answers.constEnd())
        return 0;
    const auto answer = found->constFind(message);
    if (answer == found->constEnd())
        return 0;
    // A copy: the answer may replace itself while it runs.
    const TMessageAnswer call = *answer;
    return call(wParam, lParam);
}

std::int32_t SendMessageToHandle(std::int32_t handle, std::int32_t message, std::int32_t wParam, std::int32_t lParam)
{
    QWidget* window = WindowOfHandle(handle);
    return window ? SendWindowMessage(*window, message, wParam, lParam) : 0;
}

bool PostMessageToHandle(std::int32_t handle, std::int32_t message, std::int32_t wParam, std::int32_t lParam)
{
    QWidget* window = WindowOfHandle(handle);
    if (!window)
        return false;
    // Delivered in the window's own thread; a window gone meanwhile takes the message with it. Nobody waits for
    // the answer, so what it raises is shown rather than let through the event loop.
    QMetaObject::invokeMethod(
        window,
        [window, message, wParam, lParam] { Guarded([&] { SendWindowMessage(*window, message, wParam, lParam); }); },
        Qt::QueuedConnection);
    return true;
}

} // namespace platform::ui
