#pragma once
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Template.h"
#include "GameBase/ManagerBase.h"
#include "GameBase/ResourceAttribute.h"

#include <map>
#include <memory>
#include <string>

namespace GameBase {

/// Loads resources by path, optionally keeping them for later calls.
class ResourceManager : public ManagerBase<ResourceManager> {
public:
    /// The resource at `path` as a T; logs "找不到需要读取的资源:" + path when it does not load.
    /// With `cache`, a stored resource is returned (null if it is not a T) and new ones are stored.
    template <class T> std::shared_ptr<T> Load(const std::string& path, bool cache = false) {
        if (cache)
            if (auto it = m_objDict.find(path); it != m_objDict.end())
                return std::dynamic_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded = Engine::Resources::Load<T>(path);
        if (!loaded) {
            ReportMissing(path);
            return nullptr;
        }
        if (cache) m_objDict[path] = loaded;
        return loaded;
    }
    /// Untyped: without `cache` it returns the engine's result directly, with no message.
    std::shared_ptr<Engine::Asset> Load(const std::string& path, bool cache = false);
    /// The scene-object template named by T's ResourceAttribute; null when T has none.
    template <class T> std::shared_ptr<Engine::Template> Load(bool cache = false) {
        if constexpr (HasResourceAttribute<T>)
            return Load<Engine::Template>(T::Resource.ResPath, cache);
        else
            return nullptr;
    }
    void Release(const std::string& path) { m_objDict.erase(path); }
    void ReleaseAll() { m_objDict.clear(); }
    size_t CachedCount() const { return m_objDict.size(); }

private:
    static void ReportMissing(const std::string& path);
    std::map<std::string, std::shared_ptr<Engine::Asset>> m_objDict;
};

} // namespace GameBase
