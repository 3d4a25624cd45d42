#pragma once
#include "Lumet/Analysis/AnalysisBase.h"

namespace Lumet::Analysis {

/// The sending implementation: each event goes to the app-events SDK (when it is initialised)
/// and to the app-analytics SDK through its host (when there is one).
class AnalysisInstance : public AnalysisBase {
public:
    using AnalysisBase::Event;

    void Init() override;
    void MissionStart(const std::string& mission, MissionType type = MissionType::Unknown) override;
    void MissionCompleted(const std::string& mission) override;
    void Event(const std::string& eventID, const AnalysisParams& map) override;
};

} // namespace Lumet::Analysis
