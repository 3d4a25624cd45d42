#pragma once
#include "GameBase/MonoSingleton.h"
#include "Varkoss/Guide/GuideStep.h"

#include <memory>

namespace Varkoss {

/// Runs the tutorial: the steps of the guide table in order from the profile's `curGuideIndex`,
/// one transition a frame (None → Ready → Guiding → Finish → the next step), whatever the game
/// state. A finished step sends "Guide" with its record id and moves the index on (saved with
/// the profile's next save); past the end of the table, or at a record type without a step, the
/// manager's object goes and no guide runs for the rest of the run.
class GuideManager : public GameBase::MonoSingleton<GuideManager> {
public:
    /// StartGuide at the profile's index; the game controller calls it once at start-up.
    void InitGuide();
    /// The step of the guide record at `index`; none outside the table (the manager goes).
    void StartGuide(int index);
    /// "Guide" with the step's id, the profile's index + 1, StartGuide there.
    void FinishCurGuide();
    /// Does nothing.
    void Next() {}

    /// While the current step is Ready or Guiding.
    bool IsGuiding() const;
    /// The current step, or null.
    GuideStep* CurGuide() const { return m_curGuide.get(); }

    /// The manager of this run if one exists, else null; makes none.
    static GuideManager* Existing();
    /// Installs InitGuide as the game controller's guide start for this run.
    static void InstallHook();

    void Update() override;
    void OnDestroy() override;

private:
    /// Drops the guide: no step, the manager's component goes.
    void End();

    std::unique_ptr<GuideStep> m_curGuide;
};

} // namespace Varkoss
