#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace GameBase::Util {

class NrbfObject;

/// One member value or array element of an object graph: null (monostate), a primitive, a
/// string or an object. Strings and objects are owned by their NrbfGraph; the same pointer in
/// two places is the same instance (written once, then referred to).
using NrbfValue = std::variant<std::monostate, bool, std::int32_t, float, const std::string*, NrbfObject*>;

inline bool IsNull(const NrbfValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

} // namespace GameBase::Util
