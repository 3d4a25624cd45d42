#pragma once
#include "GameBase/Util/NrbfGraph.h"
#include "Varkoss/Progress/Player.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Varkoss {

/// Maps the profile to and from its saved object graph (and so the saved text), and to and
/// from the JSON of `varkoss profile dump/load`.
///
/// The graph is laid out as the reference writer lays it out: a `Varkoss.Player` class record
/// with the 29 members in order; each EventValue its own object with one member "Value"; the
/// lists as List<T> objects with the capacity and version that one Add per entry gives, empty
/// lists sharing one empty backing array per element type.
///
/// Decoding is tolerant where writers differ (library names, versions in type names, member
/// order, record order) and strict about shape: a root that is not a Player or a member of a
/// wrong type gives null. A member the stream lacks, or a null observable-value holder, keeps
/// the new-profile default; a null list reads as empty; null bag entries are dropped.
class PlayerCodec {
public:
    /// The library the game's own types are saved under.
    static constexpr const char* LIBRARY_NAME =
        "Varkoss, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static GameBase::Util::NrbfGraph ToGraph(const Player& player);
    /// The profile in the graph, or null when the graph does not hold a Player.
    static std::unique_ptr<Player> FromGraph(const GameBase::Util::NrbfGraph* graph);

    /// The raw MS-NRBF stream (not complemented).
    static std::vector<std::uint8_t> ToStream(const Player& player);
    static std::unique_ptr<Player> FromStream(std::span<const std::uint8_t> stream);
    /// The saved text of the preference store (stream, complement, Base64).
    static std::string ToText(const Player& player);
    /// The profile in a saved text; null when it does not decode to a Player.
    static std::unique_ptr<Player> FromText(std::string_view text);

    /// The 29 fields by name, in saved order; pairs as [key, value], items as [id, num],
    /// floats as the shortest decimal that reads back to the same single.
    static nlohmann::ordered_json ToJson(const Player& player);
    /// A profile from JSON of that shape. Fields not given keep the new-profile defaults.
    /// Unknown fields, wrong types and values outside their range are refused: null, with
    /// `error` naming the field and the problem.
    static std::unique_ptr<Player> FromJson(const nlohmann::json& json, std::string& error);
    /// FromJson of a JSON text; also refuses text that is not JSON.
    static std::unique_ptr<Player> FromJsonText(std::string_view text, std::string& error);
};

} // namespace Varkoss
