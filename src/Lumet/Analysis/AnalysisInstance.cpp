/*
 * Sends each event to two sinks that are checked independently, so either can be absent without
 * stopping the other. The mission methods build flat lists, which the base class completes with
 * identity pairs and returns to the map form of Event here. That method logs the pairs, then sends
 * them as JSON to the app-events SDK and as texts to the analytics host.
 */
#include "Lumet/Analysis/AnalysisInstance.h"

#include "Engine/Core/Runtime.h"
#include "Lumet/Analysis/AnalysisDebug.h"
#include "Lumet/SDK/AnalyticsAppHost.h"
#include "Lumet/SDK/AppEvents.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

namespace Lumet::Analysis {

namespace {

// Keeps the held type: a number stays a JSON number and a flag a JSON boolean, not "True" or
// "False".
nlohmann::ordered_json ToJson(const AnalysisValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value.Value());
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

} // namespace

void AnalysisInstance::Init() {
    SDK::AppEvents& events = SDK::AppEvents::Current();
    // The first callback runs when initialisation ends and keeps a reference to events, which must
    // still exist then. Events sent before that skip this SDK and are not queued here.
    events.Init(
        [&events] {
            if (events.IsInitialized())
                AnalysisDebug::Log(std::string("Login : ") + TrueFalse(events.IsLoggedIn()) +
                                   "\t\tInit : " + TrueFalse(events.IsInitialized()));
            else
                AnalysisDebug::Error("Failed to initialise the app-events SDK");
        },
        [](bool isGameShown) {
            // The SDK's overlay covers the game: it stands still until the overlay goes.
            if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent())
                runtime->GetTime().timeScale = isGameShown ? 1.0f : 0.0f;
        });
}

void AnalysisInstance::MissionStart(const std::string& mission, MissionType type) {
    (void)type;
    // The mission type is not part of the event; just the name is sent.
    Event("MissionStart", {"LevelName", mission});
}

void AnalysisInstance::MissionCompleted(const std::string& mission) {
    Event("MissionCompleted", {"LevelName", mission});
}

void AnalysisInstance::Event(const std::string& eventID, const AnalysisParams& map) {
    if (AnalysisDebug::IsDebug) {
        std::string line = "Event :" + eventID;
        for (const auto& [name, value] : map)
            line += " + " + name + " : " + value.Text();
        AnalysisDebug::Log(line);
    }

    SDK::AppEvents& events = SDK::AppEvents::Current();
    if (events.IsInitialized()) {
        // An ordered object keeps the pairs in the order they were given.
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        for (const auto& [name, value] : map)
            parameters[name] = ToJson(value);
        events.LogAppEvent(eventID, 1.0, parameters);
        // A "RewardVideo" event whose "State" reads "Success" is reported a second time as viewed
        // content. It reuses the same parameters, so the second event carries the first one's
        // pairs as well.
        if (eventID == "RewardVideo") {
            auto state =
                std::find_if(map.begin(), map.end(), [](const auto& p) { return p.first == "State"; });
            if (state != map.end() && state->second.Text() == "Success") {
                parameters[SDK::AppEvents::PARAM_CONTENT_TYPE] = "";
                parameters[SDK::AppEvents::PARAM_DESCRIPTION] = "";
                parameters[SDK::AppEvents::PARAM_CONTENT_ID] = "";
                parameters[SDK::AppEvents::PARAM_CURRENCY] = "";
                events.LogAppEvent(SDK::AppEvents::EVENT_VIEWED_CONTENT, std::nullopt, parameters);
            }
        }
    }

    if (SDK::AnalyticsAppHost* host = SDK::AnalyticsAppHost::Instance()) {
        SDK::AnalyticsAppHost::Params params;
        params.reserve(map.size());
        for (const auto& [name, value] : map)
            params.emplace_back(name, value.Text());
        // The host gets every value as text, so 5 arrives as "5" and true as "True".
        host->LogEvent(eventID, std::move(params));
    }
}

} // namespace Lumet::Analysis
