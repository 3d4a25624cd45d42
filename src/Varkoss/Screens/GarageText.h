#pragma once
#include "GameBase/ErrorInfo.h"

#include <functional>
#include <string>

namespace Engine::UI {
class Text;
}

namespace Varkoss {

/// What the garage and its detail windows share: event names, number form, the result tips and
/// the buy-or-upgrade question.
struct GarageText {
    static constexpr const char* ON_CAR_UPDATE = "OnCarUpdate";
    static constexpr const char* ON_TURRET_UPDATE = "OnTurretUpdate";
    static constexpr const char* ON_SKILL_UPDATE = "OnSkillUpdate";
    static constexpr const char* BUY_QUESTION = "是否购买?";
    static constexpr const char* SUCCESS = "成功";

    /// The shortest general form: whole numbers without a point, at most six significant digits.
    static std::string Num(double value);
    /// "{0} + <color="yellow">{1}</color>" with the value and its rise.
    static std::string WithRise(double value, double rise);
    /// The tip for a buy-or-upgrade result.
    static const char* ResultTip(const GameBase::ErrorInfo& result);
    /// Asks "是否购买?"; on confirm runs `update` and tips its result, calling `onSuccess` first
    /// and broadcasting `event` when it succeeded.
    static void AskAndBuild(std::function<GameBase::ErrorInfo()> update, std::function<void()> onSuccess,
                            const char* event);
    static void Set(Engine::UI::Text* label, const std::string& text);
};

} // namespace Varkoss
