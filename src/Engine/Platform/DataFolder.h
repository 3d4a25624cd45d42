#pragma once
#include <filesystem>
#include <string>

namespace Engine {

/// The application's persistent data folder: --data-dir, else $XDG_DATA_HOME/varkoss,
/// else ~/.local/share/varkoss. Created on first use.
class DataFolder {
public:
    static void Set(const std::filesystem::path& dir);
    /// Forgets a folder set earlier, so the environment decides again.
    static void Reset();
    static const std::filesystem::path& Path();
    /// Path() / relative, creating Path() if needed.
    static std::filesystem::path Resolve(const std::string& relative);
};

} // namespace Engine
