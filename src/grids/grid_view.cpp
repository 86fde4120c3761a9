#include "grids/grid_view.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "forms/desktop_host.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace grids {

namespace {

constexpr int ExportFailedMessage = 1482;
constexpr quintptr GroupFlag = quintptr(1) << (sizeof(quintptr) * 8 - 1);
inline const QString LayoutHeader = QStringLiteral("PALSO-GRID-LAYOUT 1");

int CompareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || !a.isValid())
        return b.isNull() || !b.isValid() ? 0 : -1;
    if (b.isNull() || !b.isValid())
        return 1;
    const auto order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

QString Escape(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

QString Unescape(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += next == QLatin1Char('t') ? QChar('\t') : next == QLatin1Char('n') ? QChar('\n') : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

const char* SummaryName(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Sum: return "SUM";
    case SummaryKind::Count: return "COUNT";
    case SummaryKind::Min: return "MIN";
    case SummaryKind::Max: return "MAX";
    case SummaryKind::Average: return "AVG";
    case SummaryKind::None: break;
    }
    return "NONE";
}

SummaryKind SummaryOf(const QString& name)
{
    for (const auto kind :
         {SummaryKind::Sum, SummaryKind::Count, SummaryKind::Min, SummaryKind::Max, SummaryKind::Average})
        if (name == QLatin1String(SummaryName(kind)))
            return kind;
    return SummaryKind::None;
}

// Paints button columns as buttons and gives button-edit columns an editor with a button beside the text.
// Reads a calculator expression: sum := product { (+|-) product }, product := factor { (*|/) factor },
// factor := [+|-] ( number | "(" sum ")" ).
class Calculation {
public:
    explicit Calculation(const QString& text) : text_(text) {}

    std::optional<double> Run()
    {
        auto value = Sum();
        Skip();
        if (!value || at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    void Skip()
    {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }
    bool Take(QChar c)
    {
        Skip();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    std::optional<double> Sum() { return Chain(&Calculation::Product, QLatin1Char('+'), QLatin1Char('-')); }
    std::optional<double> Product() { return Chain(&Calculation::Factor, QLatin1Char('*'), QLatin1Char('/')); }
    // Operands read by next, joined left to right by either operator.
    std::optional<double> Chain(std::optional<double> (Calculation::*next)(), QChar first, QChar second)
    {
        auto value = (this->*next)();
        while (value) {
            QChar operation;
            if (Take(first))
                operation = first;
            else if (Take(second))
                operation = second;
            else
                break;
            const auto right = (this->*next)();
            value = right ? Apply(*value, operation, *right) : std::nullopt;
        }
        return value;
    }
    static std::optional<double> Apply(double left, QChar operation, double right)
    {
        switch (operation.unicode()) {
        case '+': return left + right;
        case '-': return left - right;
        case '*': return left * right;
        default: return right != 0.0 ? std::optional(left / right) : std::nullopt;
        }
    }
    std::optional<double> Factor()
    {
        if (Take(QLatin1Char('-'))) {
            const auto value = Factor();
            return value ? std::optional(-*value) : std::nullopt;
        }
        if (Take(QLatin1Char('+')))
            return Factor();
        if (Take(QLatin1Char('('))) {
            const auto value = Sum();
            return value && Take(QLatin1Char(')')) ? value : std::nullopt;
        }
        Skip();
        const QChar separator = platform::FormatSettings().DecimalSeparator;
        QString number;
        bool point = false;
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            if (c.isDigit())
                number += c;
            else if ((c == separator || c == QLatin1Char('.')) && !point) {
                number += QLatin1Char('.');
                point = true;
            } else
                break;
            ++at_;
        }
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok ? std::optional(value) : std::nullopt;
    }

    const QString& text_;
    qsizetype at_ = 0;
};

class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(GridView& view, GridModel& model) : QStyledItemDelegate(&view), view_(view), model_(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto kind = Kind(index);
        if (kind != ColumnKind::Button || model_.IsGroupRow(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = model_.Columns()[static_cast<std::size_t>(index.column())].caption;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (Kind(index) == ColumnKind::Calculator) {
            auto* editor = new QLineEdit(parent);
            editor->setObjectName(QStringLiteral("Calculator"));
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            editor->setFrame(false);
            return editor;
        }
        if (Kind(index) != ColumnKind::ButtonEdit)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new QWidget(parent);
        auto* layout = new QHBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* text = new QLineEdit(editor);
        text->setObjectName(QStringLiteral("Text"));
        auto* button = new QToolButton(editor);
        button->setText(QStringLiteral("..."));
        layout->addWidget(text);
        layout->addWidget(button);
        editor->setFocusProxy(text);
        const int record = model_.RecordOf(index);
        const int column = index.column();
        QObject::connect(button, &QToolButton::clicked, &view_,
                         [this, record, column] { emit view_.ButtonClicked(record, column); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor->objectName() == QLatin1String("Calculator")) {
            // The value without thousands separators, in the process's decimal separator.
            const QVariant value = index.data(Qt::EditRole);
            QString text = value.isNull() || !value.isValid() ? QString() : QString::number(value.toDouble(), 'g', 15);
            text.replace(QLatin1Char('.'), platform::FormatSettings().DecimalSeparator);
            static_cast<QLineEdit*>(editor)->setText(text);
        } else if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("Text")))
            text->setText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (editor->objectName() == QLatin1String("Calculator")) {
            // An empty text clears the cell; a text that does not calculate keeps the value it had.
            const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
            if (text.isEmpty()) {
                model->setData(index, QVariant(), Qt::EditRole);
                return;
            }
            const auto value = CalculateText(text);
            if (!value)
                return;
            const int decimals = model_.Columns()[static_cast<std::size_t>(index.column())].decimals;
            const double scale = std::pow(10.0, decimals);
            model->setData(index, std::round(*value * scale) / scale, Qt::EditRole);
        } else if (auto* text = editor->findChild<QLineEdit*>(QStringLiteral("Text")))
            model->setData(index, text->text(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (Kind(index) == ColumnKind::Button && !model_.IsGroupRow(index) &&
            event->type() == QEvent::MouseButtonRelease) {
            emit view_.ButtonClicked(model_.RecordOf(index), index.column());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    ColumnKind Kind(const QModelIndex& index) const
    {
        const auto column = static_cast<std::size_t>(index.column());
        return column < model_.Columns().size() ? model_.Columns()[column].kind : ColumnKind::Text;
    }

    GridView& view_;
    GridModel& model_;
};

} // namespace

std::optional<double> CalculateText(const QString& text)
{
    return Calculation(text).Run();
}

// --- TableSource -----------------------------------------------------------------------------------------

QVariant TableSource::Value(int record, int column) const
{
    if (record < 0 || record >= RecordCount() || column < 0)
        return {};
    const auto& row = rows_[static_cast<std::size_t>(record)];
    return static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : QVariant();
}

bool TableSource::SetValue(int record, int column, const QVariant& value)
{
    if (record < 0 || record >= RecordCount() || column < 0)
        return false;
    auto& row = rows_[static_cast<std::size_t>(record)];
    if (static_cast<std::size_t>(column) >= row.size())
        row.resize(static_cast<std::size_t>(column) + 1);
    row[static_cast<std::size_t>(column)] = value;
    return true;
}

bool TableSource::DeleteRecord(int record)
{
    if (record < 0 || record >= RecordCount())
        return false;
    rows_.erase(rows_.begin() + record);
    return true;
}

// --- GridModel -------------------------------------------------------------------------------------------

GridModel::GridModel(QObject* parent) : QAbstractItemModel(parent) {}

void GridModel::SetSource(GridSource* source)
{
    source_ = source;
    Rebuild();
}

void GridModel::SetSort(int column, Qt::SortOrder order)
{
    const bool changed = column != sortColumn_ || order != sortOrder_;
    sortColumn_ = column;
    sortOrder_ = order;
    Rebuild();
    if (changed)
        emit SortChanged();
}

void GridModel::SetGrouping(const std::vector<int>& columns)
{
    grouping_ = columns;
    Rebuild();
}

void GridModel::SetColumnFilter(int column, const QString& text)
{
    if (text.isEmpty())
        filters_.erase(column);
    else
        filters_[column] = text;
    Rebuild();
    emit FiltersChanged();
}

void GridModel::SetFindText(const QString& text)
{
    findText_ = text.trimmed();
    Rebuild();
    emit FiltersChanged();
}

int GridModel::Compare(int column, const QVariant& a, const QVariant& b) const
{
    const auto& definition = columns_[static_cast<std::size_t>(column)];
    return definition.compare ? definition.compare(a, b) : CompareValues(a, b);
}

QString GridModel::CellText(int record, int column) const
{
    const QVariant value = source_ ? source_->Value(record, column) : QVariant();
    if (displayText) {
        const QString text = displayText(record, column, value);
        if (!text.isNull())
            return text;
    }
    const auto& definition = columns_[static_cast<std::size_t>(column)];
    if (definition.kind == ColumnKind::CheckBox)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double)
        return platform::FloatToStr(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    if (value.typeId() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    return value.toString();
}

bool GridModel::Passes(int record) const
{
    for (const auto& [column, text] : filters_)
        if (column < columnCount() && !CellText(record, column).contains(text, Qt::CaseInsensitive))
            return false;
    if (findText_.isEmpty())
        return true;
    for (int column = 0; column < columnCount(); ++column)
        if (!columns_[static_cast<std::size_t>(column)].fixed &&
            CellText(record, column).contains(findText_, Qt::CaseInsensitive))
            return true;
    return false;
}

void GridModel::SortRecords(std::vector<int>& records) const
{
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    // Equal keys keep their record order, whichever the direction.
    const auto ordered = [&](int order, int a, int b) {
        return order != 0 ? (ascending ? order < 0 : order > 0) : a < b;
    };
    const auto& definition = columns_[static_cast<std::size_t>(sortColumn_)];
    std::vector<QVariant> keys(records.size());
    bool numbers = !definition.compare;
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys[i] = source_->Value(records[i], sortColumn_);
        const auto type = keys[i].typeId();
        numbers = numbers && (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong ||
                              type == QMetaType::Bool || type == QMetaType::UInt || type == QMetaType::ULongLong);
    }
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (numbers) {
        // A column of numbers sorts on the numbers themselves, without a comparison of Variants for each pair.
        std::vector<double> values(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            values[i] = keys[i].toDouble();
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int compared = values[a] < values[b] ? -1 : values[a] > values[b] ? 1 : 0;
            return ordered(compared, static_cast<int>(a), static_cast<int>(b));
        });
    } else {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return ordered(Compare(sortColumn_, keys[a], keys[b]), static_cast<int>(a), static_cast<int>(b));
        });
    }
    std::vector<int> sorted(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records = std::move(sorted);
}

void GridModel::Rebuild()
{
    beginResetModel();
    root_ = Group{};
    groups_.clear();
    const int count = source_ ? source_->RecordCount() : 0;
    std::vector<int> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int record = 0; record < count; ++record)
        if (Passes(record))
            records.push_back(record);
    if (sortColumn_ >= 0 && sortColumn_ < columnCount())
        SortRecords(records);
    rowOfRecord_.assign(static_cast<std::size_t>(count), -1);
    groupOfRecord_.assign(static_cast<std::size_t>(count), -1);
    // Groups level by level; within a level they follow their key's order (the sort order for the sorted column).
    std::function<void(int, std::vector<int>&, int)> place = [&](int parent, std::vector<int>& members, int level) {
        Group& owner = parent < 0 ? root_ : groups_[static_cast<std::size_t>(parent)];
        owner.count = static_cast<int>(members.size());
        if (level >= static_cast<int>(grouping_.size()) ||
            grouping_[static_cast<std::size_t>(level)] >= columnCount()) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                rowOfRecord_[static_cast<std::size_t>(members[i])] = static_cast<int>(i);
                groupOfRecord_[static_cast<std::size_t>(members[i])] = parent;
            }
            (parent < 0 ? root_ : groups_[static_cast<std::size_t>(parent)]).records = std::move(members);
            return;
        }
        const int column = grouping_[static_cast<std::size_t>(level)];
        std::vector<std::pair<QVariant, std::vector<int>>> buckets;
        for (const int record : members) {
            const QVariant key = source_->Value(record, column);
            auto found = std::find_if(buckets.begin(), buckets.end(),
                                      [&](const auto& bucket) { return Compare(column, bucket.first, key) == 0; });
            if (found == buckets.end())
                buckets.push_back({key, {record}});
            else
                found->second.push_back(record);
        }
        const bool descending = column == sortColumn_ && sortOrder_ == Qt::DescendingOrder;
        std::stable_sort(buckets.begin(), buckets.end(), [&](const auto& a, const auto& b) {
            const int order = Compare(column, a.first, b.first);
            return descending ? order > 0 : order < 0;
        });
        for (auto& [key, bucket] : buckets) {
            Group group;
            group.parent = parent;
            group.level = level;
            group.column = column;
            group.key = key;
            const int id = static_cast<int>(groups_.size());
            Group& holder = parent < 0 ? root_ : groups_[static_cast<std::size_t>(parent)];
            group.row = static_cast<int>(holder.groups.size());
            holder.groups.push_back(id);
            groups_.push_back(std::move(group));
            place(id, bucket, level + 1);
        }
    };
    place(-1, records, 0);
    endResetModel();
}

const GridModel::Group* GridModel::GroupOf(quintptr id) const
{
    if (!(id & GroupFlag))
        return nullptr;
    const auto group = static_cast<std::size_t>(id & ~GroupFlag);
    return group < groups_.size() ? &groups_[group] : nullptr;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    const Group* owner = &root_;
    int ownerId = -1;
    if (parent.isValid()) {
        owner = GroupOf(parent.internalId());
        if (!owner)
            return {};
        ownerId = static_cast<int>(parent.internalId() & ~GroupFlag);
    }
    if (!owner->groups.empty()) {
        if (row >= static_cast<int>(owner->groups.size()))
            return {};
        return createIndex(row, column,
                           GroupFlag | static_cast<quintptr>(owner->groups[static_cast<std::size_t>(row)]));
    }
    if (row >= static_cast<int>(owner->records.size()))
        return {};
    return createIndex(row, column, static_cast<quintptr>(ownerId + 1));
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    int parentId;
    if (const Group* group = GroupOf(child.internalId()))
        parentId = group->parent;
    else
        parentId = static_cast<int>(child.internalId()) - 1;
    if (parentId < 0)
        return {};
    return createIndex(groups_[static_cast<std::size_t>(parentId)].row, 0, GroupFlag | static_cast<quintptr>(parentId));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const Group* owner = parent.isValid() ? GroupOf(parent.internalId()) : &root_;
    if (!owner)
        return 0;
    return static_cast<int>(owner->groups.empty() ? owner->records.size() : owner->groups.size());
}

int GridModel::columnCount(const QModelIndex&) const
{
    return static_cast<int>(columns_.size());
}

int GridModel::RecordOf(const QModelIndex& index) const
{
    if (!index.isValid() || (index.internalId() & GroupFlag))
        return -1;
    const int owner = static_cast<int>(index.internalId()) - 1;
    const Group& group = owner < 0 ? root_ : groups_[static_cast<std::size_t>(owner)];
    return index.row() < static_cast<int>(group.records.size()) ? group.records[static_cast<std::size_t>(index.row())]
                                                                : -1;
}

bool GridModel::IsGroupRow(const QModelIndex& index) const
{
    return index.isValid() && (index.internalId() & GroupFlag);
}

QModelIndex GridModel::IndexOfRecord(int record, int column) const
{
    if (record < 0 || static_cast<std::size_t>(record) >= rowOfRecord_.size() ||
        rowOfRecord_[static_cast<std::size_t>(record)] < 0)
        return {};
    const int owner = groupOfRecord_[static_cast<std::size_t>(record)];
    return createIndex(rowOfRecord_[static_cast<std::size_t>(record)], column, static_cast<quintptr>(owner + 1));
}

void GridModel::Collect(const Group& group, std::vector<int>& into) const
{
    if (group.groups.empty())
        into.insert(into.end(), group.records.begin(), group.records.end());
    for (const int child : group.groups)
        Collect(groups_[static_cast<std::size_t>(child)], into);
}

std::vector<int> GridModel::FilteredRecords() const
{
    std::vector<int> records;
    Collect(root_, records);
    return records;
}

QString GridModel::GroupText(const QModelIndex& index) const
{
    const Group* group = GroupOf(index.internalId());
    if (!group)
        return {};
    const auto& column = columns_[static_cast<std::size_t>(group->column)];
    const int first = [&] {
        std::vector<int> records;
        Collect(*group, records);
        return records.empty() ? -1 : records.front();
    }();
    const QString value = first < 0 ? group->key.toString() : CellText(first, group->column);
    return QStringLiteral("%1 : %2 (%3)").arg(column.caption, value).arg(group->count);
}

QString GridModel::SummaryText(int column) const
{
    const auto& definition = columns_[static_cast<std::size_t>(column)];
    if (definition.summary == SummaryKind::None || !source_)
        return {};
    const auto records = FilteredRecords();
    if (definition.summary == SummaryKind::Count)
        return QString::number(records.size());
    double total = 0;
    std::optional<double> low, high;
    for (const int record : records) {
        const double value = source_->Value(record, column).toDouble();
        total += value;
        low = low ? std::min(*low, value) : value;
        high = high ? std::max(*high, value) : value;
    }
    const auto text = [](double value) { return core::FloatToStrN(2, false, value); };
    switch (definition.summary) {
    case SummaryKind::Sum: return text(total);
    case SummaryKind::Min: return low ? text(*low) : QString();
    case SummaryKind::Max: return high ? text(*high) : QString();
    case SummaryKind::Average: return records.empty() ? QString() : text(total / static_cast<double>(records.size()));
    default: return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !source_)
        return {};
    if (IsGroupRow(index)) {
        // The row spans from its first visible column, whichever that is.
        if (role == Qt::DisplayRole)
            return GroupText(index);
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    const int record = RecordOf(index);
    const int column = index.column();
    const auto& definition = columns_[static_cast<std::size_t>(column)];
    switch (role) {
    case Qt::DisplayRole:
        return definition.kind == ColumnKind::CheckBox ? QVariant() : QVariant(CellText(record, column));
    case Qt::EditRole: return source_->Value(record, column);
    case Qt::CheckStateRole:
        if (definition.kind == ColumnKind::CheckBox)
            return source_->Value(record, column).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(definition.alignment);
    case Qt::BackgroundRole: {
        if (cellColor)
            if (const auto color = cellColor(record, column))
                return *color;
        return definition.color.isValid() ? QVariant(definition.color) : QVariant();
    }
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int record = RecordOf(index);
    if (record < 0 || !source_)
        return false;
    const int column = index.column();
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    if (!source_->SetValue(record, column, stored))
        return false;
    // The value is posted at once; the focus stays where it was.
    emit dataChanged(index, index);
    emit ValueCommitted(record, column);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsGroupRow(index))
        return result;
    const auto& definition = columns_[static_cast<std::size_t>(index.column())];
    if (definition.kind == ColumnKind::CheckBox && definition.editable)
        result |= Qt::ItemIsUserCheckable;
    else if (definition.editable && definition.kind != ColumnKind::Button)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[static_cast<std::size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[static_cast<std::size_t>(section)].alignment);
    return {};
}

// --- GridView --------------------------------------------------------------------------------------------

GridView::GridView(QWidget* parent)
    : QWidget(parent), model_(new GridModel(this)), tree_(new QTreeView(this)), groupBox_(new QWidget(this)),
      groupLayout_(new QHBoxLayout(groupBox_)), findPanel_(new QWidget(this)), findEdit_(new QLineEdit(findPanel_)),
      summaries_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    groupLayout_->setContentsMargins(4, 2, 4, 2);
    groupLayout_->addStretch();
    groupBox_->setObjectName(QStringLiteral("GroupByBox"));
    groupBox_->hide();
    auto* findLayout = new QHBoxLayout(findPanel_);
    findLayout->setContentsMargins(2, 2, 2, 2);
    findLayout->addWidget(findEdit_);
    findPanel_->hide();
    summaries_->hide();
    layout->addWidget(groupBox_);
    layout->addWidget(findPanel_);
    layout->addWidget(tree_, 1);
    layout->addWidget(summaries_);

    tree_->setModel(model_);
    tree_->setItemDelegate(new ColumnDelegate(*this, *model_));
    tree_->setUniformRowHeights(true);
    tree_->setRootIsDecorated(false);
    tree_->setAllColumnsShowFocus(false);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->installEventFilter(this);
    auto* header = tree_->header();
    header->viewport()->installEventFilter(this);
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true);
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &GridView::HeaderMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (groupDrop_ || section < 0 || model_->Columns()[static_cast<std::size_t>(section)].fixed)
            return;
        const auto order = model_->SortColumn() == section && model_->SortOrder() == Qt::AscendingOrder
                               ? Qt::DescendingOrder
                               : Qt::AscendingOrder;
        model_->SetSort(section, order);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        // A fixed column keeps its place in front.
        for (int column = 0; column < model_->columnCount(); ++column)
            if (model_->Columns()[static_cast<std::size_t>(column)].fixed && VisualPosition(column) != 0) {
                const QSignalBlocker block(tree_->header());
                tree_->header()->moveSection(VisualPosition(column), 0);
            }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // A flat list has nothing to expand: walking its rows would cost more than showing them.
        if (!model_->Grouping().empty()) {
            SpanGroupRows({});
            tree_->expandAll();
        }
        tree_->header()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
        UpdateSummaries();
        UpdateGroupBox();
    });
    connect(model_, &GridModel::ValueCommitted, this, [this] { UpdateSummaries(); });
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!model_->IsGroupRow(index))
            emit RecordDoubleClicked(model_->RecordOf(index), index.column());
    });
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { emit ContextMenuWanted(tree_->viewport()->mapToGlobal(position)); });
    connect(findEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { model_->SetFindText(text); });
}

GridView::~GridView() = default;

void GridView::Refresh()
{
    model_->Rebuild();
    for (int column = 0; column < model_->columnCount(); ++column)
        if (model_->Columns()[static_cast<std::size_t>(column)].fixed && VisualPosition(column) != 0)
            tree_->header()->moveSection(VisualPosition(column), 0);
}

void GridView::SpanGroupRows(const QModelIndex& parent)
{
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex child = model_->index(row, 0, parent);
        if (!model_->IsGroupRow(child))
            return;
        tree_->setFirstColumnSpanned(row, parent, true);
        SpanGroupRows(child);
    }
}

void GridView::MoveColumn(int column, int visualPosition)
{
    tree_->header()->moveSection(VisualPosition(column), visualPosition);
}

int GridView::VisualPosition(int column) const
{
    return tree_->header()->visualIndex(column);
}

void GridView::SetColumnHidden(int column, bool hidden)
{
    tree_->setColumnHidden(column, hidden);
}

bool GridView::ColumnHidden(int column) const
{
    return tree_->isColumnHidden(column);
}

void GridView::SetColumnWidth(int column, int width)
{
    tree_->setColumnWidth(column, width);
}

int GridView::ColumnWidth(int column) const
{
    return tree_->columnWidth(column);
}

void GridView::BestFit()
{
    for (int column = 0; column < model_->columnCount(); ++column)
        if (!ColumnHidden(column))
            tree_->resizeColumnToContents(column);
}

int GridView::FocusedRecord() const
{
    return model_->RecordOf(tree_->currentIndex());
}

int GridView::FocusedColumn() const
{
    return tree_->currentIndex().isValid() ? tree_->currentIndex().column() : -1;
}

void GridView::FocusCell(int record, int column)
{
    const QModelIndex index = model_->IndexOfRecord(record, column < 0 ? 0 : column);
    if (index.isValid())
        tree_->setCurrentIndex(index);
}

std::vector<int> GridView::SelectedRecords() const
{
    std::vector<int> records;
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows())
        if (const int record = model_->RecordOf(index); record >= 0)
            records.push_back(record);
    std::sort(records.begin(), records.end());
    return records;
}

std::vector<QModelIndex> GridView::ViewRows() const
{
    std::vector<QModelIndex> rows;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            rows.push_back(index);
            if (model_->IsGroupRow(index) && tree_->isExpanded(index))
                walk(index);
        }
    };
    walk({});
    return rows;
}

void GridView::SetGroupByBoxVisible(bool visible)
{
    groupBox_->setVisible(visible);
    UpdateGroupBox();
}

bool GridView::GroupByBoxVisible() const
{
    return !groupBox_->isHidden();
}

void GridView::UpdateGroupBox()
{
    while (groupLayout_->count() > 1) {
        auto* item = groupLayout_->takeAt(0);
        // A chip may be the one whose click ungroups: it goes once its event is over.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const auto& grouping = model_->Grouping();
    if (grouping.empty()) {
        auto* hint = new QLabel(tr("Drag a column header here, or choose Group by from its menu"), groupBox_);
        hint->setEnabled(false);
        groupLayout_->insertWidget(0, hint);
        return;
    }
    for (std::size_t i = 0; i < grouping.size(); ++i) {
        const int column = grouping[i];
        auto* chip = new QPushButton(model_->Columns()[static_cast<std::size_t>(column)].caption + QStringLiteral(" ×"),
                                     groupBox_);
        chip->setFlat(false);
        chip->setProperty("groupColumn", column);
        chip->installEventFilter(this);
        connect(chip, &QPushButton::clicked, this, [this, column] { GroupBy(column, false); });
        groupLayout_->insertWidget(static_cast<int>(i), chip);
    }
}

void GridView::GroupBy(int column, bool on)
{
    auto grouping = model_->Grouping();
    const bool grouped = std::find(grouping.begin(), grouping.end(), column) != grouping.end();
    if (on == grouped)
        return;
    if (on)
        grouping.push_back(column);
    else
        grouping.erase(std::remove(grouping.begin(), grouping.end(), column), grouping.end());
    model_->SetGrouping(grouping);
}

bool GridView::HeaderMouse(QMouseEvent* event)
{
    auto* header = tree_->header();
    if (event->button() != Qt::LeftButton)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        pressedSection_ = header->logicalIndexAt(event->position().toPoint());
        pressPosition_ = event->position().toPoint();
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const int section = pressedSection_;
    pressedSection_ = -1;
    if (section < 0 || !GroupByBoxVisible() || model_->Columns()[static_cast<std::size_t>(section)].fixed)
        return false;
    const QPoint inBox = groupBox_->mapFromGlobal(event->globalPosition().toPoint());
    if (!groupBox_->rect().contains(inBox))
        return false;
    // The header ends its press where it began, so the drop neither moves a column nor sorts by it.
    groupDrop_ = true;
    QMouseEvent back(QEvent::MouseMove, pressPosition_, header->viewport()->mapToGlobal(pressPosition_), Qt::NoButton,
                     Qt::LeftButton, event->modifiers());
    QCoreApplication::sendEvent(header->viewport(), &back);
    QMouseEvent release(QEvent::MouseButtonRelease, pressPosition_, header->viewport()->mapToGlobal(pressPosition_),
                        Qt::LeftButton, Qt::NoButton, event->modifiers());
    QCoreApplication::sendEvent(header->viewport(), &release);
    groupDrop_ = false;
    GroupBy(section, true);
    return true;
}

void GridView::UpdateSummaries()
{
    QStringList parts;
    for (int column = 0; column < model_->columnCount(); ++column) {
        const QString text = model_->SummaryText(column);
        if (!text.isEmpty())
            parts << model_->Columns()[static_cast<std::size_t>(column)].caption + QStringLiteral(": ") + text;
    }
    summaries_->setText(parts.join(QStringLiteral("    ")));
    summaries_->setVisible(!parts.isEmpty());
}

void GridView::SetFindPanel(bool visible, const QString& hint, bool withButtons)
{
    findPanel_->setVisible(visible);
    findEdit_->setPlaceholderText(hint);
    findEdit_->setClearButtonEnabled(withButtons);
}

void GridView::ExpandAll()
{
    if (!model_->Grouping().empty())
        tree_->expandAll();
}

void GridView::CollapseAll()
{
    tree_->collapseAll();
}

void GridView::SetMultiSelect(bool on)
{
    tree_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void GridView::SetIndicator(bool on)
{
    tree_->setIndentation(on ? 12 : 0);
}

void GridView::HeaderMenu(const QPoint& position)
{
    const int column = tree_->header()->logicalIndexAt(position);
    QMenu menu(this);
    if (column >= 0 && !model_->Columns()[static_cast<std::size_t>(column)].fixed) {
        const QString caption = model_->Columns()[static_cast<std::size_t>(column)].caption;
        menu.addAction(tr("Sort ascending"), this, [this, column] { model_->SetSort(column, Qt::AscendingOrder); });
        menu.addAction(tr("Sort descending"), this, [this, column] { model_->SetSort(column, Qt::DescendingOrder); });
        menu.addAction(tr("Clear sorting"), this, [this] { model_->SetSort(-1, Qt::AscendingOrder); });
        menu.addSeparator();
        auto grouping = model_->Grouping();
        if (std::find(grouping.begin(), grouping.end(), column) == grouping.end())
            menu.addAction(tr("Group by this column"), this, [this, column, grouping]() mutable {
                grouping.push_back(column);
                model_->SetGrouping(grouping);
            });
        else
            menu.addAction(tr("Ungroup"), this, [this, column, grouping]() mutable {
                grouping.erase(std::remove(grouping.begin(), grouping.end(), column), grouping.end());
                model_->SetGrouping(grouping);
            });
        menu.addAction(tr("Filter..."), this, [this, column, caption] {
            bool ok = false;
            const auto current = model_->ColumnFilters().find(column);
            const QString text =
                QInputDialog::getText(this, caption, tr("Show the rows whose text contains:"), QLineEdit::Normal,
                                      current == model_->ColumnFilters().end() ? QString() : current->second, &ok);
            if (ok)
                model_->SetColumnFilter(column, text);
        });
        if (model_->Columns()[static_cast<std::size_t>(column)].customizable)
            menu.addAction(tr("Hide this column"), this, [this, column] { SetColumnHidden(column, true); });
    }
    menu.addAction(tr("Best fit"), this, &GridView::BestFit);
    auto* chooser = menu.addMenu(tr("Columns"));
    for (int other = 0; other < model_->columnCount(); ++other) {
        const auto& definition = model_->Columns()[static_cast<std::size_t>(other)];
        if (definition.fixed || !definition.customizable)
            continue;
        auto* item = chooser->addAction(definition.caption);
        item->setCheckable(true);
        item->setChecked(!ColumnHidden(other));
        connect(item, &QAction::toggled, this, [this, other](bool shown) { SetColumnHidden(other, !shown); });
    }
    menu.exec(tree_->header()->mapToGlobal(position));
}

void GridView::CopyFocusedCell() const
{
    const int record = FocusedRecord();
    const int column = FocusedColumn();
    if (record < 0 || column < 0)
        return;
    const QVariant value = model_->Source()->Value(record, column);
    QApplication::clipboard()->setText(value.isNull() || !value.isValid() ? QString() : value.toString());
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_->header()->viewport() && !groupDrop_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        return HeaderMouse(static_cast<QMouseEvent*>(event)) || QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease && watched->property("groupColumn").isValid()) {
        // A chip dropped outside the box ungroups its column.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!groupBox_->rect().contains(groupBox_->mapFromGlobal(mouse->globalPosition().toPoint()))) {
            const int column = watched->property("groupColumn").toInt();
            QTimer::singleShot(0, this, [this, column] { GroupBy(column, false); });
        }
    }
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopyFocusedCell();
            return true;
        }
    }
    if (watched == tree_ && event->type() == QEvent::FocusIn)
        emit FocusChanged();
    return QWidget::eventFilter(watched, event);
}

GridView& GridView::Detail()
{
    if (!detail_) {
        detail_ = new GridView(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(detail_, 1);
    }
    return *detail_;
}

// --- Layout ----------------------------------------------------------------------------------------------

QString GridView::SaveLayout(const QString& viewName) const
{
    QStringList lines{LayoutHeader, QStringLiteral("NAME\t") + Escape(viewName),
                      QStringLiteral("COLUMNS\t") + QString::number(model_->columnCount())};
    for (int column = 0; column < model_->columnCount(); ++column) {
        const auto& definition = model_->Columns()[static_cast<std::size_t>(column)];
        lines << QStringLiteral("COLUMN\t%1\t%2\t%3\t%4\t%5")
                     .arg(Escape(definition.name))
                     .arg(VisualPosition(column))
                     .arg(ColumnWidth(column))
                     .arg(ColumnHidden(column) ? 0 : 1)
                     .arg(QLatin1String(SummaryName(definition.summary)));
    }
    if (model_->SortColumn() >= 0)
        lines << QStringLiteral("SORT\t%1\t%2")
                     .arg(model_->SortColumn())
                     .arg(model_->SortOrder() == Qt::AscendingOrder ? QStringLiteral("A") : QStringLiteral("D"));
    for (const int column : model_->Grouping())
        lines << QStringLiteral("GROUP\t%1").arg(column);
    for (const auto& [column, text] : model_->ColumnFilters())
        lines << QStringLiteral("FILTER\t%1\t%2").arg(column).arg(Escape(text));
    if (GroupByBoxVisible())
        lines << QStringLiteral("GROUPBOX");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int GridView::LayoutColumnCount(const QString& text)
{
    int count = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("COLUMN\t")))
            ++count;
    return count;
}

bool GridView::RestoreLayout(const QString& text, const QString& viewName)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.front() != LayoutHeader)
        return false;
    if (LayoutColumnCount(text) != model_->columnCount())
        return false;
    std::vector<std::pair<int, int>> positions;
    std::vector<int> grouping;
    std::optional<std::pair<int, Qt::SortOrder>> sort;
    std::map<int, QString> filters;
    bool groupBox = false;
    int column = 0;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        const QString& tag = parts.front();
        if (tag == QLatin1String("NAME") && parts.size() > 1 && Unescape(parts[1]) != viewName)
            return false;
        if (tag == QLatin1String("COLUMN") && parts.size() >= 6) {
            positions.push_back({parts[2].toInt(), column});
            SetColumnWidth(column, parts[3].toInt());
            SetColumnHidden(column, parts[4] == QLatin1String("0") ||
                                        !model_->Columns()[static_cast<std::size_t>(column)].customizable);
            model_->Columns()[static_cast<std::size_t>(column)].summary = SummaryOf(parts[5]);
            ++column;
        } else if (tag == QLatin1String("SORT") && parts.size() >= 3) {
            sort = {parts[1].toInt(), parts[2] == QLatin1String("D") ? Qt::DescendingOrder : Qt::AscendingOrder};
        } else if (tag == QLatin1String("GROUP") && parts.size() >= 2) {
            grouping.push_back(parts[1].toInt());
        } else if (tag == QLatin1String("FILTER") && parts.size() >= 3) {
            filters[parts[1].toInt()] = Unescape(parts[2]);
        } else if (tag == QLatin1String("GROUPBOX")) {
            groupBox = true;
        }
    }
    std::sort(positions.begin(), positions.end());
    for (const auto& [position, logical] : positions)
        MoveColumn(logical, position);
    for (auto& [filtered, filterText] : filters)
        model_->SetColumnFilter(filtered, filterText);
    if (sort)
        model_->SetSort(sort->first, sort->second);
    model_->SetGrouping(grouping);
    SetGroupByBoxVisible(groupBox);
    return true;
}

// --- Exports ---------------------------------------------------------------------------------------------

std::vector<std::pair<int, QStringList>> GridView::ExportRows(std::vector<int>& columns) const
{
    columns.clear();
    for (int position = 0; position < model_->columnCount(); ++position) {
        const int column = tree_->header()->logicalIndex(position);
        if (!ColumnHidden(column) && !model_->Columns()[static_cast<std::size_t>(column)].fixed)
            columns.push_back(column);
    }
    std::vector<std::pair<int, QStringList>> rows;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            if (model_->IsGroupRow(index)) {
                rows.push_back({-1, {model_->GroupText(index)}});
                walk(index);
                continue;
            }
            const int record = model_->RecordOf(index);
            QStringList texts;
            for (const int column : columns)
                texts << model_->CellText(record, column);
            rows.push_back({record, texts});
        }
    };
    walk({});
    return rows;
}

void GridView::ExportText(const QString& path) const
{
    std::vector<int> columns;
    const auto rows = ExportRows(columns);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Exception(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QStringList captions;
    for (const int column : columns)
        captions << model_->Columns()[static_cast<std::size_t>(column)].caption;
    QString text = captions.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (const auto& [record, texts] : rows)
        text += texts.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    if (file.write(text.toUtf8()) < 0 || !file.flush())
        throw platform::Exception(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void GridView::ExportXlsx(const QString& path) const
{
    std::vector<int> columns;
    const auto rows = ExportRows(columns);
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw platform::Exception(QStringLiteral("%1: the workbook cannot be made").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const QByteArray caption = model_->Columns()[static_cast<std::size_t>(columns[i])].caption.toUtf8();
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), caption.constData(), bold);
    }
    lxw_row_t line = 1;
    for (const auto& [record, texts] : rows) {
        if (record < 0) {
            const QByteArray group = texts.front().toUtf8();
            worksheet_write_string(sheet, line++, 0, group.constData(), bold);
            continue;
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const QVariant value = model_->Source()->Value(record, columns[i]);
            const auto type = value.typeId();
            const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
                                type == QMetaType::UInt || type == QMetaType::ULongLong;
            if (number && model_->Columns()[static_cast<std::size_t>(columns[i])].kind == ColumnKind::Text &&
                !model_->displayText)
                worksheet_write_number(sheet, line, static_cast<lxw_col_t>(i), value.toDouble(), nullptr);
            else if (!texts[static_cast<qsizetype>(i)].isEmpty())
                worksheet_write_string(sheet, line, static_cast<lxw_col_t>(i),
                                       texts[static_cast<qsizetype>(i)].toUtf8().constData(), nullptr);
        }
        ++line;
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw platform::Exception(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
}

void AddFamilyMenuItem(QMenu& menu, QAction* item)
{
    for (QAction* existing : menu.actions())
        if (existing != item && !existing->isSeparator() && existing->text() == item->text()) {
            menu.removeAction(existing);
            if (existing->parent() == &menu)
                delete existing;
        }
    if (!menu.actions().isEmpty())
        menu.addSeparator();
    menu.addAction(item);
}

void OpenExportedFile(const QString& path)
{
    if (forms::IsWebDesktop()) {
        forms::SendFileToMainForm(forms::HostOpenFile, path, QString(), QString(), QString());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        core::ShowVorelkMesaj(core::MesajGetir(ExportFailedMessage, 255), 2);
}

} // namespace grids
