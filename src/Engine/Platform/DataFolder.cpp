/*
 * Finds the data folder once, from a path set by the caller or from the environment, and keeps it
 * until Set or Reset changes it.
 */
#include "Engine/Platform/DataFolder.h"

#include "Engine/Core/Log.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace Engine {
namespace {
std::optional<std::filesystem::path> g_path;

std::filesystem::path FromEnvironment() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "varkoss";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "varkoss";
    return std::filesystem::temp_directory_path() / "varkoss";
}
} // namespace

void DataFolder::Set(const std::filesystem::path& dir) {
    g_path = dir;
}
void DataFolder::Reset() {
    g_path.reset();
}

const std::filesystem::path& DataFolder::Path() {
    if (!g_path) g_path = FromEnvironment();
    std::error_code ec;
    // Runs on every call, so a folder deleted meanwhile is made again. A failure is only logged
    // and the path is still returned.
    std::filesystem::create_directories(*g_path, ec);
    if (ec) Log::Error("cannot create the data folder " + g_path->string() + ": " + ec.message());
    return *g_path;
}

std::filesystem::path DataFolder::Resolve(const std::string& relative) {
    return Path() / relative;
}

} // namespace Engine
