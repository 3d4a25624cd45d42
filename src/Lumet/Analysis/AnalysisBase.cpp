/*
 * Builds the full parameter list for an event given as a flat name, value list.
 */
#include "Lumet/Analysis/AnalysisBase.h"

#include "Lumet/Analysis/AnalysisManager.h"
#include "Lumet/Analysis/AnalysisUtil.h"

namespace Lumet::Analysis {

void AnalysisBase::Event(const std::string& eventID, const std::vector<AnalysisValue>& args) {
    std::vector<AnalysisValue> list{
        "UserID",    AnalysisManager::UserID(),    "RegisterTime",    AnalysisManager::RegisterTime(),
        "EventTime", AnalysisManager::EventTime(), "RegisterVersion", AnalysisManager::RegisterVersion(),
    };
    list.insert(list.end(), args.begin(), args.end());
    // The map overload is virtual, so an overriding sender receives the finished pairs from here.
    Event(eventID, AnalysisUtil::ParamToDic(list));
}

} // namespace Lumet::Analysis
