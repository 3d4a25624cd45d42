/*
 * Converts a vector of string pairs to the object graph of a saved list and back. ToGraph adds the
 * two layouts, fills a backing array with one pair object per slot and makes the list object the
 * root. FromGraph goes the other way, checking type names and member shapes as it descends, and
 * gives up on the whole list if one used entry does not fit.
 */
#include "GameBase/Util/NrbfPairList.h"

#include "GameBase/Util/NrbfList.h"
#include "GameBase/Util/NrbfTypeName.h"

namespace GameBase::Util {

namespace {

const std::string& PairName() {
    static const std::string name =
        NrbfTypeName::Generic("System.Collections.Generic.KeyValuePair`2",
                              {NrbfTypeName::System("System.String"), NrbfTypeName::System("System.String")});
    return name;
}

const std::string& ListName() {
    static const std::string name =
        NrbfTypeName::Generic("System.Collections.Generic.List`1", {NrbfTypeName::System(PairName())});
    return name;
}

// The names FromGraph expects once Strip has been applied. They are compared as whole strings, so
// they must match its result character for character.
constexpr const char* STRIPPED_LIST = "System.Collections.Generic.List`1[[System.Collections.Generic."
                                      "KeyValuePair`2[[System.String],[System.String]]]]";
constexpr const char* STRIPPED_PAIR =
    "System.Collections.Generic.KeyValuePair`2[[System.String],[System.String]]";

// Arrays have no class, so they are turned away before Class() is dereferenced. A name that Strip
// gives no result for counts as a mismatch.
bool HasStrippedName(const NrbfObject& object, const char* expected) {
    if (object.IsArray()) return false;
    const auto stripped = NrbfTypeName::Strip(object.Class()->name);
    return stripped && *stripped == expected;
}

// A string member: null or a string; anything else is not our pair.
bool ReadString(const NrbfValue* value, std::optional<std::string>& out) {
    if (!value) return false;
    if (IsNull(*value)) {
        out.reset();
        return true;
    }
    const auto* text = std::get_if<const std::string*>(value);
    if (!text) return false;
    out = **text;
    return true;
}

} // namespace

NrbfGraph NrbfPairList::ToGraph(const std::vector<NrbfStringPair>& pairs) {
    NrbfGraph graph;
    NrbfClassInfo pairLayout;
    pairLayout.name = PairName();
    pairLayout.AddMember("key", NrbfMemberType::String());
    pairLayout.AddMember("value", NrbfMemberType::String());
    // The list holds pairs as structs, so the layout must be marked as one to be written in place
    // inside the array.
    pairLayout.valueType = true;
    const NrbfClassInfo* pair = graph.AddClass(std::move(pairLayout));
    const NrbfClassInfo* list =
        graph.AddClass(NrbfList::Layout(ListName(), NrbfMemberType::SystemClass(PairName() + "[]")));

    // Unused slots hold default pairs (null, null), as the backing array does.
    NrbfObject* items =
        graph.NewArray(NrbfMemberType::SystemClass(PairName()), NrbfList::CapacityAfterAdds(pairs.size()));
    // Each slot gets its own pair object, used or not. Five pairs make 8 slots: 0 to 4 carry the
    // strings, and 5 to 7 keep both members null.
    for (size_t i = 0; i < items->Values().size(); ++i) {
        NrbfObject* entry = graph.NewObject(pair);
        if (i < pairs.size()) {
            // A null side leaves the member null, while an empty string becomes a string instance,
            // so the two stay distinct when read back.
            if (pairs[i].first) entry->SetMember("key", graph.NewString(*pairs[i].first));
            if (pairs[i].second) entry->SetMember("value", graph.NewString(*pairs[i].second));
        }
        items->Values()[i] = entry;
    }
    // Passes the number of pairs, not of slots, so the padding entries are left out when the list
    // is read.
    graph.SetRoot(NrbfList::New(graph, list, items, pairs.size()));
    return graph;
}

std::optional<std::vector<NrbfStringPair>> NrbfPairList::FromGraph(const NrbfGraph* graph) {
    if (!graph || !graph->Root() || !HasStrippedName(*graph->Root(), STRIPPED_LIST)) return std::nullopt;
    const auto entries = NrbfList::Entries(*graph->Root());
    if (!entries) return std::nullopt;
    std::vector<NrbfStringPair> pairs;
    pairs.reserve(entries->size());
    // Covers only the entries in use; padding slots are never examined. Order and duplicate keys
    // are kept as they stand.
    for (const NrbfValue& value : *entries) {
        const auto* entry = std::get_if<NrbfObject*>(&value);
        if (!entry || !HasStrippedName(**entry, STRIPPED_PAIR)) return std::nullopt;
        NrbfStringPair pair;
        // Members are found by name, so their order in the layout does not matter, but a pair
        // lacking either one is refused.
        if (!ReadString((*entry)->Member("key"), pair.first) ||
            !ReadString((*entry)->Member("value"), pair.second))
            return std::nullopt;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

} // namespace GameBase::Util
