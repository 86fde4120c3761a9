// The arithmetic the document totals share: a division that raises on a zero divisor and whole days from a
// quotient.
#pragma once

#include "platform/exceptions.h"

#include "core/number_helpers.h"

#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace documents {

// A / B; a zero divisor raises, so that no infinity reaches a total.
inline double Bol(double A, double B)
{
    if (B == 0)
        throw platform::EZeroDivide();
    return A / B;
}

// The whole days of a quotient, toward zero. The quotient is first taken to 15 significant digits, so that a
// value that is whole in decimals (0.3 x 10) does not lose a day to its binary form.
inline std::int32_t GunKes(double Q)
{
    return static_cast<std::int32_t>(std::trunc(QString::number(Q, 'g', 15).toDouble()));
}

// A share of Total by Part of Whole; nothing of a zero Whole.
inline double Pay(double Part, double Whole, double Total)
{
    return Whole == 0 ? 0 : Part / Whole * Total;
}

// The integer part of a share, taken after rounding to 15 digits so that 0.58 x 100 stays 58.
inline double TamKisim(double Share)
{
    return std::trunc(core::Yuvarla(15, Share));
}

// The amounts of the due-date sections Bolor (up to the first empty one) out of Total: the sections as they
// stand when they add up to Total, else sections 2 to n the whole part of their share and section 1 the rest.
template <std::size_t N>
std::vector<double> BolumPaylari(const std::array<double, N>& Bolor, double Whole, double Total)
{
    std::vector<double> shares;
    const bool exact = std::abs(Whole - Total) <= 0.0001;
    double rest = Total;
    for (std::size_t i = 0; i < N && Bolor[i] != 0; ++i) {
        shares.push_back(exact ? Bolor[i] : (i == 0 ? 0 : TamKisim(Pay(Bolor[i], Whole, Total))));
        if (i > 0)
            rest -= shares.back();
    }
    if (!exact && !shares.empty())
        shares[0] = rest;
    return shares;
}

} // namespace documents
