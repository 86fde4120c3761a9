// The kinds of message dialog the form prepares, and the common message that titles each.
#pragma once

#include <QString>
#include <cstdint>

namespace forms {

struct MessageDialogInfo {
    std::int32_t defaultMessage = 0;
    std::uint8_t kind = 0; // 0 to 6
    QString text;
    std::int32_t key = 0;
    bool lastKind = false; // kind 6
};

// The message of a dialog kind; `fallback` for a kind outside the table.
int DialogKindMessageNo(int fallback, int kind);
void SetDialogKind(MessageDialogInfo& info, std::uint8_t kind);

} // namespace forms
