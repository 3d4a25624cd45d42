/*
 * Moves lines from the owner's thread to a file through a queue and one writer thread. Write adds
 * to the queue under m_mutex; Run takes the whole queue as a batch and releases the lock while
 * WriteBatch works on the disk. m_wake tells the writer of new lines or a stop, and m_idle tells
 * Flush that nothing is queued or being written. Errors travel back through m_failure, which the
 * owner's thread logs on its next Write, Flush or destruction.
 */
#include "Lumet/SDK/EventFileWriter.h"

#include "Engine/Core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace Lumet::SDK {

EventFileWriter::EventFileWriter(std::filesystem::path file, Options options)
    : m_file(std::move(file)), m_options(options) {
    if (m_options.start) Start();
}

EventFileWriter::~EventFileWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // An unstarted writer still owes its queue to the file.
    if (!m_thread.joinable()) m_thread = std::thread(&EventFileWriter::Run, this);
    m_thread.join();
    // The open file belongs to the writer thread; only after the join may this thread touch it.
    Close();
    ReportFailure();
    if (const uint64_t dropped = m_dropped.load())
        Engine::Log::Warning("analytics: " + std::to_string(dropped) +
                             " events dropped from the full queue of " + m_file.filename().string());
}

void EventFileWriter::Start() {
    // Lines queued before the start are not missed, because Run tests the queue before it sleeps.
    // A second call does nothing.
    if (!m_thread.joinable()) m_thread = std::thread(&EventFileWriter::Run, this);
}

void EventFileWriter::Write(std::string line) {
    // Called before the lock is taken, since ReportFailure locks the same non-recursive mutex.
    ReportFailure();
    line += '\n';
    {
        std::lock_guard lock(m_mutex);
        // With no room at all the loop below would never end, as an empty queue already meets its
        // condition.
        if (m_options.maxQueued == 0) {
            ++m_dropped;
            return;
        }
        while (m_queue.size() >= m_options.maxQueued) {
            m_queue.pop_front();
            ++m_dropped;
        }
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
}

void EventFileWriter::Flush() {
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough, because the last batch may still be on its way to the
        // file; m_busy covers that gap. Without a thread nobody would signal, so an unstarted
        // writer returns at once.
        if (m_thread.joinable()) m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }
    ReportFailure();
}

void EventFileWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // A stop alone does not end the loop: lines still queued are written first.
        if (m_queue.empty()) break; // stopping with nothing left
        std::deque<std::string> batch;
        batch.swap(m_queue);
        m_busy = true;
        lock.unlock();
        std::string error;
        const bool ok = WriteBatch(batch, error);
        lock.lock();
        // Only the first failure is kept, and after it has been reported later ones are not
        // logged.
        if (!ok && m_failure.empty() && !m_failureReported) m_failure = error;
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
    m_idle.notify_all();
}

bool EventFileWriter::WriteBatch(const std::deque<std::string>& batch, std::string& error) {
    // A failure closes the file, so the next batch tries to open it again.
    if (!m_out && !Open(error)) {
        m_lost += batch.size();
        return false;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        const std::string& line = batch[i];
        // An empty file takes a line of any length, so an oversized line does not cause endless
        // rotation. With a limit of 100, a file of 80 takes a line of 20, but a file of 90 is
        // rotated first.
        if (m_size > 0 && m_size + line.size() > m_options.rotateBytes) {
            Rotate();
            if (!Open(error)) {
                // Counts this line and those after it: failing at index 4 of 10 loses 6.
                m_lost += batch.size() - i;
                return false;
            }
        }
        if (std::fwrite(line.data(), 1, line.size(), m_out) != line.size()) {
            error = "cannot write " + m_file.string() + ": " + std::strerror(errno);
            m_lost += batch.size() - i;
            Close();
            return false;
        }
        m_size += line.size();
        ++m_written;
    }
    // One flush a batch: the lines are in the file's hands before the next wait.
    if (std::fflush(m_out) != 0) {
        error = "cannot write " + m_file.string() + ": " + std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool EventFileWriter::Open(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + m_file.parent_path().string() + ": " + ec.message();
        return false;
    }
    m_out = std::fopen(m_file.c_str(), "ab");
    if (!m_out) {
        error = "cannot open " + m_file.string() + ": " + std::strerror(errno);
        return false;
    }
    // Appending may continue a file from an earlier run, so the size limit must count what is
    // already there.
    const auto size = std::filesystem::file_size(m_file, ec);
    m_size = ec ? 0 : size;
    return true;
}

void EventFileWriter::Close() {
    if (m_out) std::fclose(m_out);
    m_out = nullptr;
    m_size = 0;
}

std::filesystem::path EventFileWriter::RotatedName(const std::filesystem::path& file, int n) {
    return file.parent_path() / (file.stem().string() + "." + std::to_string(n) + file.extension().string());
}

void EventFileWriter::Rotate() {
    Close();
    std::error_code ec;
    const int keep = std::max(1, m_options.keepFiles);
    std::filesystem::remove(RotatedName(m_file, keep), ec);
    // Shifts from the highest number down so that no file overwrites one not yet moved. With keep
    // at 4, .4 is removed, .3 becomes .4, .2 becomes .3, .1 becomes .2, and the current file then
    // becomes .1.
    for (int n = keep - 1; n >= 1; --n)
        if (std::filesystem::exists(RotatedName(m_file, n), ec))
            std::filesystem::rename(RotatedName(m_file, n), RotatedName(m_file, n + 1), ec);
    std::filesystem::rename(m_file, RotatedName(m_file, 1), ec);
}

void EventFileWriter::ReportFailure() {
    std::string failure;
    {
        std::lock_guard lock(m_mutex);
        if (m_failure.empty()) return;
        failure.swap(m_failure);
        m_failureReported = true;
    }
    Engine::Log::Error("analytics: " + m_file.filename().string() + ": " + failure +
                       "; its events are lost while the disk fails");
}

} // namespace Lumet::SDK
