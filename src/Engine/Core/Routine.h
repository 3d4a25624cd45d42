#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace Engine {

/// Yield this to resume after drawing, before deferred destroys.
struct EndOfFrame {};
/// Yield this (or a plain number) to resume once that many scaled seconds have passed.
struct WaitSeconds {
    float seconds;
};

enum class YieldKind { NextFrame, Seconds, EndOfFrame };

/// A multi-frame task written as a C++20 coroutine:
///   Routine Blink() { co_yield nullptr; co_yield 0.5f; co_yield EndOfFrame{}; co_yield Other(); }
/// MoveNext runs it to its next yield; a yielded routine runs nested until it finishes.
/// Owns its coroutine frame; move-only.
class Routine {
public:
    struct promise_type {
        YieldKind kind = YieldKind::NextFrame;
        float seconds = 0.0f;
        std::unique_ptr<Routine> nested;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always yield_value(std::nullptr_t) { return Set(YieldKind::NextFrame, 0.0f); }
        std::suspend_always yield_value(float s) { return Set(YieldKind::Seconds, s); }
        std::suspend_always yield_value(double s) { return Set(YieldKind::Seconds, static_cast<float>(s)); }
        std::suspend_always yield_value(int s) { return Set(YieldKind::Seconds, static_cast<float>(s)); }
        std::suspend_always yield_value(WaitSeconds w) { return Set(YieldKind::Seconds, w.seconds); }
        std::suspend_always yield_value(EndOfFrame) { return Set(YieldKind::EndOfFrame, 0.0f); }
        std::suspend_always yield_value(Routine&& inner) {
            Set(YieldKind::NextFrame, 0.0f);
            nested = std::make_unique<Routine>(std::move(inner));
            return {};
        }

    private:
        std::suspend_always Set(YieldKind k, float s) {
            kind = k;
            seconds = s;
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    /// Runs to the next yield. Returns false once the routine has finished (or is empty).
    bool MoveNext();
    bool Done() const { return !m_handle || m_handle.done(); }
    bool Valid() const { return static_cast<bool>(m_handle); }
    /// What the innermost running routine last yielded.
    YieldKind CurrentKind() const;
    float CurrentSeconds() const;

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    const promise_type* Innermost() const;

    std::coroutine_handle<promise_type> m_handle{};
};

} // namespace Engine
