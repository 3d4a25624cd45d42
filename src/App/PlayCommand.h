#pragma once
#include "App/CommandLine.h"
#include "Engine/Platform/DataFolderLock.h"

#include <optional>

namespace App {

/// `varkoss [--headless] [--frames N] [--screenshot FILE] [--demo-scene NAME]`: the game in a
/// window, headless (one JSON line at the end), or rendered offscreen to a PNG. Returns the exit code.
int RunPlay(const Options& options);

/// What every program that plays the game does before it starts: the settings it cannot run
/// without are checked, and the data folder (--data-dir or the default) is taken for this
/// process. Returns the exit code to stop with (2 broken settings, 1 the folder is another's, with
/// one line on stderr), or nothing to go on; keep `lock` as long as the game runs.
std::optional<int> ClaimGame(const Options& options, Engine::DataFolderLock& lock);

} // namespace App
