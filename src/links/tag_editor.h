// TTagEditor: a control that shows short texts as coloured chips with close marks, takes new ones typed into its
// inner edit box, reorders them by dragging and exchanges them with the clipboard as comma-separated text.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QMenu;

namespace links {

class TTagEditor : public QWidget {
    Q_OBJECT
public:
    explicit TTagEditor(QWidget* parent = nullptr);
    ~TTagEditor() override;

    QStringList Tags() const { return tags_; }
    void SetTags(const QStringList& tags);

    QColor BgColor() const { return bgColor_; }
    void SetBgColor(const QColor& value) { Set(bgColor_, value); }
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& value) { Set(borderColor_, value); }
    QColor TagBgColor() const { return tagBgColor_; }
    void SetTagBgColor(const QColor& value) { Set(tagBgColor_, value); }
    QColor TagBorderColor() const { return tagBorderColor_; }
    void SetTagBorderColor(const QColor& value) { Set(tagBorderColor_, value); }
    QColor TextColor() const { return textColor_; }
    void SetTextColor(const QColor& value) { Set(textColor_, value); }
    QColor EditorColor() const { return editorColor_; }
    void SetEditorColor(const QColor& value) { Set(editorColor_, value); }
    int Spacing() const { return spacing_; }
    void SetSpacing(int value) { Set(spacing_, value); }
    int TagHeight() const { return tagHeight_; }
    void SetTagHeight(int value) { Set(tagHeight_, value); }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value) { Set(multiLine_, value); }
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value) { Set(autoHeight_, value); }

    bool SpaceAccepts = true;
    bool CommaAccepts = true;
    bool SemicolonAccepts = true;
    bool TrimInput = true;
    bool NoLeadingSpaceInput = true;
    bool AllowDuplicates = false;

    std::function<void(QObject* Sender, int TagIndex, const QString& TagCaption)> OnTagClick;
    std::function<void(QObject* Sender, int TagIndex, const QString& TagCaption)> OnTagAdded;
    std::function<void(QObject* Sender, int TagIndex, const QString& TagCaption)> OnTagRemoved;
    std::function<void(QObject* Sender, int TagIndex, const QString& TagCaption, bool& CanRemove)> OnRemoveConfirm;
    std::function<void(QObject* Sender)> OnChange;

    // The laid-out chip of a tag, its close mark's left edge, and whether the chips are shrunk (no close marks).
    QRect TagRect(int index) const { return chips_.at(index).rect; }
    int CloseMarkLeft(int index) const { return chips_.at(index).closeLeft; }
    bool Shrunk() const { return shrunk_; }
    QLineEdit& EditBox() const { return *edit_; }
    // The tags as comma-delimited text, a tag with blanks, commas or quotes in double quotes.
    QString DelimitedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Refuses a typed tag; the system's beep.
    virtual void Beep();

private:
    struct Chip {
        QRect rect;
        int closeLeft = 0;
        int closeTop = 0;
    };
    enum class HitKind { None, Edit, Tag, Close };
    struct Hit {
        HitKind kind = HitKind::None;
        int index = -1;
        bool operator==(const Hit&) const = default;
    };

    template <typename T>
    void Set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }
    // Lays the chips out and places the edit box; false when the height had to change first.
    bool Layout();
    void PlaceChips(bool withCloseMarks, int widthLimit);
    Hit HitTest(QPoint point) const;
    int DropPosition(QPoint point) const;
    void Changed();
    void OpenEditBox();
    void HideEditBox();
    void AcceptTyped();
    void RemoveTag(int index, QObject* sender);
    void CopyToClipboard() const;
    void PasteFromClipboard();

    QStringList tags_;
    QColor bgColor_;
    QColor borderColor_;
    QColor tagBgColor_{166, 202, 240};
    QColor tagBorderColor_{0, 0, 128};
    QColor textColor_{Qt::white};
    QColor editorColor_;
    int spacing_ = 8;
    int tagHeight_ = 32;
    bool multiLine_ = false;
    bool autoHeight_ = false;

    QLineEdit* edit_ = nullptr;
    QMenu* menu_ = nullptr;
    int menuTag_ = -1;
    std::vector<Chip> chips_;
    int closeWidth_ = 0;
    int chipHeight_ = 0;
    bool shrunk_ = false;
    int rows_ = 1;
    QPoint editPosition_;
    Hit pressed_;
    QPoint pressPoint_;
    bool dragging_ = false;
    bool caretShown_ = false;
    QRect caret_;
};

} // namespace links
