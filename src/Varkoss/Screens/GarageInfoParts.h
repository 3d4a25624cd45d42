#pragma once
#include "Engine/Core/Object.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <memory>
#include <string>

namespace Varkoss {

/// The parts the three detail windows fill alike: fragments, stars, level line and build area.
struct GarageInfoParts {
    static void Show(Engine::SceneObject* obj, bool shown) {
        if (obj) obj->SetActive(shown);
    }
    template <class C> static void Show(const Engine::Ref<C>& c, bool shown) {
        if (C* component = c.Get()) component->GetSceneObject()->SetActive(shown);
    }
    static void Fill(const Engine::Ref<Engine::UI::Image>& image, float amount) {
        if (Engine::UI::Image* i = image.Get()) i->fillAmount = amount;
    }
    /// "LEVEL: n/M" below the top level, else "LV.Max".
    static std::string LevelLine(int level, int maxLevel);
    /// The bag's count of the fragment item against the need, its picture and fill. A need of
    /// 0 reads as full (the count over 0 is no fraction).
    static void Fragments(int fragmentID, int need, const Engine::Ref<Engine::UI::Text>& numText,
                          const Engine::Ref<Engine::UI::Image>& fill,
                          const Engine::Ref<Engine::UI::Image>& img);
    /// Exactly five stars under the parent (its first child the model), `quality` of them filled.
    static void Stars(Engine::SceneObject* parent, int quality, const std::shared_ptr<Engine::Sprite>& filled,
                      const std::shared_ptr<Engine::Sprite>& empty);
    /// "Need:" and what the kind's lock rule asks; `byCar` names a car for rule 1, else a turret.
    static std::string NeedText(int lockType, int lockCoe, bool byCar);
};

} // namespace Varkoss
