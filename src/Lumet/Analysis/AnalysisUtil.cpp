#include "Lumet/Analysis/AnalysisUtil.h"

#include "Lumet/Analysis/AnalysisDebug.h"

#include <algorithm>

namespace Lumet::Analysis {

AnalysisParams AnalysisUtil::ParamToDic(const std::vector<AnalysisValue>& args) {
    if (args.size() % 2 != 0) AnalysisDebug::Error("Param should be pair!");
    AnalysisParams map;
    map.reserve(args.size() / 2);
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        std::string name = args[i].Text();
        const bool taken =
            std::any_of(map.begin(), map.end(), [&](const auto& pair) { return pair.first == name; });
        // The identity pairs come first, so a caller's pair of the same name cannot replace them.
        if (taken) {
            AnalysisDebug::Error("Param " + name + " given twice, the first one is kept");
            continue;
        }
        map.emplace_back(std::move(name), args[i + 1]);
    }
    return map;
}

} // namespace Lumet::Analysis
