#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace GameBase {

/// A broadcast key: a string, or a value of some enumeration. The key's type is part of it, so
/// GameEvent 1 and 1 of another enumeration never meet, nor does either meet a string.
struct EventKey {
    std::type_index type;
    std::variant<int64_t, std::string> value;

    EventKey(const char* name) : type(typeid(std::string)), value(std::string(name)) {}
    EventKey(std::string name) : type(typeid(std::string)), value(std::move(name)) {}
    template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
    EventKey(E e) : type(typeid(E)), value(static_cast<int64_t>(e)) {}

    bool operator==(const EventKey& o) const { return type == o.type && value == o.value; }
};

} // namespace GameBase
