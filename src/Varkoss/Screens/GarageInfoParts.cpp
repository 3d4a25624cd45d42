/*
 * Fills labels, pictures and star rows from the fragment bag and the setting tables. The functions
 * keep no state: each works from its arguments and from the shared managers and assets it looks up
 * at the call. A missing widget, table row or sprite skips just that part, so whatever the widget
 * showed before stays.
 */
#include "Varkoss/Screens/GarageInfoParts.h"

#include "GameBase/ResourceManager.h"
#include "GameBase/Util/SceneObjectExt.h"
#include "Varkoss/Data/CarSetting.h"
#include "Varkoss/Data/ItemSetting.h"
#include "Varkoss/Data/TurretSetting.h"
#include "Varkoss/Progress/ItemManager.h"

namespace Varkoss {

// Uses >= so that a level past the top, or a maximum of 0, also reads as the top level. Level 3 of
// 10 gives a yellow 3 followed by "/10".
std::string GarageInfoParts::LevelLine(int level, int maxLevel) {
    if (level >= maxLevel) return "LV.Max";
    return "LEVEL:<color=\"yellow\"> " + std::to_string(level) + "</color>/" + std::to_string(maxLevel);
}

void GarageInfoParts::Fragments(int fragmentID, int need, const Engine::Ref<Engine::UI::Text>& numText,
                                const Engine::Ref<Engine::UI::Image>& fill,
                                const Engine::Ref<Engine::UI::Image>& img) {
    const int held = ItemManager::Instance()->GetItemNum(fragmentID);
    // The ratio is passed on unclamped: 30 held against a need of 20 sets 1.5, while the label
    // reads "30 / 20".
    Fill(fill, need > 0 ? static_cast<float>(held) / static_cast<float>(need) : 1.0f);
    if (Engine::UI::Text* label = numText.Get())
        label->text = std::to_string(held) + " / " + std::to_string(need);
    auto items = ItemSetting::Asset();
    const ItemData* row = items ? items->GetDataByID(fragmentID) : nullptr;
    if (Engine::UI::Image* image = img.Get(); image && row)
        if (auto sprite = GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(row->imgPath, true))
            image->sprite = sprite;
}

void GarageInfoParts::Stars(Engine::SceneObject* parent, int quality,
                            const std::shared_ptr<Engine::Sprite>& filled,
                            const std::shared_ptr<Engine::Sprite>& empty) {
    if (!parent || parent->ChildCount() == 0) return;
    // Child 0 is the model for the row, which is why a parent without children was turned away
    // above. With quality 3, indices 0 to 2 get the filled sprite and 3 and 4 the empty one.
    SceneObjectExt::CreateChild(parent->GetTransform(), 5, parent->GetChild(0),
                                [&](int i, Engine::SceneObject* child) {
                                    if (auto* image = child->GetComponent<Engine::UI::Image>())
                                        image->sprite = i < quality ? filled : empty;
                                });
}

// lockCoe changes meaning with lockType: a car or turret kind for 1, a player level for 2, a level
// to complete for 3. So type 2 with 12 gives "Need:Player Level Reach 12". When the table or row
// is missing, the name stays empty and the text ends after "Unlock Car " or "Unlock Turret ".
std::string GarageInfoParts::NeedText(int lockType, int lockCoe, bool byCar) {
    std::string text = "Need:";
    switch (lockType) {
    case 1: {
        // The rule names a kind (the unlock test follows that kind), so the name is its first level's.
        std::string name;
        if (byCar) {
            auto table = CarSetting::Asset();
            if (const CarData* row = table ? table->GetCarByTypeAndLevel(lockCoe, 1) : nullptr)
                name = row->nickName;
            text += "Unlock Car " + name;
        } else {
            auto table = TurretSetting::Asset();
            if (const TurretData* row = table ? table->GetTurretByTypeAndLevel(lockCoe, 1) : nullptr)
                name = row->nickName;
            text += "Unlock Turret " + name;
        }
        break;
    }
    case 2:
        text += "Player Level Reach " + std::to_string(lockCoe);
        break;
    case 3:
        text += "Complete Level " + std::to_string(lockCoe);
        break;
    // An unlisted lock type leaves the bare "Need:".
    default:
        break;
    }
    return text;
}

} // namespace Varkoss
