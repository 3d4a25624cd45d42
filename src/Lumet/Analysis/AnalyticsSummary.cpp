/*
 * Tallies event names from the JSON-lines files that the two analytics sinks leave in a folder.
 * Read runs CountSink once per sink, passing the key under which that sink stores its event name,
 * and CountSink has CountFile add up the current file and then the numbered older ones. One
 * unreadable counter runs through both sinks, so it does not tell which of them held a bad line.
 */
#include "Lumet/Analysis/AnalyticsSummary.h"

#include "Lumet/SDK/AppAnalytics.h"
#include "Lumet/SDK/AppEvents.h"
#include "Lumet/SDK/EventFileWriter.h"

#include <fstream>
#include <map>
#include <string>

namespace Lumet::Analysis {

namespace {

// The current file and every older one the writer kept; stops at the first gap.
void CountFile(const std::filesystem::path& file, const char* nameKey, std::map<std::string, int>& counts,
               int& unreadable) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions turned off, text that is not JSON comes back as a discarded value, so a
        // cut-off line costs only itself.
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains(nameKey) ||
            !json[nameKey].is_string()) {
            ++unreadable;
            continue;
        }
        ++counts[json[nameKey].get<std::string>()];
    }
}

nlohmann::ordered_json CountSink(const std::filesystem::path& file, const char* nameKey, int& unreadable) {
    std::map<std::string, int> counts;
    CountFile(file, nameKey, counts, unreadable);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(SDK::EventFileWriter::RotatedName(file, n), ec); ++n)
        CountFile(SDK::EventFileWriter::RotatedName(file, n), nameKey, counts, unreadable);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The map yields its names sorted and ordered_json keeps insertion order, so the result is
    // sorted too.
    for (const auto& [name, count] : counts)
        out[name] = count;
    return out;
}

} // namespace

AnalyticsSummary AnalyticsSummary::Read(const std::filesystem::path& folder) {
    AnalyticsSummary summary;
    summary.counts["app-analytics"] =
        CountSink(folder / SDK::AnalyticsApp::FILE_NAME, "event", summary.unreadableLines);
    summary.counts["app-events"] =
        CountSink(folder / SDK::AppEvents::FILE_NAME, "name", summary.unreadableLines);
    return summary;
}

} // namespace Lumet::Analysis
