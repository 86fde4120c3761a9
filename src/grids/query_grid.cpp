#include "grids/query_grid.h"

#include "automation/field_objects.h"
#include "automation/query_object.h"
#include "core/field_types.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session_binding.h"
#include "core/session_types.h"
#include "core/sql_dialect.h"
#include "data/automation_string_list.h"
#include "data/query.h"
#include "forms/vrn_edit.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace grids {

namespace {

const QChar KeySeparator(27);

bool IsHidden(const QString& masterField)
{
    return masterField.startsWith(QLatin1Char('*'));
}

QStringList KeyParts(const QString& slot)
{
    QStringList parts = slot.split(KeySeparator);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

// Adds a key value; an empty one goes in marked as Null.
void AddKeyValue(data::TVrnStrings& list, const QString& value)
{
    list.Add(value);
    if (value.isEmpty()) {
        std::int32_t count = 0;
        list.Get_Count(count);
        list.Set_Objects(count - 1, 1);
    }
}

} // namespace

SearchLiteral SearchLiteralOf(core::TFieldType type)
{
    switch (type) {
    case core::TFieldType::ftString:
    case core::TFieldType::ftFixedChar:
    case core::TFieldType::ftWideString: return SearchLiteral::Text;
    case core::TFieldType::ftSmallint:
    case core::TFieldType::ftInteger:
    case core::TFieldType::ftWord: return SearchLiteral::Whole;
    case core::TFieldType::ftFloat: return SearchLiteral::Float;
    case core::TFieldType::ftDate:
    case core::TFieldType::ftDateTime: return SearchLiteral::Date;
    default: return SearchLiteral::None;
    }
}

void LocateAndFind(automation::TVrnComQuery& locate, automation::TVrnComQuery& source, const QStringList& masterFields,
                   const QString& tableName, const QString& field, SearchLiteral kind, const QString& text,
                   const QString& filter)
{
    QString literal;
    bool ok = true;
    try {
        switch (kind) {
        case SearchLiteral::Text: literal = core::Trnk(QLatin1Char('%') + text + QLatin1Char('%')); break;
        case SearchLiteral::Whole: literal = QString::number(text.toLongLong(&ok)); break;
        case SearchLiteral::Float: literal = source.FloatToDB(platform::StrToFloat(text)); break;
        case SearchLiteral::Date: literal = core::Trnk(source.DateTimeToDB(platform::StrToDate(text))); break;
        case SearchLiteral::None: ok = false; break;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || literal.isEmpty())
        return;
    QStringList lines{QStringLiteral("Select ")};
    if (source.DatabaseType() == static_cast<int>(core::TDataBaseType::dtMsSQL))
        lines << QStringLiteral("Top 1");
    for (const QString& line : masterFields) {
        const QString name = line.trimmed();
        if (name.isEmpty() || IsHidden(name))
            continue;
        lines << name << QStringLiteral(",");
    }
    lines.removeLast();
    lines << QStringLiteral(" From ") + tableName;
    if (kind == SearchLiteral::Text)
        lines << QStringLiteral(" Where ") + field + QStringLiteral(" LIKE ") + literal;
    else
        lines << QStringLiteral(" Where ") + field + QStringLiteral(">=") + literal;
    if (!filter.isEmpty())
        lines << QStringLiteral("And (") + filter + QStringLiteral(")");
    locate.SetSQLText(lines.join(QLatin1Char('\n')));
    locate.Open();
    if (locate.EOF_() || locate.IsEmpty())
        return;
    auto values = std::make_shared<data::TVrnStrings>();
    for (int i = 0; i < locate.FieldCount(); ++i)
        AddKeyValue(*values, locate.Query().Fields(i).AsString());
    if (!source.FindKey(values))
        core::ShowVorelkMesaj(core::MesajGetir(GridSearchNotFound, 255), 32);
}

// The event sink an outer source query gets: its navigation reaches the grid while the grid exists.
class TVorelkGrid::Sink : public automation::IVrnCommonQueryEvents {
public:
    explicit Sink(TVorelkGrid* grid) : grid_(grid) {}
    void OnRetrieveData(int FetchOperation, bool FindKeyState) override
    {
        if (grid_)
            grid_->SourceRetrieveData(FetchOperation, FindKeyState);
    }
    void OnDataChanged() override {}
    QPointer<TVorelkGrid> grid_;
};

TVorelkGrid::TVorelkGrid(QWidget* parent) : forms::TStrGrid(parent), FLocalXQ(std::make_unique<data::TXQuery>())
{
    FVrnCQEvent = std::make_shared<Sink>(this);
    FFieldValues = QStringList(GridKeySlots, QString());
    SetFixedCols(1);
    SetColWidth(0, FFixedColWidth);
    verticalHeader()->setDefaultSectionSize(14);
    verticalHeader()->setMinimumSectionSize(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPageBar = new QScrollBar(Qt::Vertical, this);
    FPageBar->setRange(GridScrollTop, GridScrollBottom);
    FPageBar->setPageStep(GridScrollMiddle);
    connect(FPageBar, &QScrollBar::actionTriggered, this, [this](int action) { ScrollBarAction(action); });
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setViewportMargins(0, 0, barWidth, 0);
    resize(barWidth + 328, 108);
    FSearchEdit = new forms::TVrnEdit(this);
    FSearchEdit->hide();
    connect(FSearchEdit, &QLineEdit::editingFinished, this, [this] {
        if (FSearchEdit->isVisible())
            RunIncrementalSearch();
    });
}

TVorelkGrid::~TVorelkGrid()
{
    FVrnCQEvent->grid_ = nullptr;
    if (FLocalCQ && FLocalCQ->CQEvents() == FVrnCQEvent)
        FLocalCQ->SetCQEvents(nullptr);
    if (FSourceCQ && FSourceCQ->CQEvents() == FVrnCQEvent)
        FSourceCQ->SetCQEvents(nullptr);
    // A source query's handler holds only a guarded pointer to the grid, so it is left alone: the source may be
    // gone already.
    FGenericQuery.reset();
    FSourceGenericQuery.reset();
}

void TVorelkGrid::SetSQL(const QStringList& lines)
{
    if (lines == FSQL)
        return;
    SetActive(false);
    FSQL = lines;
}

void TVorelkGrid::SetSourceQuery(data::TXQuery* query)
{
    if (FActive)
        SetActive(false);
    if (FSourceXQ && FSourceXQ != query && FUsageCase == ucSourceXQ)
        FSourceXQ->OnRetrieveData = nullptr;
    FSourceXQ = query;
    if (query) {
        query->OnRetrieveData = [guard = QPointer<TVorelkGrid>(this)](data::TFetchOperation operation, bool findKey) {
            if (guard)
                guard->SourceRetrieveData(static_cast<int>(operation), findKey);
        };
        FUsageCase = ucSourceXQ;
    } else {
        FUsageCase = ucLocalXQ;
    }
    SetQueryInternalAddr();
}

void TVorelkGrid::SetSourceCQuery(std::shared_ptr<automation::TVrnComQuery> query)
{
    if (FActive)
        SetActive(false);
    if (FSourceCQ && FSourceCQ->CQEvents() == FVrnCQEvent)
        FSourceCQ->SetCQEvents(nullptr);
    FSourceCQ = std::move(query);
    if (FSourceCQ) {
        FSourceCQ->SetCQEvents(FVrnCQEvent);
        FUsageCase = ucSourceCQ;
    } else {
        FUsageCase = ucLocalXQ;
    }
    SetQueryInternalAddr();
}

void TVorelkGrid::SetLocalCQuery(std::shared_ptr<automation::TVrnComQuery> query)
{
    if (FActive)
        SetActive(false);
    FLocalCQ = std::move(query);
    FUsageCase = FLocalCQ ? ucLocalCQ : ucLocalXQ;
    SetQueryInternalAddr();
}

void TVorelkGrid::SetQueryInternalAddr()
{
    const auto stack = core::GetCurrentBasisStackGlobal();
    switch (FUsageCase) {
    case ucLocalCQ:
        FGenericQuery = FLocalCQ;
        FSourceGenericQuery.reset();
        break;
    case ucLocalXQ:
    case ucSourceXQ:
        FGenericQuery = std::make_shared<automation::TVrnComQuery>(FLocalXQ.get(), false, stack);
        FSourceGenericQuery = FSourceXQ ? std::make_shared<automation::TVrnComQuery>(FSourceXQ, false, stack) : nullptr;
        break;
    case ucSourceCQ:
        FLocalCQ = FSourceCQ->Clone();
        FGenericQuery = FLocalCQ;
        FSourceGenericQuery = FSourceCQ;
        break;
    }
}

QString TVorelkGrid::KeySlot(int row) const
{
    return row >= 0 && row < FFieldValues.size() ? FFieldValues.at(row) : QString();
}

int TVorelkGrid::ScrollPosition() const
{
    return FPageBar->value();
}

void TVorelkGrid::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (auto* menu = SendMenu())
        menu->setEnabled(value);
    if (value)
        Open();
    else
        Close();
}

void TVorelkGrid::CopyConnection(automation::TVrnComQuery& to) const
{
    auto& source = *FSourceGenericQuery;
    to.SetDatabaseName(source.DatabaseName());
    to.SetDatabaseType(source.DatabaseType());
    to.SetUserName(source.UserName());
    to.SetPassword(source.Password());
    to.SetDBHostName(source.DBHostName());
    to.SetVorelkProgram(source.VorelkProgram());
    to.SetSuppFieldCount(source.SuppFieldCount());
    to.SetSuppTableName(source.SuppTableName());
    if (!objectName().startsWith(QLatin1String("HRIntGrid_")))
        to.SetTableName(source.TableName());
    to.SetDefaultDatabase(source.DefaultDatabase());
}

void TVorelkGrid::Open()
{
    if (!FSourceCQ)
        SetQueryInternalAddr();
    FCellCount = static_cast<int>(RowCount() - FixedRows());
    if (!FAlreadySet) {
        FAlreadySet = true;
        FFixedColWidth = fontMetrics().horizontalAdvance(CurrentRowSign()) + 2 * (showGrid() ? 1 : 0) + 2;
        SetColWidth(0, FFixedColWidth);
    }
    auto& rows = *FGenericQuery;
    if (FReSizing) {
        rows.First();
    } else {
        if (SourceSet()) {
            CopyConnection(rows);
            rows.SetReportQuery(false);
            const QString masters = FSourceGenericQuery->MasterFieldText();
            if (!masters.isEmpty())
                rows.SetMasterFieldText(masters);
        }
        if (!FSQL.isEmpty())
            rows.SetSQLText(FSQL.join(QLatin1Char('\n')));
        try {
            rows.Open();
        } catch (const std::exception& error) {
            core::RaiseWarning(QStringLiteral("XGrid - Open \r\n") + QString::fromUtf8(error.what()));
        }
    }
    FActive = true;
    RetrieveData(goTop);
}

void TVorelkGrid::Close()
{
    for (int row = FixedRows(); row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col)
            if (!VrnCells(col, row).isEmpty())
                SetVrnCells(col, row, QString());
    FFieldValues.fill(QString());
    FActive = false;
    FMultiPage = true;
    if (!FReSizing && FGenericQuery)
        FGenericQuery->Close();
}

QStringList TVorelkGrid::SourceKeyFields() const
{
    QStringList names;
    if (!FSourceGenericQuery)
        return names;
    for (const QString& line : FSourceGenericQuery->Query().MasterFields())
        if (!line.trimmed().isEmpty() && !IsHidden(line.trimmed()))
            names << line.trimmed();
    return names;
}

void TVorelkGrid::WriteRow(int gridRow)
{
    auto& rows = FGenericQuery->Query();
    const auto numberText = [](const data::TXField& field, const forms::TStrColumn* def) {
        const double value = field.AsFloat();
        if (def && def->QJDType() != core::TQJDType::ndstNone)
            return core::FloatToStrN(def->QJDVal[core::QJDIndex(def->QJDType())],
                                     def->QJDOndalikTipi() == core::TQJDOndalikTipi::notSifirGosterme, value);
        if (def && !def->EditMask.isEmpty())
            return platform::FormatFloat(def->EditMask, value);
        return core::FloatToStrN(-1, true, value);
    };
    const auto fieldText = [&](const data::TXField& field, const forms::TStrColumn* def) {
        const auto type = static_cast<core::TFieldType>(automation::FieldTypeOrdinal(field));
        if (core::IsNumericFieldType(type))
            return numberText(field, def);
        if (field.IsDate())
            return field.IsNull() || field.AsDateTime().Value() <= 0 ? QStringLiteral(" ") : field.DisplayText();
        return field.DisplayText();
    };
    const auto put = [&](int col, const QString& text) {
        if (VrnCells(col, gridRow) != text)
            SetVrnCells(col, gridRow, text);
    };
    const bool defined = StrColumnCount() > 0;
    for (int col = FixedCols(); col < ColCount(); ++col) {
        if (defined) {
            const auto* def = ColumnOf(col);
            if (!def)
                break;
            if (def->DataField.trimmed().isEmpty())
                continue;
            QString text;
            try {
                text = fieldText(rows.FieldByName(def->DataField), def);
            } catch (const std::exception&) {
                // A field that cannot be read shows nothing, never the text of the record shown here before.
            }
            put(col, text);
        } else {
            const int index = col - FixedCols();
            if (index >= rows.FieldCount())
                break;
            QString text;
            try {
                text = fieldText(rows.Fields(index), nullptr);
            } catch (const std::exception&) {
            }
            put(col, text);
        }
    }
    const int slot = gridRow - FixedRows();
    if (SourceSet() && slot >= 0 && slot < FFieldValues.size()) {
        const QStringList keys = SourceKeyFields();
        if (!keys.isEmpty()) {
            QString values;
            for (const QString& name : keys) {
                try {
                    const auto& field = rows.FieldByName(name);
                    values +=
                        field.IsDate() ? FSourceGenericQuery->DateTimeToDB(field.AsDateTime()) : field.DisplayText();
                } catch (const std::exception&) {
                }
                values += KeySeparator;
            }
            FFieldValues[slot] = values;
        }
    }
    if (OnWriteData)
        OnWriteData(gridRow);
}

void TVorelkGrid::CopyRow(int fromRow, int toRow)
{
    for (int col = FixedCols(); col < ColCount(); ++col) {
        const QString text = VrnCells(col, fromRow);
        if (VrnCells(col, toRow) != text)
            SetVrnCells(col, toRow, text);
    }
    const int from = fromRow - FixedRows();
    const int to = toRow - FixedRows();
    if (from >= 0 && to >= 0 && from < FFieldValues.size() && to < FFieldValues.size())
        FFieldValues[to] = FFieldValues.at(from);
}

void TVorelkGrid::ForwardFill(TGridOperation operation, int& position)
{
    auto& rows = *FGenericQuery;
    int row = FixedRows();
    while (!rows.EOF_() && row < RowCount()) {
        WriteRow(row++);
        rows.Next();
    }
    if (!rows.EOF_()) {
        FAtTop = false;
        return;
    }
    if (operation == goTop) {
        FMultiPage = false;
        return;
    }
    RetrieveData(goBottom);
    position = GridScrollBottom;
}

void TVorelkGrid::BackwardFill(int& position)
{
    auto& rows = *FGenericQuery;
    int row = RowCount() - 1;
    while (!rows.BOF() && row >= FixedRows()) {
        WriteRow(row--);
        rows.Prior();
    }
    if (rows.BOF()) {
        RetrieveData(goTop);
        position = GridScrollTop;
    } else {
        FAtTop = true;
    }
}

void TVorelkGrid::RetrieveData(TGridOperation GridOperation)
{
    if (!FActive || !FMultiPage || !FGenericQuery)
        return;
    auto& rows = *FGenericQuery;
    const bool drawEnter = DrawCellEnter;
    DrawCellEnter = false;
    int position = GridScrollMiddle;
    const int first = FixedRows();
    const int last = RowCount() - 1;
    const auto finish = [&] {
        FPageBar->setValue(position);
        MarkSourceRecord();
        DrawCellEnter = drawEnter;
        if (OnAfterScroll)
            OnAfterScroll();
    };
    try {
        switch (GridOperation) {
        case goLineUp:
            if (Row() == first) {
                if (!FAtTop)
                    rows.MoveBy(-(FCellCount + 1));
                FAtTop = true;
                if (rows.BOF()) {
                    RetrieveData(goTop);
                    position = GridScrollTop;
                    break;
                }
                for (int row = last; row > first; --row)
                    CopyRow(row - 1, row);
                WriteRow(first);
                rows.Prior();
            } else {
                scrollTo(model()->index(Row(), Col()));
                SetRow(Row() - 1);
            }
            break;
        case goLineDown:
            if (Row() == last) {
                if (FAtTop)
                    rows.MoveBy(FCellCount + 1);
                FAtTop = false;
                if (rows.EOF_()) {
                    RetrieveData(goBottom);
                    position = GridScrollBottom;
                    break;
                }
                for (int row = first; row < last; ++row)
                    CopyRow(row + 1, row);
                WriteRow(last);
                rows.Next();
            } else {
                SetRow(Row() + 1);
            }
            break;
        case goPageUp:
            if (!FAtTop)
                rows.MoveBy(-(FCellCount + 1));
            BackwardFill(position);
            break;
        case goPageDown:
            if (FAtTop)
                rows.MoveBy(FCellCount + 1);
            ForwardFill(GridOperation, position);
            break;
        case goBottom:
            rows.Last();
            position = GridScrollBottom;
            setCurrentCell(last, std::max(Col(), FixedCols()));
            BackwardFill(position);
            break;
        case goTop:
        case goFindKeyFirst:
            setCurrentCell(first, std::max(Col(), FixedCols()));
            if (GridOperation == goTop) {
                rows.First();
                position = GridScrollTop;
            }
            ForwardFill(GridOperation, position);
            break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

int TVorelkGrid::MarkSourceRecord()
{
    for (int row = FixedRows(); row < RowCount(); ++row)
        if (!VrnCells(0, row).isEmpty())
            SetVrnCells(0, row, QString());
    if (!FActive || !SourceSet())
        return -1;
    auto& source = *FSourceGenericQuery;
    const int status = source.RecStatus();
    if (status == 0 || status == 3)
        return -1;
    // The keys are compared part by part, so that (1, 23) is not taken for (12, 3).
    QStringList current;
    for (const QString& name : SourceKeyFields()) {
        try {
            current << source.Query().FieldByName(name).DisplayText().left(999);
        } catch (const std::exception&) {
            current << QString();
        }
    }
    for (int row = FixedRows(); row < RowCount(); ++row) {
        const int slot = row - FixedRows();
        if (slot >= FFieldValues.size())
            break;
        if (!FFieldValues.at(slot).isEmpty() && KeyParts(FFieldValues.at(slot)) == current) {
            SetVrnCells(0, row, CurrentRowSign());
            return row;
        }
    }
    return -1;
}

bool TVorelkGrid::RecordOnPage()
{
    const int marked = MarkSourceRecord();
    return marked >= 0;
}

void TVorelkGrid::KeySearch()
{
    auto values = std::make_shared<data::TVrnStrings>();
    const QStringList keys = SourceKeyFields();
    for (int i = 0; i < keys.size(); ++i)
        values->Add(FSourceGenericQuery->FindValues(i));
    FGenericQuery->FindKey(values);
    RetrieveData(goFindKeyFirst);
}

void TVorelkGrid::SourceRetrieveData(int FetchOperation, bool FindKeyState)
{
    auto operation = static_cast<data::TFetchOperation>(FetchOperation);
    if (!IntegratedWithQuery) {
        if (!SourceSet() || !FActive || !FSourceGenericQuery->Found())
            return;
    } else if (SourceSet()) {
        const bool sourceOpen = FSourceGenericQuery->Active();
        if (!sourceOpen && FActive) {
            SetActive(false);
            return;
        }
        if (sourceOpen && !FActive) {
            SetActive(true);
            operation = ShowLastRecord ? data::foLast : data::foFirst;
            if (!FSourceGenericQuery->Found())
                operation = data::foFirst;
        }
    }
    if (FindKeyState) {
        if (operation == data::foFirst)
            operation = data::foNext;
        else if (operation == data::foLast)
            operation = data::foPrior;
    }
    switch (operation) {
    case data::foFirst: RetrieveData(goTop); break;
    case data::foNext:
    case data::foPrior:
        if (SourceSet() && FSourceGenericQuery->Active() && FSourceGenericQuery->Found() && !RecordOnPage())
            KeySearch();
        break;
    case data::foLast: RetrieveData(goBottom); break;
    default: break;
    }
}

void TVorelkGrid::MoveSourceToRow()
{
    if (!SourceSet())
        return;
    QString joined;
    for (int col = FixedCols(); col < ColCount(); ++col)
        joined += VrnCells(col, Row());
    if (joined.isEmpty())
        return;
    auto values = std::make_shared<data::TVrnStrings>();
    const int keyCount = static_cast<int>(SourceKeyFields().size());
    const QStringList parts = KeyParts(KeySlot(Row() - FixedRows()));
    for (int i = 0; i < keyCount; ++i)
        AddKeyValue(*values, parts.value(i));
    auto& source = *FSourceGenericQuery;
    source.SetFromGrid(true);
    try {
        source.FindKey(values);
    } catch (...) {
        source.SetFromGrid(false);
        throw;
    }
    source.SetFromGrid(false);
    SetVrnCells(0, Row(), CurrentRowSign());
}

bool TVorelkGrid::StartIncrementalSearch(int col)
{
    const auto* def = ColumnOf(col);
    if (!def || !SourceSet() || FSourceGenericQuery->TableName().isEmpty())
        return false;
    if (def->DataField.trimmed().isEmpty()) {
        QApplication::beep();
        return false;
    }
    FSearchColumn = col;
    FSearchEdit->clear();
    FSearchEdit->setGeometry(visualRect(model()->index(0, col)));
    SetCol(col);
    FSearchEdit->show();
    FSearchEdit->setFocus();
    return true;
}

void TVorelkGrid::RunIncrementalSearch()
{
    const QString text = FSearchEdit->text().trimmed();
    const auto hide = [this] {
        FSearchEdit->hide();
        setFocus();
    };
    const auto* def = ColumnOf(FSearchColumn);
    if (text.isEmpty() || !def || !SourceSet()) {
        hide();
        return;
    }
    try {
        auto& source = *FSourceGenericQuery;
        auto& rows = *FGenericQuery;
        std::shared_ptr<automation::TVrnComQuery> locate =
            FSourceCQ ? FSourceCQ->Clone()
                      : std::make_shared<automation::TVrnComQuery>(new data::TXQuery(), true,
                                                                   core::GetCurrentBasisStackGlobal());
        CopyConnection(*locate);
        const auto& field = rows.Query().FieldByName(def->DataField);
        QString filter = SQLFilter.trimmed();
        if (filter.isEmpty())
            filter = rows.GetFilter().trimmed();
        LocateAndFind(*locate, source, rows.Query().MasterFields(), rows.TableName(), def->DataField,
                      SearchLiteralOf(static_cast<core::TFieldType>(automation::FieldTypeOrdinal(field))), text,
                      filter);
    } catch (...) {
        hide();
        throw;
    }
    hide();
}

void TVorelkGrid::ToggleMaximised()
{
    auto* host = parentWidget();
    if (!host)
        return;
    if (!FMaximised) {
        FSavedBounds = geometry();
        setGeometry(host->rect());
        raise();
    } else {
        setGeometry(FSavedBounds);
    }
    FMaximised = !FMaximised;
}

void TVorelkGrid::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (FActive) {
        if (event->key() == Qt::Key_Up && Row() == FixedRows()) {
            RetrieveData(goLineUp);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Down && Row() == RowCount() - 1) {
            RetrieveData(goLineDown);
            event->accept();
            return;
        }
        switch (event->key()) {
        case Qt::Key_PageUp:
            RetrieveData(goPageUp);
            event->accept();
            return;
        case Qt::Key_PageDown:
            RetrieveData(goPageDown);
            event->accept();
            return;
        case Qt::Key_End:
            if (control) {
                RetrieveData(goBottom);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Home:
            if (control) {
                RetrieveData(goTop);
                event->accept();
                return;
            }
            break;
        default: break;
        }
    }
    forms::TStrGrid::keyPressEvent(event);
}

void TVorelkGrid::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (FActive && delta < 0 && Row() == RowCount() - 1)
        RetrieveData(goLineDown);
    else if (FActive && delta > 0 && Row() == FixedRows())
        RetrieveData(goLineUp);
    else if (delta < 0)
        SetRow(std::min(Row() + 1, RowCount() - 1));
    else if (delta > 0)
        SetRow(std::max(Row() - 1, FixedRows()));
    event->accept();
}

void TVorelkGrid::ScrollBarAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: RetrieveData(goLineUp); break;
    case QAbstractSlider::SliderSingleStepAdd: RetrieveData(goLineDown); break;
    case QAbstractSlider::SliderPageStepSub: RetrieveData(goPageUp); break;
    case QAbstractSlider::SliderPageStepAdd: RetrieveData(goPageDown); break;
    case QAbstractSlider::SliderToMinimum: RetrieveData(goTop); break;
    case QAbstractSlider::SliderToMaximum: RetrieveData(goBottom); break;
    case QAbstractSlider::SliderMove: {
        const int to = FPageBar->sliderPosition();
        if (to <= GridScrollTop)
            RetrieveData(goTop);
        else if (to >= GridScrollBottom)
            RetrieveData(goBottom);
        else if (to <= GridScrollMiddle)
            RetrieveData(goPageUp);
        else
            RetrieveData(goPageDown);
        break;
    }
    default: return;
    }
    FPageBar->setSliderPosition(FPageBar->value());
}

void TVorelkGrid::mousePressEvent(QMouseEvent* event)
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int y = static_cast<int>(event->position().y());
    if (event->button() == Qt::LeftButton && FActive && y < rowHeight) {
        int x = static_cast<int>(event->position().x());
        if (layoutDirection() == Qt::RightToLeft)
            x = viewport()->width() - x;
        if (x <= FFixedColWidth) {
            if (AutoAlignToClient)
                ToggleMaximised();
            event->accept();
            return;
        }
        const int col = columnAt(static_cast<int>(event->position().x()));
        if (col >= FixedCols() && StrColumnCount() > 0 && SourceSet() && !FSourceGenericQuery->TableName().isEmpty()) {
            StartIncrementalSearch(col);
            event->accept();
            return;
        }
    }
    forms::TStrGrid::mousePressEvent(event);
}

void TVorelkGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    MoveSourceToRow();
    forms::TStrGrid::mouseDoubleClickEvent(event);
}

void TVorelkGrid::ResizeRows()
{
    if (!WMSizeEnabled)
        return;
    const int rowHeight = verticalHeader()->defaultSectionSize() + (showGrid() ? 1 : 0);
    const int rows = std::max(2, viewport()->height() / std::max(1, rowHeight));
    if (rows == RowCount())
        return;
    SetRowCount(rows);
    SetFixedRows(1);
    if (FActive) {
        FReSizing = true;
        try {
            SetActive(false);
            SetActive(true);
        } catch (...) {
            FReSizing = false;
            throw;
        }
        FReSizing = false;
        if (IntegratedWithQuery && SourceSet())
            SourceRetrieveData(ShowLastRecord ? data::foLast : data::foFirst, false);
    }
}

void TVorelkGrid::resizeEvent(QResizeEvent* event)
{
    forms::TStrGrid::resizeEvent(event);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect area = contentsRect();
    FPageBar->setGeometry(area.right() - barWidth + 1, area.top(), barWidth, viewport()->height());
    ResizeRows();
}

} // namespace grids
