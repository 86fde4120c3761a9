// TWaitDialog: the modeless please-wait window; each thread has at most one open, reached by the class calls.
#pragma once

#include <QWidget>

class QLabel;

namespace forms {

class TWaitDialog : public QWidget {
    Q_OBJECT
public:
    explicit TWaitDialog(QWidget* parent = nullptr);
    ~TWaitDialog() override;

    // Opens a wait window with a caption and a message and makes it the thread's open one.
    static TWaitDialog* ShowWaitDialog(const QString& caption, const QString& message, bool closeAuto);
    // Changes the message of the thread's open window; nothing without one.
    static void UpdateWaitMessage(const QString& message);
    // Frees the thread's open window; nothing without one.
    static void CloseAndFree();
    static TWaitDialog* Current();

    QString Caption() const;
    // A non-empty caption becomes the header; an empty one is ignored.
    void SetCaption(const QString& caption);
    QString Message() const;
    // Widens the window to the message's width and 40 more when it is narrower.
    void SetWaitMessage(const QString& text);
    bool CloseAuto() const { return closeAuto_; }
    void SetCloseAuto(bool closeAuto) { closeAuto_ = closeAuto; }
    // The host asks the window to hide (1) or show (anything else); only while CloseAuto is on.
    void HideOrShow(int request);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* header_;
    QLabel* message_;
    QString caption_;
    bool closeAuto_ = true;
};

} // namespace forms
