// The tag chip control: its layout and painting, the mouse (close marks, clicks, dragging), typing into the
// inner edit box and the clipboard.
#include "links/tag_editor.h"

#include "platform/ui/control_properties.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace links {

namespace {

// Keeps the tags as a list of texts and derives the rest from it: Layout computes the chip
// rectangles, the row count and the edit box's place, and painting, hit testing and dropping read
// those stored results. A mouse press records what was hit, movement may turn it into a drag, and
// the release carries out the click, removal or move. Keys act on the whole list or open the inner
// edit box, whose events pass through eventFilter until AcceptTyped appends the text. Edits to the
// list end in Changed or pass through it, which schedules a repaint and calls OnChange.
const QString CloseMark = QStringLiteral("\u00d7");
const QString CloseSuffix = QStringLiteral(" \u00d7");
// The room kept free beside the last chip for the edit box.
constexpr int EditRoom = 64;

// Evaluated during static initialisation for its side effect alone: it registers the control class
// without an explicit call.
const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&TTagEditor::staticMetaObject, {QStringLiteral("TTagEditor"), QStringLiteral("TCustomControl")}, {}});
    return true;
}();

// Comma-separated text: commas and blanks outside double quotes separate; "" inside quotes is one quote.
QStringList ReadDelimited(const QString& text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    // Marks that an item has begun even if it has no characters, so "" in quotes gives an empty
    // item while repeated separators give none. The text a, "b c",,"d""e" reads as three items: a,
    // b c and d"e.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, which would otherwise end
            // the quoted part.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                current += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',' || c == u' ') {
            if (any || !current.isEmpty())
                items << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last item has no separator after it; one whose closing quote is absent is taken up to
    // the end of the text.
    if (any || !current.isEmpty())
        items << current;
    return items;
}

} // namespace

TTagEditor::TTagEditor(QWidget* parent)
    : QWidget(parent), bgColor_(palette().color(QPalette::Base)), borderColor_(palette().color(QPalette::WindowText)),
      editorColor_(palette().color(QPalette::Base))
{
    setObjectName(QStringLiteral("TagEditor"));
    setFocusPolicy(Qt::StrongFocus);
    // Delivers moves without a pressed button, which the cursor shapes in mouseMoveEvent depend
    // on.
    setMouseTracking(true);
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->hide();
    // Lets eventFilter see the edit box's keys and focus loss before the box handles them.
    edit_->installEventFilter(this);
    menu_ = new QMenu(this);
    QAction* remove = menu_->addAction(QStringLiteral("Delete"));
    remove->setToolTip(QStringLiteral("Deletes the selected tag."));
    connect(remove, &QAction::triggered, this, [this] {
        // The index was stored when the menu opened, and the tags may have changed since.
        if (menuTag_ >= 0 && menuTag_ < tags_.size())
            RemoveTag(menuTag_, this);
    });
    resize(200, 32);
}

TTagEditor::~TTagEditor() = default;

void TTagEditor::SetTags(const QStringList& tags)
{
    tags_ = tags;
    Changed();
}

void TTagEditor::Changed()
{
    // Only schedules the repaint, so OnChange runs while chips_ still holds the previous layout.
    update();
    if (OnChange)
        OnChange(this);
}

void TTagEditor::Beep()
{
    QApplication::beep();
}

QString TTagEditor::DelimitedText() const
{
    QStringList items;
    for (QString tag : tags_) {
        // Quotes what ReadDelimited would otherwise split or misread: the tags a, b c and d"e give
        // a,"b c","d""e".
        if (tag.contains(QLatin1Char(' ')) || tag.contains(QLatin1Char(',')) || tag.contains(QLatin1Char('"')))
            tag = QLatin1Char('"') + tag.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        items << tag;
    }
    return items.join(QLatin1Char(','));
}

// Places the chips from left to right; a widthLimit of 0 means no limit. With spacing 8 and a text
// 40 wide, a chip is 56 wide and runs from x 8 to 64, and the next starts at 72.
void TTagEditor::PlaceChips(bool withCloseMarks, int widthLimit)
{
    const QFontMetrics metrics(font());
    chips_.assign(tags_.size(), Chip{});
    int x = spacing_;
    int y = spacing_;
    rows_ = 1;
    for (int i = 0; i < tags_.size(); ++i) {
        int width = metrics.horizontalAdvance(withCloseMarks ? tags_[i] + CloseSuffix : tags_[i]) + 2 * spacing_;
        if (widthLimit > 0)
            width = std::min(width, widthLimit);
        if (multiLine_ && x + width + spacing_ > this->width()) {
            x = spacing_;
            y += tagHeight_ + spacing_;
            ++rows_;
        }
        Chip& chip = chips_[i];
        // A QRect made from two corners includes both, so right() is exactly x + width and width()
        // is one more.
        chip.rect = QRect(QPoint(x, y), QPoint(x + width, y + chipHeight_));
        // The mark is the end of the drawn text, which stops one spacing before the chip's right
        // edge.
        chip.closeLeft = x + width - closeWidth_ - spacing_;
        chip.closeTop = y;
        x += width + spacing_;
    }
}

bool TTagEditor::Layout()
{
    const QFontMetrics metrics(font());
    closeWidth_ = metrics.horizontalAdvance(CloseMark);
    chipHeight_ = multiLine_ ? tagHeight_ : height() - 2 * spacing_;
    shrunk_ = false;
    // A single line is fitted in up to three steps: full chips with close marks, then chips
    // without marks, then chips cut to an equal width. Each step runs only if the one before
    // leaves less than EditRoom.
    PlaceChips(true, 0);
    // Reads chips_ at each call, so it gives the right end of the latest placement.
    const auto end = [this] { return chips_.empty() ? spacing_ : chips_.back().rect.right() + spacing_; };
    if (!multiLine_ && width() < end() + EditRoom) {
        shrunk_ = true;
        PlaceChips(false, 0);
        // With no tags there is nothing to cut.
        if (width() < end() + EditRoom && !tags_.isEmpty()) {
            // Shares out what remains after the margins and the edit room. At width 200, spacing 8
            // and four tags it is (200 - 16 - 64) / 4 - 8 = 22; the last chip then ends at 120,
            // and 128 + 64 fits.
            const int limit = (width() - 2 * spacing_ - EditRoom) / static_cast<int>(tags_.size()) - spacing_;
            // At least 1, because PlaceChips takes 0 as no limit at all.
            PlaceChips(false, std::max(limit, 1));
        }
    }
    const int editHeight = edit_->sizeHint().height();
    if (chips_.empty()) {
        editPosition_ = QPoint(spacing_, spacing_ + (chipHeight_ - editHeight) / 2);
    } else {
        const QRect& last = chips_.back().rect;
        editPosition_ = QPoint(last.right() + spacing_, last.top() + (chipHeight_ - editHeight) / 2);
        // The box moves to a row of its own when too little room is left, and that row counts
        // towards the automatic height.
        if (multiLine_ && editPosition_.x() + EditRoom > width()) {
            editPosition_ = QPoint(spacing_, last.top() + tagHeight_ + spacing_ + (chipHeight_ - editHeight) / 2);
            ++rows_;
        }
    }
    const int wanted = spacing_ + (tagHeight_ + spacing_) * rows_;
    // Two rows at spacing 8 and tag height 32 want 8 + 40 * 2 = 88. Chip height and wrapping do
    // not depend on the control's height in this mode, so the next pass finds it matching and the
    // resizing stops.
    if (multiLine_ && autoHeight_ && height() != wanted) {
        setFixedHeight(wanted);
        update();
        return false;
    }
    return true;
}

void TTagEditor::paintEvent(QPaintEvent*)
{
    // The height has just changed and another paint is already scheduled, so this one is dropped.
    if (!Layout())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), bgColor_);
    painter.setPen(borderColor_);
    // A one-pixel outline extends one pixel past the rectangle's size, so it is reduced to keep
    // the right and bottom lines visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    for (int i = 0; i < tags_.size(); ++i) {
        const QRect& chip = chips_[i].rect;
        painter.setPen(tagBorderColor_);
        painter.setBrush(tagBgColor_);
        painter.drawRect(chip);
        painter.setPen(textColor_);
        const QRect textRect(chip.left() + spacing_, chip.top(), chip.width() - spacing_, chip.height());
        // The close mark is drawn as part of the text; HitTest finds it by closeLeft.
        const QString text = shrunk_ ? tags_[i] : tags_[i] + CloseSuffix;
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    }
    // Moved while painting, so an open box follows when tags are added or removed.
    if (edit_->isVisible()) {
        edit_->move(editPosition_);
        edit_->resize(std::max(width() - editPosition_.x() - spacing_, 1), edit_->sizeHint().height());
    }
    if (caretShown_) {
        painter.fillRect(caret_, palette().color(QPalette::WindowText));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        option.backgroundColor = Qt::white;
        painter.setPen(Qt::black);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void TTagEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

// Works on the rectangles of the last Layout. The area right of and below the edit box's corner
// counts as the box and is tested before the chips.
TTagEditor::Hit TTagEditor::HitTest(QPoint point) const
{
    if (point.x() >= editPosition_.x() && point.y() >= editPosition_.y())
        return {HitKind::Edit, -1};
    for (int i = 0; i < static_cast<int>(chips_.size()); ++i) {
        const Chip& chip = chips_[i];
        if (!chip.rect.contains(point))
            continue;
        // Shrunk chips show no mark, so the whole chip counts as the tag.
        if (!shrunk_ && point.x() >= chip.closeLeft && point.x() <= chip.closeLeft + closeWidth_ &&
            point.y() >= chip.closeTop && point.y() <= chip.closeTop + chipHeight_)
            return {HitKind::Close, i};
        return {HitKind::Tag, i};
    }
    return {};
}

// Gives the slot to insert before, from 0 to the number of chips, counted while the dragged tag is
// still in the list. Going backwards, the first chip that does not start below the point belongs
// to the row aimed at.
int TTagEditor::DropPosition(QPoint point) const
{
    // A point above the first row is treated as lying in it.
    const int y = std::max(point.y(), spacing_ + 1);
    const int count = static_cast<int>(chips_.size());
    for (int i = count - 1; i >= 0; --i) {
        const QRect& chip = chips_[i].rect;
        if (chip.top() > y)
            continue;
        const bool endsRow = i == count - 1 || chips_[i + 1].rect.top() > chip.top();
        if (endsRow && point.x() >= chip.right())
            return i + 1;
        const bool startsRow = i == 0 || chip.top() > chips_[i - 1].rect.top();
        // A point on a chip, or in the gap to its left, inserts before that chip.
        if (point.x() < chip.right() && (startsRow || point.x() > chips_[i - 1].rect.right()))
            return i;
    }
    return count;
}

void TTagEditor::mousePressEvent(QMouseEvent* event)
{
    // Brings the rectangles up to date in case the tags changed since the last paint.
    Layout();
    pressPoint_ = event->position().toPoint();
    pressed_ = HitTest(pressPoint_);
    dragging_ = false;
    // Taking the focus from an open edit box makes eventFilter accept its text. The new tag goes
    // to the end, so the index just hit stays valid.
    if (pressed_.kind != HitKind::Edit)
        setFocus(Qt::MouseFocusReason);
}

void TTagEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool onChip = pressed_.kind == HitKind::Tag || pressed_.kind == HitKind::Close;
    // The distance is needed only to start a drag; afterwards every move with the button down
    // updates the caret, even close to the press point.
    if ((event->buttons() & Qt::LeftButton) && onChip &&
        (dragging_ || (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance())) {
        dragging_ = true;
        setCursor(Qt::DragMoveCursor);
        const int position = DropPosition(point);
        const int half = spacing_ / 2;
        if (position < static_cast<int>(chips_.size())) {
            const QRect& chip = chips_[position].rect;
            // Centres the two-pixel caret in the gap: with spacing 8 and a chip starting at 72 it
            // covers 67 and 68.
            caret_ = QRect(chip.left() - half - 1, chip.top(), 2, chipHeight_);
        } else if (!chips_.empty()) {
            const QRect& chip = chips_.back().rect;
            caret_ = QRect(chip.right() + half - 1, chip.top(), 2, chipHeight_);
        }
        caretShown_ = true;
        update();
        return;
    }
    const Hit hit = HitTest(point);
    if (hit.kind == HitKind::Edit)
        setCursor(Qt::IBeamCursor);
    else if (hit.kind == HitKind::Tag || hit.kind == HitKind::Close)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void TTagEditor::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        dragging_ = false;
        caretShown_ = false;
        unsetCursor();
        const int from = pressed_.index;
        const int position = DropPosition(point);
        // The slots just before and just after the dragged tag both leave it where it is.
        if (position != from && position != from + 1) {
            // The move takes the tag out first, so slots to its right shift down by one. In A, B,
            // C, D, dragging B (1) to slot 3 calls move(1, 2) and gives A, C, B, D.
            tags_.move(from, position > from ? position - 1 : position);
            Changed();
        }
        update();
        return;
    }
    const Hit hit = HitTest(point);
    // A click counts only when the release hits the same kind of part and the same index as the
    // press.
    if (!(hit == pressed_))
        return;
    if (hit.kind == HitKind::Edit) {
        OpenEditBox();
    } else if (hit.kind == HitKind::Close && event->button() == Qt::LeftButton) {
        // With a handler the tag stays unless the handler sets the flag; without one it is removed
        // at once.
        bool canRemove = false;
        if (OnRemoveConfirm)
            OnRemoveConfirm(this, hit.index, tags_[hit.index], canRemove);
        else
            canRemove = true;
        if (canRemove)
            RemoveTag(hit.index, this);
    } else if (hit.kind == HitKind::Tag && event->button() == Qt::LeftButton) {
        if (OnTagClick)
            OnTagClick(this, hit.index, tags_[hit.index]);
    } else if ((hit.kind == HitKind::Tag || hit.kind == HitKind::Close) && event->button() == Qt::RightButton) {
        // popup returns immediately, so the menu's action needs the index kept for later.
        menuTag_ = hit.index;
        menu_->actions().constFirst()->setText(QStringLiteral("Delete tag \"%1\"").arg(tags_[hit.index]));
        menu_->popup(event->globalPosition().toPoint());
    }
}

void TTagEditor::RemoveTag(int index, QObject* sender)
{
    const QString caption = tags_.takeAt(index);
    // OnChange comes before OnTagRemoved here, and the index reported is the one the tag had
    // before removal.
    Changed();
    if (OnTagRemoved)
        OnTagRemoved(sender, index, caption);
}

void TTagEditor::OpenEditBox()
{
    // The box must open behind the last chip of the current list, which may not have been painted
    // yet.
    Layout();
    QPalette colours = edit_->palette();
    colours.setColor(QPalette::Base, editorColor_);
    edit_->setPalette(colours);
    edit_->clear();
    edit_->move(editPosition_);
    edit_->resize(std::max(width() - editPosition_.x() - spacing_, 1), edit_->sizeHint().height());
    edit_->show();
    edit_->setFocus(Qt::OtherFocusReason);
}

void TTagEditor::HideEditBox()
{
    edit_->hide();
}

void TTagEditor::AcceptTyped()
{
    QString text = edit_->text();
    if (TrimInput)
        text = text.trimmed();
    // Refused text stays in the open box for correction. Duplicates are compared without regard to
    // case.
    if (text.isEmpty() || (!AllowDuplicates && tags_.contains(text, Qt::CaseInsensitive))) {
        Beep();
        return;
    }
    tags_ << text;
    // Cleared before hiding: a box that loses the focus with text in it would have eventFilter
    // accept that text a second time.
    edit_->clear();
    HideEditBox();
    if (OnTagAdded)
        OnTagAdded(this, static_cast<int>(tags_.size()) - 1, text);
    Changed();
}

void TTagEditor::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && event->key() == Qt::Key_C) {
        CopyToClipboard();
    } else if (control && event->key() == Qt::Key_X) {
        // The copy has to come before the list is emptied.
        CopyToClipboard();
        tags_.clear();
        Changed();
    } else if ((control && event->key() == Qt::Key_V) || event->key() == Qt::Key_Insert) {
        PasteFromClipboard();
    } else if (event->key() == Qt::Key_Delete) {
        tags_.clear();
        Changed();
    } else if (event->key() == Qt::Key_End) {
        OpenEditBox();
    } else if (!control && !event->text().isEmpty() && event->text().front().isPrint()) {
        OpenEditBox();
        // The key that opened the box is sent on so that its character is not lost. It passes
        // eventFilter first, so a leading blank is still dropped when NoLeadingSpaceInput is set.
        QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(edit_, &typed);
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool TTagEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Leaving the box keeps what was typed; returning false lets the box finish its own focus
        // handling.
        if (!edit_->text().isEmpty())
            AcceptTyped();
        else
            HideEditBox();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text == QLatin1String(" ") && edit_->text().isEmpty() && NoLeadingSpaceInput)
        return true;
    const bool accepts = (text == QLatin1String(" ") && SpaceAccepts) || (text == QLatin1String(",") && CommaAccepts) ||
                         (text == QLatin1String(";") && SemicolonAccepts);
    if (accepts || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        AcceptTyped();
        // Hidden means the tag was accepted, so the box reopens behind it for the next one. After
        // a refusal it is still open with its text.
        if (edit_->isHidden())
            OpenEditBox();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // Emptied first, otherwise the focus loss caused by hiding would store the text that is
        // being discarded.
        edit_->clear();
        HideEditBox();
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key->key() == Qt::Key_Backspace && edit_->text().isEmpty() && !tags_.isEmpty()) {
        // In an empty box Backspace removes the last tag without asking OnRemoveConfirm, and the
        // handler receives the edit box as sender.
        RemoveTag(static_cast<int>(tags_.size()) - 1, edit_);
        return true;
    }
    return false;
}

void TTagEditor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TTagEditor::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing the focus abandons a drag, so the later release moves nothing.
    caretShown_ = false;
    dragging_ = false;
    update();
}

void TTagEditor::CopyToClipboard() const
{
    QApplication::clipboard()->setText(DelimitedText());
}

void TTagEditor::PasteFromClipboard()
{
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    // The present tags are written out as text and read back together with the pasted text, so
    // both follow the same rules. With the tags a and b c, pasting d e adds two tags, d and e.
    tags_ = ReadDelimited(tags_.isEmpty() ? pasted : DelimitedText() + QLatin1Char(',') + pasted);
    Changed();
}

} // namespace links
