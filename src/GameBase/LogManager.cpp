#include "GameBase/LogManager.h"

#include "Engine/Platform/DataFolder.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace GameBase {
namespace {

LogManager::Clock g_clock = nullptr;

std::time_t Now() {
    return g_clock ? g_clock() : std::time(nullptr);
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

/// UTF-8 code points: continuation bytes do not start a character.
size_t CountCharacters(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

/// Writes `text` to `file`, creating its folder; appends when the file exists already so that
/// a second save in the same second keeps the first. Empty string on success, else the reason.
std::string SaveText(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return "cannot open " + file.string();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) return "cannot write " + file.string();
    return {};
}

} // namespace

/// The one background thread: saves handed-off buffers in order. It never calls the engine (the
/// log stream is main-thread only); failures wait in `m_failures` for the main thread.
class LogManager::Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join(); // runs the queue dry first: nothing lost
    }

    void Post(std::filesystem::path file, std::string text) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back({std::move(file), std::move(text)});
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        }
        m_wake.notify_all();
    }

    void Drain() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failures, {});
    }
    bool HasFailures() {
        std::lock_guard lock(m_mutex);
        return !m_failures.empty();
    }

private:
    struct Job {
        std::filesystem::path file;
        std::string text;
    };

    void Run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) return; // stop asked and nothing left
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            std::string failure = SaveText(job.file, job.text);
            lock.lock();
            m_busy = false;
            if (!failure.empty()) m_failures.push_back(std::move(failure));
            if (m_jobs.empty()) m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<std::string> m_failures;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

LogManager::LogManager() : m_writer(std::make_unique<Writer>()) {}

// The writer's destructor joins after saving what it still holds.
LogManager::~LogManager() {
    if (m_subscription) Engine::Log::Unsubscribe(m_subscription);
}

void LogManager::SetClock(Clock clock) {
    g_clock = clock;
}

std::filesystem::path LogManager::SavePath(const std::filesystem::path& logDir, const std::tm& localTime) {
    char day[16];
    char time[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &localTime);
    std::strftime(time, sizeof time, "%H-%M-%S", &localTime);
    return logDir / day / (std::string(time) + ".log");
}

std::filesystem::path LogManager::SavePathNow() const {
    return SavePath(m_logSaveDir, LocalTime(Now()));
}

void LogManager::Awake() {
    m_logSaveDir = (Engine::DataFolder::Path() / "Log").string();
    m_strBuilder.reserve(MAX_LOG_LENGTH);
    Engine::Log::Info("日志保存路径:" + m_logSaveDir);
    m_subscription = Engine::Log::Subscribe(
        [this](Engine::LogType type, std::string_view message) { OnLog(type, message); });
}

void LogManager::OnLog(Engine::LogType type, std::string_view message) {
    if (m_length >= static_cast<size_t>(MAX_LOG_LENGTH)) HandOff();
    char stamp[32];
    const std::tm local = LocalTime(Now());
    const size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const char* typeName = Engine::Log::TypeName(type);
    // "[{0}]{1}:{2}\n{3}": the engine's stream carries no stack trace, so {3} is empty.
    const size_t before = m_strBuilder.size();
    m_strBuilder += '[';
    m_strBuilder.append(stamp, stampLength);
    m_strBuilder += ']';
    m_strBuilder += typeName;
    m_strBuilder += ':';
    m_strBuilder += message;
    m_strBuilder += '\n';
    m_length += CountCharacters(std::string_view(m_strBuilder).substr(before));
}

void LogManager::HandOff() {
    std::string full;
    full.swap(m_strBuilder);
    m_strBuilder.reserve(MAX_LOG_LENGTH);
    m_length = 0;
    m_writer->Post(SavePathNow(), std::move(full));
}

void LogManager::WaitForSaves() {
    m_writer->Drain();
    ReportFailures();
}

void LogManager::ReportFailures() {
    for (auto& failure : m_writer->TakeFailures())
        Engine::Log::Error("日志保存失败:" + failure);
}

void LogManager::Update() {
    if (m_writer->HasFailures()) ReportFailures();
}

void LogManager::OnDestroy() {
    Engine::Log::Unsubscribe(m_subscription);
    m_subscription = 0;
    // Earlier buffers first, so a shared file name keeps its lines in order.
    m_writer->Drain();
    if (!m_strBuilder.empty()) {
        std::string failure = SaveText(SavePathNow(), m_strBuilder);
        if (!failure.empty()) Engine::Log::Error("日志保存失败:" + failure);
        m_strBuilder.clear();
        m_length = 0;
    }
    ReportFailures();
}

} // namespace GameBase
