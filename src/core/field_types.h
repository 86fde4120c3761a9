// The field types of the data sets, as the SQL helpers and the controls tell numbers, dates and texts apart.
#pragma once

#include "platform/db/driver.h"

namespace core {

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftGuid,
    ftWideMemo
};

// ftSmallint, ftInteger and ftFloat; the other number types count as text here.
constexpr bool IsNumericFieldType(TFieldType type)
{
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftFloat;
}

constexpr bool IsDateFieldType(TFieldType type)
{
    return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime;
}

// The field type of a result column of the database driver.
inline TFieldType FieldTypeOfColumn(platform::db::ColumnType type)
{
    using platform::db::ColumnType;
    switch (type) {
    case ColumnType::Boolean: return TFieldType::ftBoolean;
    case ColumnType::SmallInt: return TFieldType::ftSmallint;
    case ColumnType::Integer: return TFieldType::ftInteger;
    case ColumnType::BigInt: return TFieldType::ftLargeint;
    case ColumnType::Decimal: return TFieldType::ftBCD;
    case ColumnType::Float: return TFieldType::ftFloat;
    case ColumnType::Char: return TFieldType::ftFixedChar;
    case ColumnType::VarChar: return TFieldType::ftString;
    case ColumnType::Text: return TFieldType::ftMemo;
    case ColumnType::DateTime: return TFieldType::ftDateTime;
    case ColumnType::Binary: return TFieldType::ftBlob;
    case ColumnType::Guid: return TFieldType::ftGuid;
    default: return TFieldType::ftUnknown;
    }
}

} // namespace core
