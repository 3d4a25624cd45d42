#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

namespace Lumet::Analysis {

/// What the sinks' files under one folder hold: for each sink, the count of each event name
/// over its file and its rotated older files.
struct AnalyticsSummary {
    /// {"app-analytics": {name: count, …}, "app-events": {name: count, …}}, names sorted.
    nlohmann::ordered_json counts;
    /// Lines that were not an event of that sink's shape (a line cut short by a crash, say).
    int unreadableLines = 0;

    static AnalyticsSummary Read(const std::filesystem::path& folder);
};

} // namespace Lumet::Analysis
