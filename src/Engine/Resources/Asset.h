#pragma once
#include <string>

namespace Engine {

/// Base of everything Resources can load (templates, settings assets, images, sounds).
/// Shared through std::shared_ptr; read-only once loaded unless a type says otherwise.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& ResourcePath() const { return m_resourcePath; }
    void SetResourcePath(std::string path) { m_resourcePath = std::move(path); }

private:
    std::string m_resourcePath;
};

} // namespace Engine
