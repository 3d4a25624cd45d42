/*
 * Writes app events as JSON lines through an EventFileWriter that the first accepted event
 * creates. Init must come first, since LogAppEvent drops what arrives earlier. The hide delegate
 * given to Init is kept and called by SetOverlayShown with the flag inverted.
 */
#include "Lumet/SDK/AppEvents.h"

#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Platform/DataFolder.h"

#include <cmath>
#include <cstdint>

namespace Lumet::SDK {

AppEvents& AppEvents::Current() {
    AppEvents& sdk = Engine::RuntimeLocal<AppEvents>::Get();
    if (sdk.m_folder.empty()) sdk.m_folder = Engine::DataFolder::Path() / "Analytics";
    return sdk;
}

void AppEvents::Init(InitDelegate onInitComplete, HideDelegate onHideUnity) {
    m_onHide = std::move(onHideUnity);
    // Set before the callback, so events logged from onInitComplete are accepted.
    m_initialized = true;
    if (onInitComplete) onInitComplete();
}

void AppEvents::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                            const nlohmann::ordered_json& parameters) {
    if (!m_initialized) return;
    nlohmann::ordered_json line;
    line["name"] = name;
    if (valueToSum) {
        // A whole value is written whole ("value": 1).
        const double v = *valueToSum;
        // Below 9.0e15 a double still holds each whole number exactly and fits int64_t: 3.0 is
        // written as 3, while 2.5 stays 2.5. NaN and infinity fail the first test and are dumped
        // as null.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
            line["value"] = static_cast<int64_t>(v);
        else
            line["value"] = v;
    }
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
    if (!m_writer) m_writer = std::make_unique<EventFileWriter>(m_folder / FILE_NAME);
    m_writer->Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AppEvents::SetOverlayShown(bool shown) {
    if (m_onHide) m_onHide(!shown);
}

void AppEvents::Flush() {
    if (m_writer) m_writer->Flush();
}

} // namespace Lumet::SDK
