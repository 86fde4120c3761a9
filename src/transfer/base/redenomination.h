// Currency redenomination: the divisor, the SQL expressions that divide an amount column, the per-table map of
// columns to expressions, and the fixed list of tables and columns that the new-year copy converts in place.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace transfer {

// How a divided amount is rounded.
enum class Rounding : short { Plain = -1, Round = 0, Truncate = 1, RoundUp = 2, Divide = 3 };

// 1,000,000; 5,000 under the Azerbaijani conversion.
double YTLBolen();
// S in upper case; on Oracle every " ISNULL" becomes " NVL".
QString IsNullToNVL(const QString& S);
// Fld unchanged while redenomination is off; otherwise Fld divided and rounded by Kind (an unknown kind rounds
// up, as RoundUp does).
QString YTLExpression(const QString& Fld, short Kind);

// The amount columns of one table that a copy divides: each column name with its expression.
class TYTLColumn {
public:
    // Nothing for an empty Fld; without YTLFld the column's plain division. The expression is fixed when the
    // column is added, so a map filled while redenomination is off maps each column to itself.
    void AddYTLCol(const QString& Fld, const QString& YTLFld = {});
    // The expression of a mapped column (a table qualifier before the first "." is ignored), else Fld as given;
    // Fld unchanged while redenomination is off.
    QString GetYTLFld(const QString& Fld) const;
    void Clear();

private:
    QStringList FCol;
    QStringList FYTLCol;
};

// One table that the new-year copy converts in place, with its SET list written for the divisor 1000000.
struct TYTLTablolar {
    QString Name;
    QString SetCol;
    QString Whr;
};

// The 44 tables in their order.
const std::vector<TYTLTablolar>& YTLTablolar();
// The UPDATE that converts one of them in the database of the prefix: the session's ISNULL spelling and the
// divisor of YTLBolen.
QString YTLTableStatement(const TYTLTablolar& table, const QString& targetPrefix);

} // namespace transfer
