#pragma once
#include <memory>

namespace Engine {

class Sprite;

/// Anything that shows one sprite (a sprite renderer, a UI image): frame animations drive it.
class ISpriteDisplay {
public:
    virtual ~ISpriteDisplay() = default;
    virtual void SetDisplayedSprite(const std::shared_ptr<Sprite>& sprite) = 0;
};

} // namespace Engine
