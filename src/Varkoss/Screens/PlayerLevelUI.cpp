#include "Varkoss/Screens/PlayerLevelUI.h"

#include "Varkoss/Progress/PlayerDataManager.h"

#include <string>

namespace Varkoss {

void PlayerLevelUI::Awake() {
    UIWindow::Awake();
    // Held weakly and left bound, as the player panel's listeners: the profile may go first.
    using IntAction = GameBase::EventValue<int>::Action;
    PlayerDataManager::Instance()->PlayerInfo().level.Bind(
        IntAction([self = Engine::Ref<PlayerLevelUI>(this)](const int& level) {
            if (self) self->OnLevelChange(level);
        }),
        true);
}

void PlayerLevelUI::OnLevelChange(int level) {
    if (Engine::UI::Text* label = levelText.Get()) label->text = std::to_string(level);
}

} // namespace Varkoss
