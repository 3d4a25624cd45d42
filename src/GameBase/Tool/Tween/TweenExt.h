#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "GameBase/Tool/Tween/TweenManager.h"

#include <functional>
#include <memory>

namespace GameBase::Tool::Tween {

/// Shortcuts on transforms and components that forward to TweenManager::Instance().
struct TweenExt {
    static std::shared_ptr<PosTweener> DoPos(Engine::Transform& target, const glm::vec3& pos, float time);
    static std::shared_ptr<PosTweener> DoPos(Engine::Transform& target, float x, float y, float z,
                                             float time);
    static std::shared_ptr<LocalPosTweener> DoLocalPos(Engine::Transform& target, const glm::vec3& pos,
                                                       float time);
    static std::shared_ptr<LocalPosTweener> DoLocalPos(Engine::Transform& target, float x, float y, float z,
                                                       float time);
    static std::shared_ptr<RotTweener> DoRot(Engine::Transform& target, const glm::quat& rot, float time);
    static std::shared_ptr<ScaleTweener> DoScale(Engine::Transform& target, const glm::vec3& scale,
                                                 float time);
    /// The same scale on every axis.
    static std::shared_ptr<ScaleTweener> DoScale(Engine::Transform& target, float scaleNum, float time);
    /// For a UI rectangle, or any transform of an object that has one.
    static std::shared_ptr<AnchoredPosTweener> DoAnchoredPos(Engine::Transform& target, const glm::vec2& pos,
                                                             float time);
    /// `image` is a UI image component (see TweenBindings::BindImageColor).
    static std::shared_ptr<TransparentTweener> DoTransparent(Engine::Component& image, float alpha,
                                                             float time);
    static std::shared_ptr<SizeTweener> DoSize(Engine::Transform& target, const glm::vec2& size, float time);
    /// A sprite renderer gets a sprite colour tween, any other component (a UI graphic) a UI one.
    static std::shared_ptr<Tweener> DoColor(Engine::Component& renderer, const Engine::Color& color,
                                            float time);
    template <class T>
    static std::shared_ptr<ActionTweener<T>> DoAction(T& component, std::function<void(T&, float)> action,
                                                      float time) {
        return TweenManager::Instance()->DoAction<T>(&component, std::move(action), time);
    }
};

} // namespace GameBase::Tool::Tween
