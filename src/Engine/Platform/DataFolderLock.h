#pragma once
#include <filesystem>
#include <string>

namespace Engine {

/// One process owns a data folder at a time: an advisory lock (flock) on the file "varkoss.lock"
/// in it, held for the object's life and released by the system when the process ends, however
/// it ends. Readers that never write may share the folder with each other (Mode::Shared), never
/// with an owner.
class DataFolderLock {
public:
    enum class Mode { Exclusive, Shared };
    static constexpr const char* FILE_NAME = "varkoss.lock";

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    /// Takes the lock of `folder` without waiting. On failure the result is not held and
    /// `error` says why in one line (who holds it, when it can tell).
    static DataFolderLock Acquire(const std::filesystem::path& folder, Mode mode, std::string& error);

    bool Held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
    bool m_exclusive = false;
};

} // namespace Engine
