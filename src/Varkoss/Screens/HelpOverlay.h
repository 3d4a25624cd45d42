#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "GameBase/UI/UIWindow.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Varkoss {

/// The help card: the keys and the touch controls, over a dark mask. Opened by F1 in a battle
/// (which pauses first) and by the "?" of the pause window; closed by its button, a tap on the
/// mask, F1 or Escape, which leaves the window under it (the pause window) as it was. It builds
/// its own objects under the UI root (it has no template), like the pause stand-in.
class HelpOverlay : public GameBase::UI::UIWindow {
public:
    HelpOverlay() { hasMask = true; }

    /// The lines the card shows, keys first, then touch.
    static const std::vector<std::string>& Lines();

    Engine::Ref<Engine::UI::Button> CloseBtn;

    /// Opens the card (built the first time); null without a UI root.
    static HelpOverlay* Show();
    /// Whether the card is showing now or went away this frame: the window under it then leaves
    /// this frame's keys alone (the Escape that closed the card must not also resume the game).
    static bool Busy();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void OnMaskClick(Engine::PointerEventData& eventData) override;
    void Close() override;

private:
    static void Build(Engine::SceneObject* root);
    int m_clickListener = 0;
    uint64_t m_shownFrame = 0;
    uint64_t m_closedFrame = UINT64_MAX;
};

} // namespace Varkoss
