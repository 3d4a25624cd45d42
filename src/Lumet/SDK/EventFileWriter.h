#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace Lumet::SDK {

/// Appends lines to a file from a thread of its own, so a frame never waits on the disk.
/// Lines wait in a bounded queue: when it is full the oldest goes and is counted. Past
/// `rotateBytes` the file moves to "<stem>.1<ext>" (older ones shift up, the oldest beyond
/// `keepFiles` is removed) and a new one starts. Destruction writes out whatever is queued.
/// A disk that fails is reported once, on the owner's thread; the lines of that batch are lost.
/// Write, Flush and the destructor belong to one thread (the main thread).
class EventFileWriter {
public:
    struct Options {
        size_t maxQueued = 4096;
        uint64_t rotateBytes = 8ull << 20;
        int keepFiles = 4;
        /// False leaves the thread unstarted until Start (tests fill the queue first).
        bool start = true;
    };

    explicit EventFileWriter(std::filesystem::path file) : EventFileWriter(std::move(file), Options{}) {}
    EventFileWriter(std::filesystem::path file, Options options);
    ~EventFileWriter();
    EventFileWriter(const EventFileWriter&) = delete;
    EventFileWriter& operator=(const EventFileWriter&) = delete;

    void Start();
    /// Queues one line (a newline is added). Never touches the disk.
    void Write(std::string line);
    /// Waits until every line queued so far has been written (or lost to a failing disk).
    void Flush();

    const std::filesystem::path& File() const { return m_file; }
    /// Lines pushed out of the full queue.
    uint64_t Dropped() const { return m_dropped.load(); }
    /// Lines on disk.
    uint64_t Written() const { return m_written.load(); }
    /// Lines lost because the disk failed.
    uint64_t Lost() const { return m_lost.load(); }

    /// The name of the n-th older file (1 is the newest of them).
    static std::filesystem::path RotatedName(const std::filesystem::path& file, int n);

private:
    void Run();
    bool WriteBatch(const std::deque<std::string>& batch, std::string& error);
    bool Open(std::string& error);
    void Rotate();
    void Close();
    /// On the owner's thread: logs the first failure once.
    void ReportFailure();

    const std::filesystem::path m_file;
    const Options m_options;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    bool m_stop = false;
    bool m_busy = false;
    std::string m_failure; ///< the first failure, until reported
    bool m_failureReported = false;

    std::atomic<uint64_t> m_dropped{0};
    std::atomic<uint64_t> m_written{0};
    std::atomic<uint64_t> m_lost{0};

    // Writer thread only.
    std::FILE* m_out = nullptr;
    uint64_t m_size = 0;

    std::thread m_thread;
};

} // namespace Lumet::SDK
