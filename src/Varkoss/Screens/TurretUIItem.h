#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIAnimation.h"
#include "GameBase/EventManager.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/UI/UIElement.h"
#include "Varkoss/Data/TurretData.h"

#include <memory>
#include <optional>

namespace Varkoss {

class ClassicMode;

/// One turret button of the battle screen: a tap places a turret of its record on the car for
/// tool boxes (ClassicMode.AddTurret). After a placement it cools down for the longer of the
/// game's shared spawn cooldown and the record's own; a placement from another button puts it on
/// the shared one. A shorter cooldown never cuts a longer one. Greyed while cooling down, while
/// the car is full or while the tool boxes do not reach its cost.
class TurretUIItem : public GameBase::UI::UIElement, public GameBase::IDeclaresEventHandlers {
public:
    static constexpr GameBase::ResourceAttribute Resource{"Prefab/UI/Items/GameUI/TurretItem"};
    /// Appended to the record's showSprite for the small kind icon.
    static constexpr const char* ICON_SUFFIX = "_icon";

    Engine::Ref<Engine::UI::Image> border;
    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Text> cost;
    Engine::Ref<Engine::UI::Image> turretImg;
    std::shared_ptr<Engine::Sprite> borderDisabled;
    std::shared_ptr<Engine::Sprite> borderEnabled;
    Engine::Ref<Engine::UI::Slider> coldDown;
    /// The glow shown while a tap would place a turret.
    Engine::Ref<Engine::UI::UIAnimation> highLight;
    /// The record the button places; empty until SetTurretInfo.
    std::optional<TurretData> turretData;

    /// Places turrets of this record from now on: cost, pictures, tool-box binding; the
    /// cooldown is cleared and its length set to the record's coldDown.
    void SetTurretInfo(const TurretData& record);
    /// The tool boxes held: the border shows whether they reach the cost.
    void OnToolBoxChange(const int& num);
    /// The button: ignored while cooling down; else places a turret and, when one was placed,
    /// cools down for max(spawnTurretColdDown, the record's coldDown).
    void OnClick();
    /// A turret of another type was placed: the shared spawn cooldown.
    void OnSpawnTurret(const GameBase::EventParams& param);
    /// A record of the new level: taken when it is of this button's type.
    void OnUpgrade(const GameBase::EventParams& param);
    /// Cools down for `seconds` from now, unless a longer cooldown already runs.
    void SetColdDown(float seconds);

    /// Battle-clock time before which taps are ignored.
    float NextSpawnTime() const { return m_nextSpawnTime; }
    /// Length of the current cooldown, seconds.
    float ColdDownLength() const { return m_coldDown; }
    /// Whether the button is cooling down now (clock ≤ next spawn time).
    bool IsColdDown() const;
    /// Whether the pictures are drawn grey now and whether the highlight shows, as of the last frame.
    bool IsGrey() const { return m_grey; }
    bool IsHighLight() const { return m_highLight; }
    /// The button component on this object (the control to press), or null.
    Engine::UI::Button* GetButton() const { return m_button.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override;

    template <class V> void VisitFields(V& v) {
        v("border", border);
        v("icon", icon);
        v("cost", cost);
        v("turretImg", turretImg);
        v("borderDisabled", borderDisabled);
        v("borderEnabled", borderEnabled);
        v("coldDown", coldDown);
        v("highLight", highLight);
    }

private:
    void BindToolBox();
    void UnbindToolBox();
    void ShowState(bool grey, bool highLight);

    float m_nextSpawnTime = 0.0f;
    int m_resource = 0;
    float m_coldDown = 0.0f;
    bool m_grey = false;
    bool m_highLight = false;
    Engine::Ref<Engine::UI::Button> m_button;
    int m_clickListener = 0;
    /// The mode whose tool boxes are bound (to unbind from the same one).
    ClassicMode* m_boundMode = nullptr;
    std::shared_ptr<Engine::Material> m_grayMat;
};

} // namespace Varkoss
