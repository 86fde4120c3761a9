#include "core/automation_global.h"

#include "core/custom_params.h"
#include "platform/exceptions.h"

namespace core {

namespace {

void CheckLevel(std::int8_t index)
{
    if (index < 1 || index > TAccountRecord::LevelCount)
        throw platform::Exception(QStringLiteral("Hatalı sıra numarası."));
}

} // namespace

std::int8_t TAccountRecord::Get_Levels(std::int8_t index) const
{
    CheckLevel(index);
    return FLevels[static_cast<std::size_t>(index - 1)];
}

void TAccountRecord::Set_Levels(std::int8_t index, std::int8_t value)
{
    CheckLevel(index);
    FLevels[static_cast<std::size_t>(index - 1)] = value;
}

TOdqQlzGlobal::TOdqQlzGlobal()
    : FApprovedVersion(std::make_shared<TApprovedVersion>()), FAccountRecord(std::make_shared<TAccountRecord>()),
      fCustomParams(std::make_shared<TCustomPrm>())
{
}

platform::Variant TOdqQlzGlobal::Get_UnsupportedProperty() const
{
    throw platform::Exception(QStringLiteral("Invalid property for Ondrax - Qelmar bridge"));
}

} // namespace core
