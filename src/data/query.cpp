/*
 * Opens a statement or a table on a database connection, moves through the rows by way of one of
 * three readers and holds the current record's values. An open runs DoBeforeOpen (login, checks,
 * key fields), InternalOpen (connection, row lock, then a change statement or a provider with its
 * field list) and DoAfterOpen, which positions on a record. Moves go through Fetch, which moves
 * the provider, copies its row into current_ and remembers the key values for finding the record
 * again. Fields hold no data but read current_ by index, so fields_, current_ and editFlags_ must
 * keep the same order and length. InternalClose leaves the connection slot held;
 * ReleaseConnectionUse gives it back.
 */
#include "data/query.h"

#include "core/profiler.h"
#include "data/connection_table.h"
#include "data/exceptions.h"
#include "data/providers.h"
#include "data/query_cache.h"
#include "data/query_component.h"
#include "data/query_messages.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"

#include <QObject>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace data {

namespace {

using platform::Variant;
using platform::db::ColumnType;

const QString CrLf = QStringLiteral("\r\n");
const QString SystemDatabase = QStringLiteral("VORELK");
// A text value that starts so names a numbered message: module and number, or a number of the running module.
const QString MessagePrefix = QStringLiteral("__@@##__");
// CopyRow looks up a reference to module 23 as module 255, so a value ending in "23,7" asks for
// message 7 of module 255.
constexpr int CommonModuleAlias = 23;
constexpr int CommonModule = 255;
// The longest column still handled as plain text or bytes: a length of 255 stays Text, 256 becomes
// Blob.
constexpr int TextBlobLength = 255;

// Maps a database type to the few kinds the fields convert between. A decimal without fraction
// digits counts as an integer, so scale 0 gives Integer and scale 2 gives Float. Guid and unknown
// types leave the switch and are read as text.
FieldKind KindOf(const platform::db::Column& column)
{
    switch (column.type) {
    case ColumnType::Boolean: return FieldKind::Boolean;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: return FieldKind::Integer;
    case ColumnType::Decimal: return column.scale < 1 ? FieldKind::Integer : FieldKind::Float;
    case ColumnType::Float: return FieldKind::Float;
    case ColumnType::Char:
    case ColumnType::VarChar: return column.length > TextBlobLength ? FieldKind::Blob : FieldKind::Text;
    case ColumnType::Text: return FieldKind::Blob;
    case ColumnType::DateTime: return FieldKind::DateTime;
    case ColumnType::Binary: return column.length > TextBlobLength ? FieldKind::Blob : FieldKind::Bytes;
    case ColumnType::Guid:
    case ColumnType::Unknown: break;
    }
    return FieldKind::Text;
}

// Whether an exact decimal has more significant digits than a double keeps (15): such a value stays the exact
// decimal it is, so that an amount of any size the column holds reaches the program and the database unrounded.
bool MoreDigitsThanADouble(const Variant& value)
{
    if (value.Type() != platform::VariantType::Decimal)
        return false;
    // The digits from the first that is not zero to the last that counts: zeros closing the fraction do not.
    const QString text = value.ToString();
    // Digits are counted without the point. For "0.00120" the first nonzero digit is at 3, the
    // last at 4 and integerDigits is 1, which leaves two significant digits.
    qsizetype digits = 0;
    qsizetype integerDigits = -1;
    qsizetype first = -1;
    qsizetype lastNonZero = -1;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            integerDigits = digits;
        } else if (c.isDigit()) {
            if (c != QLatin1Char('0')) {
                if (first < 0)
                    first = digits;
                lastNonZero = digits;
            }
            ++digits;
        }
    }
    // No nonzero digit at all: zero fits a double whatever its scale.
    if (first < 0)
        return false;
    // Zeros before the point count, zeros closing a fraction do not. "100.00" ends at max(3, 1) =
    // 3, and "1200", which has no point, ends at its full 4 digits.
    const qsizetype end = integerDigits < 0 ? digits : std::max(integerDigits, lastNonZero + 1);
    return end - first > 15;
}

// A decimal's text without the zeros its scale adds after the last digit.
QString WithoutTrailingZeros(QString text)
{
    // Without a point the closing zeros belong to the number; stripping them would turn "100" into
    // "1".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // "100.00" has become "100." by now, so the bare point goes too; "12.500" is already "12.5".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The key name without its direction.
QString PlainKeyName(const QString& name)
{
    // The direction is tested on an upper-case copy but cut from the original, so the name keeps
    // its spelling: "Kod desc" gives "Kod". The last trim removes blanks that stood between name
    // and direction.
    QString plain = name.trimmed();
    const QString upper = AsciiUpper(plain);
    if (upper.endsWith(QLatin1String(" DESC")))
        plain.chop(5);
    else if (upper.endsWith(QLatin1String(" ASC")))
        plain.chop(4);
    return plain.trimmed();
}

QString EditMaskOf(const QString& shortDateFormat)
{
    // Each day, month or year letter becomes a digit place and any other character a separator:
    // "dd.MM.yyyy" gives "!00/00/0000;1;_".
    QString mask = QStringLiteral("!");
    for (const QChar ch : shortDateFormat) {
        const QChar upper = ch.toUpper();
        mask += upper == QLatin1Char('D') || upper == QLatin1Char('M') || upper == QLatin1Char('Y') ? QLatin1Char('0')
                                                                                                    : QLatin1Char('/');
    }
    return mask + QStringLiteral(";1;_");
}

} // namespace

// Message texts come from the session. Without one, the number itself is shown, as in "Message
// 12", so that an error can still be raised before login.
QString CommonText(int message)
{
    const auto* session = Session();
    return session ? session->Message(message) : QStringLiteral("Message %1").arg(message);
}

// ---- fields

TXField::TXField(TXQuery& query, int index, QString name, FieldKind kind, ColumnType nativeType, int size)
    : query_(query), index_(index), name_(std::move(name)), kind_(kind), nativeType_(nativeType), size_(size)
{
}

Variant TXField::AsVariant() const
{
    // current_ is empty while the query is closed and until InternalOpen has filled it, so an
    // index beyond its end reads as a null value instead of failing.
    const auto index = static_cast<std::size_t>(index_);
    return index < query_.current_.size() ? query_.current_[index] : Variant();
}

QString TXField::AsString() const
{
    const Variant value = AsVariant();
    if (kind_ == FieldKind::DateTime && !value.IsNull()) {
        // An empty date gives an empty text, and a time of exactly midnight is left out, so a
        // date-only value shows no clock part.
        const auto date = value.ToDate();
        if (date.IsEmpty())
            return {};
        return date.TimePart() == 0 ? platform::DateToStr(date) : platform::DateTimeToStr(date);
    }
    // Up to 15 significant digits go through a double, which drops closing zeros: 1234.5000 reads
    // "1234.5". Longer decimals take their own exact text, since a double would round them.
    if (kind_ == FieldKind::Float && !value.IsNull())
        return MoreDigitsThanADouble(value) ? WithoutTrailingZeros(value.ToString())
                                            : QString::number(value.ToDouble(), 'g', 15);
    return value.ToString();
}

qint64 TXField::AsInteger() const
{
    return AsVariant().ToInt();
}

double TXField::AsFloat() const
{
    return AsVariant().ToDouble();
}

platform::TDateTime TXField::AsDateTime() const
{
    return AsVariant().ToDate();
}

bool TXField::AsBoolean() const
{
    return AsVariant().ToBool();
}

QByteArray TXField::AsBytes() const
{
    return AsVariant().ToBytes();
}

// Brings a value to the type its field's kind stands for, so that current_ holds one type per
// kind, with two exceptions: bytes stay bytes in text and blob fields, and a decimal too long for
// a double stays a decimal. NULL passes through; CopyRow replaces it before calling here.
Variant TXField::Convert(const Variant& value) const
{
    if (value.IsNull())
        return value;
    switch (kind_) {
    case FieldKind::Text:
    case FieldKind::Blob: return value.Type() == platform::VariantType::Bytes ? value : Variant(value.ToString());
    case FieldKind::Integer: return Variant(static_cast<long long>(value.ToInt()));
    case FieldKind::Float: return MoreDigitsThanADouble(value) ? value : Variant(value.ToDouble());
    case FieldKind::Boolean: return Variant(value.ToBool());
    case FieldKind::DateTime: return Variant(value.ToDate());
    case FieldKind::Bytes: return Variant(value.ToBytes());
    }
    return value;
}

// The value a field holds between the open and the first row read. Blob and Bytes leave the switch
// and get an empty byte array.
Variant TXField::EmptyValue() const
{
    switch (kind_) {
    case FieldKind::Text: return Variant(QString());
    case FieldKind::Integer: return Variant(0LL);
    case FieldKind::Float: return Variant(0.0);
    case FieldKind::Boolean: return Variant(false);
    case FieldKind::DateTime: return Variant(platform::TDateTime::Zero());
    case FieldKind::Blob:
    case FieldKind::Bytes: break;
    }
    return Variant(QByteArray());
}

void TXField::SetAsVariant(const Variant& value)
{
    // The value belongs to the query, so a write is handed on with the field's index rather than
    // stored here.
    query_.SetFieldData(index_, value);
}

// ---- the query

namespace {

const QString CreationProfileName = QStringLiteral("TXQuery.Create");

} // namespace

// Starts the profile entry when the member is constructed, which is before the body of the TXQuery
// constructor runs; that body ends the timing. Without a session nothing is started, and started_
// records that.
TXQuery::CreationTiming::CreationTiming()
{
    if (!Session())
        return;
    core::TVrnProfiler::Instance().Start(CreationProfileName);
    started_ = true;
}

void TXQuery::CreationTiming::Stop()
{
    if (started_)
        core::TVrnProfiler::Instance().Stop(CreationProfileName);
    // Clearing the flag makes a second Stop() harmless: the profiler gets one stop for each start.
    started_ = false;
}

// A query without an owner is stand-alone, which later makes Position go to the first row and not
// begin an insert when there is none.
TXQuery::TXQuery(QObject* owner) : TXVrnSet(owner != nullptr), standAlone_(owner == nullptr)
{
    // The component is created only on the owner's own thread, because Qt objects in a
    // parent-child relation must live on the same thread.
    if (owner && owner->thread() == QThread::currentThread())
        component_ = new TXQueryComponent(*owner, *this);
    creationTiming_.Stop();
}

TXQuery::TXQuery(QObject* owner, bool canEdit) : TXQuery(owner)
{
    // Takes effect at the next open, when BuildFields derives each field's ReadOnly from it.
    canEdit_ = canEdit;
}

TXQuery::~TXQuery()
{
    delete component_.data();
    // Set before Close(), so that InternalClose does not call OnRetrieveData on a query that is
    // being destroyed.
    destroying_ = true;
    // An exception leaving a destructor would end the program, so a failing close is swallowed and
    // the connection is still given back below.
    try {
        Close();
    } catch (...) {
    }
    ReleaseConnectionUse();
    // The cache entry must go with the object, or a later lookup by this name could lead to a
    // destroyed query.
    if (!CacheQueryName.isEmpty())
        RemoveFromQueryCache(CacheQueryName, *this);
}

void TXQuery::AddSQL(const QString& line)
{
    SetSQL(SQL().isEmpty() ? line : SQL() + QLatin1Char('\n') + line);
}

QString TXQuery::Params(int index) const
{
    // An index outside the range reads as empty here and is ignored in SetParams; neither raises
    // an error.
    if (index < 0 || index >= ParameterCount)
        return {};
    return params_[static_cast<std::size_t>(index)];
}

void TXQuery::SetParams(int index, const QString& value)
{
    if (index < 0 || index >= ParameterCount)
        return;
    params_[static_cast<std::size_t>(index)] = value;
}

bool TXQuery::RecSQL(const QString& sql, const QString& lockTableName, const QString& lockCondition)
{
    // The statement runs again even when its text is the one already open: its parameters may have changed.
    Close();
    SetSQL(sql);
    const SqlTrace trace(TraceOpen, SQL(), GetParamText());
    // Makes Position call First() and nothing else, so a statement without rows leaves found_
    // false rather than starting an insert. The flag is reset on failure as well, or the next
    // ordinary open would be positioned this way too.
    recSqlOpen_ = true;
    try {
        Open(lockTableName, lockCondition);
    } catch (...) {
        recSqlOpen_ = false;
        throw;
    }
    recSqlOpen_ = false;
    return found_;
}

// Runs the present statement again with new parameter values. Parameters beyond those given keep
// their old values, and the last slot is not filled from here, just as GetParamText leaves it out.
// Surplus values are dropped.
bool TXQuery::RecParam(const QStringList& values, const QString& lockTableName, const QString& lockCondition)
{
    Close();
    for (qsizetype i = 0; i < values.size() && i < ParameterCount - 1; ++i)
        params_[static_cast<std::size_t>(i)] = values[i];
    const SqlTrace trace(TraceOpen, SQL(), GetParamText());
    recSqlOpen_ = true;
    try {
        Open(lockTableName, lockCondition);
    } catch (...) {
        recSqlOpen_ = false;
        throw;
    }
    recSqlOpen_ = false;
    return found_;
}

// Runs a statement for its effect. execute_ makes IsExecution true whatever the text looks like,
// so InternalOpen sends it as a change and sets no provider. An empty argument runs the text
// already set.
void TXQuery::Execute(const QString& sql)
{
    Close();
    execute_ = true;
    try {
        if (!sql.isEmpty())
            SetSQL(sql);
        Open();
    } catch (...) {
        // The flag is cleared before closing and passing the error on, so that the next open is
        // judged by its own statement again.
        execute_ = false;
        Close();
        throw;
    }
    execute_ = false;
    Close();
}

void TXQuery::ExecuteWith(const QString& sent, std::vector<platform::db::Parameter> values)
{
    // InternalOpen sends this text and its values in place of SQL(). SQL() stays as it is and must
    // not be blank, since DoBeforeOpen still checks it.
    bound_ = BoundStatement{sent, std::move(values)};
    // The destructor drops the bound statement on every way out, an exception included; otherwise
    // the next execution would send it again.
    struct Unbind {
        std::optional<BoundStatement>& bound;
        ~Unbind() { bound.reset(); }
    } unbind{bound_};
    Execute();
}

// Copies the provider's present row without moving, which also overwrites values edited but not
// saved.
void TXQuery::ReadCurrent()
{
    Fetch(foCurrent, true);
}

int TXQuery::MoveBy(int distance)
{
    auto* provider = Provider();
    // Each end blocks one direction: with eof_ set, MoveBy(3) returns 0 while MoveBy(-3) still
    // reaches the provider.
    if (distance == 0 || (distance > 0 && eof_) || (distance < 0 && bof_) || !provider)
        return 0;
    // The provider moves within its own rows and reports back through the three callbacks, so the
    // query's flags and current values are updated by the same Fetch path as single steps.
    return provider->MoveBy(
        distance, [this] { Prior(); }, [this] { Next(); }, [this] { ReadCurrent(); });
}

QString TXQuery::PreparedSQL() const
{
    // Parameter values go in as quoted literals before the currency rewrite, so the rewrite sees
    // the statement as it will run.
    QString text = ExpandMarkers(SQL(), params_, QuotedLiteral).trimmed();
    const auto* session = Session();
    if (!GetOptions(xqoNoDovizConvert) && session && session->YTLSirket())
        text = RewriteCurrencyTable(text, DataBaseType());
    return text;
}

// Extracts the WHERE condition of the statement (part 3 of the parse) for the paged reader, which
// builds its own statements from it.
QString TXQuery::GetFilter() const
{
    // With either of these two supplementary tables no condition is passed on, and the paged
    // reader browses the whole main table.
    const QString supp = AsciiUpper(SuppTableName.trimmed());
    if (!SuppTableName.isEmpty() && SuppFieldCount > 0 &&
        (supp == QLatin1String("CASABIT") || supp == QLatin1String("MUPLAN")))
        return {};
    // The option lines are SQL comments that would get into the parse, so they are removed first.
    // A line is matched whole, after trimming and without regard to case.
    QStringList lines = ExpandMarkers(SQL(), params_, QuotedLiteral).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) {
        const QString upper = AsciiUpper(line.trimmed());
        return upper == QLatin1String("--XQUERYOPTIONEXTERNALDELETESUPPORT") ||
               upper == QLatin1String("--XQUERYOPTIONNODOVIZCONVERT") ||
               upper == QLatin1String("--XQUERYOPTIONSELECTEDFIELDS");
    });
    return QueryParse(lines.join(QLatin1Char('\n')), qtSelect, 3).Query;
}

void TXQuery::SetFilter(const QString& filterText)
{
    // Filter and order can be changed on an open query only with the paged reader, which builds
    // its own SQL. With the other providers this call and SetOrderFields do nothing.
    if (table_ && provider_ == table_.get())
        table_->SetFilterText(filterText);
}

void TXQuery::SetOrderFields(const QString& fieldNames, const QString& directions)
{
    if (table_ && provider_ == table_.get())
        table_->SetOrderFields(fieldNames, directions);
}

bool TXQuery::FindKey(const QStringList& keyValues)
{
    if (!table_ || provider_ != table_.get())
        return false;
    // While this is set, Fetch rereads the supplementary row even for foCurrent and reports the
    // retrieval as a key search. Both ways out reset it.
    findKeyState_ = true;
    try {
        // Values beyond the number of key fields are dropped; fewer values search by the leading
        // keys.
        const QStringList searched = keyValues.mid(0, masterFs_.size());
        found_ = table_->FindKey(searched);
        if (found_) {
            // The table reader has only positioned itself; this brings the found row into
            // current_.
            ReadCurrent();
            // Fetch does not call OnRetrieveData while FromGridCx is set, so the change is
            // announced here instead.
            if (FromGridCx)
                FireDataChanged(KeySearchValues(static_cast<int>(searched.size())), ChangeKeySearch);
        }
    } catch (...) {
        findKeyState_ = false;
        throw;
    }
    findKeyState_ = false;
    return found_;
}

// Takes the values from the record found, not from the search input, each with its column's native
// type. A key without a field is left out, so the result may be shorter than count.
TXQuery::NamedParameters TXQuery::KeySearchValues(int count) const
{
    NamedParameters values;
    for (int i = 0; i < count && i < masterFs_.size(); ++i) {
        const QString name = PlainKeyName(masterFs_[i]);
        if (const TXField* field = FindField(name))
            values.push_back({name, {field->AsVariant(), field->NativeType()}});
    }
    return values;
}

TXField& TXQuery::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("%1: Field index out of range").arg(Name));
    return *fields_[static_cast<std::size_t>(index)];
}

// Searches in steps: the name as it stands, then without regard to case (not on SQL Server, where
// the wanted name has been upper-cased to match the fields), then the bare column name behind a
// table prefix. The lookup tables are built on demand, and of several equal names the first field
// wins.
TXField* TXQuery::FindField(const QString& name) const
{
    const QString wanted = DataBaseType() == dtMsSQL ? AsciiUpper(name.trimmed()) : name.trimmed();
    // The number of fields indexed is what tells whether the index is current. ClearFields
    // therefore resets it to 0; a new list of the same size would otherwise be searched through
    // pointers to deleted fields.
    if (indexedFields_ != fields_.size()) {
        fieldIndex_.clear();
        for (const auto& field : fields_)
            if (!fieldIndex_.contains(field->FieldName()))
                fieldIndex_.insert(field->FieldName(), field.get());
        indexedFields_ = fields_.size();
    }
    if (const auto found = fieldIndex_.constFind(wanted); found != fieldIndex_.cend())
        return found.value();
    // The other spellings are indexed on the first name that is not found as it stands.
    if (foldedFields_ != fields_.size()) {
        foldedIndex_.clear();
        columnIndex_.clear();
        for (const auto& field : fields_) {
            const QString folded = field->FieldName().toCaseFolded();
            if (!foldedIndex_.contains(folded))
                foldedIndex_.insert(folded, field.get());
            // A field "ORDERS.CODE" is also entered as "code", so FindField("CODE") finds it. The
            // main table's columns come first and win over equal names of the supplementary table.
            if (const qsizetype dot = folded.lastIndexOf(QLatin1Char('.')); dot >= 0) {
                const QString column = folded.mid(dot + 1);
                if (!columnIndex_.contains(column))
                    columnIndex_.insert(column, field.get());
            }
        }
        foldedFields_ = fields_.size();
    }
    const QString folded = wanted.toCaseFolded();
    if (DataBaseType() != dtMsSQL)
        if (const auto found = foldedIndex_.constFind(folded); found != foldedIndex_.cend())
            return found.value();
    // With a supplementary table the fields carry their table's name; a bare column name finds the first.
    if (!wanted.contains(QLatin1Char('.')))
        if (const auto found = columnIndex_.constFind(folded); found != columnIndex_.cend())
            return found.value();
    // No match is an ordinary result here; FieldByName turns it into an exception for callers that
    // need the field.
    return nullptr;
}

TXField& TXQuery::FieldByName(const QString& name) const
{
    auto* field = FindField(name);
    if (!field)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(Name, name));
    return *field;
}

// CopyRow has replaced NULL by an empty value, so emptiness stands for NULL here: an empty text,
// or a date not later than the empty date. Numbers, booleans and the like always answer false, as
// a 0 from NULL cannot be told from a real 0. A null pointer also gives false.
bool TXQuery::IsNull(const TXField* field) const
{
    if (!field)
        return false;
    const Variant value = field->AsVariant();
    if (field->IsText())
        return value.IsNull() ||
               (value.Type() == platform::VariantType::Bytes ? value.ToBytes().isEmpty() : value.ToString().isEmpty());
    if (field->IsDate())
        return value.IsNull() || value.ToDate().Value() <= platform::TDateTime::EmptyValue;
    return false;
}

bool TXQuery::IsAutoInc(const TXField& field)
{
    if (!Active())
        return false;
    if (!ColumnSchemaSupport)
        RaiseDBError(QStringLiteral("IsAutoInc method can be invoked when columnschemasupport is enable"), connection_,
                     {});
    const auto* provider = Provider();
    // Supplementary and extra fields lie behind the provider's own columns and have no identity
    // flag to look up.
    if (!provider || field.Index() >= provider->GetFieldCount())
        return false;
    return provider->GetFields()[static_cast<std::size_t>(field.Index())].identity;
}

bool TXQuery::CalculatedField(const TXField& field)
{
    return AsciiUpper(field.FieldName()).startsWith(QLatin1String("CLC_"));
}

bool TXQuery::IsExtraField(const QString& name) const
{
    const auto* field = FindField(name);
    return field && field->Extra;
}

// ---- the login

TConnParam TXQuery::LoginRecord() const
{
    // With a session the password sent is calculated from the stored one, the program and the
    // user; without a session it goes as it stands.
    const auto* session = Session();
    const QString password =
        session ? session->CalcNPDBPassWord(DataBaseType(), VorelkProgram(), PassWord(), UserName()) : PassWord();
    return FillConnParam(DataBaseType(), DataBaseName(), DBHostName(), UserName(), password, IPSSessionId());
}

void TXQuery::AcquireConnection()
{
    // The old connection is forgotten first, so a failure below leaves the query without one
    // rather than with an outdated pointer.
    connection_ = nullptr;
    dataBaseId_ = -1;
    // The qualifier is needed: inside the class the plain name means this method, not the shared
    // connection table's function.
    const ConnectionUse use = data::AcquireConnection(LoginRecord());
    if (use.slot < 0)
        RaiseDBError(QStringLiteral("Total database count exceeded"), nullptr, {});
    // Set only once a slot is held, because ReleaseConnectionUse gives a slot back exactly when
    // this is true.
    loggedIn_ = true;
    dataBaseId_ = use.slot;
    connection_ = use.connection;
}

void TXQuery::ReleaseConnectionUse()
{
    if (!loggedIn_)
        return;
    // Cleared first, so that a repeated call returns at once and the slot is given back a single
    // time. The slot number is saved before the member is reset.
    loggedIn_ = false;
    const int slot = dataBaseId_;
    dataBaseId_ = -1;
    connection_ = nullptr;
    provider_ = nullptr;
    for (IXQuerySubCompInt* provider :
         {static_cast<IXQuerySubCompInt*>(table_.get()), static_cast<IXQuerySubCompInt*>(clientQuery_.get()),
          static_cast<IXQuerySubCompInt*>(uniDirectQuery_.get()), static_cast<IXQuerySubCompInt*>(suppQuery_.get())})
        if (provider) {
            // Every reader is closed and detached before the slot is released, so none is left
            // pointing at a connection this query no longer holds.
            provider->Close();
            provider->Set_xqADOConnection(nullptr);
        }
    ReleaseConnection(slot);
}

void TXQuery::ConnectionChanged()
{
    // Nothing is opened here; the next InternalOpen finds loggedIn_ false and acquires a
    // connection with the login valid by then.
    ReleaseConnectionUse();
}

void TXQuery::SetDefaultDataBase(bool value)
{
    if (value == defaultDataBase_)
        return;
    // Closed before the switch, so the open rows are dropped under the old setting. With true, the
    // session's login is copied in at the next open by RedirectToSystemDatabase.
    Close();
    defaultDataBase_ = value;
    redirected_ = false;
}

void TXQuery::SwitchMultiLogin(TVorelkProgram program, TDataBaseType type, const QString& name, const QString& user,
                               const QString& password)
{
    const auto* session = Session();
    SwitchMultiLogin(program, type, session ? session->DB_HostName() : QString(), name, user, password);
}

void TXQuery::SwitchMultiLogin(TVorelkProgram program, TDataBaseType type, const QString& host, const QString& name,
                               const QString& user, const QString& password)
{
    Close();
    // Must be off, or the next open would overwrite the login set below with the session's. The
    // redirection is forgotten too, so that no earlier database name is restored over the new one.
    defaultDataBase_ = false;
    redirected_ = false;
    SetDataBaseType(type);
    SetVorelkProgram(program);
    SetDBHostName(host);
    SetDataBaseName(name);
    SetUserName(user);
    SetPassWord(password);
    // A login switch drops the previous session id. SwitchIPS therefore sets its id after this
    // call, not before.
    SetIPSSessionId({});
}

// Switches to another company on the session's server. An empty name, a missing session or the
// session's own company leads back to the default login; names are compared without regard to
// case, so "firma1" matches "FIRMA1".
void TXQuery::SwitchMultiLogin(const QString& companyName)
{
    Close();
    const auto* session = Session();
    if (companyName.isEmpty() || !session) {
        SetDefaultDataBase(true);
        return;
    }
    const QString company = AsciiUpper(companyName);
    if (session->DataBaseType() == dtOracle) {
        if (company == AsciiUpper(session->DB_UserName())) {
            SetDefaultDataBase(true);
            return;
        }
        // One schema per company: its user is the company's name; the password sent is derived from it.
        SwitchMultiLogin(session->VorelkPrg(), session->DataBaseType(), session->DB_HostName(), session->DataBaseName(),
                         companyName, companyName);
        return;
    }
    // Outside Oracle a company is a database: the name changes while the session's user and
    // password stay.
    if (company == AsciiUpper(session->DataBaseName())) {
        SetDefaultDataBase(true);
        return;
    }
    SwitchMultiLogin(session->VorelkPrg(), session->DataBaseType(), session->DB_HostName(), companyName,
                     session->DB_UserName(), session->DB_PassWord());
}

void TXQuery::SwitchIPS(TVorelkProgram program, TDataBaseType type, const QString& name, const QString& user,
                        const QString& password, const QString& ipsSessionId)
{
    SwitchMultiLogin(program, type, name, user, password);
    SetIPSSessionId(ipsSessionId);
}

void TXQuery::SwitchIPS(TVorelkProgram program, TDataBaseType type, const QString& host, const QString& name,
                        const QString& user, const QString& password, const QString& ipsSessionId)
{
    SwitchMultiLogin(program, type, host, name, user, password);
    SetIPSSessionId(ipsSessionId);
}

void TXQuery::SwitchIPS(const QString& companyName, const QString& ipsSessionId)
{
    SwitchMultiLogin(companyName);
    SetIPSSessionId(ipsSessionId);
}

// Opens a constant one-row statement to force a login. It goes through RecSQL and so replaces the
// query's own SQL text.
void TXQuery::OpenForTestConnection()
{
    const auto* session = Session();
    // A default query takes over the session's type only during the open, so the session is asked
    // directly here to choose the right dialect.
    const TDataBaseType type = defaultDataBase_ && session ? session->DataBaseType() : DataBaseType();
    RecSQL(type == dtMsSQL ? QStringLiteral("SELECT 'OPENFORTESTCONNECTION' ")
                           : QStringLiteral("SELECT 'OPENFORTESTCONNECTION' FROM DUAL"));
}

std::unique_ptr<DbConnection> TXQuery::CreateNewBlobConnection(bool openForTest)
{
    // The test open comes first because it also brings a default query's login up to date, and
    // LoginRecord reads that login below. The new connection belongs to the caller.
    if (openForTest)
        OpenForTestConnection();
    return CreateDBXConnection(true, LoginRecord());
}

bool TXQuery::IsItWorkPlace() const
{
    return isItWorkPlace_;
}

void TXQuery::SetIsItWorkPlace(bool value)
{
    const auto* session = Session();
    // The request holds only if the session has a workplace as well; without a session the result
    // is false.
    isItWorkPlace_ = value && session && session->WorkPlaceVarMi();
}

// Builds the record scope condition. A line in DefaultDBValues for the scope field overrides the
// session's value: with the field "COMP", the line "comp=5" gives "(COMP = 5)". Lines without a
// name before the equals sign are skipped.
QString TXQuery::WhereXValue() const
{
    const auto* session = Session();
    if (!session)
        return {};
    const QString field = session->RecordScopeField();
    for (const QString& line : DefaultDBValues) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && AsciiUpper(line.left(equals).trimmed()) == AsciiUpper(field))
            return QStringLiteral("(") + field + QStringLiteral(" = ") + line.mid(equals + 1) + QStringLiteral(")");
    }
    return session->WhereXValue();
}

// The copy has no owner, so it is stand-alone, and it is closed. Its statement and parameters have
// to be set by the caller, as CopySettingsTo does not pass them on.
std::unique_ptr<TXQuery> TXQuery::Clone() const
{
    auto copy = std::make_unique<TXQuery>();
    CopySettingsTo(*copy);
    return copy;
}

void TXQuery::CopySettingsTo(TXQuery& copy) const
{
    copy.defaultDataBase_ = defaultDataBase_;
    copy.OprTableName = OprTableName;
    copy.SequenceName = SequenceName;
    copy.DefaultDBValues = DefaultDBValues;
    copy.DefDBValExceptions = DefDBValExceptions;
    copy.VrnTransac = VrnTransac;
    copy.isItWorkPlace_ = isItWorkPlace_;
    copy.tableName_ = tableName_;
    copy.RightChecking = RightChecking;
    copy.masterFields_ = masterFields_;
    copy.ReportQuery = ReportQuery;
    copy.DeleteWarning = DeleteWarning;
    copy.SetDataBaseType(DataBaseType());
    copy.SetUserName(UserName());
    copy.SetPassWord(PassWord());
    copy.SetDataBaseName(DataBaseName());
    copy.SetVorelkProgram(VorelkProgram());
    copy.DDLStatement = DDLStatement;
    copy.SetLog(Log());
    copy.SuppFieldCount = SuppFieldCount;
    copy.SuppTableName = SuppTableName;
}

void TXQuery::SetTableName(const QString& value)
{
    // An unchanged name leaves the query open. A changed one closes it first, because the table
    // name decides in OpenProvider which reader is used and is part of the field names.
    if (value == tableName_)
        return;
    Close();
    tableName_ = value;
}

void TXQuery::SetMasterFields(const QStringList& lines)
{
    // Lines are trimmed and blank ones dropped before the comparison, so the same keys with
    // different spacing do not close the query.
    QStringList kept;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    if (kept == masterFields_)
        return;
    Close();
    masterFields_ = kept;
}

void TXQuery::MakeQueryUniDirect(bool value)
{
    if (value == uniDirectional_)
        return;
    // The direction picks the reader at open time, so an open query has to be closed before it
    // changes.
    Close();
    uniDirectional_ = value;
}

// Lists the parameters for the trace, one quoted value per line. Empty ones are left out, so a
// line's place does not tell the parameter's number.
QString TXQuery::GetParamText() const
{
    QStringList lines;
    for (int i = 0; i < ParameterCount - 1; ++i)
        if (!params_[static_cast<std::size_t>(i)].isEmpty())
            lines << QuotedLiteral(params_[static_cast<std::size_t>(i)]);
    return lines.join(CrLf);
}

// ---- opening

bool TXQuery::IsExecution() const
{
    // The test runs on the expanded text, since a parameter may supply the very word that makes it
    // a change statement.
    return execute_ || IsExecStatement(ExpandMarkers(SQL(), params_, QuotedLiteral));
}

// Settles the login for this open. Outside Oracle, a statement on one of the session's system
// tables is sent to the system database; a default query also takes the session's present login
// anew each time.
void TXQuery::RedirectToSystemDatabase()
{
    const auto* session = Session();
    bool redirect = false;
    if (session && session->DataBaseType() != dtOracle && !SQL().trimmed().isEmpty())
        redirect = TargetsSystemTable(ExpandMarkers(SQL(), params_, QuotedLiteral), IsExecution(),
                                      session->VorelkTableNames());
    if (defaultDataBase_ && session) {
        redirected_ = false;
        SetDataBaseType(session->DataBaseType());
        SetUserName(session->DB_UserName());
        SetPassWord(session->DB_PassWord());
        SetVorelkProgram(session->VorelkPrg());
        SetDBHostName(session->DB_HostName());
        const QString name = redirect ? SystemDatabase : session->DataBaseName();
        // An empty session database name leaves the name the query already has.
        if (!name.isEmpty())
            SetDataBaseName(name);
        return;
    }
    // A switched query goes to the system database for this open only; the next statement is back on the
    // login it was switched to.
    if (redirected_ && !redirect) {
        redirected_ = false;
        SetDataBaseName(redirectedFrom_);
    } else if (redirect && !redirected_) {
        // Remembered only on the first redirected open. For a query switched to "A", two system
        // statements in a row keep "A" here, and the next ordinary statement restores it.
        redirectedFrom_ = DataBaseName();
        redirected_ = true;
        SetDataBaseName(SystemDatabase);
    }
}

void TXQuery::ParseMasterFields()
{
    // Splits the lines into the key fields of the main table and, marked by a leading asterisk,
    // the key column of the supplementary table: "KOD" and "*SKOD" give one key and the
    // supplementary key "SKOD".
    suppMasterName_.clear();
    masterFs_.clear();
    for (const QString& line : masterFields_) {
        if (line.startsWith(QLatin1Char('*'))) {
            suppMasterName_ = line.mid(1).trimmed();
            continue;
        }
        // At most 21 keys are kept; further lines are dropped. SQL Server names are upper-cased to
        // match the field names.
        if (masterFs_.size() < 21)
            masterFs_ << (DataBaseType() == dtMsSQL ? AsciiUpper(line) : line);
    }
    if (!masterFields_.isEmpty() && !SuppTableName.isEmpty() && suppMasterName_.isEmpty())
        RaiseDBError(CommonText(messages::SuppWithoutKey), nullptr, {});
}

void TXQuery::DoBeforeOpen()
{
    // Cleared before anything can fail, so Position and the callers of RecSQL do not see the
    // result of an earlier open.
    found_ = false;
    if (!intRefresh_)
        RedirectToSystemDatabase();
    TXVrnSet::DoBeforeOpen();
    // A refresh repeats an open that has passed these checks and keeps its login and key fields.
    if (intRefresh_)
        return;
    if (SQL().trimmed().isEmpty())
        RaiseDBError(CommonText(messages::NoSQLText), nullptr, {});
    if (!tableName_.isEmpty() && !SuppTableName.isEmpty() && SuppFieldCount == 0)
        RaiseDBError(CommonText(messages::SuppWithoutFieldCount), nullptr, {});
    ParseMasterFields();
    const auto* session = Session();
    // Logging asked for by the query is switched off unless a session exists that keeps a log.
    if (Log() && !(session && session->LogTutulacak()))
        SetLog(false);
}

void TXQuery::RunRowLock()
{
    // The caller may give the condition with or without the keyword: "KOD = 1" becomes " WHERE KOD
    // = 1", while a text containing WHERE is appended as it is.
    QString condition;
    if (!lockWhereStatement_.isEmpty())
        condition = AsciiUpper(lockWhereStatement_).contains(QLatin1String("WHERE"))
                        ? QLatin1Char(' ') + lockWhereStatement_
                        : QStringLiteral(" WHERE ") + lockWhereStatement_;
    // The rows are selected just to lock them: SQL Server takes a table hint, the others a closing
    // FOR UPDATE. The result is not used.
    const QString statement =
        DataBaseType() == dtMsSQL
            ? QStringLiteral("Select Count(*) From ") + lockTableName_ + QStringLiteral(" (UPDLOCK)") + condition
            : QStringLiteral("Select * From ") + lockTableName_ + condition + QStringLiteral(" For Update ");
    try {
        TracedRun(*connection_, TraceOpen, statement);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, statement);
    }
}

void TXQuery::InternalOpen()
{
    if (!loggedIn_)
        AcquireConnection();
    // The lock comes before the read and on the same connection, so the record cannot be changed
    // by others between the reading and the locking.
    if (OpenWithLock())
        RunRowLock();
    lastExecuted_.clear();
    // Stays null if something below fails, and also after a change statement, which has no rows to
    // browse.
    provider_ = nullptr;
    if (IsExecution()) {
        if (bound_) {
            // Bound values have no names; their order must be that of the markers in the text.
            NamedParameters values;
            for (const auto& value : bound_->values)
                values.push_back({QString(), value});
            ExecuteChange(ExpandMarkers(bound_->text, params_, QuotedLiteral).trimmed(), values);
        } else {
            ExecuteChange(ExpandMarkers(SQL(), params_, QuotedLiteral).trimmed(), {});
        }
        // Read directly after the insert, on the same connection, before another statement can run
        // on it.
        if (GetLastRecordId && !SequenceName.trimmed().isEmpty())
            FetchLastRecordId();
        if (!intRefresh_)
            ClearFields();
        return;
    }
    OpenProvider();
    if (!intRefresh_) {
        // Must come before BuildFields, which takes the supplementary columns from this reader.
        if (!SuppTableName.isEmpty())
            OpenSupplementary();
        BuildFields();
    }
    // Gives each field a slot of the right type before any row is read. CopyRow assigns by index
    // and does not grow the list.
    current_.clear();
    for (const auto& field : fields_)
        current_.push_back(field->EmptyValue());
    backup_ = current_;
    editFlags_.assign(fields_.size(), false);
}

// Chooses the reader: the paged one if a table and its key fields are given, else the forward
// reader if asked for, else the client query. Readers are created once and reused by later opens.
// provider_ is set only after a successful open, so a failure leaves it null.
void TXQuery::OpenProvider()
{
    const auto* session = Session();
    const bool rewrite = !GetOptions(xqoNoDovizConvert) && session && session->YTLSirket();
    if (!tableName_.isEmpty() && !masterFs_.isEmpty()) {
        if (!table_)
            table_ = std::make_unique<TIntSQLQuery>(DataBaseType());
        table_->Set_xqADOConnection(connection_);
        // A packet size of -1 means not set and gives 250 rows per statement.
        table_->SetMaxRecord(PacketSize == -1 ? 250 : PacketSize);
        const QString filter = GetFilter();
        table_->SetFilter(filter);
        table_->SetFiltered(!filter.isEmpty());
        table_->SetSelectedFields(GetOptions(xqoSelectedFields)
                                      ? QueryParse(ExpandMarkers(SQL(), params_, QuotedLiteral), qtSelect, 1).Query
                                      : QString());
        QString name = rewrite ? RewriteCurrencyTableName(tableName_) : tableName_;
        if (DataBaseType() == dtMsSQL)
            name = AsciiUpper(name);
        table_->SetTableName(name);
        table_->SetIndexFieldNames(masterFs_.join(QLatin1Char(';')));
        table_->IsItWorkPlace = IsItWorkPlace();
        try {
            table_->VorelkOpen();
        } catch (const EVorelkDataBaseException& error) {
            // The statement is saved before the reader is closed, as the error message needs it.
            const QString statement = table_->LastStatement();
            table_->Close();
            RaiseDBError(error.Message(), connection_, statement);
        }
        provider_ = table_.get();
        return;
    }
    if (uniDirectional_) {
        if (!uniDirectQuery_)
            uniDirectQuery_ = std::make_unique<TVorelkADOQuery>();
        uniDirectQuery_->Set_xqADOConnection(connection_);
        uniDirectQuery_->SetVorelkSQL(PreparedSQL(), IsItWorkPlace(), DataBaseType());
        try {
            uniDirectQuery_->VorelkOpen();
        } catch (const EVorelkDataBaseException& error) {
            RaiseDBError(error.Message(), connection_, uniDirectQuery_->SQL());
        }
        provider_ = uniDirectQuery_.get();
        return;
    }
    if (!clientQuery_)
        clientQuery_ = std::make_unique<TQueryCS>(DataBaseType());
    clientQuery_->Set_xqADOConnection(connection_);
    clientQuery_->SetSQL(PreparedSQL());
    clientQuery_->IsItWorkPlace = IsItWorkPlace();
    try {
        clientQuery_->VorelkOpen();
    } catch (const EVorelkDataBaseException& error) {
        // If the open failed before a statement was prepared, the reader's text is empty and the
        // query's own SQL is reported instead.
        const QString executed = clientQuery_->SQL().isEmpty() ? SQL() : clientQuery_->SQL();
        RaiseDBError(error.Message() + CrLf + executed, connection_, executed);
    }
    provider_ = clientQuery_.get();
}

void TXQuery::OpenSupplementary()
{
    if (!suppQuery_)
        suppQuery_ = std::make_unique<TVorelkADOQuery>();
    suppQuery_->Set_xqADOConnection(connection_);
    // ReadSupplementary leaves its key value here; the statement below has no marker to take it.
    suppQuery_->Parameters.clear();
    // The condition is never true: the statement brings the columns for BuildFields and no rows.
    const QString statement = QStringLiteral("Select * From ") + AsciiUpper(SuppTableName) + QStringLiteral(" ") +
                              QStringLiteral(" WHERE 1=2 ");
    try {
        suppQuery_->RecSQL(statement);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, statement);
    }
}

void TXQuery::ReadSupplementary()
{
    // Emptied first, so that a record without a supplementary row does not show the one read for
    // the record before.
    suppRow_.clear();
    if (!suppQuery_ || suppMasterName_.isEmpty())
        return;
    const auto& columns = suppQuery_->GetFields();
    auto keyType = platform::db::ColumnType::Unknown;
    // The key is sent in the type of the supplementary column; if no column has that name, the
    // type stays Unknown.
    for (const auto& column : columns)
        if (AsciiUpper(column.name) == AsciiUpper(suppMasterName_))
            keyType = column.type;
    Variant key;
    // The key comes from the provider's row, not from current_, because CopyRow has not run yet
    // and current_ still holds the previous record.
    const auto& row = provider_->CurrentRow();
    if (const auto* field = FindField(KeyName(0));
        field && field->Index() < mainColumns_ && static_cast<std::size_t>(field->Index()) < row.size())
        key = row[static_cast<std::size_t>(field->Index())];
    const QString statement = QStringLiteral("Select * From ") + AsciiUpper(SuppTableName) + QStringLiteral(" ") +
                              QStringLiteral("Where ") + suppMasterName_ + QStringLiteral(" = ?");
    suppQuery_->Parameters = {{key, keyType}};
    try {
        suppQuery_->RecSQL(statement);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, statement);
    }
    if (suppQuery_->Navigate(foCurrent))
        suppRow_ = suppQuery_->CurrentRow();
}

void TXQuery::ClearFields()
{
    fields_.clear();
    fieldIndex_.clear();
    foldedIndex_.clear();
    columnIndex_.clear();
    // Both lookup tables hold plain pointers into fields_. Resetting the counts makes FindField
    // rebuild them even if the new list has the same length.
    indexedFields_ = 0;
    foldedFields_ = 0;
}

void TXQuery::BuildFields()
{
    ClearFields();
    auto columns = provider_->GetFields();
    // The border between the two tables: CopyRow reads columns below it from the provider's row
    // and those from it on from suppRow_.
    mainColumns_ = static_cast<int>(columns.size());
    const bool supplementary = !SuppTableName.isEmpty();
    if (supplementary && suppQuery_) {
        const auto& extra = suppQuery_->GetFields();
        for (int i = 0; i < SuppFieldCount && static_cast<std::size_t>(i) < extra.size(); ++i)
            columns.push_back(extra[static_cast<std::size_t>(i)]);
    }
    columnCount_ = static_cast<int>(columns.size());
    const QString mask = EditMaskOf(platform::FormatSettings().ShortDateFormat);
    QSet<QString> used;
    // A field's index is its place in fields_, so fields must be added in column order; CopyRow
    // relies on that to pair values with fields.
    const auto add = [&](QString name, FieldKind kind, ColumnType type, int size) -> TXField& {
        used.insert(name);
        fields_.push_back(std::make_unique<TXField>(*this, static_cast<int>(fields_.size()), name, kind, type, size));
        auto& field = *fields_.back();
        field.DisplayLabel = name;
        field.ReadOnly = !canEdit_;
        if (kind == FieldKind::DateTime)
            field.EditMask = mask;
        return field;
    };
    for (int i = 0; i < columnCount_; ++i) {
        const auto& column = columns[static_cast<std::size_t>(i)];
        QString name = AsciiUpper(column.name.trimmed());
        // A column without a name, or one named by its expression, is called after its place: the
        // third becomes COLUMN3.
        if (name.isEmpty() || name.startsWith(QLatin1Char('(')))
            name = QStringLiteral("COLUMN") + QString::number(i + 1);
        // The table prefix keeps equal column names of the two tables apart, as in "ORDERS.CODE"
        // and "DETAILS.CODE".
        if (supplementary)
            name = AsciiUpper(i < mainColumns_ ? tableName_ : SuppTableName).trimmed() + QLatin1Char('.') + name;
        // The same name twice under "*" (a join of tables with common columns): X, X_1, X_2 in column order.
        if (used.contains(name)) {
            int suffix = 1;
            while (used.contains(name + QLatin1Char('_') + QString::number(suffix)))
                ++suffix;
            name += QLatin1Char('_') + QString::number(suffix);
        }
        const FieldKind kind = KindOf(column);
        auto& field = add(name, kind, column.type, column.length);
        field.DisplayWidth = column.length;
        field.Precision = column.precision;
        // An identity column is not null but gets its value from the database, so the user need
        // not fill it in.
        field.Required = !column.nullable && !column.identity;
        field.Internal = kind == FieldKind::Bytes && name == QLatin1String("RV");
    }
    // Extra fields have no column behind them. They follow the real ones, stay read-only and are
    // left empty by CopyRow; a name that already exists is skipped.
    for (const QString& part : AsciiUpper(ExtraFields.trimmed()).split(QLatin1Char(';'))) {
        if (part.isEmpty() || used.contains(part))
            continue;
        auto& field = add(part, FieldKind::Text, ColumnType::VarChar, 1);
        field.Extra = true;
        field.ReadOnly = true;
        field.DisplayLabel = QStringLiteral("EXTRA");
    }
}

bool TXQuery::HasColumns() const
{
    // False after a change statement, which sets no provider and clears the fields.
    return provider_ != nullptr && !fields_.empty();
}

void TXQuery::InternalClose()
{
    for (IXQuerySubCompInt* provider :
         {static_cast<IXQuerySubCompInt*>(table_.get()), static_cast<IXQuerySubCompInt*>(clientQuery_.get()),
          static_cast<IXQuerySubCompInt*>(uniDirectQuery_.get()), static_cast<IXQuerySubCompInt*>(suppQuery_.get())})
        if (provider && provider->GetActive())
            provider->Close();
    // Noted before provider_ is cleared, since the event below is meant for a query that was
    // really open.
    const bool wasOpen = provider_ != nullptr;
    // A refresh keeps the fields and the provider, so pointers to fields held elsewhere stay valid
    // while the rows are read again.
    if (!intRefresh_) {
        provider_ = nullptr;
        ClearFields();
        current_.clear();
        backup_.clear();
        editFlags_.clear();
    }
    if (!destroying_ && wasOpen && OnRetrieveData)
        OnRetrieveData(foFirst, false);
}

IXQuerySubCompInt* TXQuery::Provider() const
{
    return provider_;
}

// ---- reading

void TXQuery::CopyRow()
{
    const auto& row = provider_->CurrentRow();
    // Texts that went to SQL Server with the letters replaced come back with them replaced: turn them back.
    const auto* session = Session();
    const bool widen = session && DataBaseType() == dtMsSQL && session->DBTurkishReplacementOn();
    for (int i = 0; i < columnCount_ && i < FieldCount(); ++i) {
        auto& field = *fields_[static_cast<std::size_t>(i)];
        Variant value;
        if (i < mainColumns_ && static_cast<std::size_t>(i) < row.size())
            value = row[static_cast<std::size_t>(i)];
        else if (i >= mainColumns_ && static_cast<std::size_t>(i - mainColumns_) < suppRow_.size())
            value = suppRow_[static_cast<std::size_t>(i - mainColumns_)];
        const QString* text = value.TextIf();
        if (text && text->startsWith(MessagePrefix, Qt::CaseInsensitive)) {
            // "5,12" behind the prefix means message 12 of module 5. "12" alone leaves the module
            // at -1, and anything else raises the warning below.
            const QString reference = text->mid(MessagePrefix.size());
            const QStringList parts = reference.split(QLatin1Char(','));
            bool moduleOk = true;
            bool numberOk = false;
            int module = -1;
            int number = 0;
            if (parts.size() == 2) {
                module = parts[0].trimmed().toInt(&moduleOk);
                number = parts[1].trimmed().toInt(&numberOk);
            } else if (parts.size() == 1) {
                number = parts[0].trimmed().toInt(&numberOk);
            }
            if (!moduleOk || !numberOk || !session)
                throw EVorelkWarning(QStringLiteral("Vorelk veri tabanı - dil çevrim hatası \r\nResource id ") + *text +
                                     CrLf + QStringLiteral("Convert error ") +
                                     QStringLiteral("'%1' is not a valid message reference").arg(reference));
            if (module == CommonModuleAlias)
                module = CommonModule;
            // The ampersand marks a shortcut key in captions and is removed. The text is stored at
            // once, past OnFieldExpression and the conversion below.
            current_[static_cast<std::size_t>(i)] = session->ModuleMessage(module, number).remove(QLatin1Char('&'));
            continue;
        }
        if (widen && text)
            value = session->DBTurkishToWide(*text);
        // The handler runs before NULL is replaced, so it can still tell NULL from an empty value
        // and may put its own value in.
        if (OnFieldExpression)
            OnFieldExpression(field, value, true);
        if (value.IsNull()) {
            // NULL reads as the empty text, the empty date or 0.
            switch (field.Kind()) {
            case FieldKind::Text:
            case FieldKind::Blob: value = QString(); break;
            case FieldKind::DateTime: value = platform::TDateTime::Empty(); break;
            case FieldKind::Bytes: value = QByteArray(); break;
            // Integer, Float and Boolean get "0" converted to their kind: 0, 0.0 or false.
            default: value = field.Convert(Variant(QStringLiteral("0")));
            }
        }
        current_[static_cast<std::size_t>(i)] = field.Convert(value);
    }
    for (int i = columnCount_; i < FieldCount(); ++i)
        current_[static_cast<std::size_t>(i)] = QString();
}

QString TXQuery::KeyName(int key) const
{
    return PlainKeyName(masterFs_.value(key));
}

// Remembers the key of the record just read, which Position uses to find it again after an update
// or delete. The three lists run parallel to masterFs_; a key without a field still takes an
// entry, so the places match.
void TXQuery::SaveFindValues()
{
    const int count = static_cast<int>(masterFs_.size());
    findValues_.clear();
    findKeyValues_.assign(static_cast<std::size_t>(count), Variant());
    findValuesIsNull_.assign(static_cast<std::size_t>(count), true);
    for (int k = 0; k < count; ++k) {
        const auto* field = FindField(KeyName(k));
        findValues_ << (field ? field->AsString() : QString());
        if (!field)
            continue;
        bool isNull = IsNull(field);
        // The handler can overrule the null test, for example to accept an empty text as a real
        // key value.
        if (OnCheckingNullField)
            OnCheckingNullField(*field, false, isNull);
        findValuesIsNull_[static_cast<std::size_t>(k)] = isNull;
        findKeyValues_[static_cast<std::size_t>(k)] = field->AsVariant();
    }
}

// The path every move takes: it moves the provider, sets bof_, eof_ and found_, and, if read is
// set, loads the row. A move asked for while FromGrid is set goes to OnNavigateData2 instead, and
// the provider is not touched.
void TXQuery::Fetch(TFetchOperation operation, bool read)
{
    if (FromGrid && operation != foCurrent) {
        if (OnNavigateData2)
            OnNavigateData2(operation);
        return;
    }
    if (!getDataFlag_ || !provider_)
        return;
    // A record being inserted has no neighbours, so single steps are ignored until the state
    // changes.
    if (recStatus_ == dsInsert && (operation == foNext || operation == foPrior))
        return;
    // Before the first row the next one is the first, and past the last row the prior one is the
    // last. Turning the step into foFirst or foLast avoids skipping that row.
    if (bof_ && operation == foNext)
        operation = foFirst;
    if (eof_ && operation == foPrior)
        operation = foLast;
    const bool got = provider_->Navigate(operation);
    if (!got) {
        found_ = false;
        // A failed move forward, or to the first row of an empty result, sets eof_; the other
        // direction sets bof_. A failed foCurrent sets neither.
        if (operation == foFirst || operation == foNext)
            eof_ = true;
        else if (operation == foPrior || operation == foLast)
            bof_ = true;
        return;
    }
    found_ = true;
    bof_ = eof_ = false;
    if (!read)
        return;
    // Rereading the same row keeps the supplementary row already held. A key search ends in
    // foCurrent on a different row, hence the second condition.
    if (!SuppTableName.isEmpty() && (operation != foCurrent || findKeyState_))
        ReadSupplementary();
    // The order matters: CopyRow needs the supplementary row, SaveFindValues reads the values
    // CopyRow stored, and backup_ must be the unedited record.
    CopyRow();
    SaveFindValues();
    backup_ = current_;
    editFlags_.assign(fields_.size(), false);
    recStatus_ = dsBrowse;
    if (OnRetrieveData && !FromGrid && !FromGridCx)
        OnRetrieveData(operation == foCurrent ? foFirst : operation, findKeyState_);
}

void TXQuery::DoAfterOpen()
{
    // Fetch does nothing while this is false, so it has to be set before the positioning.
    getDataFlag_ = true;
    Position();
}

// Decides which record is current after an open, depending on whether the open follows an insert,
// an update, a delete or a plain call, and then informs the handlers.
void TXQuery::Position()
{
    TFetchOperation reported = foFirst;
    // With no row to show, an insert is begun, so the user gets an empty record.
    const auto firstOrLast = [this, &reported](bool last) {
        if (last)
            Last();
        else
            First();
        reported = last ? foLast : foFirst;
        if (!found_)
            Insert();
    };
    // Looks up the record remembered by SaveFindValues before the refresh. It works with the paged
    // reader only and returns false otherwise.
    const auto refind = [this]() {
        recStatus_ = dsBrowse;
        if (!table_ || provider_ != table_.get())
            return false;
        QStringList values;
        for (int k = 0; k < static_cast<int>(findValues_.size()); ++k) {
            // The search uses the leading keys up to the first empty one: "A", "", "C" searches
            // for "A" alone.
            if (findValues_[k].isEmpty())
                break;
            Variant value = findValues_[k];
            // Called with false here and true in CopyRow: the displayed value is turned back into
            // the stored one before the search.
            if (OnFieldExpression)
                if (const auto* field = FindField(KeyName(k)))
                    OnFieldExpression(*field, value, false);
            values << value.ToString();
        }
        return FindKey(values);
    };
    switch (OpenFor) {
    case ofOpen:
        if (standAlone_ || recSqlOpen_)
            First();
        else if (AfterOpenOpr == aoInsert)
            Insert();
        else
            firstOrLast(AfterOpenOpr == aoLast);
        break;
    case ofInsert:
        if (AfterInsertOpr == aiInsert)
            Insert();
        else if (AfterInsertOpr == aiFirst || AfterInsertOpr == aiLast)
            firstOrLast(AfterInsertOpr == aiLast);
        break;
    case ofUpdate:
        switch (AfterUpdateOpr) {
        case auNext:
            reported = foNext;
            // The step is relative to the record just updated, so it is taken only if that record
            // was found again.
            if (refind())
                Next();
            break;
        case auPrior:
            reported = foPrior;
            if (refind())
                Prior();
            break;
        case auFirst:
        case auLast: firstOrLast(AfterUpdateOpr == auLast); break;
        case auInsert: Insert(); break;
        case auNone: break;
        }
        break;
    case ofDelete:
        switch (AfterDeleteOpr) {
        case adInsert: Insert(); break;
        case adFirst: First(); break;
        case adLast:
            Last();
            reported = foLast;
            break;
        case adNext:
        case adPrior:
            reported = AfterDeleteOpr == adNext ? foNext : foPrior;
            refind();
            break;
        case adNone: break;
        }
        // DoBeforeOpen has cleared found_, so a choice that reads no row, adNone included, ends in
        // an insert.
        if (!found_)
            Insert();
        break;
    }
    // The handlers run after the positioning, so they see the final record.
    if (AfterOpen)
        AfterOpen();
    if (OnRetrieveData)
        OnRetrieveData(reported, false);
    if (OnActivated)
        OnActivated();
}

// ---- statements

bool TXQuery::QueryInfoDue() const
{
    // On SQL Server the database name tells the target, elsewhere the user, as a schema belongs to
    // a user. The system database and DDL statements get no query information.
    const QString target = DataBaseType() == dtMsSQL ? DataBaseName() : UserName();
    return AsciiUpper(target) != SystemDatabase && !DDLStatement;
}

// Puts the query information in front of a change statement if the connection does not carry it
// yet. ExecuteStatement must follow, as it consumes the two pending values set here.
QString TXQuery::WithInformation(const QString& statement)
{
    pendingQueryInfoValue_.reset();
    const auto* session = Session();
    if (!session || !QueryInfoDue())
        return statement;
    if (!connection_)
        AcquireConnection();
    const QString text = session->GetExecutedSQLInfo(Log());
    const QString information = session->Trnk(text);
    // The connection still has this information from an earlier statement, so the bare statement
    // is enough.
    if (connection_->Connected() && connection_->queryInfo == information)
        return statement;
    pendingQueryInfo_ = information;
    // On SQL Server the text goes as a parameter, so that the block stays one text whatever the information.
    if (session->DataBaseType() == dtMsSQL && DataBaseType() == dtMsSQL) {
        // The text answers the "?" in the block and must therefore be the first value sent.
        pendingQueryInfoValue_ = LiteralParameterText(text);
        return WithQueryInfo(QStringLiteral("?"), statement, dtMsSQL, dtMsSQL);
    }
    return WithQueryInfo(information, statement, session->DataBaseType(), DataBaseType());
}

void TXQuery::ExecuteStatement(const QString& statement, const NamedParameters& parameters)
{
    if (!connection_)
        AcquireConnection();
    std::vector<platform::db::Parameter> values;
    // One place more than the caller's values, for the query information.
    values.reserve(parameters.size() + 1);
    // The query information's text is the block's first marker.
    if (auto information = std::exchange(pendingQueryInfoValue_, std::nullopt))
        values.push_back({Variant(*information), platform::db::ColumnType::VarChar});
    for (const auto& [name, parameter] : parameters)
        values.push_back(parameter);
    const QString text = PrepareProviderSQL(IsItWorkPlace(), DataBaseType() != dtMsSQL, UpperSQL(statement));
    // The trace text is built only while tracing is on, sparing the work for ordinary statements.
    const auto* session = Session();
    // The session holds the information the statement sent once the statement ran; after a failure it is not
    // known, and the next statement sends it again.
    const QString information = std::exchange(pendingQueryInfo_, QString());
    try {
        TracedRun(*connection_, TraceOpen, text, values,
                  session && session->TraceOn() ? ParameterTraceText(values) : QString());
    } catch (...) {
        connection_->queryInfo.clear();
        throw;
    }
    // Empty means that no information went with this statement, so what the connection is known to
    // hold stays unchanged.
    if (!information.isEmpty())
        connection_->queryInfo = information;
}

void TXQuery::ExecuteChange(const QString& statement, const NamedParameters& parameters)
{
    // Stored before the run, so that the error message and later readers see the text including
    // the information block.
    lastExecuted_ = WithInformation(statement);
    try {
        ExecuteStatement(lastExecuted_, parameters);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, lastExecuted_);
    }
}

void TXQuery::FetchLastRecordId()
{
    const auto* session = Session();
    // Both ways of asking are bound to the database session that did the insert, which is why the
    // query's own connection is used below. Other database types return without a value.
    const TDataBaseType type = session ? session->DataBaseType() : DataBaseType();
    QString statement;
    if (type == dtMsSQL)
        statement = QStringLiteral("SELECT @@identity");
    else if (type == dtOracle)
        statement = QStringLiteral("SELECT ") + SequenceName.trimmed() + QStringLiteral(".CURRVAL FROM DUAL");
    else
        return;
    // A reader of its own, so that provider_ stays null as after any change statement.
    TVorelkADOQuery reader;
    reader.Set_xqADOConnection(connection_);
    try {
        reader.RecSQL(statement);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, statement);
    }
    // Without a row LastRecordId keeps its earlier value.
    if (reader.Navigate(foCurrent) && !reader.CurrentRow().empty())
        LastRecordId = static_cast<int>(reader.CurrentRow().front().ToInt());
}

} // namespace data
