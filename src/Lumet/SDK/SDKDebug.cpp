/*
 * Puts a coloured title before SDK messages and passes them to the engine log if the DebugLog
 * setting allows it. ShowLog decides this once per runtime and keeps the answer, so replacing the
 * setting later changes nothing. Errors obey the switch as well.
 */
#include "Lumet/SDK/SDKDebug.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/RuntimeLocal.h"
#include "Lumet/SDK/SDKSetting.h"

#include <optional>

namespace Lumet::SDK {

namespace {
struct ShowLogSlot {
    // Empty until the first ShowLog, which keeps "not read yet" apart from a stored false.
    std::optional<bool> show;
};
} // namespace

bool SDKDebug::ShowLog() {
    ShowLogSlot& slot = Engine::RuntimeLocal<ShowLogSlot>::Get();
    if (!slot.show) {
        // A missing asset would leave nothing to read: the field's default stands in.
        auto setting = SDKSetting::Ins();
        slot.show = setting ? setting->DebugLog : SDKSetting{}.DebugLog;
    }
    return *slot.show;
}

void SDKDebug::Log(const std::string& title, const std::string& msg) {
    if (ShowLog()) Engine::Log::Info("<color=green>[" + title + "]</color>\t" + msg);
}
void SDKDebug::Warning(const std::string& title, const std::string& msg) {
    if (ShowLog()) Engine::Log::Warning("<color=yellow>[" + title + "]</color>\t" + msg);
}
void SDKDebug::Error(const std::string& title, const std::string& msg) {
    if (ShowLog()) Engine::Log::Error("<color=red>[" + title + "]</color>\t" + msg);
}

} // namespace Lumet::SDK
