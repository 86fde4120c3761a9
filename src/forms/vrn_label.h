// TVrnLabel: the framework's label, which can act as a link to another program.
#pragma once

#include <QLabel>
#include <functional>

namespace forms {

class TVrnLabel : public QLabel {
    Q_OBJECT
public:
    explicit TVrnLabel(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    // The text is set in left-to-right order, whatever the label's direction; the direction stays.
    void SetCaption(const QString& caption);

    bool VrnFormLinkEnabled() const { return linkEnabled_; }
    void SetVrnFormLinkEnabled(bool enabled);
    // Runs the label's link (the form links fill it in).
    std::function<void()> VrnFormLink;

signals:
    // The label's link event: a double click on a linked label signals it, then runs the link. Without a
    // receiver nothing runs.
    void OnVrnlinkExecute(TVrnLabel* sender);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Underline(bool on);

    bool linkEnabled_ = false;
};

} // namespace forms
