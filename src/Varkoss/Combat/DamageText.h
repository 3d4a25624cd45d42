#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Engine/Resources/Template.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Varkoss/Entity/CreatureDock.h"

#include <glm/glm.hpp>
#include <memory>

namespace Varkoss {

class CreatureDock;
class CreatureHealthModule;

/// A floating damage number on the battle screen: follows its creature's world position (and
/// stays where the creature was last seen once it is gone), rises and fades over its lifetime.
/// Spawned from the battle pool, one template per hurt type.
class DamageText : public Engine::Component {
public:
    /// Template path of a hurt type: this prefix + the type in decimal.
    static constexpr const char* PATH_PREFIX = "Prefab/UI/Items/GameUI/DamageText";

    Engine::Ref<Engine::UI::Text> damageText;
    /// The creature's dock followed; reads null once it is destroyed.
    Engine::Ref<CreatureDock> target;
    /// World point the text sits over.
    glm::vec3 pos{0.0f};
    /// Seconds of rise and fade after ShowDamage.
    float showTime = 0.8f;
    /// Screen pixels risen over showTime.
    float risePixels = 60.0f;
    /// Screen pixels between the columns a burst over one creature is spread over.
    float spreadPixels = 30.0f;

    /// Writes the number; no allocation for the usual sizes.
    void SetDamage(int damage);
    /// Starts following the module's creature from its current position.
    void ShowDamage(CreatureHealthModule* module);
    /// The column of this number among the creature's recent ones (the creature counts them):
    /// numbers shown a tenth of a second apart sit side by side rather than in one stack.
    void SetSpread(int shownIndex);
    /// Seconds since ShowDamage; negative before it.
    float Age() const { return m_age; }
    /// The template of a hurt type through the resource manager's cache; null when it does not load.
    static std::shared_ptr<Engine::Template> GetObj(int type);
    /// What the battle screen does on "OnHurt": spawns the number of that hurt type from the
    /// battle pool under `layer`, sets it, places it at the creature and queues it there. Null
    /// when the template does not load. The pool owns the text; it returns itself when done.
    static DamageText* Spawn(CreatureHealthModule& module, int hurt, int hurtType,
                             Engine::SceneObject* layer);
    /// Whether a number over `world` could be seen: within the main camera's view or a little
    /// beyond its edge (it may drift in while it shows). True when there is no camera.
    static bool OnScreen(const glm::vec3& world);

    void OnEnable() override;
    void LateUpdate() override;

    template <class V> void VisitFields(V& v) {
        v("damageText", damageText);
        v("showTime", showTime);
        v("risePixels", risePixels);
    }

private:
    float m_age = -1.0f;
    bool m_hasTarget = false;
    float m_spreadX = 0.0f;
    /// The canvas it sits on, looked up once per showing rather than every frame.
    Engine::Ref<Engine::UI::Canvas> m_canvas;
};

} // namespace Varkoss
