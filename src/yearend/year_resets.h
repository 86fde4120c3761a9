// The new-year copy's resets of the new company: running totals and counters, the company-bound rows of the
// system database carried over, cheque and note number series renumbered, and prices redenominated.
#pragma once

namespace yearend {

class NewYearCopy;

class YearResets {
public:
    explicit YearResets(NewYearCopy& copy) : copy_(copy) {}
    // Each step that fails writes its line to the error log and the next step follows.
    void Run();
    // Prices and design decimals into the new currency.
    void ConvertPrices();

private:
    void ResetTotals();
    void CarrySystemRows();
    void RenumberChequeSeries();

    NewYearCopy& copy_;
};

} // namespace yearend
