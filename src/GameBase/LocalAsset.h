#pragma once
#include "Engine/Core/RuntimeLocal.h"
#include "Engine/Resources/Asset.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/ResourceManager.h"

#include <memory>

namespace GameBase {

/// A settings asset loaded once per runtime from the path its class names (ResourceAttribute),
/// then initialised once. Settings are shared and read-only: entities work on their own clones.
template <class T> class LocalAsset : public Engine::Asset {
public:
    /// Builds look-up maps and the like; called once per loaded asset.
    virtual void Init() {}

    /// The asset, loaded on first use in this runtime; null when the class names no path or the
    /// file is missing.
    static std::shared_ptr<const T> Asset() {
        Slot& slot = Engine::RuntimeLocal<Slot>::Get();
        if (!slot.loaded) {
            slot.loaded = true;
            if constexpr (HasResourceAttribute<T>) {
                slot.asset = ResourceManager::Instance()->template Load<T>(T::Resource.ResPath, false);
                if (slot.asset) slot.asset->Init();
            }
        }
        return slot.asset;
    }
    /// Puts another table in this runtime's place of the asset (tools, tests that need other
    /// values); it is initialised here. Null stands for a missing file.
    static void Install(std::shared_ptr<T> asset) {
        Slot& slot = Engine::RuntimeLocal<Slot>::Get();
        slot.loaded = true;
        slot.asset = std::move(asset);
        if (slot.asset) slot.asset->Init();
    }
    /// Forgets the loaded asset, so the next use reads the file again.
    static void Unload() { Engine::RuntimeLocal<Slot>::Drop(); }
    /// One field of the asset, or `fallback` when the asset is missing or broken: the settings a
    /// battle can do without fall back this way instead of failing.
    template <class F> static F Get(F T::*field, F fallback = F{}) {
        const std::shared_ptr<const T> asset = Asset();
        return asset ? (*asset).*field : fallback;
    }

private:
    struct Slot {
        bool loaded = false;
        std::shared_ptr<T> asset;
    };
};

} // namespace GameBase
