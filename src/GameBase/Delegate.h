#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>

namespace GameBase {

namespace detail {
/// One counter for every delegate made from a plain callable, whatever its type.
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace detail

/// A callable with an identity, so it can be unregistered: built from an object and one of its
/// methods (equal when both match, as the event bus requires), from a free function, or from
/// any callable (equal only to its own copies).
template <class... Args> class Delegate {
public:
    Delegate() = default;

    template <class C>
    Delegate(C* target, void (C::*method)(Args...))
        : m_target(target), m_call([target, method](Args... a) { (target->*method)(a...); }) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method.data(), &method, sizeof(method));
    }
    Delegate(void (*fn)(Args...)) : m_call(fn) { std::memcpy(m_method.data(), &fn, sizeof(fn)); }
    /// Any callable; `target` (may be null) is the object it acts for.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& fn, const void* target = nullptr) : m_target(target), m_call(std::forward<F>(fn)) {
        const uint64_t id = detail::NextDelegateId();
        std::memcpy(m_method.data(), &id, sizeof(id));
        m_method[sizeof(id)] = 1; // never equal to a method pointer with the same bytes
    }

    void operator()(Args... args) const {
        if (m_call) m_call(args...);
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }
    const void* Target() const { return m_target; }
    bool operator==(const Delegate& other) const {
        return m_target == other.m_target && m_method == other.m_method;
    }

private:
    const void* m_target = nullptr;
    std::array<unsigned char, 24> m_method{};
    std::function<void(Args...)> m_call;
};

} // namespace GameBase
