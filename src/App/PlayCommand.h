#pragma once
#include "App/CommandLine.h"

namespace App {

/// `varkoss [--headless] [--frames N] [--screenshot FILE] [--demo-scene NAME]`: the game in a
/// window, headless (one JSON line at the end), or rendered offscreen to a PNG. Returns the exit code.
int RunPlay(const Options& options);

} // namespace App
