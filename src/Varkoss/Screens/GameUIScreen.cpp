/*
 * Connects the game world to the GameUI window: Install registers the runtime's own instance with
 * the current world, opening hands back the window's touch board, and closing goes through the UI
 * manager.
 */
#include "Varkoss/Screens/GameUIScreen.h"

#include "Engine/Core/RuntimeLocal.h"
#include "GameBase/UI/TouchEventHelper.h"
#include "GameBase/UI/UIManager.h"
#include "Varkoss/Screens/GameUI.h"
#include "Varkoss/World/GameWorld.h"

namespace Varkoss {

Engine::Ref<GameBase::UI::TouchEventHelper> GameUIScreen::OpenBattleScreen() {
    GameUI* screen = GameUI::OpenScreen();
    // An empty reference is the caller's sign that no window could be made.
    return screen ? screen->TouchBoard : Engine::Ref<GameBase::UI::TouchEventHelper>();
}

void GameUIScreen::CloseBattleScreen() {
    GameBase::UI::UIManager::Instance()->CloseWindow<GameUI>();
}

void GameUIScreen::Install() {
    GameWorld::Current().SetScreen(&Engine::RuntimeLocal<GameUIScreen>::Get());
}

} // namespace Varkoss
