// A small stock history in the sample company ORNEK (its own stock rows emptied first) and the empty company
// HEDEF as the target, with the session, reports and target that the stock transfers take.
#pragma once

#include "transfer/company_fixture.h"
#include "transfer/stock/stock_transfer_base.h"

#include "support/qt_printers.h"

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace transfer_test {

// Rows as texts, so that a failure shows them plainly.
using Lines = std::vector<std::string>;

class StockFixture : public CompanyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch in the source, ORNEK.
    void Source(const QString& sql) { Exec(QStringLiteral("ORNEK"), sql); }
    void TargetSql(const QString& sql) { Exec(QStringLiteral("HEDEF"), sql); }
    // The target's rows as lines of blank-separated values, numbers without trailing zeros.
    Lines TargetRows(const QString& sql);

public:
    // The target's rows, for helpers outside the fixture.
    using RowsOf = Lines (*)(StockFixture&, const QString&);
    Lines TargetRowsOf(const QString& sql) { return TargetRows(sql); }

protected:
    Lines SourceRows(const QString& sql);

    // A stock card of the source (and of the target), serial-tracked as given.
    void Card(const QString& code, const QString& entrySerial = QStringLiteral("H"),
              const QString& exitSerial = QStringLiteral("H"), double purchasePrice = 0);
    // A movement of the source on a day (yyyymmdd), with its key; Extra is one more column as NAME=VALUE.
    int Movement(const QString& code, const QString& date, const QString& direction, double quantity, double price,
                 int branch = 0, const QString& extra = {});

    const transfer::TargetCompany& Target();
    transfer::stock::StockReports Reports();
    // The base date 31 December 2024 and the transfer date 1 January 2025.
    template <typename Options>
    Options Dated()
    {
        Options options;
        options.PzvBazTar = platform::TDateTime::FromDate(2024, 12, 31);
        options.PzvTar = platform::TDateTime::FromDate(2025, 1, 1);
        return options;
    }

    QStringList errors;
    QStringList progress;
    QStringList questions;
    bool answer = false;

private:
    std::optional<transfer::TargetCompany> target_;
};

} // namespace transfer_test
