#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIPanel.h"

#include <optional>
#include <string>

namespace Varkoss {

/// The player's name, gold, diamonds, level and experience, following the profile while the
/// run lasts once made.
class PlayerInfoPanel : public GameBase::UI::UIPanel {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Panels/PlayerInfoPanel"};

    Engine::Ref<Engine::UI::Text> NameText;
    Engine::Ref<Engine::UI::Text> GoldText;
    Engine::Ref<Engine::UI::Text> DiamondText;
    Engine::Ref<Engine::UI::Text> PlayerLevelText;
    Engine::Ref<Engine::UI::Slider> PlayerExpSlider;
    Engine::Ref<Engine::SceneObject> LevelInfo;
    Engine::Ref<Engine::SceneObject> NameInfo;
    Engine::Ref<Engine::SceneObject> ReturnBtn;

    void Awake() override;

    /// Queue the lobby's look (level and name) or the garage's (a return control instead), as
    /// a one-frame task on the queue after the UI animations' queue.
    void ShowLevelAndName();
    void HideLevelAndName();

    void OnNameChange(const std::optional<std::string>& name);
    void OnGoldChange(const int& gold);
    void OnDiamondChange(const int& diamond);
    void OnPlayerLevelChange(const int& level);
    void OnPlayerExpChange(const int& exp);

    template <class V> void VisitFields(V& v) {
        v("NameText", NameText);
        v("GoldText", GoldText);
        v("DiamondText", DiamondText);
        v("PlayerLevelText", PlayerLevelText);
        v("PlayerExpSlider", PlayerExpSlider);
        v("LevelInfo", LevelInfo);
        v("NameInfo", NameInfo);
        v("ReturnBtn", ReturnBtn);
    }

private:
    static Engine::Routine ChangeStatus(Engine::Ref<PlayerInfoPanel> self, bool showReturn);
};

} // namespace Varkoss
