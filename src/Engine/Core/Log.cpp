/*
 * Routes each message to stderr, when its type is at or above g_stderrLevel, and then to the
 * subscribers in the order they joined. The level is read once from the environment at startup and
 * can be changed later. Subscribers are known by ids that count up from 1 and are not reused.
 */
#include "Engine/Core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Engine {
namespace {
struct Subscriber {
    int id;
    Log::Handler handler;
};
// A function-local static is built on first use, so Subscribe also works from another file's
// static initializer.
std::vector<Subscriber>& Subscribers() {
    static std::vector<Subscriber> subscribers;
    return subscribers;
}
LogType InitialStderrLevel() {
    // Tests and headless tools set VARKOSS_LOG_LEVEL to keep their output readable.
    const char* env = std::getenv("VARKOSS_LOG_LEVEL");
    if (env && *env >= '0' && *env <= '4') return static_cast<LogType>(*env - '0');
    return LogType::Log;
}
LogType g_stderrLevel = InitialStderrLevel();
int g_nextId = 1;
} // namespace

const char* Log::TypeName(LogType type) {
    switch (type) {
    case LogType::Log:
        return "Log";
    case LogType::Warning:
        return "Warning";
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view message) {
    if (type >= g_stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", TypeName(type), static_cast<int>(message.size()), message.data());
    // Copy: a handler may subscribe or unsubscribe while we walk.
    auto subscribers = Subscribers();
    // Since this walks a copy, a handler removed during the walk still gets this message, and one
    // added starts with the next.
    for (auto& s : subscribers)
        s.handler(type, message);
}

int Log::Subscribe(Handler handler) {
    int id = g_nextId++;
    Subscribers().push_back({id, std::move(handler)});
    return id;
}

void Log::Unsubscribe(int id) {
    auto& subs = Subscribers();
    for (auto it = subs.begin(); it != subs.end(); ++it)
        if (it->id == id) {
            subs.erase(it);
            return;
        }
}

void Log::SetStderrLevel(LogType lowest) {
    g_stderrLevel = lowest;
}
LogType Log::StderrLevel() {
    return g_stderrLevel;
}

} // namespace Engine
