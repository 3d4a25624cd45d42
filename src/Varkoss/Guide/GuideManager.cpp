/*
 * Runs the tutorial as a chain of steps, one at a time, from the index in the player's profile.
 * Update drives the current step through its Status, and a finished step raises the index and
 * starts the next record. When no record or step class is found, End drops the step and destroys
 * the manager.
 */
#include "Varkoss/Guide/GuideManager.h"

#include "Engine/Core/Log.h"
#include "Lumet/Analysis/AnalysisDefine.h"
#include "Varkoss/Data/GuideSetting.h"
#include "Varkoss/Progress/PlayerDataManager.h"
#include "Varkoss/World/GameAnalytics.h"
#include "Varkoss/World/GuideHook.h"

#include <string>

namespace Varkoss {

// The manager is first asked for when the hook runs, not when it is installed.
void GuideManager::InstallHook() {
    GuideHook::Install([] { GuideManager::Instance()->InitGuide(); });
}

GuideManager* GuideManager::Existing() {
    return HasInstance() ? Instance() : nullptr;
}

void GuideManager::InitGuide() {
    StartGuide(PlayerDataManager::Instance()->PlayerInfo().curGuideIndex);
}

void GuideManager::StartGuide(int index) {
    auto setting = GuideSetting::Asset();
    const GuideData* data = setting ? setting->GetData(index) : nullptr;
    // Reached when the index has no record, as after the last one, or when the setting is not
    // there.
    if (!data) return End();
    m_curGuide = GuideStep::GetStep(*data);
    // A type without a step class ends the guide for this run; the index stays.
    if (!m_curGuide) {
        Engine::Log::Warning("guide record " + std::to_string(data->id) + ": no step for type " +
                             std::to_string(data->type));
        End();
    }
}

void GuideManager::FinishCurGuide() {
    // Read before StartGuide replaces the step that holds it.
    const int id = m_curGuide ? m_curGuide->Data.id : 0;
    using Lumet::Analysis::AnalysisDefine;
    GameAnalytics::Send(AnalysisDefine::EVENT_GUIDE, {{AnalysisDefine::PARAM_TYPE, std::to_string(id)}});
    Player& profile = PlayerDataManager::Instance()->PlayerInfo();
    ++profile.curGuideIndex;
    StartGuide(profile.curGuideIndex);
}

// A step waiting in Check does not count, but one whose Ready keeps failing does: GuideClearTurret
// counts while it waits for its wave.
bool GuideManager::IsGuiding() const {
    return m_curGuide &&
           (m_curGuide->Status == GuideStatus::Ready || m_curGuide->Status == GuideStatus::Guiding);
}

// Makes at most one status change per call, so a step takes at least four updates: Check, Ready,
// DoGuide and Finish. A method that returns false is called again on the next update.
void GuideManager::Update() {
    GuideStep* step = m_curGuide.get();
    if (!step) return;
    switch (step->Status) {
    case GuideStatus::None:
    case GuideStatus::Check:
        if (step->Check()) step->Status = GuideStatus::Ready;
        break;
    case GuideStatus::Ready:
        if (step->Ready()) step->Status = GuideStatus::Guiding;
        break;
    case GuideStatus::Guiding:
        if (step->DoGuide()) step->Status = GuideStatus::Finish;
        break;
    case GuideStatus::Finish:
        // The next step starts in None and is looked at on the next frame.
        if (step->Finish()) FinishCurGuide();
        break;
    }
}

void GuideManager::End() {
    m_curGuide.reset();
    // The manager lives on the application root's object: only its component goes.
    GetSceneObject()->GetRuntime().Destroy(this);
}

// Also covers a manager destroyed without End, so the step's destructor still runs and GuideDrag,
// for one, unhooks itself.
void GuideManager::OnDestroy() {
    m_curGuide.reset();
}

} // namespace Varkoss
