/*
 * Turns a 1-based index into an array position, throwing when it falls outside 1 to count.
 */
#include "erp/integration.h"

#include "platform/exceptions.h"

namespace erp {

std::size_t Slot(std::int8_t index, int count)
{
    if (index < 1 || index > count)
        throw platform::Exception(QStringLiteral("Hatalı sıra numarası."));
    return static_cast<std::size_t>(index - 1);
}

} // namespace erp
