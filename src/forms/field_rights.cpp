/*
 * Turns a shared rights record into a number for the sender and back into the record for the grid
 * that answers. The handle refers to the record weakly, so the sender's shared_ptr must stay alive
 * until the message is answered.
 */
#include "forms/field_rights.h"

#include "platform/ui/handles.h"

namespace forms {

std::int32_t FieldRightsHandle(const std::shared_ptr<TFieldRights>& rights)
{
    return platform::ui::HandleOf(platform::ui::THandleKind::FieldRights, platform::ui::TLiveRef::Weak(rights));
}

void AnswerFieldRights(QWidget& grid, std::function<std::int32_t(const TFieldRights&)> apply)
{
    platform::ui::SetMessageAnswer(
        grid, FieldRightsMessage, [apply = std::move(apply)](std::int32_t wParam, std::int32_t) -> std::int32_t {
            const auto* rights =
                platform::ui::ObjectOfHandle<TFieldRights>(platform::ui::THandleKind::FieldRights, wParam);
            if (!rights)
                return 0;
            // A copy: the record may go while the grid applies it.
            return apply(TFieldRights(*rights));
        });
}

} // namespace forms
