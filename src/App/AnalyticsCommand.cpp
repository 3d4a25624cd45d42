/*
 * Reads the Analytics folder of the chosen or default data directory and prints its event counts
 * to out, with warnings kept on err so they never mix with the JSON.
 */
#include "App/AnalyticsCommand.h"

#include "Engine/Platform/DataFolder.h"
#include "Lumet/Analysis/AnalyticsSummary.h"

#include <ostream>

namespace App {

int RunAnalyticsSummary(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path data =
        options.dataDir ? std::filesystem::path(*options.dataDir) : Engine::DataFolder::Path();
    const auto summary = Lumet::Analysis::AnalyticsSummary::Read(data / "Analytics");
    if (summary.unreadableLines > 0)
        err << "varkoss: " << summary.unreadableLines << " unreadable analytics lines skipped\n";
    out << summary.counts.dump() << "\n";
    // Skipped lines do not change the exit code.
    return 0;
}

} // namespace App
