/*
 * Formats the garage's numbers and runs its shared purchase dialog, from the question through the
 * update to the result tip and the event that makes the garage redraw.
 */
#include "Varkoss/Screens/GarageText.h"

#include "Engine/UI/Text.h"
#include "GameBase/EventManager.h"
#include "Varkoss/Screens/ConfirmWindow.h"
#include "Varkoss/Screens/TipWindow.h"
#include "Varkoss/World/GameError.h"

#include <cmath>
#include <cstdio>

namespace Varkoss {

// 12.50 gives "12.5" and 300 gives "300", but 1234567 no longer fits six digits and turns into
// "1.23457e+06".
std::string GarageText::Num(double value) {
    if (value == 0.0) value = 0.0; // never "-0"
    char buffer[32];
    // Six digits: table values are floats, so a seventh shows their rounding ("0.1999998").
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string GarageText::WithRise(double value, double rise) {
    return Num(value) + " + <color=\"yellow\">" + Num(rise) + "</color>";
}

const char* GarageText::ResultTip(const GameBase::ErrorInfo& result) {
    if (result.IsSuccess()) return SUCCESS;
    if (result.Is(GameError::REACH_MAX_LEVEL)) return "已经是最高等级";
    if (result.Is(GameError::NOT_ENOUGN_FRAG)) return "碎片不足";
    if (result.Is(GameError::NOT_ENOUGH_GOLD)) return "金币不足";
    // Any failure other than the three above ends up here.
    return "遇到了意料之外的错误";
}

void GarageText::AskAndBuild(std::function<GameBase::ErrorInfo()> update, std::function<void()> onSuccess,
                             const char* event) {
    // The callback owns both functions, so it doesn't depend on the caller's locals. `event` is
    // kept as a bare pointer and must outlive the dialog, as the string constants of GarageText
    // do.
    ConfirmWindow::ShowConfirmInfo(
        BUY_QUESTION, "",
        [update = std::move(update), onSuccess = std::move(onSuccess), event](bool confirmed) {
            if (!confirmed) return;
            const GameBase::ErrorInfo result = update();
            if (result.IsSuccess() && onSuccess) onSuccess();
            TipWindow::ShowTip(ResultTip(result));
            if (result.IsSuccess()) GameBase::EventManager::Instance()->Broadcast(event);
        },
        "OK", "Cancel");
}

void GarageText::Set(Engine::UI::Text* label, const std::string& text) {
    if (label) label->text = text;
}

} // namespace Varkoss
