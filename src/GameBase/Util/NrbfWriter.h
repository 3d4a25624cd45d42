#pragma once
#include "GameBase/Util/NrbfGraph.h"

#include <cstdint>
#include <vector>

namespace GameBase::Util {

/// Writes an object graph as an MS-NRBF stream, record for record as the .NET Framework binary
/// formatter would: one id counter for objects, libraries and structs (negative ids), objects
/// scheduled breadth-first behind MemberReferences, strings in place at their first
/// occurrence, class records reused through ClassWithId, runs of null array elements folded
/// into ObjectNullMultiple256, and a library record just before the first record that needs it.
class NrbfWriter {
public:
    /// The stream bytes; empty when the graph has no root or a value does not fit its declared
    /// type (a fault of the code that built the graph).
    static std::vector<std::uint8_t> Write(const NrbfGraph& graph);
};

} // namespace GameBase::Util
