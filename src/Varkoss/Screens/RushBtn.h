#pragma once
#include "Engine/Core/Object.h"
#include "Engine/UI/Image.h"
#include "GameBase/EventManager.h"
#include "GameBase/UI/UIElement.h"

namespace Engine {
struct PointerEventData;
}

namespace Varkoss {

class CarDock;
class CarMoveModule;

/// The rush button of the battle screen: held down, the car rushes (CarMoveModule.Rush, paid in
/// energy); released, the rush ends. Its fill shows the car's energy against the full pool. It
/// takes its own presses, so holding it never steers the car. When a hit is soaked up by the
/// energy (CreatureHealthModule takes damage from it before health) the ring flashes.
class RushBtn : public GameBase::UI::UIElement, public GameBase::IDeclaresEventHandlers {
public:
    /// Filled to energy / full energy.
    Engine::Ref<Engine::UI::Image> btnImg;

    /// Keeps the player's car and follows its energy.
    void OnGameStart(const GameBase::EventParams& param);
    /// A level-up may have put a new car in the old one's place (CarDock.Upgrade): follow it.
    void OnLevelUp(const GameBase::EventParams& param);
    void OnEnergyChange(const float& energy);
    /// "OnHurt": a hurt of the car followed may drain its energy right after.
    void OnHit(const GameBase::EventParams& param);
    /// Seconds a flash lasts, fading back to the ring's own colour.
    static constexpr float FLASH_SEC = 0.35f;
    /// Whether the ring is flashing for a hit it soaked up.
    bool IsFlashing() const { return m_flashLeft > 0.0f; }
    /// The car followed, or null.
    CarDock* PlayerCar() const { return m_playerCar.Get(); }

    void Awake() override;
    void Update() override;
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    /// A hidden button never hears the finger lift: a rush it started ends here.
    void OnDisable() override;
    void OnDestroy() override;
    void DeclareEventHandlers(std::vector<GameBase::DeclaredHandler>& out) override;

    template <class V> void VisitFields(V& v) { v("btnImg", btnImg); }

private:
    void Follow(CarDock* car);
    void Unfollow();
    CarMoveModule* MoveModule() const;

    void ShowFlash();

    Engine::Ref<CarDock> m_playerCar;
    bool m_held = false;
    /// A hurt of the car is being applied: the next drop of energy is that hurt's.
    bool m_hurtPending = false;
    float m_flashLeft = 0.0f;
    Engine::Color m_ringColor = Engine::Color::White();
};

} // namespace Varkoss
