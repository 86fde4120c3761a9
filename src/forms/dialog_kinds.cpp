#include "forms/dialog_kinds.h"

namespace forms {

namespace {

constexpr int KindMessages[] = {4756, 188, 5289, 6033, 6032, 6040, 6181};
constexpr int LastKind = 6;

} // namespace

int DialogKindMessageNo(int fallback, int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(KindMessages)))
        return fallback;
    return KindMessages[kind];
}

void SetDialogKind(MessageDialogInfo& info, std::uint8_t kind)
{
    // The process-wide registry of open kinds 0 to 2 belongs to no part of this module; it is not kept here.
    info.kind = kind;
    info.lastKind = kind == LastKind;
}

} // namespace forms
