// Keyed typed arrays and their block format.
#include "reports/vrn_array.h"

#include "platform/code_page.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace reports {

namespace {

using platform::Variant;
using platform::VariantType;

// Automation variant type codes of the 16-byte records.
constexpr std::uint16_t VtEmpty = 0;
constexpr std::uint16_t VtI4 = 3;
constexpr std::uint16_t VtR8 = 5;
constexpr std::uint16_t VtCy = 6;
constexpr std::uint16_t VtDate = 7;
constexpr std::uint16_t VtBstr = 8;
constexpr std::uint16_t VtBool = 11;
constexpr std::uint16_t VtI8 = 20;
// A variant record keeps its type code in the first two bytes and its value from byte 8 on; the
// bytes left over stay zero.
constexpr int VariantRecordSize = 16;
// Written after every index of a key, so that the indexes "1", "23" and "12", "3" do not run
// together into the same key.
const QChar KeySeparator(27);
// A block that begins with this UTF-16 text is of a layout we do not read.
const QString UnreadableBlockMark = QStringLiteral("VER5.0.2");

// Being noreturn, it lets Array() dereference its iterator straight after the check.
[[noreturn]] void NoArray()
{
    throw platform::Exception(QStringLiteral("No array found"));
}

QString IdText(const Variant& id)
{
    return id.ToString();
}

} // namespace

// StrSize decides the record layout for the array's whole life: -1 gives 16-byte variant records,
// any other value gives text fields of that many bytes.
TVrnVarArray::TVrnVarArray(const Variant& InitialVal, int StrSize)
    : core::TRecordTree(static_cast<std::uint16_t>(StrSize == -1 ? VariantRecordSize : StrSize)), initial_(InitialVal),
      strSize_(StrSize)
{
    // Only the initial value is checked. SetValue still accepts a text into an array of variant
    // records and keeps it in texts_.
    if (InitialVal.Type() == VariantType::Text && StrSize == -1)
        throw platform::Exception(QStringLiteral("String size must be set for string data type"));
}

// The result has to be exactly RecordSize() bytes long, since SetValue copies that many without
// looking at the length.
QByteArray TVrnVarArray::Encode(const Variant& value) const
{
    if (strSize_ != -1) {
        QByteArray bytes = platform::EncodeCodePage(value.ToString().left(strSize_), platform::CodePage::Windows1254);
        // The first cut counts characters, this one counts bytes. With a size of 5, "Ali" becomes
        // three bytes and two zeros; a text of five characters fills the field and has no
        // terminator.
        bytes = bytes.left(strSize_);
        bytes.append(QByteArray(strSize_ - bytes.size(), '\0'));
        return bytes;
    }
    QByteArray record(VariantRecordSize, '\0');
    std::uint16_t vt = VtEmpty;
    char* data = record.data() + 8;
    switch (value.Type()) {
    case VariantType::Bool: {
        vt = VtBool;
        qToLittleEndian<std::int16_t>(value.ToBool() ? -1 : 0, data);
        break;
    }
    case VariantType::Int: {
        const std::int64_t n = value.ToInt();
        // 2147483647 is still written in four bytes, 2147483648 takes eight. Decode turns both
        // into the same integer type, so callers see no difference.
        if (n >= INT32_MIN && n <= INT32_MAX) {
            vt = VtI4;
            qToLittleEndian<std::int32_t>(static_cast<std::int32_t>(n), data);
        } else {
            vt = VtI8;
            qToLittleEndian<std::int64_t>(n, data);
        }
        break;
    }
    case VariantType::Double:
        vt = VtR8;
        qToLittleEndian<double>(value.ToDouble(), data);
        break;
    case VariantType::Decimal:
        vt = VtCy;
        // Currency is an integer of ten-thousandths: 12.34567 is stored as 123457 and read back as
        // the double 12.3457, so digits past the fourth are rounded away.
        qToLittleEndian<std::int64_t>(static_cast<std::int64_t>(std::llround(value.ToDouble() * 10000)), data);
        break;
    case VariantType::Date:
        vt = VtDate;
        qToLittleEndian<double>(value.ToDate().Value(), data);
        break;
    case VariantType::Text:
        // A record holds no text; the value lives beside it and a block carries the kind alone.
        vt = VtBstr;
        break;
    // Other kinds keep the empty code and a zeroed value, which Decode returns as an empty
    // variant.
    default: break;
    }
    qToLittleEndian<std::uint16_t>(vt, record.data());
    return record;
}

Variant TVrnVarArray::Decode(const void* record) const
{
    const auto* bytes = static_cast<const char*>(record);
    if (strSize_ != -1) {
        const QByteArray raw(bytes, strSize_);
        // The padding ends the text; without a zero byte the whole field is the text.
        const int end = raw.indexOf('\0');
        return platform::DecodeCodePage(end < 0 ? raw : raw.left(end), platform::CodePage::Windows1254);
    }
    const char* data = bytes + 8;
    switch (qFromLittleEndian<std::uint16_t>(bytes)) {
    case VtBool: return qFromLittleEndian<std::int16_t>(data) != 0;
    case VtI4: return static_cast<long long>(qFromLittleEndian<std::int32_t>(data));
    case VtI8: return static_cast<long long>(qFromLittleEndian<std::int64_t>(data));
    case VtR8: return qFromLittleEndian<double>(data);
    case VtCy: return qFromLittleEndian<std::int64_t>(data) / 10000.0;
    case VtDate: return platform::TDateTime(qFromLittleEndian<double>(data));
    // The empty text only tells GetValue the kind, which then looks the real text up in texts_.
    case VtBstr: return QString();
    default: return Variant();
    }
}

// Reading a key that was never set returns the initial value and adds no record. A text record
// with no entry in texts_ reads as an empty text.
Variant TVrnVarArray::GetValue(const QString& Key)
{
    if (!FindRecord(Key))
        return initial_;
    const Variant value = Decode(CurrentRecord());
    if (strSize_ == -1 && value.Type() == VariantType::Text) {
        if (const auto text = texts_.find(Key); text != texts_.end())
            return text->second;
    }
    return value;
}

void TVrnVarArray::SetValue(const QString& Key, const Variant& Value)
{
    // The types must match exactly, with no conversion: under this control an integer is refused
    // by an array whose initial value is a double.
    if (DataTypeControl && Value.Type() != initial_.Type())
        throw platform::Exception(QStringLiteral("OleVariant value must be identical with initial"));
    const QByteArray record = Encode(Value);
    if (FindRecord(Key))
        std::memcpy(CurrentRecord(), record.constData(), RecordSize());
    else
        AddRecord(Key, record.constData());
    if (strSize_ == -1) {
        if (Value.Type() == VariantType::Text)
            texts_[Key] = Value.ToString();
        else
            texts_.erase(Key);
    }
}

// The block is little-endian: a 32-bit count, then for each entry a 32-bit key length, the key, a
// 16-bit record size and the record. One entry with a two-byte key in a variant array takes 4 + 4
// + 2 + 2 + 16 = 28 bytes.
QByteArray TVrnVarArray::GetAllData()
{
    QByteArray block;
    const auto append32 = [&](std::int32_t n) {
        char b[4];
        qToLittleEndian<std::int32_t>(n, b);
        block.append(b, 4);
    };
    // This counts the entries skipped below too, so it is an upper bound; SetAllData also stops
    // where the data ends.
    append32(Count());
    const QByteArray initial = Encode(initial_);
    for (int i = 0; i < Count(); ++i) {
        const core::PNode node = GetNode(i);
        if (!node)
            continue;
        const QByteArray record(static_cast<const char*>(GetRecords(i)), RecordSize());
        // An entry equal to the initial value can be left out, because GetValue gives that value
        // for a missing key anyway.
        if (GetValue(node->Key) == initial_ && record == initial)
            continue;
        const QByteArray key = platform::EncodeCodePage(node->Key, platform::CodePage::Windows1254);
        append32(static_cast<std::int32_t>(key.size()));
        block.append(key);
        char size[2];
        qToLittleEndian<std::uint16_t>(RecordSize(), size);
        block.append(size, 2);
        block.append(record);
    }
    return block;
}

void TVrnVarArray::SetAllData(const QByteArray& Data)
{
    // The old content goes first, so a block that is refused or cut short leaves the array empty
    // or holding just the entries read up to that point.
    Clear();
    if (Data.size() >= 16 &&
        QString::fromUtf16(reinterpret_cast<const char16_t*>(Data.constData()), 8) == UnreadableBlockMark)
        return;
    qsizetype at = 0;
    // Lengths come from the data as signed numbers, so a negative one is refused here before it
    // can move the position backwards.
    const auto has = [&](qsizetype n) { return n >= 0 && at + n <= Data.size(); };
    if (!has(4))
        return;
    const std::int32_t count = qFromLittleEndian<std::int32_t>(Data.constData());
    at = 4;
    for (std::int32_t i = 0; i < count && has(4); ++i) {
        const std::int32_t keyLength = qFromLittleEndian<std::int32_t>(Data.constData() + at);
        at += 4;
        if (!has(keyLength))
            return;
        const QString key = platform::DecodeCodePage(Data.mid(at, keyLength), platform::CodePage::Windows1254);
        at += keyLength;
        if (!has(2))
            return;
        const std::uint16_t size = qFromLittleEndian<std::uint16_t>(Data.constData() + at);
        at += 2;
        // An entry without a record adds nothing, and its key reads as the initial value.
        if (size == 0)
            continue;
        if (!has(size))
            return;
        // A record of another size than this array's is copied as far as both go.
        QByteArray record = Data.mid(at, size);
        at += size;
        record = record.left(RecordSize());
        record.append(QByteArray(RecordSize() - record.size(), '\0'));
        // When a key occurs twice in a block, the first entry wins.
        if (!FindRecord(key))
            AddRecord(key, record.constData());
    }
}

// ---- TVrnArray

QString TVrnArray::GetIndexKey(std::initializer_list<Variant> indexes)
{
    // Indexes count by their text, and their number is part of the key, so entries with one, two
    // and three indexes can share an array.
    QString key;
    for (const Variant& index : indexes)
        key += index.ToString() + KeySeparator;
    return key;
}

TVrnVarArray& TVrnArray::Array(const Variant& ArrayId)
{
    const auto found = arrays_.find(IdText(ArrayId));
    if (found == arrays_.end())
        NoArray();
    return *found->second;
}

void TVrnArray::AddArray(const Variant& ArrayId, const Variant& InitialValue, int StrSize)
{
    const QString id = IdText(ArrayId);
    // A second array under an id is refused and the first keeps its data.
    if (arrays_.count(id))
        throw platform::Exception(QStringLiteral("This array id already added"));
    arrays_.emplace(id, std::make_unique<TVrnVarArray>(InitialValue, StrSize));
}

bool TVrnArray::HasArray(const Variant& ArrayId) const
{
    return arrays_.count(IdText(ArrayId)) > 0;
}

void TVrnArray::SetDataTypeControl(const Variant& ArrayId, bool DataTypeControl)
{
    Array(ArrayId).DataTypeControl = DataTypeControl;
}

Variant TVrnArray::GetVal1(const Variant& ArrayId, const Variant& Index)
{
    return Array(ArrayId).GetValue(GetIndexKey({Index}));
}

Variant TVrnArray::GetVal2(const Variant& ArrayId, const Variant& Index1, const Variant& Index2)
{
    return Array(ArrayId).GetValue(GetIndexKey({Index1, Index2}));
}

Variant TVrnArray::GetVal3(const Variant& ArrayId, const Variant& Index1, const Variant& Index2, const Variant& Index3)
{
    return Array(ArrayId).GetValue(GetIndexKey({Index1, Index2, Index3}));
}

void TVrnArray::SetVal1(const Variant& ArrayId, const Variant& Index, const Variant& Value)
{
    Array(ArrayId).SetValue(GetIndexKey({Index}), Value);
}

void TVrnArray::SetVal2(const Variant& ArrayId, const Variant& Index1, const Variant& Index2, const Variant& Value)
{
    Array(ArrayId).SetValue(GetIndexKey({Index1, Index2}), Value);
}

void TVrnArray::SetVal3(const Variant& ArrayId, const Variant& Index1, const Variant& Index2, const Variant& Index3,
                        const Variant& Value)
{
    Array(ArrayId).SetValue(GetIndexKey({Index1, Index2, Index3}), Value);
}

void TVrnArray::ClearArray(const Variant& ArrayId)
{
    // Empties the array but keeps it registered with its initial value, whereas after ClearAll an
    // id has to be added again before use.
    Array(ArrayId).Clear();
}

void TVrnArray::ClearData()
{
    for (auto& [id, array] : arrays_)
        array->Clear();
}

void TVrnArray::ClearAll()
{
    arrays_.clear();
}

bool TVrnArray::GetArrayData(const Variant& ArrayId, QByteArray& Data)
{
    // An unknown id throws rather than giving false.
    Data = Array(ArrayId).GetAllData();
    return true;
}

void TVrnArray::SetArrayData(const Variant& ArrayId, const QByteArray& Data)
{
    // The block carries neither the initial value nor the string size, so AddArray must have set
    // up the array beforehand.
    Array(ArrayId).SetAllData(Data);
}

} // namespace reports
