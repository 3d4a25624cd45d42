#pragma once
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/PreferenceStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

/// A fresh temporary folder, removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Collects log lines while alive, for tests that check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Line {
        Engine::LogType type;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(const std::string& fragment) const;
    int Count(Engine::LogType type) const;
    void Clear() { m_lines.clear(); }

private:
    int m_id;
    std::vector<Line> m_lines;
};

/// Boots a headless engine with a temporary data folder and a fixed seed; steps frames.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `frames` frames of 1/60 s.
    void Step(int frames = 1);
    Engine::Runtime& RT() { return *m_runtime; }
    const std::filesystem::path& DataDir() const { return m_dataDir->Path(); }
    /// Drops the runtime and makes a new one (the data folder stays).
    void RestartRuntime();

    std::unique_ptr<TempDir> m_dataDir;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace TestSupport
