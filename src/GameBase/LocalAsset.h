#pragma once
#include "Engine/Resources/Asset.h"
#include "GameBase/ResourceAttribute.h"
#include "GameBase/ResourceManager.h"

#include <memory>

namespace GameBase {

/// A settings asset loaded once from the path its class names (ResourceAttribute), then
/// initialised once. Settings are shared and read-only: entities work on their own clones.
template <class T> class LocalAsset : public Engine::Asset {
public:
    /// Builds look-up maps and the like; called once per loaded asset.
    virtual void Init() {}

    /// The asset, loaded on first use; null when the class names no path or the file is missing.
    static std::shared_ptr<T> Asset() {
        if (s_asset) return s_asset;
        if constexpr (HasResourceAttribute<T>) {
            s_asset = ResourceManager::Instance()->template Load<T>(T::Resource.ResPath, false);
            if (s_asset) s_asset->Init();
        }
        return s_asset;
    }
    /// One field of the asset, or `fallback` when the asset is missing or broken: the settings a
    /// battle can do without fall back this way instead of failing.
    template <class F> static F Get(F T::*field, F fallback = F{}) {
        const std::shared_ptr<T> asset = Asset();
        return asset ? (*asset).*field : fallback;
    }
    /// Forgets the loaded asset (tests and tools that reload data).
    static void Unload() { s_asset.reset(); }

private:
    static inline std::shared_ptr<T> s_asset;
};

} // namespace GameBase
