// The opening rows of a stock transfer: movements worked out in C++ (quantities and costs), with the serial lines
// and cell rows that hang on them, written together at the end. Where the database has work tables, the rows go
// into work tables many to an INSERT and then into their tables in one INSERT ... SELECT each: the movements
// through the row query's set-based form (stamped and defaulted as every posted row), the serial lines and cell
// rows joined with their new movements by the work key that each movement carries in L_YEDEK9 until its lines are
// written. Elsewhere, and when the movements' statement is refused, each movement goes alone through the row
// query, its lines after it.
#pragma once

#include "transfer/base/target_company.h"

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace data {
class TXQuery;
}

namespace transfer::stock {

struct OpeningMovement {
    QString stockCode;
    QString variant;
    QString project;
    // G or C.
    QString direction = QStringLiteral("G");
    QString description;
    double quantity = 0;
    double cost = 0;
    // Written with the currency type when currency is set; otherwise both stay 0.
    bool currency = false;
    double currencyCost = 0;
    int currencyType = 0;
    int depot = 0;
    // 0 leaves the branch to the defaults, as an unset column would.
    int branch = 0;
    int marker = 0;
};

struct OpeningSerialLine {
    QString kayitTipi, seriNo, acik1, gcKod, belgeNo, belgeTip, harAcik, yedek1, acik2, acik3;
    double miktar = 0;
    double miktar2 = 0;
    int subeKodu = 0;
    int depot = 0;
    // With the extra columns only (PARTINO, PROJEKOD, DEPINCKEY); empty numbers are NULL.
    bool extra = false;
    QString partiNo, projeKod, depIncKey;
};

struct OpeningCellRow {
    QString cell;
    QString direction;
    QString variant;
    double quantity = 0;
};

class OpeningRows {
public:
    // A movement that the target refused, with the row query's key text and the server's message.
    using Refused = std::function<void(const OpeningMovement&, const QString& key, const QString& message)>;

    OpeningRows(const TargetCompany& target, platform::TDateTime date);

    // Adds a movement; its serial lines and cell rows follow it.
    void AddMovement(OpeningMovement movement);
    void AddSerialLine(OpeningSerialLine line);
    void AddCellRow(OpeningCellRow row);
    bool Empty() const { return movements_.empty(); }

    // Writes what was added and forgets it. A refused movement goes to Refused, and the others are written; without
    // Refused the refusal escapes, leaving the movements written before it.
    void Write(const Refused& refused = {});

private:
    struct Movement {
        OpeningMovement row;
        std::vector<OpeningSerialLine> serialLines;
        std::vector<OpeningCellRow> cellRows;
    };

    void OpenWriter(data::TXQuery& insert) const;
    // False when the movements' statement was refused and Raise is not set: then nothing was written.
    bool WriteTogether(data::TXQuery& insert, bool raise);
    void WriteOneByOne(data::TXQuery& insert, const Refused& refused);
    void PostMovement(data::TXQuery& insert, const Movement& movement);
    std::vector<platform::Variant> MovementValues(const OpeningMovement& row) const;
    // The values of a serial line and a cell row in the order of their own columns.
    static std::vector<platform::Variant> SerialValues(const OpeningSerialLine& line, const QString& stockCode);
    static std::vector<platform::Variant> CellValues(const OpeningCellRow& row, const QString& stockCode);

    const TargetCompany& target_;
    platform::TDateTime date_;
    std::vector<Movement> movements_;
};

} // namespace transfer::stock
