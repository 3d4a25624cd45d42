#pragma once
#include "GameBase/Util/NrbfGraph.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace GameBase::Util {

/// The saved form of a .NET generic list (List<T>): members `_items` (the backing array, as
/// long as the capacity), `_size` (entries in use) and `_version` (changes made).
class NrbfList {
public:
    /// The List<T> layout; `listName` is its full type name, `itemsType` the type of `_items`.
    static NrbfClassInfo Layout(std::string listName, NrbfMemberType itemsType);
    /// The capacity a list reaches when `count` entries are added one by one (0, 4, 8, 16...).
    static size_t CapacityAfterAdds(size_t count);
    /// A list object of `count` entries over `items` (its capacity may exceed `count`), as if
    /// filled by that many Adds.
    static NrbfObject* New(NrbfGraph& graph, const NrbfClassInfo* layout, NrbfObject* items, size_t count);

    /// The entries in use of a decoded list: the first `_size` elements of `_items`. nullopt
    /// when the object does not have the list shape or `_size` does not fit the array.
    static std::optional<std::span<const NrbfValue>> Entries(const NrbfObject& list);
};

} // namespace GameBase::Util
