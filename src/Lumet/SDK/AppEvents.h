#pragma once
#include "Lumet/SDK/EventFileWriter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Lumet::SDK {

/// Our local sink in the role of the social app-events SDK: after Init, each app event becomes
/// one JSON line {"name": …, "value": …, "parameters": {…}} in <folder>/app-events.jsonl, the
/// parameters keeping their types. Main thread only.
class AppEvents {
public:
    static constexpr const char* FILE_NAME = "app-events.jsonl";
    /// The SDK's standard content-view event and its four standard parameters.
    static constexpr const char* EVENT_VIEWED_CONTENT = "ViewedContent";
    static constexpr const char* PARAM_CONTENT_TYPE = "ContentType";
    static constexpr const char* PARAM_DESCRIPTION = "Description";
    static constexpr const char* PARAM_CONTENT_ID = "ContentID";
    static constexpr const char* PARAM_CURRENCY = "Currency";

    using InitDelegate = std::function<void()>;
    /// Called with false while the SDK's own overlay hides the game, true when it shows it again.
    using HideDelegate = std::function<void(bool isGameShown)>;

    /// The SDK of the current runtime, writing under <data folder>/Analytics.
    static AppEvents& Current();

    AppEvents() = default;
    explicit AppEvents(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    /// Initialises the SDK and calls `onInitComplete` once it is done.
    void Init(InitDelegate onInitComplete, HideDelegate onHideUnity);
    bool IsInitialized() const { return m_initialized; }
    /// No accounts here: never logged in.
    bool IsLoggedIn() const { return false; }

    /// Nothing before Init. `parameters` is a JSON object; no value leaves "value" out.
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const nlohmann::ordered_json& parameters);
    /// The SDK's overlay covering (true) or uncovering the game.
    void SetOverlayShown(bool shown);
    /// Waits until the events logged so far are on disk.
    void Flush();
    EventFileWriter* Writer() const { return m_writer.get(); }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    bool m_initialized = false;
    HideDelegate m_onHide;
    std::unique_ptr<EventFileWriter> m_writer;
};

} // namespace Lumet::SDK
