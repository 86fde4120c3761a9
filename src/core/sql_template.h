// A statement written whole with {name} placeholders and its values filled in.
#pragma once

#include <QString>
#include <initializer_list>
#include <span>
#include <utility>

namespace core {

// The statement Text with each {name} replaced by its value; a name left without a value raises, so that no
// placeholder reaches the server. Values are never read as placeholders themselves.
QString Sql(const char* Text, std::initializer_list<std::pair<const char*, QString>> Values);
// The same, for values gathered at run time; the first value of a name counts.
QString Sql(const char* Text, std::span<const std::pair<const char*, QString>> Values);

} // namespace core
