/*
 * Gives tests a temporary folder, a recorder for log lines and a headless engine whose random seed
 * is fixed. EngineTest points the data folder at a new TempDir before it builds the runtime, and
 * takes things down in the opposite order, so the folder is still there while the runtime and the
 * shared preferences close.
 */
#include "EngineFixture.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace TestSupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id keeps test programs running side by side apart, the counter separates folders
    // within one process, and the random number covers a process id that comes round again.
    m_path =
        std::filesystem::temp_directory_path() / ("varkoss-test-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal without throwing, which in a destructor
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

LogCapture::LogCapture() {
    // The callback holds `this`, so the destructor has to unsubscribe before the object goes.
    m_id = Engine::Log::Subscribe([this](Engine::LogType type, std::string_view text) {
        m_lines.push_back({type, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Engine::Log::Unsubscribe(m_id);
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& line : m_lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(Engine::LogType type) const {
    int n = 0;
    for (auto& line : m_lines)
        n += line.type == type;
    return n;
}

void EngineTest::SetUp() {
    m_dataDir = std::make_unique<TempDir>();
    Engine::DataFolder::Set(m_dataDir->Path());
    Engine::PreferenceStore::CloseShared();
    Engine::Random::Seed(12345);
    m_runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(60));
}

void EngineTest::TearDown() {
    m_runtime.reset();
    Engine::PreferenceStore::CloseShared();
    Engine::DataFolder::Reset();
    m_dataDir.reset();
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        m_runtime->Step();
}

void EngineTest::RestartRuntime() {
    // Dropped first, so that the old runtime is destroyed before the new one is built; assigning
    // alone would have both alive for a moment.
    m_runtime.reset();
    m_runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::HeadlessBackend>(60));
}

} // namespace TestSupport
