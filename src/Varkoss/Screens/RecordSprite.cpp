/*
 * Loads a record's picture from the fixed folder: "Turret1" becomes "Sprite/UI/Record/Turret1",
 * and an empty name loads nothing.
 */
#include "Varkoss/Screens/RecordSprite.h"

#include "GameBase/ResourceManager.h"

namespace Varkoss {

std::shared_ptr<Engine::Sprite> RecordSprite::Load(const std::string& name) {
    if (name.empty()) return nullptr;
    return GameBase::ResourceManager::Instance()->Load<Engine::Sprite>(FOLDER + name, true);
}

} // namespace Varkoss
