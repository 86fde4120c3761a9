// The server's errors: a number, state and severity as SQL Server reports them, and the SQLSTATE of each number.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tsql {

// Numbers that the server raises, named where code refers to them.
namespace msg {
constexpr int SyntaxError = 102;
constexpr int IncorrectSyntax = 156;
constexpr int NestedTooDeeply = 191;
constexpr int InvalidObject = 208;
constexpr int InvalidColumn = 207;
constexpr int AmbiguousColumn = 209;
constexpr int ConversionFailed = 245;
constexpr int DateSyntax = 241;
constexpr int DateOutOfRange = 242;
constexpr int MustDeclare = 137;
constexpr int AlreadyDeclared = 134;
constexpr int SubqueryRows = 512;
constexpr int NullNotAllowed = 515;
constexpr int ExplicitIdentity = 544;
constexpr int ForeignKey = 547;
constexpr int DuplicateIndexKey = 2601;
constexpr int DuplicateKey = 2627;
constexpr int ObjectExists = 2714;
constexpr int DatabaseExists = 1801;
constexpr int FolderReadOnly = 3906; // the data folder or its files cannot be written
constexpr int DiskFull = 1105;
constexpr int DatabaseMissing = 911;
constexpr int LoginFailed = 18456;
constexpr int CannotDrop = 3701;
constexpr int IndexMissing = 3703;
constexpr int ConstraintMissing = 3728;
constexpr int ColumnExists = 2705;
constexpr int IndexExists = 1913;
constexpr int PrimaryKeyExists = 1779;
constexpr int CommitWithoutBegin = 3902;
constexpr int RollbackWithoutBegin = 3903;
constexpr int ColumnCount = 213;
constexpr int NotGrouped = 8120;
constexpr int DivideByZero = 8134;
constexpr int Overflow = 8115;
constexpr int NumericConversion = 8114;
constexpr int Truncated = 8152;
constexpr int LockTimeout = 1222;
constexpr int Deadlock = 1205;
constexpr int UnknownFunction = 195;
constexpr int UnknownProcedure = 2812;
constexpr int TooManyArguments = 8144;
constexpr int MissingArgument = 201;
constexpr int UserError = 50000;
constexpr int NotSupported = 40000;
// The server's own: a wait for a lock that the waiting thread's other connection holds.
constexpr int WaitsOnOwnThread = 40001;
constexpr int DatabaseDamaged = 5172;
constexpr int InvalidName = 15151;
constexpr int InternalError = 8630;
// Raised by the compiler.
constexpr int AggregateInWhere = 147;
constexpr int AmbiguousTable = 8154;
constexpr int ArgumentCount = 174;
constexpr int ArgumentRange = 189;
constexpr int AssignAndRetrieve = 141;
constexpr int BadTypeLength = 2716;
constexpr int ColumnTwice = 264;
constexpr int ConversionNotAllowed = 529;
constexpr int DateAddOverflow = 517;
constexpr int DateDiffOverflow = 535;
constexpr int DateStyle = 281;
constexpr int EmptyName = 1038;
constexpr int FewerSelected = 120;
constexpr int FewerValues = 109;
constexpr int IdentityRequired = 545;
constexpr int InvalidEscape = 506;
constexpr int InvalidFloat = 3623;
constexpr int InvalidOperand = 8117;
constexpr int LeftRightLength = 536;
constexpr int MoreSelected = 121;
constexpr int MoreValues = 110;
constexpr int NestedAggregate = 130;
constexpr int NoColumnName = 8155;
constexpr int NoTable = 263;
constexpr int NotACondition = 4145;
constexpr int OrderByNotSelected = 104;
constexpr int OrderByPosition = 108;
constexpr int SubqueryColumns = 116;
constexpr int SubstringLength = 537;
constexpr int TooFewArguments = 313;
constexpr int TooManyRows = 10738;
constexpr int UnboundName = 4104;
constexpr int UnionColumns = 205;
constexpr int UnknownServer = 7202;
constexpr int UnknownDatePart = 155;
constexpr int UnknownType = 2715;
constexpr int UnknownUserFunction = 4121;
constexpr int UpdateIdentity = 8102;
constexpr int ViewDerivedField = 4406;
constexpr int ViewNotUpdatable = 4405;
constexpr int WindowPlace = 4108;
} // namespace msg

// The SQLSTATE that a client sees for a message number.
std::string SqlStateOf(int number);

// An error that stops the statement: what the client receives as one diagnostic record.
class Error : public std::runtime_error {
public:
    Error(int number, std::string text, int severity = 16, int state = 1);
    int Number() const { return number_; }
    int Severity() const { return severity_; }
    int State() const { return state_; }
    const std::string& Text() const { return text_; }
    std::string SqlState() const { return SqlStateOf(number_); }

private:
    int number_;
    int severity_;
    int state_;
    std::string text_;
};

// Runtime functions inside SQLite report errors as "tsql:<number>:<text>", which the executor turns back into
// an Error.
std::string RuntimeErrorText(int number, std::string_view text);
bool ParseRuntimeError(std::string_view message, int& number, std::string& text);

} // namespace tsql
