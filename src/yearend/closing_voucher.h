// The closing voucher of the year: for every account with a balance one line on the opposite side, one voucher
// per branch, written into the current company through the voucher procedures.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace data {
class TZQKCall;
}

namespace yearend {

struct ClosingOptions {
    platform::TDateTime kapTar;
    // One line per account and project, currency, reference code; any of them sums the movements.
    bool proje = false;
    bool doviz = false;
    bool enflasyon = false;
    bool referans = false;
    // A line whose amounts are zero is still written when its company-currency amount is not.
    bool fdTutar = false;
    // The branches to close, in order; empty closes the session's branch.
    std::vector<int> branches;
    // A condition over the chart of accounts (MUPLAN), empty for none.
    QString restriction;
};

class ClosingVoucher {
public:
    ClosingVoucher(ClosingOptions options, transfer::Progress progress, transfer::ErrorLog hataYaz);
    ~ClosingVoucher();
    // Checks the user's right for the closing date (a quiet end when refused), then closes each branch in its
    // own transaction; errors of single lines are logged and the run goes on.
    void Run();

private:
    struct Voucher {
        QString fisNo;
        QString month; // two digits
        int branch = 0;
        int sira = 1;
        int aySira = 1;
        bool headerWritten = false;
    };
    struct Line {
        QString hesKod;
        int dovizTip = 0;
        double tutar = 0;
        double miktar = 0;
        double dovizTut = 0;
        QString ba;
        QString projeKodu;
        int firmaDovTip = 0;
        double firmaDovTut = 0;
        QString referans;
    };

    void RunBranch(int branch);
    void MovementPath(Voucher& voucher);
    void InflationPass(Voucher& voucher, const QString& groupColumns);
    void BalancePath(Voucher& voucher);
    // The lines of every account (or group) with a balance and their extension rows, in one statement each, and
    // the header once there is a line; false when the server refused them, with nothing of them left.
    bool WriteBalanceLines(Voucher& voucher, const QString& from, const QString& where, const std::vector<int>& months);
    // The movement path's first lines, or (inflation) its inflation pass after them.
    bool WriteMovementLines(Voucher& voucher, const QString& where, bool inflation);
    // Writes the lines that `lines` gives (HES_KOD, BA, TUTAR, MIKTAR, DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT,
    // REF_KOD, PROJE_KODU) numbered in `order`, and their extension rows: how many, or nothing when refused.
    std::optional<int> WriteLines(Voucher& voucher, const QString& lines, const QString& order);
    void WriteLine(Voucher& voucher, const Line& line);
    void WriteHeader(const Voucher& voucher);
    void WriteExtension(Voucher& voucher);
    void HeaderIfFirst(Voucher& voucher);
    QString RestrictionLine() const;

    ClosingOptions options_;
    transfer::Progress progress_;
    transfer::ErrorLog hataYaz_;
    int fiscalStart_ = 1;
    // The procedure call that writes every header, line and extension row of the run.
    std::unique_ptr<data::TZQKCall> insertQuery_;
};

} // namespace yearend
