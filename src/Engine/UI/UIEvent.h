#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine::UI {

/// A list of listeners for a control's event (a button's click, a slider's value). Listeners run
/// in the order added; one added or removed during Invoke takes effect from the next Invoke.
template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        const int id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->id == id) {
                m_listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) {
        // A copy: a listener may change the list (a button that closes its window).
        auto listeners = m_listeners;
        for (auto& l : listeners)
            l.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
};

} // namespace Engine::UI
