// The family's message box and exception window: shown to the user on the desktop, or answered without a
// window (by `palso run` and by tests), with the texts written to a sink.
#pragma once

#include "core/messages.h"
#include "platform/ui/handler_guard.h"

#include <QString>
#include <functional>
#include <optional>

namespace family {

class MessageBoxes : public platform::ui::ExceptionDisplay {
public:
    // Answer every question with `answer` (core::AnswerYes or the No button, 7) instead of showing a box; nothing
    // shows windows again.
    void AnswerAutomatically(std::optional<int> answer) { automatic_ = answer; }
    // Where the texts of boxes answered without a window go (standard error by default).
    void SetSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // How many questions were answered without a window so far.
    int QuestionsAnswered() const { return questionsAnswered_; }

    int ShowMessage(const QString& HelpFile, const QString& Text, int Kind);
    void Show(const QString& className, const QString& message) override;

private:
    void Write(const QString& text) const;

    std::optional<int> automatic_;
    int questionsAnswered_ = 0;
    std::function<void(const QString&)> sink_;
};

// What the user reads of an error, and the detail that stays under "Ayrıntıları Göster" and in the log (empty when
// the text is all of it): a server's own words without its tags and statement; a lock time-out and a failure of
// the storage in plain words.
struct ToldError {
    QString text;
    QString detail;
};
ToldError TellError(const QString& className, const QString& message);

// The answer of the No button and of the OK button.
constexpr int AnswerNo = 7;
constexpr int AnswerOk = 1;

// Installs one process-wide instance as the bridge library's message box and exception window and as the forms'
// exception display; gives it, so that the desktop
// or `palso run` can choose how it answers.
MessageBoxes& InstallMessageBoxes();
// The instance that InstallMessageBoxes installs.
const MessageBoxes& InstalledMessageBoxes();

} // namespace family
