#pragma once

namespace Lumet::Analysis {

/// The game's analytics vocabulary: event names and parameter names.
struct AnalysisDefine {
    static constexpr const char* EVENT_GAME_LAUNCH = "GameLaunch";
    static constexpr const char* EVENT_GUIDE = "Guide";
    static constexpr const char* EVENT_STAGE = "Stage"; ///< declared, not sent
    static constexpr const char* EVENT_LEVELUP = "Level";
    static constexpr const char* EVENT_BUTTON_CLICK = "ButtonClick";
    static constexpr const char* EVENT_POWER_USE = "PowerUse";
    static constexpr const char* EVENT_ONLINE_DURATION = "OnlineDuration";

    static constexpr const char* PARAM_TYPE = "Type";
    static constexpr const char* PARAM_ID = "ID";
    static constexpr const char* PARAM_LEVEL = "Level";
    static constexpr const char* PARAM_TIME = "Time";
    static constexpr const char* PARAM_NAME = "Name";
};

/// Kinds of mission (numbers fixed: stored by the analytics services).
enum class MissionType {
    Unknown = -1,
    Guide = 0,
    Daily = 1,
    Weekly = 2,
    Monthly = 3,
    Activity = 4,
    Story = 5,
    Challenge = 6,
    Other = 100
};
enum class GenderType { Unknown = -1, Male = 0, Female = 1 };
enum class AccountType { Default = 0, QQ = 1, WeChat = 2, Google = 3, Other = 999 };

} // namespace Lumet::Analysis
