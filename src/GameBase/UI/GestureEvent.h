#pragma once
#include "GameBase/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace GameBase::UI {

/// A multicast event of a gesture: listeners run in the order added; one added or removed while
/// the event runs takes effect from the next run (the listeners are taken as they were when it
/// started). Raising it reuses one buffer, so a drag that fires every frame allocates nothing.
template <class... Args> class GestureEvent {
public:
    using Handler = Delegate<Args...>;

    void Add(Handler handler) { m_handlers.push_back(std::make_shared<const Handler>(std::move(handler))); }
    /// Removes the most recently added listener equal to `handler`; nothing when there is none.
    void Remove(const Handler& handler) {
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it)
            if (**it == handler) {
                m_handlers.erase(std::next(it).base());
                return;
            }
    }
    void Clear() { m_handlers.clear(); }
    size_t Count() const { return m_handlers.size(); }

    void Invoke(Args... args) {
        if (m_handlers.empty()) return;
        // The shared buffer serves the outermost run; a listener that raises the same event again
        // gets a copy of its own.
        std::vector<std::shared_ptr<const Handler>> nested;
        std::vector<std::shared_ptr<const Handler>>& snapshot = m_running ? nested : m_snapshot;
        snapshot.assign(m_handlers.begin(), m_handlers.end());
        const bool outer = !m_running;
        m_running = true;
        for (size_t i = 0; i < snapshot.size(); ++i)
            (*snapshot[i])(args...);
        if (outer) {
            m_running = false;
            m_snapshot.clear(); // keeps its capacity
        }
    }

private:
    std::vector<std::shared_ptr<const Handler>> m_handlers;
    std::vector<std::shared_ptr<const Handler>> m_snapshot;
    bool m_running = false;
};

} // namespace GameBase::UI
