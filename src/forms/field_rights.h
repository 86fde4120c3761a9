// Field rights: the form tells its grids by window message which columns the user may see and change. The
// message carries the number of a field-rights record from the handle table, never its address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace forms {

// The window message of the field rights; its WParam is the number of a `TFieldRights`.
constexpr std::int32_t FieldRightsMessage = 1101;

// The rights of one column: its position among the grid's columns, whether it may be changed and be seen.
struct TFieldRights {
    int Position = 0;
    bool Enabled = true;
    bool Visible = true;
};

// The number that the record is sent under: the same while the record lives, nothing once it is gone.
std::int32_t FieldRightsHandle(const std::shared_ptr<TFieldRights>& rights);

// Makes `grid` answer the message: the record of the number in WParam goes to `apply`, whose result is the
// answer. A number that names no live field-rights record gives 0 and applies nothing. What `apply` raises goes
// to the sender.
void AnswerFieldRights(QWidget& grid, std::function<std::int32_t(const TFieldRights&)> apply);

} // namespace forms
