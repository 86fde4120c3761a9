// Stand-ins for the family's libraries in tests: a library registered for the test's scope, and a message box
// and exception window that answer as told and remember what they showed.
#pragma once

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "platform/exceptions.h"
#include "platform/library.h"

#include <QStringList>
#include <vector>

namespace testing_support {

// Registers a library until the scope ends, then puts back the one it replaced (or none) and empties the helper
// slot that may have kept it.
class ScopedLibrary {
public:
    ScopedLibrary(platform::Library library, std::uint8_t slot)
        : name_(library.FileName()), previous_(platform::FindLibrary(name_)), slot_(slot)
    {
        platform::RegisterLibrary(std::move(library));
        core::UnloadHelperDLL(slot_);
    }
    ~ScopedLibrary()
    {
        if (previous_)
            platform::RegisterLibrary(*previous_);
        else
            platform::UnregisterLibrary(name_);
        core::UnloadHelperDLL(slot_);
    }
    ScopedLibrary(const ScopedLibrary&) = delete;
    ScopedLibrary& operator=(const ScopedLibrary&) = delete;

private:
    QString name_;
    std::shared_ptr<const platform::Library> previous_;
    std::uint8_t slot_;
};

// The bridge library with its message box and exception window.
class MessageBox {
public:
    struct Shown {
        QString helpFile;
        QString text;
        int kind;
    };

    explicit MessageBox(int answer = 6) : answer_(answer), library_(Library(), core::HelperSlot::Zubras) {}

    void SetAnswer(int answer) { answer_ = answer; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Shown& shown : shown_)
            texts << shown.text;
        return texts;
    }
    const std::vector<Shown>& Boxes() const { return shown_; }
    const QStringList& Exceptions() const { return exceptions_; }
    const QStringList& ExceptionClasses() const { return exceptionClasses_; }

private:
    platform::Library Library()
    {
        platform::Library library(core::ZubrasLibrary);
        library.Add(core::ShowVrnMesajEntry,
                    [this](const QString& helpFile, const QString& text, std::int32_t kind, core::DataGlobalRef) {
                        shown_.push_back({helpFile, text, kind});
                        return answer_;
                    });
        library.Add(core::ShowVorelkExceptionEntry,
                    [this](core::DataGlobalRef, QWidget*, QObject*, const platform::Exception& e) {
                        exceptions_ << e.Message();
                        exceptionClasses_ << e.ClassName();
                    });
        return library;
    }

    int answer_;
    std::vector<Shown> shown_;
    QStringList exceptions_;
    QStringList exceptionClasses_;
    ScopedLibrary library_;
};

} // namespace testing_support
