/*
 * Guards a data folder with a non-blocking flock on a file inside it. Acquire opens the file,
 * tries the lock and, as an exclusive owner, writes its process id there, which a later loser
 * reads to name the holder. The open descriptor is the lock: it moves between objects and ends
 * with Release.
 */
#include "Engine/Platform/DataFolderLock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace Engine {
namespace {
bool HolderAlive(const std::string& pid) {
    // Only plain digits reach stol, so it never throws for lack of a number.
    if (pid.empty() || pid.size() > 10 || pid.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long id = std::stol(pid);
    // Signal 0 only tests that the process exists; EPERM means it does but belongs to another
    // user. Zero and negative ids are refused because kill would take them as process groups.
    return id > 0 && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}
} // namespace

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_exclusive(std::exchange(other.m_exclusive, false)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_exclusive = std::exchange(other.m_exclusive, false);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (m_fd < 0) return;
    // The id is wiped while the lock is still held; after close it could erase the id of the next
    // owner.
    if (m_exclusive) (void)!ftruncate(m_fd, 0);
    close(m_fd); // closing drops the flock
    m_fd = -1;
    m_exclusive = false;
}

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& folder, Mode mode, std::string& error) {
    DataFolderLock lock;
    const std::filesystem::path file = folder / FILE_NAME;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(errno);
        return lock;
    }
    const int how = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    while ((rc = flock(fd, how)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, because the calls below may overwrite errno.
        const int why = errno;
        // The owner leaves its process id in the file; a shared reader does not.
        char pid[32] = {};
        const ssize_t got = pread(fd, pid, sizeof pid - 1, 0);
        std::string holder = got > 0 ? std::string(pid, static_cast<size_t>(got)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        // A shared reader writes nothing, so the id may be an owner's that is long gone.
        if (!HolderAlive(holder)) holder.clear();
        close(fd);
        if (why == EWOULDBLOCK)
            error = "the data folder " + folder.string() + " is in use by another varkoss" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    "; try again when it ends";
        else
            error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
        return lock;
    }
    if (mode == Mode::Exclusive) {
        const std::string pid = std::to_string(getpid()) + "\n";
        // Emptied before writing: "99" and a newline over an older "12345" would leave the digits
        // 45 behind. A failed write is ignored, since the id only serves the error message.
        if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
    }
    lock.m_fd = fd;
    lock.m_exclusive = mode == Mode::Exclusive;
    return lock;
}

} // namespace Engine
