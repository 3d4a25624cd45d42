/*
 * Passes each analytics event to the sender kept in the current runtime's state or, when that
 * sender is empty, writes it to the info log as one line.
 */
#include "Varkoss/World/GameAnalytics.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RuntimeLocal.h"

namespace Varkoss {

namespace {
struct AnalyticsState {
    GameAnalytics::Sender sender;
};
} // namespace

void GameAnalytics::Send(const std::string& eventID, const Pairs& pairs) {
    auto& state = Engine::RuntimeLocal<AnalyticsState>::Get();
    if (state.sender) {
        state.sender(eventID, pairs);
        return;
    }
    // The text is built only for the log. Without pairs the line ends right after the event ID,
    // with no trailing space.
    const std::string text = Join(pairs);
    Engine::Log::Info("analytics event " + eventID + (text.empty() ? "" : " " + text));
}

void GameAnalytics::SetSender(Sender sender) {
    Engine::RuntimeLocal<AnalyticsState>::Get().sender = std::move(sender);
}

std::string GameAnalytics::Join(const Pairs& pairs) {
    std::string text;
    for (const auto& [name, value] : pairs) {
        if (!text.empty()) text += ", ";
        text += name + " = " + value;
    }
    return text;
}

} // namespace Varkoss
