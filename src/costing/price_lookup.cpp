/*
 * Finds a stock's list price for a date, a customer or price group and a price number by building
 * a query on STOKFIAT and reading its rows. The entry function gathers its parameters into one
 * request and, by a session setting, passes it to a simple or a detailed lookup. The simple one
 * chooses between the customer's procedure, the group statement and the normal price list
 * statement, and takes one row. The detailed one can also filter by branch and hand back all rows.
 * Both give 0 when no row is found, and a statement that fails to open counts as no price.
 */
#include "costing/price_lookup.h"

#include "core/sql_dialect.h"
#include "core/switches.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <QStringList>

namespace costing {

namespace {

// The switch that hands the simple lookup to the customer's own procedure.
const QString CustomerProcedureSection = QStringLiteral("FATURA");
const QString CustomerProcedureKey = QStringLiteral("QVXFIATGETIR");
// The switch under which the simple lookup joins the customer table whatever it is given.
const QString GroupPricesSection = QStringLiteral("STOKFIAT");
const QString GroupPricesKey = QStringLiteral("FIYATGRUBU");

// Filled by position in StokFiyatGetir, so a field added or moved here must be added or moved
// there too.
struct Request {
    QChar marker;
    QString code;
    QString customer;
    platform::TDateTime date;
    std::int16_t priceNumber;
    QString group;
    bool directGroup;
    QString customerTable;

    // An empty code and the placeholder code both count as no customer.
    bool CustomerGiven() const { return !customer.isEmpty() && customer != PlaceholderCustomer; }
    // Asking for the direct group without naming one falls back to the customer rules.
    bool GroupDirectly() const { return directGroup && !group.isEmpty(); }
};

QString CustomerTable(bool alternative)
{
    return alternative ? QStringLiteral("CASABITTEK") : QStringLiteral("CASABIT");
}

// The rows of the customer's price group, or the rows without a group when the customer has none.
QString CustomerGroupLine(const QString& table)
{
    // The second half is needed because in SQL a NULL group never equals another NULL: a customer
    // without a group would otherwise match no row, not even the prices without a group.
    return QStringLiteral("AND ((") + table + QStringLiteral(".FIYATGRUBU=STOKFIAT.FIYATGRUBU)OR") +
           QStringLiteral("(((") + table + QStringLiteral(".FIYATGRUBU IS NULL)or(") + table +
           QStringLiteral(".FIYATGRUBU=") + core::Trnk(QString()) +
           QStringLiteral("))AND(STOKFIAT.FIYATGRUBU IS NULL)))");
}

QStringList ValidityLines(platform::TDateTime date)
{
    // Both ends are included, and a row without an end date stays valid from its start on.
    return {QStringLiteral("AND STOKFIAT.BASTAR <= ") + QuotedDate(date),
            QStringLiteral("AND ((STOKFIAT.BITTAR Is Null) Or (STOKFIAT.BITTAR >= ") + QuotedDate(date) +
                QStringLiteral("))")};
}

// Several rows can be valid on one date. Of prices starting on 1 January and 1 March, a request
// for 15 March meets the March one first.
const QString NewestFirst = QStringLiteral("Order By StokFiat.BasTar Desc");

// The price list statement up to its ordering; the branch line only when a branch is given.
QStringList PriceListStatement(const Request& request, const int* branch)
{
    const QString& table = request.customerTable;
    // Selects the columns of STOKFIAT alone, since the joined customer table has a FIYATGRUBU of
    // its own.
    QStringList lines{QStringLiteral("SELECT STOKFIAT.* FROM STOKFIAT")};
    // The table is joined under the same test as the branch below that names it. Joined without
    // that condition, it would repeat each price once per customer.
    if (!request.GroupDirectly() && request.CustomerGiven())
        lines << QStringLiteral(",") + table;
    lines << QStringLiteral("WHERE STOKFIAT.STOKKODU=") + core::Trnk(request.code)
          << QStringLiteral("AND STOKFIAT.A_S=") + core::Trnk(QString(request.marker));
    if (request.GroupDirectly()) {
        lines << QStringLiteral("AND STOKFIAT.fiyatgrubu=") + core::Trnk(request.group);
    } else if (request.CustomerGiven()) {
        lines << QStringLiteral("AND ") + table + QStringLiteral(".CARI_KOD=") + core::Trnk(request.customer)
              << CustomerGroupLine(table);
    } else {
        // With neither a group nor a customer, only the prices that belong to no group apply.
        lines << QStringLiteral("AND(STOKFIAT.FIYATGRUBU IS NULL)");
    }
    lines += ValidityLines(request.date);
    // Rows with branch -1 are accepted next to the branch asked for: branch 3 gets the rows of 3
    // and of -1.
    if (branch)
        lines << QStringLiteral("AND ((STOKFIAT.SUBE_KODU=") + QString::number(*branch) +
                     QStringLiteral(") Or(STOKFIAT.SUBE_KODU=-1))");
    return lines;
}

// The simple lookup's statement when every price is kept per group: the customer table is joined whatever the
// call is given.
QStringList GroupPriceStatement(const Request& request)
{
    const QString& table = request.customerTable;
    QStringList lines{QStringLiteral("SELECT STOKFIAT.* FROM STOKFIAT")};
    if (!request.GroupDirectly())
        lines << QStringLiteral(",") + table;
    lines << QStringLiteral("WHERE STOKFIAT.STOKKODU=") + core::Trnk(request.code)
          << QStringLiteral("AND STOKFIAT.A_S=") + core::Trnk(QString(request.marker));
    if (request.GroupDirectly()) {
        lines << QStringLiteral("AND STOKFIAT.fiyatgrubu=") + core::Trnk(request.group);
    } else {
        // A customer takes precedence over a group. A group given without directGroup selects
        // customers of that group, and the prices then follow through the group match below.
        if (request.CustomerGiven())
            lines << QStringLiteral("AND ") + table + QStringLiteral(".CARI_KOD=") + core::Trnk(request.customer);
        else if (!request.group.isEmpty())
            lines << QStringLiteral("AND ") + table + QStringLiteral(".fiyatgrubu=") + core::Trnk(request.group);
        lines << CustomerGroupLine(table);
    }
    lines += ValidityLines(request.date);
    return lines;
}

QStringList CustomerProcedureStatement(const Request& request)
{
    // The first element is an SQL comment, so the lines must be joined by line breaks; joined by
    // blanks, the EXEC would become part of the comment.
    return {QStringLiteral("-- SELECT "),
            QStringLiteral("EXEC QVXFIATGETIR ") + QStringList{core::Trnk(request.code), core::Trnk(request.customer),
                                                               core::Trnk(QString(request.marker)),
                                                               core::Trnk(request.group), QuotedDate(request.date)}
                                                       .join(QLatin1Char(','))};
}

// The price of the current row by the price number: 0 counts as 1, a number beyond 4 selects none.
double RowPrice(const data::TXQuery& query, std::int16_t number)
{
    if (number == 0)
        number = 1;
    // Number 3 reads FIYAT3, while 5 gives 0 without asking for a column that the names FIYAT1 to
    // FIYAT4 do not cover.
    if (number < 1 || number > 4)
        return 0;
    return query.FieldByName(QStringLiteral("FIYAT") + QString::number(number)).AsFloat();
}

// Reads the current row into the result and the out values.
double ReadRow(const data::TXQuery& query, std::int16_t number, int& currency, double& fourth)
{
    // The fourth price and the currency are set whatever the number, even when the price itself is
    // 0 because the number selects none. Each source, the customer's procedure included, must
    // therefore deliver FIYAT4 and FIYATDOVIZTIPI.
    const double price = RowPrice(query, number);
    fourth = query.FieldByName(QStringLiteral("FIYAT4")).AsFloat();
    currency = static_cast<int>(query.FieldByName(QStringLiteral("FIYATDOVIZTIPI")).AsInteger());
    return price;
}

double SimpleLookup(const Request& request, int& currency, double& fourth)
{
    fourth = 0;
    if (ValuationSession().Fiat_Sistemi() != QLatin1Char('E'))
        return 0;
    QStringList lines;
    // The customer's procedure goes before the group switch, and its statement gets no ordering:
    // the first row it returns is the price.
    if (core::PrgParamBool(CustomerProcedureSection, CustomerProcedureKey))
        lines = CustomerProcedureStatement(request);
    else if (core::PrgParamBool(GroupPricesSection, GroupPricesKey))
        lines = GroupPriceStatement(request) << NewestFirst;
    else
        lines = PriceListStatement(request, nullptr) << NewestFirst;
    data::TXQuery query;
    try {
        query.SetSQL(lines.join(QLatin1Char('\n')));
        query.Open();
    } catch (...) {
        // A company without the customer's procedure, or without a price list, simply has no price.
        return 0;
    }
    // Without a row the currency keeps the caller's value, while the fourth price has already been
    // set to 0.
    return query.Eof() ? 0 : ReadRow(query, request.priceNumber, currency, fourth);
}

double DetailedLookup(const Request& request, int branch, int& currency, double& fourth, std::vector<TFiyatObje>* list)
{
    double price = 0;
    try {
        data::TXQuery query;
        // A branch of -1 means no branch filter, so the statement gets a null pointer and leaves
        // the line out.
        query.SetSQL(
            (PriceListStatement(request, branch != -1 ? &branch : nullptr) << NewestFirst).join(QLatin1Char('\n')));
        query.Open();
        for (; !query.Eof(); query.Next()) {
            price = ReadRow(query, request.priceNumber, currency, fourth);
            // Without a list the first row, the one with the latest start, is the answer. With a
            // list the loop reads on, and each row overwrites the result and the out values.
            if (!list)
                break;
            TFiyatObje row;
            row.Fiyat = price;
            row.YapKod = query.FieldByName(QStringLiteral("YAPKOD")).AsString();
            row.OlcuBr = static_cast<int>(query.FieldByName(QStringLiteral("OLCUBR")).AsInteger());
            row.SubeKodu = static_cast<int>(query.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger());
            row.DovTip = currency;
            list->push_back(row);
        }
    } catch (...) {
        // The lookup never fails its caller: what was read before the error stands.
    }
    return price;
}

} // namespace

double StokFiyatGetir(QChar A_S, const QString& StokKodu, const QString& CariKodu, platform::TDateTime Tarih,
                      std::int16_t FiyatNo, int& DovizTipi, const QString& GrupKodu, double& DorduncuFiyat,
                      bool DirektGrup, bool AlternatifCariTablosu, int Sube, std::vector<TFiyatObje>* Liste)
{
    const erp::TG_VClass& session = ValuationSession();
    // Returns before anything is written, so the currency, the fourth price and the list stay as
    // passed in.
    if (session.Fiat_Sistemi() != QLatin1Char('E'))
        return 0;
    const Request request{A_S,     StokKodu, CariKodu,   Tarih,
                          FiyatNo, GrupKodu, DirektGrup, CustomerTable(AlternatifCariTablosu)};
    // The simple lookup gets neither Sube nor Liste: there a branch has no effect and the list
    // receives no rows.
    if (session.Detay_Fiyat_Listesi() != QLatin1Char('E'))
        return SimpleLookup(request, DovizTipi, DorduncuFiyat);
    return DetailedLookup(request, Sube, DovizTipi, DorduncuFiyat, Liste);
}

} // namespace costing
