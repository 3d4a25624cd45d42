#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Text.h"
#include "GameBase/LocalAsset.h"
#include "GameBase/UI/UIWindow.h"

namespace Varkoss {

/// A small badge window with the player's level as a plain number, following the profile.
class PlayerLevelUI : public GameBase::UI::UIWindow {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Windows/PlayerLevelUI"};

    Engine::Ref<Engine::UI::Text> levelText;

    void Awake() override;
    void OnLevelChange(int level);

    template <class V> void VisitFields(V& v) {
        UIWindow::VisitFields(v);
        v("levelText", levelText);
    }
};

} // namespace Varkoss
