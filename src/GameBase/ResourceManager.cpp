/*
 * Serves untyped loads, consulting and filling the path cache only when the caller asks for it.
 */
#include "GameBase/ResourceManager.h"

#include "Engine/Core/Log.h"

namespace GameBase {

void ResourceManager::ReportMissing(const std::string& path) {
    Engine::Log::Error("找不到需要读取的资源:" + path);
}

std::shared_ptr<Engine::Asset> ResourceManager::Load(const std::string& path, bool cache) {
    if (!cache) return Engine::Resources::Load(path);
    if (auto it = m_objDict.find(path); it != m_objDict.end()) return it->second;
    auto loaded = Engine::Resources::Load(path);
    // A failed load is not stored, so the next cached call for this path asks the engine again.
    if (!loaded) {
        ReportMissing(path);
        return nullptr;
    }
    m_objDict[path] = loaded;
    return loaded;
}

} // namespace GameBase
