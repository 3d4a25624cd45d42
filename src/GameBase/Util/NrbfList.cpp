/*
 * Builds and reads the three-member object that stands for a saved list. Layout fixes the member
 * names that New fills and Entries looks up, so the names must agree across all three. Entries
 * checks the shape before it hands out a view of the used part.
 */
#include "GameBase/Util/NrbfList.h"

#include <bit>

namespace GameBase::Util {

NrbfClassInfo NrbfList::Layout(std::string listName, NrbfMemberType itemsType) {
    NrbfClassInfo layout;
    layout.name = std::move(listName);
    layout.AddMember("_items", std::move(itemsType));
    layout.AddMember("_size", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    layout.AddMember("_version", NrbfMemberType::Primitive(NrbfPrimitive::Int32));
    return layout;
}

size_t NrbfList::CapacityAfterAdds(size_t count) {
    if (count == 0) return 0;
    // Doubling from 4: three entries give 4, five give 8, nine give 16. An exact power of two
    // stays as it is.
    return count <= 4 ? 4 : std::bit_ceil(count);
}

NrbfObject* NrbfList::New(NrbfGraph& graph, const NrbfClassInfo* layout, NrbfObject* items, size_t count) {
    NrbfObject* list = graph.NewObject(layout);
    list->SetMember("_items", items);
    list->SetMember("_size", static_cast<std::int32_t>(count));
    list->SetMember("_version", static_cast<std::int32_t>(count));
    return list;
}

std::optional<std::span<const NrbfValue>> NrbfList::Entries(const NrbfObject& list) {
    const NrbfValue* items = list.Member("_items");
    const NrbfValue* size = list.Member("_size");
    if (!items || !size || !std::holds_alternative<std::int32_t>(*size)) return std::nullopt;
    const std::int32_t count = std::get<std::int32_t>(*size);
    if (count < 0) return std::nullopt;
    // A null backing array is accepted only for a list of no entries.
    if (IsNull(*items)) {
        if (count != 0) return std::nullopt;
        return std::span<const NrbfValue>{};
    }
    const auto* array = std::get_if<NrbfObject*>(items);
    if (!array || !(*array)->IsArray() || static_cast<size_t>(count) > (*array)->Values().size())
        return std::nullopt;
    // With `_size` 5 over 8 slots the span covers the first 5. It borrows the array's storage, so
    // it must not outlive the object.
    return std::span<const NrbfValue>((*array)->Values().data(), static_cast<size_t>(count));
}

} // namespace GameBase::Util
