/*
 * Keeps the four bindings in one process-wide record that the Bind calls overwrite and the getters
 * expose by reference.
 */
#include "GameBase/Tool/Tween/TweenBindings.h"

namespace GameBase::Tool::Tween {
namespace {
struct Bindings {
    ColorBinding spriteColor;
    ColorBinding uiColor;
    ColorBinding imageColor;
    SizeBinding size;
};
// Built on the first call, so binding works at whatever point of start-up it comes; each slot
// begins default-constructed.
Bindings& All() {
    static Bindings bindings;
    return bindings;
}
} // namespace

void TweenBindings::BindSpriteColor(const ColorBinding& binding) {
    All().spriteColor = binding;
}
void TweenBindings::BindUIColor(const ColorBinding& binding) {
    All().uiColor = binding;
}
void TweenBindings::BindImageColor(const ColorBinding& binding) {
    All().imageColor = binding;
}
void TweenBindings::BindSize(const SizeBinding& binding) {
    All().size = binding;
}

const ColorBinding& TweenBindings::SpriteColor() {
    return All().spriteColor;
}
const ColorBinding& TweenBindings::UIColor() {
    return All().uiColor;
}
const ColorBinding& TweenBindings::ImageColor() {
    return All().imageColor;
}
const SizeBinding& TweenBindings::Size() {
    return All().size;
}

// Assigns in place, so references handed out earlier stay valid and now see default bindings.
void TweenBindings::Reset() {
    All() = Bindings{};
}

} // namespace GameBase::Tool::Tween
