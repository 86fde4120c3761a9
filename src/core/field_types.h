// The field types of the data sets, as the SQL helpers and the controls tell numbers, dates and texts apart.
#pragma once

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

} // namespace core
