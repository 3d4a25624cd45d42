#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

/// The engine's log stream. Every message goes to the subscribers and, unless muted, to stderr.
/// Main thread only.
class Log {
public:
    using Handler = std::function<void(LogType, std::string_view)>;

    static void Write(LogType type, std::string_view message);
    static void Info(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }

    /// Returns an id for Unsubscribe. Handlers run in subscription order.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);

    /// Lowest type that reaches stderr (tests and tools raise it to stay quiet).
    static void SetStderrLevel(LogType lowest);
    static LogType StderrLevel();
    static const char* TypeName(LogType type);
};

} // namespace Engine
