#pragma once
#include "GameBase/Tool/Tween/ColorBinding.h"
#include "GameBase/Tool/Tween/SizeBinding.h"

namespace GameBase::Tool::Tween {

/// Where colour, transparency and size tweens find what they animate. The render and UI layers
/// are bound here at start-up; until then those tweens log once at creation and animate nothing.
class TweenBindings {
public:
    /// Sprite renderers: DoSpriteColor, and DoColor on a sprite renderer.
    static void BindSpriteColor(const ColorBinding& binding);
    /// UI graphics (images, labels): DoUIColor, and DoColor on anything else.
    static void BindUIColor(const ColorBinding& binding);
    /// UI images: DoTransparent.
    static void BindImageColor(const ColorBinding& binding);
    /// Sized components that are not UI rectangles: DoSize.
    static void BindSize(const SizeBinding& binding);

    static const ColorBinding& SpriteColor();
    static const ColorBinding& UIColor();
    static const ColorBinding& ImageColor();
    static const SizeBinding& Size();

    /// Forgets every binding (tests).
    static void Reset();
};

} // namespace GameBase::Tool::Tween
