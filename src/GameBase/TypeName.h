#pragma once
#include <string>
#include <typeinfo>

namespace GameBase {

/// The short name of a type, without namespaces or template arguments ("EventManager").
std::string ShortTypeName(const std::type_info& type);

} // namespace GameBase
