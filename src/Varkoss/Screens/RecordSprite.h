#pragma once
#include "Engine/Render/Sprite.h"

#include <memory>
#include <string>

namespace Varkoss {

/// The pictures that records name by a plain name (a turret's `showSprite` "Turret1", its button
/// icon "Turret1_icon", a skill's `skillImg` "Skill_Shield"): sprites kept in one assets folder,
/// so records stay free of folder names. Screens load them through here.
struct RecordSprite {
    /// Resource folder of the named pictures.
    static constexpr const char* FOLDER = "Sprite/UI/Record/";

    /// The picture of that name through the resource manager's cache; null for an empty name and
    /// (logged) for a missing picture.
    static std::shared_ptr<Engine::Sprite> Load(const std::string& name);
};

} // namespace Varkoss
