/*
 * Keeps one process-wide table of type descriptions, created on first use, with two indexes by
 * name and by C++ type that point into the same storage.
 */
#include "Engine/Resources/TypeRegistry.h"

#include <deque>

namespace Engine {
namespace {
struct Tables {
    std::deque<TypeInfo> infos; // stable addresses
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
Tables& Get() {
    static Tables tables;
    return tables;
}
} // namespace

// A type registered twice keeps its first entry, and the second name is dropped. The indexes are
// filled from the stored copy because info has been moved from, and returned references survive
// later additions.
const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& t = Get();
    if (auto it = t.byType.find(info.type); it != t.byType.end()) return *it->second;
    t.infos.push_back(std::move(info));
    const TypeInfo* stored = &t.infos.back();
    t.byName[stored->name] = stored;
    t.byType.emplace(stored->type, stored);
    return *stored;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& t = Get();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& t = Get();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(const Component& c) {
    if (const TypeInfo* info = Find(std::type_index(typeid(c)))) return info->name;
    return typeid(c).name();
}

} // namespace Engine
