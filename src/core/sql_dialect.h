// The dialect pieces of SQL text for SQL Server and Oracle: literals, NULL replacement, substrings, names.
// Every helper reads the running session's database type at the moment of the call.
#pragma once

#include "core/field_types.h"
#include "platform/date_time.h"

#include <QString>

namespace core {

QString EscapeSingleQuotes(const QString& S);
// The text as an SQL string literal; every text value put into SQL goes through it.
QString Trnk(const QString& S);
QString DBNull();
QString DBNullConstant();
QString DBOwnerPrefix();
QString DBConcatOp();
QString DBEmptyValue(TFieldType FieldType, bool UseChr0);
QString DBIsNullExpr(const QString& Expr, TFieldType FieldType);
// Expr, or Replacement (an SQL text) where Expr is NULL.
QString IsNullSQL(const QString& Expr, const QString& Replacement);
QString DBValueStr(const QString& Text, TFieldType FieldType, bool UseChr0);
QString DBSubString(const QString& Expr, int Start, int Len);
// A table of another database; the central currency table of a redenominated company is YTLDOVIZ.
QString CrossDBTableName(const QString& DBName, const QString& Table);
QString DBUpperCase(const QString& S);
int DBCompareText(const QString& A, const QString& B);
QString DBDateFormat();
// The date in the database's format, without quotes; empty for no date (D <= 0).
QString DBDateStr(platform::TDateTime D);
QString DBDateLiteral(bool WithTime, platform::TDateTime D);
// A number in the database's decimal notation; a whole number gets ".0".
QString DBFloatStr(double X);
// The statement as it is handed to the database: work-place wrapping, then the character rule.
QString PrepareProviderSQL(bool WorkPlace, bool Plain, const QString& SQL);
// Trims S and, unless the connection translates characters itself, writes the six Turkish letters whose
// Unicode code differs from their code-page 1254 code with that code.
QString WideToDBTurkish(const QString& S);
// The inverse of WideToDBTurkish's replacement, for texts that come back from such a connection.
QString DBTurkishToWide(const QString& S);
// Whether texts sent to the database get the code-page replacement of WideToDBTurkish.
bool DBTurkishReplacementOn();

// The work-place wrapping of a statement; the data layer installs it. Without one the text stays as it is.
using WorkPlaceWrapper = QString (*)(bool WorkPlace, bool Plain, const QString& SQL);
void SetWorkPlaceWrapper(WorkPlaceWrapper wrapper);

} // namespace core
