#include "Varkoss/Screens/ScreenRoot.h"

#include "Engine/Core/RectTransform.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/UISystem.h"

namespace Varkoss {

Engine::SceneObject* ScreenRoot::Ensure(Engine::Runtime& runtime) {
    if (Engine::SceneObject* root = Engine::UI::UISystem::FindRoot(runtime)) return root;
    Engine::SceneObject* root = runtime.CreateObject("UIRoot");
    root->SetTag(Engine::UI::UISystem::kRootTag);
    root->UseRectTransform();
    // Scaled from 720 × 1280 halfway between width and height: one canvas unit is about one
    // pixel on 1280 × 720 and on 720 × 1280 alike.
    root->AddComponent<Engine::UI::Canvas>();
    root->AddComponent<Engine::UI::GraphicRaycaster>();
    return root;
}

} // namespace Varkoss
