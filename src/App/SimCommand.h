#pragma once
#include "App/CommandLine.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace App {

/// What one autopilot battle came to: the JSON line `varkoss sim` prints.
struct SimResult {
    int level = 0;
    uint64_t seed = 0;
    bool win = false;
    bool timedOut = false; ///< hit the battle-time cap; reported as "lose"
    int waves = 0;         ///< cleared in this battle
    int kills = 0;
    int toolBoxes = 0; ///< collected in this battle
    int gold = 0;      ///< paid by the summary
    /// Successful casts in this battle by skill type.
    std::map<int, int> skillCasts;
    uint64_t frames = 0;
    double battleSeconds = 0.0;
    double wallSeconds = 0.0;

    /// One line of JSON, keys in the documented order.
    std::string ToJsonLine() const;
};

/// One autopilot battle of a level, headless (or offscreen when `screenshot` is set, saving
/// frame `screenshotFrame` of the battle to that PNG and stopping there). The data folder must
/// already be set. Seeds the engine's random source with `seed` first.
struct SimBattle {
    int level = 1;
    uint64_t seed = 0;
    /// Battle-time cap, seconds.
    double maxBattleSeconds = 20.0 * 60.0;
    std::optional<std::filesystem::path> screenshot;
    uint64_t screenshotFrame = 0;
    /// Screen size of the battle (and of its screenshot), pixels: a phone held upright by default.
    int screenWidth = 720;
    int screenHeight = 1280;
    /// False sends no analytics event (--no-analytics).
    bool analytics = true;

    /// False (with a one-line reason in `error`) when the battle could not start.
    bool Run(SimResult& result, std::string& error) const;
};

/// `varkoss sim --level ID --seed S [--battles N] [--data-dir DIR]`: plays N battles with the
/// autopilot, battle b with seed S + b, and prints one JSON line per battle to `out`. Without
/// --data-dir it plays on a new default profile in a temporary folder (removed afterwards), so
/// the player's own save is never touched; the battles of one run share that profile. Returns
/// the exit code (2 for an unknown level).
int RunSim(const Options& options, std::ostream& out);

/// `--screenshot FILE --frames N` with `sim`: plays a sim battle offscreen, saves frame N (600
/// without --frames) and prints one JSON line naming the file. Returns the exit code.
int RunScreenshotBattle(const Options& options, std::ostream& out);

/// With no display to open a window on: says so in one line on `err` and plays one autopilot
/// battle headless (level 1 unless --level), printing its JSON line on `out`.
int RunNoDisplayFallback(const Options& options, std::ostream& out, std::ostream& err);

} // namespace App
