// Cell formulas: A1 references and ranges, arithmetic, comparison, "&" and a few functions, with cycles found.
#pragma once

#include "platform/exceptions.h"

#include <QString>

namespace reports::sheet {

class Sheet;

// A formula text that does not parse.
class EFormulaError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EFormulaError"); }
};

struct FormulaValue {
    enum class Kind { Number, Text, Bool, Error };
    Kind kind = Kind::Number;
    double number = 0;
    QString text; // the text, or the error's name ("#DIV/0!", "#VALUE!", "#NAME?", "#REF!", "#CYCLE!")

    static FormulaValue Number(double value) { return {Kind::Number, value, {}}; }
    static FormulaValue Text(QString value) { return {Kind::Text, 0, std::move(value)}; }
    static FormulaValue Bool(bool value) { return {Kind::Bool, value ? 1.0 : 0.0, {}}; }
    static FormulaValue Error(QString name) { return {Kind::Error, 0, std::move(name)}; }
};

// Checks a formula (without its leading "="); raises EFormulaError with the place where it fails.
void CheckFormula(const QString& formula);

// The value of the formula cell at (row, col) of the sheet, or of an empty or plain cell as a formula sees it.
FormulaValue CellValue(const Sheet& sheet, int row, int col);

} // namespace reports::sheet
