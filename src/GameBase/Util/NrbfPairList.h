#pragma once
#include "GameBase/Util/NrbfGraph.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace GameBase::Util {

/// A string pair; either side may be null, as in the saved form.
using NrbfStringPair = std::pair<std::optional<std::string>, std::optional<std::string>>;

/// The saved form of a List<KeyValuePair<string, string>> (the custom key/value list).
class NrbfPairList {
public:
    /// The graph the reference writer builds for a list filled by one Add per pair.
    static NrbfGraph ToGraph(const std::vector<NrbfStringPair>& pairs);
    /// The pairs, or nullopt when the graph's root is not such a list.
    static std::optional<std::vector<NrbfStringPair>> FromGraph(const NrbfGraph* graph);
};

} // namespace GameBase::Util
