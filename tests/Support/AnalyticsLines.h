#pragma once
#include "Lumet/SDK/AppEvents.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace TestSupport {

/// The app-events sink's lines of this run's data folder, once what was sent is on disk. Game
/// tests read what the game reported here (link the program's library).
inline std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::string& name = "") {
    Lumet::SDK::AppEvents& sink = Lumet::SDK::AppEvents::Current();
    sink.Flush();
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(sink.Folder() / Lumet::SDK::AppEvents::FILE_NAME);
    for (std::string line; std::getline(in, line);) {
        auto event = nlohmann::ordered_json::parse(line);
        if (name.empty() || event["name"] == name) lines.push_back(std::move(event));
    }
    return lines;
}

} // namespace TestSupport
