/*
 * Checks a writer that queues lines up to a limit and moves them to a file, which it rotates into
 * numbered older files when it grows too large. Lines reach the disk at the latest on Flush or
 * when the writer is destroyed, so several tests keep the writer in a block of its own and read
 * the file after it. The counters for dropped, written and lost lines tell what became of those
 * that were queued.
 */
#include "Lumet/SDK/EventFileWriter.h"

#include "EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>

using Lumet::SDK::EventFileWriter;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(EventFileWriterTest, AFullQueueDropsTheOldestAndCountsThem) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "Analytics" / "events.jsonl";
    {
        TestSupport::LogCapture log;
        EventFileWriter writer(file,
                               {.maxQueued = 4, .rotateBytes = 1 << 20, .keepFiles = 2, .start = false});
        for (int i = 0; i < 10; ++i)
            writer.Write("line " + std::to_string(i));
        EXPECT_EQ(writer.Dropped(), 6u);
        writer.Start();
        writer.Flush();
        EXPECT_EQ(writer.Written(), 4u);
        EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"line 6", "line 7", "line 8", "line 9"}));
    }
}

TEST(EventFileWriterTest, RotatesPastTheLimitKeepingTheNewestFiles) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    // 9 bytes a line, at most 30 a file: three lines each; two older files kept.
    {
        EventFileWriter writer(file, {.maxQueued = 100, .rotateBytes = 30, .keepFiles = 2});
        for (int i = 0; i < 12; ++i) {
            // Padding the number keeps all lines equally long: 7 characters and a newline. Three
            // take 24 bytes, and a fourth would bring the file to 32, past the limit of 30.
            writer.Write("line " + std::string(i < 10 ? "0" : "") + std::to_string(i));
            writer.Flush(); // one batch a line, so every line meets the limit on its own
        }
    }
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"line 09", "line 10", "line 11"}));
    EXPECT_EQ(ReadLines(EventFileWriter::RotatedName(file, 1)),
              (std::vector<std::string>{"line 06", "line 07", "line 08"}));
    EXPECT_EQ(ReadLines(EventFileWriter::RotatedName(file, 2)),
              (std::vector<std::string>{"line 03", "line 04", "line 05"}));
    EXPECT_FALSE(std::filesystem::exists(EventFileWriter::RotatedName(file, 3))) << "the oldest is gone";
    EXPECT_EQ(EventFileWriter::RotatedName(file, 1).filename(), "events.1.jsonl");

    // A new writer on the same file goes on from its size.
    {
        // The file already holds 24 bytes, so the next line moves it aside first. A writer that
        // counted from zero would append to it instead.
        EventFileWriter writer(file, {.maxQueued = 100, .rotateBytes = 30, .keepFiles = 2});
        writer.Write("line 12");
    }
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{"line 12"}));
    EXPECT_EQ(ReadLines(EventFileWriter::RotatedName(file, 1)).front(), "line 09");
}

TEST(EventFileWriterTest, DestructionWritesOutEverythingQueued) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    {
        EventFileWriter writer(file);
        // Nothing is flushed here, so the destructor has to write whatever is still queued,
        // without dropping a line or rotating any away.
        for (int i = 0; i < 3000; ++i)
            writer.Write(R"({"n":)" + std::to_string(i) + "}");
    }
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3000u);
    EXPECT_EQ(lines.back(), R"({"n":2999})");
    // Never started: still written at the end.
    {
        EventFileWriter writer(file, {.start = false});
        writer.Write("last");
    }
    // The second writer appends to the existing file, so its line comes last.
    EXPECT_EQ(ReadLines(file).back(), "last");
}

TEST(EventFileWriterTest, AnUnwritableFolderLogsOneLineAndLosesTheLines) {
    TestSupport::TempDir dir;
    // A file where the folder should be: no user, root included, can make the folder.
    std::ofstream(dir.Path() / "Analytics") << "not a folder";
    TestSupport::LogCapture log;
    {
        EventFileWriter writer(dir.Path() / "Analytics" / "events.jsonl");
        // A flush after each line makes five separate failed writes, which must still log a single
        // error.
        for (int i = 0; i < 5; ++i) {
            writer.Write("line");
            writer.Flush();
        }
        EXPECT_EQ(writer.Written(), 0u);
        EXPECT_EQ(writer.Lost(), 5u);
    }
    // The capture outlives the writer, so an error logged during destruction would be counted too.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Analytics")) << "the line names the place";
}

} // namespace
