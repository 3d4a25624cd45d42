/*
 * Turns calls on a transform or component into calls on the tween manager, which creates and
 * starts the tween. Overloads taking separate numbers pack them into a vector and go through the
 * vector overload, so each kind of tween reaches the manager by one path. Components are reduced
 * to their object's transform on the way. Only the colour shortcut makes a decision: it asks the
 * sprite binding which kind of tween fits.
 */
#include "GameBase/Tool/Tween/TweenExt.h"

#include "GameBase/Tool/Tween/TweenBindings.h"

namespace GameBase::Tool::Tween {

std::shared_ptr<PosTweener> TweenExt::DoPos(Engine::Transform& target, const glm::vec3& pos, float time) {
    return TweenManager::Instance()->DoPosition(&target, pos, time);
}

std::shared_ptr<PosTweener> TweenExt::DoPos(Engine::Transform& target, float x, float y, float z,
                                            float time) {
    return DoPos(target, glm::vec3(x, y, z), time);
}

std::shared_ptr<LocalPosTweener> TweenExt::DoLocalPos(Engine::Transform& target, const glm::vec3& pos,
                                                      float time) {
    return TweenManager::Instance()->DoLocalPosition(&target, pos, time);
}

std::shared_ptr<LocalPosTweener> TweenExt::DoLocalPos(Engine::Transform& target, float x, float y, float z,
                                                      float time) {
    return DoLocalPos(target, glm::vec3(x, y, z), time);
}

std::shared_ptr<RotTweener> TweenExt::DoRot(Engine::Transform& target, const glm::quat& rot, float time) {
    return TweenManager::Instance()->DoRotation(&target, rot, time);
}

std::shared_ptr<ScaleTweener> TweenExt::DoScale(Engine::Transform& target, const glm::vec3& scale,
                                                float time) {
    return TweenManager::Instance()->DoScale(&target, scale, time);
}

std::shared_ptr<ScaleTweener> TweenExt::DoScale(Engine::Transform& target, float scaleNum, float time) {
    return DoScale(target, glm::vec3(scaleNum), time);
}

std::shared_ptr<AnchoredPosTweener> TweenExt::DoAnchoredPos(Engine::Transform& target, const glm::vec2& pos,
                                                            float time) {
    return TweenManager::Instance()->DoAnchoredPosition(&target, pos, time);
}

// Only the transform is passed on, so the component serves to name its object and is not itself
// remembered here.
std::shared_ptr<TransparentTweener> TweenExt::DoTransparent(Engine::Component& image, float alpha,
                                                            float time) {
    return TweenManager::Instance()->DoTransparent(&image.GetTransform(), alpha, time);
}

std::shared_ptr<SizeTweener> TweenExt::DoSize(Engine::Transform& target, const glm::vec2& size, float time) {
    return TweenManager::Instance()->DoSize(&target, size, time);
}

// Returns the base type because the two branches make different tween classes; the end colour can
// no longer be changed through the result without a cast.
std::shared_ptr<Tweener> TweenExt::DoColor(Engine::Component& renderer, const Engine::Color& color,
                                           float time) {
    const ColorBinding& sprite = TweenBindings::SpriteColor();
    // IsBound comes first so that find is not called on an empty binding. Comparing addresses asks
    // whether this very component is the one the binding finds on its object; having a sprite
    // renderer beside it is not enough. With no sprite binding, everything takes the UI branch.
    const bool isSprite = sprite.IsBound() && sprite.find(*renderer.GetSceneObject()) == &renderer;
    if (isSprite) return TweenManager::Instance()->DoSpriteColor(&renderer.GetTransform(), color, time);
    return TweenManager::Instance()->DoUIColor(&renderer.GetTransform(), color, time);
}

} // namespace GameBase::Tool::Tween
