#pragma once
#include "GameBase/Util/NrbfGraph.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace GameBase::Util {

/// Reads an MS-NRBF stream into an object graph. The bytes are outside input (a saved profile
/// the player can edit), so the reader trusts nothing: it accepts only the records the game's
/// graphs use (header, libraries, class records with member types, ClassWithId, strings,
/// member references, nulls and null runs, primitive and single-dimension arrays, MessageEnd),
/// checks every length and count against the bytes left and against fixed budgets, limits how
/// deeply records nest, and resolves references forward and backward only once the whole
/// stream is read. Anything else gives no graph: it never crashes, allocates without bound
/// or loops.
///
/// It does not depend on id values, record order, library names or the versions inside type
/// names; those are the writer's business. Interpreting the graph is the caller's job.
class NrbfReader {
public:
    /// Largest stream accepted.
    static constexpr size_t MAX_STREAM_BYTES = 16u << 20;
    /// Most member values and array elements in one stream, all objects together.
    static constexpr size_t MAX_VALUES = 1u << 20;
    /// Deepest nesting of records written in place (structs inside structs or arrays).
    static constexpr int MAX_DEPTH = 32;

    /// The graph, or null when the bytes are not a well-formed stream of supported records.
    /// `error` (optional) receives a short reason with the byte offset.
    static std::unique_ptr<NrbfGraph> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

} // namespace GameBase::Util
