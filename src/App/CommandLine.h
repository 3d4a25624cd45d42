#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace App {

/// What `varkoss` was asked to do.
struct Options {
    enum class Command { Play, Sim, ProfileDump, ProfileLoad, AnalyticsSummary, Help };
    Command command = Command::Play;
    bool headless = false;
    /// --no-analytics: no event is sent anywhere, no analytics file is written.
    bool noAnalytics = false;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    std::optional<std::string> demoScene;
    /// A UI script to play (play only).
    std::optional<std::string> uiScript;
    /// Window (or offscreen picture) size in pixels, from --size WxH.
    std::optional<std::pair<int, int>> size;
    // sim
    std::optional<int> level;
    int battles = 1;
    /// --seeds A-B: a balance run of seeds A to B, --jobs worker processes, --summary totals.
    std::optional<std::pair<uint64_t, uint64_t>> seeds;
    std::optional<int> jobs;
    bool summary = false;
    // profile load
    std::string profileFile;
};

struct ParseResult {
    std::optional<Options> options; ///< set when the command line is valid
    std::string error;              ///< one line, when it is not
};

/// Parses argv (without the program name). --data-dir and --seed go before or after a subcommand.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();

} // namespace App
