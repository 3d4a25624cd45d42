#pragma once
#include "App/CommandLine.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace App {

/// "1-200" → (1, 200); a single number is a range of one. False when it is neither or A > B.
bool ParseSeedRange(const std::string& text, std::pair<uint64_t, uint64_t>& out);
/// One line when --seeds, --jobs or --summary are used wrongly; empty when they are fine.
std::string SimBatchFlagError(const Options& options);

/// `varkoss sim --level ID --seeds A-B [--jobs N] [--summary]`: plays seed A to seed B, each
/// battle exactly as `varkoss sim --level ID --seed S` plays it (its own runtime and a new
/// profile in its own temporary folder), spread over N worker processes (default: the machine's
/// cores). Prints the battles' lines in seed order as they complete and, with --summary, one
/// last line of totals. Returns the exit code (2 when a battle could not be played).
int RunSimBatch(const Options& options, std::ostream& out);

/// The --summary line over battle lines.
std::string SimSummaryLine(const std::vector<std::string>& battleLines, double wallSeconds);

} // namespace App
