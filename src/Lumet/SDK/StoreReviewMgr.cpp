/*
 * Keeps one shared component: Instance returns the registered one or builds it, Awake registers
 * the first to wake, and OnDestroy clears the registration only for that one, so a later Instance
 * builds anew.
 */
#include "Lumet/SDK/StoreReviewMgr.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"

namespace Lumet::SDK {

StoreReviewMgr* StoreReviewMgr::Instance() {
    if (StoreReviewMgr* found = s_instance.Get()) return found;
    Engine::SceneObject* obj = Engine::Runtime::Current().CreateObject("StoreReviewMgr");
    return obj->AddComponent<StoreReviewMgr>();
}

void StoreReviewMgr::Awake() {
    if (!s_instance) s_instance = this;
    GetSceneObject()->SetKeepAlive(true);
}

void StoreReviewMgr::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

} // namespace Lumet::SDK
