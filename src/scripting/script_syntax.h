// The syntax tree of a script and the parser that builds it from the text. Names are kept in upper case, as
// scripts name things without letter case, beside the written form for messages.
#pragma once

#include "scripting/script_value.h"

#include <QString>
#include <memory>
#include <vector>

namespace scripting {

enum class Operator {
    Imp,
    Eqv,
    Xor,
    Or,
    And,
    Not,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Is,
    Concat,
    Add,
    Subtract,
    Mod,
    IntDivide,
    Multiply,
    Divide,
    Negate,
    Power
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum class Kind { Literal, Name, Member, WithObject, New, Me, Unary, Binary, Paren, Missing };
    Kind kind = Kind::Literal;
    int line = 0;
    int column = 0;
    int height = 1; // the longest road from here to a leaf, which evaluating and freeing the node follow
    Value literal;
    QString name; // upper case
    QString written;
    Operator op = Operator::Add;
    ExprPtr left; // the object of a member, the operand
    ExprPtr right;
    bool hasArguments = false;
    std::vector<ExprPtr> arguments;
};

struct Stmt;
using Block = std::vector<std::unique_ptr<Stmt>>;

struct DimItem {
    QString name;
    bool isArray = false;
    std::vector<ExprPtr> bounds;
};

struct CaseClause {
    std::vector<ExprPtr> values;                           // empty for Case Else
    std::vector<std::pair<Operator, ExprPtr>> comparisons; // Case Is > 3
    Block body;
};

struct Stmt {
    enum class Kind {
        Assign,
        Set,
        Call,
        Dim,
        ReDim,
        Erase,
        Const,
        If,
        Select,
        For,
        ForEach,
        Do,
        While,
        Exit,
        With,
        OnErrorResumeNext,
        OnErrorGoto0,
        Nothing
    };
    enum class ExitKind { Do, For, Sub, Function, Property };
    Kind kind = Kind::Nothing;
    int line = 0;
    int column = 0;
    ExprPtr target;
    ExprPtr value;
    std::vector<DimItem> dims;
    bool preserve = false;
    std::vector<std::pair<ExprPtr, Block>> branches; // If and ElseIf
    Block elseBody;
    std::vector<CaseClause> cases;
    QString variable; // For, For Each, Const
    ExprPtr from, to, step;
    Block body;
    bool conditionFirst = true; // Do While ... Loop
    bool until = false;
    ExitKind exitKind = ExitKind::Do;
    std::vector<std::pair<QString, ExprPtr>> constants;
};

struct Parameter {
    QString name;
    bool byRef = true;
};

struct Procedure {
    enum class Kind { Sub, Function, PropertyGet, PropertyLet, PropertySet };
    Kind kind = Kind::Sub;
    QString name;
    QString written;
    bool isPublic = true;
    bool isDefault = false;
    std::vector<Parameter> parameters;
    std::vector<QString> locals; // every name a Dim declares in the body: local from the procedure's start
    Block body;
    int line = 0;
    bool optionExplicit = false; // of the code that declared it
};

struct ClassField {
    QString name;
    bool isPublic = false;
    bool isArray = false;
    std::vector<int> bounds;
};

struct ClassDef {
    QString name;
    QString written;
    std::vector<ClassField> fields;
    std::vector<std::shared_ptr<Procedure>> procedures;
};

struct Program {
    bool optionExplicit = false;
    Block body;
    std::vector<std::shared_ptr<Procedure>> procedures;
    std::vector<std::shared_ptr<ClassDef>> classes;
};

// Parses a whole script, or one expression when `expression` is set. A compile error is thrown as a
// ScriptError with its line and column (from 1); nesting deeper than the stack allows is error 28.
std::shared_ptr<Program> ParseScript(const QString& text, bool expression = false);

// An operator applied to its operands, with the coercions of the language: Null propagates (but not through
// `&`), whole numbers widen from Integer to Long to Double rather than overflow.
Value ApplyOperator(Operator op, const Value& left, const Value& right);
Value ApplyUnary(Operator op, const Value& operand);
// -1, 0 or 1; `text` compares texts without letter case.
int CompareValues(const Value& left, const Value& right, bool text = false);

} // namespace scripting
