/*
 * Scales a window's body up on opening and down before closing, one tween at a time for each
 * WindowPop. Every tween started is also noted in a list kept per runtime, which AnyRunning prunes
 * and checks.
 */
#include "Varkoss/Screens/WindowPop.h"

#include "Engine/Core/RuntimeLocal.h"
#include "GameBase/Tool/Tween/TweenExt.h"

#include <vector>

namespace Varkoss {

using GameBase::Tool::Tween::CurveType;
using GameBase::Tool::Tween::Tweener;
using GameBase::Tool::Tween::TweenExt;

namespace {
// The pops started in this runtime that may still run.
struct RunningPops {
    // Weak pointers, so the list keeps no finished tween alive.
    std::vector<std::weak_ptr<Tweener>> tweens;
};

void Remember(const std::shared_ptr<Tweener>& tween) {
    Engine::RuntimeLocal<RunningPops>::Get().tweens.push_back(tween);
}
} // namespace

bool WindowPop::AnyRunning() {
    auto& tweens = Engine::RuntimeLocal<RunningPops>::Get().tweens;
    // Ended entries are removed here and nowhere else, so whatever is left is still running.
    std::erase_if(tweens, [](const std::weak_ptr<Tweener>& weak) {
        const auto tween = weak.lock();
        return !tween || tween->IsFinish() || !tween->Target();
    });
    return !tweens.empty();
}

bool WindowPop::Running() const {
    // A tween that lost its target counts as over, or it could block later pops.
    return m_animateTweener && !m_animateTweener->IsFinish() && m_animateTweener->Target();
}

void WindowPop::Open(Engine::Transform* body) {
    if (!body) return;
    body->localScale = glm::vec3(0.0f);
    if (Running()) return;
    m_animateTweener = TweenExt::DoScale(*body, 1.0f, POP_SEC);
    Remember(m_animateTweener);
    m_animateTweener->SetCurve(CurveType::Smooth)->OnComplete([this] { m_animateTweener.reset(); });
}

bool WindowPop::Close(Engine::Transform* body, std::function<void()> closed) {
    if (Running()) return false;
    if (!body) {
        if (closed) closed();
        return true;
    }
    body->localScale = glm::vec3(1.0f);
    m_animateTweener = TweenExt::DoScale(*body, 0.0f, POP_SEC);
    Remember(m_animateTweener);
    m_animateTweener->SetCurve(CurveType::Smooth)->OnComplete([this, closed = std::move(closed)] {
        // Reset before the callback, so closed already finds no pop running.
        m_animateTweener.reset();
        if (closed) closed();
    });
    return true;
}

} // namespace Varkoss
