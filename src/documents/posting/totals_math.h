// The arithmetic the document totals share: a division that raises on a zero divisor and whole days from a
// quotient.
#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <cmath>
#include <cstdint>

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

} // namespace documents
