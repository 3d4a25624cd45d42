#pragma once
#include "App/CommandLine.h"

#include <iosfwd>

namespace App {

/// `varkoss analytics summary [--data-dir DIR]`: prints, as one JSON object, the count of each
/// event name in the two analytics sinks' files under DIR/Analytics (rotated files included).
/// Unreadable lines are skipped and counted on `err`. Returns the exit code.
int RunAnalyticsSummary(const Options& options, std::ostream& out, std::ostream& err);

} // namespace App
