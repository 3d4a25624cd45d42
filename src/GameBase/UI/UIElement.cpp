#include "GameBase/UI/UIElement.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "GameBase/EventManager.h"
#include "GameBase/UI/UIPanel.h"

namespace GameBase::UI {

bool UIElement::Enable() const {
    return GetSceneObject()->ActiveSelf();
}

void UIElement::SetEnable(bool enable) {
    GetSceneObject()->SetActive(enable);
}

void UIElement::Awake() {
    if (auto* self = dynamic_cast<UIPanel*>(this))
        ParentPanel = self;
    else
        ParentPanel = GetSceneObject()->GetComponentInParent<UIPanel>();
    if (!ParentPanel) Engine::Log::Warning("该UI元素不是UIPanel,并且找不到上级的UIPanel");
    // Only classes that declare handlers touch the bus, so plain elements need no managers.
    if (dynamic_cast<IDeclaresEventHandlers*>(this)) {
        EventManager* bus = EventManager::Instance();
        bus->Register(this);
        m_eventBus = bus;
    }
}

void UIElement::OnDestroy() {
    // The bus may already be gone when the whole scene is torn down.
    if (EventManager* bus = m_eventBus.Get()) bus->Unregister(this);
    m_eventBus.Reset();
}

} // namespace GameBase::UI
