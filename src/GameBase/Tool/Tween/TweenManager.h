#pragma once
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "GameBase/ManagerBase.h"
#include "GameBase/Tool/Tween/ActionTweener.h"
#include "GameBase/Tool/Tween/AnchoredPosTweener.h"
#include "GameBase/Tool/Tween/LocalPosTweener.h"
#include "GameBase/Tool/Tween/PosTweener.h"
#include "GameBase/Tool/Tween/RotTweener.h"
#include "GameBase/Tool/Tween/ScaleTweener.h"
#include "GameBase/Tool/Tween/SizeTweener.h"
#include "GameBase/Tool/Tween/SpriteColorTweener.h"
#include "GameBase/Tool/Tween/TransparentTweener.h"
#include "GameBase/Tool/Tween/Tweener.h"
#include "GameBase/Tool/Tween/UIColorTweener.h"

#include <functional>
#include <memory>
#include <vector>

namespace GameBase::Tool::Tween {

/// Owns the running tweens and advances them once per frame, after every frame update, by the
/// engine's (scaled) frame time: they run on while a battle is paused.
///
/// Each Do… call makes a tween from the target's current value to the given one over `time`
/// seconds, starts it and returns it. A null target gives a tween that ends on the next pass.
class TweenManager : public ManagerBase<TweenManager> {
public:
    std::shared_ptr<PosTweener> DoPosition(Engine::Transform* target, const glm::vec3& pos, float time);
    std::shared_ptr<LocalPosTweener> DoLocalPosition(Engine::Transform* target, const glm::vec3& pos,
                                                     float time);
    /// World rotation.
    std::shared_ptr<RotTweener> DoRotation(Engine::Transform* target, const glm::quat& rot, float time);
    /// Local scale.
    std::shared_ptr<ScaleTweener> DoScale(Engine::Transform* target, const glm::vec3& scale, float time);
    std::shared_ptr<AnchoredPosTweener> DoAnchoredPosition(Engine::Transform* target, const glm::vec2& pos,
                                                           float time);
    /// Alpha of the target's UI image.
    std::shared_ptr<TransparentTweener> DoTransparent(Engine::Transform* target, float alpha, float time);
    std::shared_ptr<SizeTweener> DoSize(Engine::Transform* target, const glm::vec2& size, float time);
    std::shared_ptr<SpriteColorTweener> DoSpriteColor(Engine::Transform* target, const Engine::Color& color,
                                                      float time);
    std::shared_ptr<UIColorTweener> DoUIColor(Engine::Transform* target, const Engine::Color& color,
                                              float time);
    /// Calls `action(component, curve value)` each frame on the component's object.
    template <class T>
    std::shared_ptr<ActionTweener<T>> DoAction(T* component, std::function<void(T&, float)> action,
                                               float time) {
        auto tweener = std::make_shared<ActionTweener<T>>();
        tweener->SetComponent(component);
        tweener->TweenAction = std::move(action);
        Start(*tweener, component ? &component->GetTransform() : nullptr, time);
        return tweener;
    }

    /// Puts a tween into the running list (once). It must be owned by a std::shared_ptr.
    void AddTweener(Tweener& tweener);
    /// Takes a tween out of the running list; safe from inside a tween's callback.
    void RemoveTweener(Tweener& tweener);
    /// Tweens in the running list.
    size_t Count() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Start(Tweener& tweener, Engine::Transform* target, float time);
    void SwapRemove(size_t index);

    std::vector<std::shared_ptr<Tweener>> m_tweenerList;
    bool m_walking = false; ///< inside LateUpdate's pass: removals leave a hole to close later
};

} // namespace GameBase::Tool::Tween
