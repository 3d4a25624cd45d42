#pragma once
#include "Engine/Core/Component.h"
#include "GameBase/Delegate.h"

#include <vector>

namespace Engine {
class Collider2D;
struct Collision2D;
} // namespace Engine

namespace Varkoss {

/// A subscriber list for one kind of contact report. Subscribing allocates (modules do it when
/// enabled); raising does not. A handler may unsubscribe itself or others while it runs.
template <class Arg> class ContactEvent {
public:
    using Handler = GameBase::Delegate<Arg>;

    /// Adds the handler; one already there (same target and method) is not added twice.
    void Subscribe(Handler handler) {
        for (auto& h : m_handlers)
            if (h == handler) return;
        m_handlers.push_back(std::move(handler));
    }
    void Unsubscribe(const Handler& handler) {
        for (size_t i = 0; i < m_handlers.size(); ++i)
            if (m_handlers[i] == handler) {
                if (m_raising)
                    m_handlers[i] = Handler(); // closed once the raise is over
                else
                    m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                m_dirty = m_dirty || m_raising;
                return;
            }
    }
    bool HasSubscribers() const {
        for (auto& h : m_handlers)
            if (h) return true;
        return false;
    }
    void Raise(Arg arg) {
        ++m_raising;
        for (size_t i = 0; i < m_handlers.size(); ++i)
            if (m_handlers[i]) m_handlers[i](arg);
        if (--m_raising == 0 && m_dirty) {
            std::erase_if(m_handlers, [](const Handler& h) { return !h; });
            m_dirty = false;
        }
    }
    void Clear() { m_handlers.clear(); }

private:
    std::vector<Handler> m_handlers;
    int m_raising = 0;
    bool m_dirty = false;
};

/// Forwards its object's contact and trigger reports to whoever subscribed, so modules (which
/// are not components) can hear them. Modules subscribe when enabled, unsubscribe when disabled.
class CollisionHandler2D : public Engine::Component {
public:
    ContactEvent<const Engine::Collision2D&> CollisionEnterEvent;
    ContactEvent<const Engine::Collision2D&> CollisionStayEvent;
    ContactEvent<const Engine::Collision2D&> CollisionExitEvent;
    ContactEvent<Engine::Collider2D*> TriggerEnterEvent;
    ContactEvent<Engine::Collider2D*> TriggerStayEvent;
    ContactEvent<Engine::Collider2D*> TriggerExitEvent;

    void OnCollisionEnter(const Engine::Collision2D& c) override { CollisionEnterEvent.Raise(c); }
    void OnCollisionStay(const Engine::Collision2D& c) override { CollisionStayEvent.Raise(c); }
    void OnCollisionExit(const Engine::Collision2D& c) override { CollisionExitEvent.Raise(c); }
    void OnTriggerEnter(Engine::Collider2D* other) override { TriggerEnterEvent.Raise(other); }
    void OnTriggerStay(Engine::Collider2D* other) override { TriggerStayEvent.Raise(other); }
    void OnTriggerExit(Engine::Collider2D* other) override { TriggerExitEvent.Raise(other); }

    template <class V> void VisitFields(V&) {}
};

} // namespace Varkoss
