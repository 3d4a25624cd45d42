#pragma once
#include "GameBase/Delegate.h"

#include <sstream>
#include <string>
#include <vector>

namespace GameBase {

/// A value that calls its listeners every time it is set (also to the value it already had).
/// The counters screens show (gold, experience, wave, tool boxes, health, energy) are these.
/// Its saved form is one member "Value"; reading it back gives the value and no listeners.
template <class T> class EventValue {
public:
    using Action = Delegate<const T&>;

    EventValue() : m_value{} {}
    explicit EventValue(T value) : m_value(std::move(value)) {}
    // Copies carry the value only: listeners belong to the holder they were bound on.
    EventValue(const EventValue& other) : m_value(other.m_value) {}
    EventValue& operator=(const EventValue& other) {
        m_value = other.m_value;
        return *this;
    }

    const T& Value() const { return m_value; }
    /// Stores the value, then calls every listener with it, in binding order.
    void SetValue(T value) {
        m_value = std::move(value);
        Invoke();
    }

    /// Appends a listener; with callNow it is called at once with the current value.
    void Bind(Action action, bool callNow = false) {
        m_listeners.push_back(action);
        if (callNow) action(m_value);
    }
    /// Removes the most recently bound occurrence of the listener.
    void UnBind(const Action& action) {
        for (size_t i = m_listeners.size(); i-- > 0;)
            if (m_listeners[i] == action) {
                m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }
    void UnBindAll() { m_listeners.clear(); }
    /// Calls every listener with the current value without changing it.
    void Invoke() {
        // Walk a copy: a listener may bind or unbind while we call.
        auto listeners = m_listeners;
        for (auto& listener : listeners)
            listener(m_value);
    }
    size_t ListenerCount() const { return m_listeners.size(); }

    std::string ToString() const {
        std::ostringstream out;
        out << m_value;
        return out.str();
    }

    template <class V> void VisitFields(V& v) { v("Value", m_value); }

private:
    T m_value;
    std::vector<Action> m_listeners;
};

} // namespace GameBase
