#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

namespace Lumet::SDK {

/// The store-review service's component: one object, kept across scene changes.
class StoreReviewMgr : public Engine::Component {
public:
    /// The component; on first use a new object "StoreReviewMgr" carrying it.
    static StoreReviewMgr* Instance();
    /// Would open the store's review page; nothing yet (no caller).
    void GoToCommnet() {}

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<StoreReviewMgr> s_instance;
};

} // namespace Lumet::SDK
