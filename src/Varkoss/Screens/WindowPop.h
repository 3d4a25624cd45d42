#pragma once
#include "Engine/Core/Transform.h"
#include "GameBase/Tool/Tween/Tweener.h"

#include <functional>
#include <memory>

namespace Varkoss {

/// The pop of the small windows (settings, player info): the body grows from nothing when the
/// window opens and shrinks away before it closes, POP_SEC each on the Smooth curve. While one
/// runs, another open starts nothing and another close is ignored.
class WindowPop {
public:
    static constexpr float POP_SEC = 0.3f;

    /// Body scale 0, then, unless a pop runs, the tween to 1.
    void Open(Engine::Transform* body);
    /// Unless a pop runs: body scale 1, the tween to 0, then `closed`. Without a body `closed`
    /// runs at once. False when ignored.
    bool Close(Engine::Transform* body, std::function<void()> closed);
    /// A pop is under way (its tween neither finished nor left without its body).
    bool Running() const;
    /// The running pop's tween (m_animateTweener), or null.
    const std::shared_ptr<GameBase::Tool::Tween::Tweener>& Tween() const { return m_animateTweener; }
    /// Whether the pop of any window of this runtime is under way.
    static bool AnyRunning();

private:
    std::shared_ptr<GameBase::Tool::Tween::Tweener> m_animateTweener;
};

} // namespace Varkoss
