/*
 * Runs the simulation and the analytics summary inside the test process, on temporary data
 * folders, and checks the files they write and read. One helper plays a fixed battle and returns
 * its result line, so that two runs can be compared whole; the other reads a sink's file back as
 * one JSON value per line. The tests go from a normal run, through a folder that cannot be made,
 * to hand-written files with broken lines, whose counts are known in advance.
 */
#include "App/AnalyticsCommand.h"
#include "App/CommandLine.h"
#include "App/SimCommand.h"
#include "Engine/Resources/Resources.h"
#include "EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using json = nlohmann::ordered_json;

// Level and seed are fixed, so two calls differ only in their data folder and in whether analytics
// is on. The output must be a single JSON document, or the parse throws and fails the test.
json Sim(const TestSupport::TempDir& data, bool analytics) {
    App::Options options;
    options.command = App::Options::Command::Sim;
    options.level = 1;
    options.seed = 7;
    options.dataDir = data.Path().string();
    options.noAnalytics = !analytics;
    std::ostringstream out;
    EXPECT_EQ(App::RunSim(options, out), 0);
    json line = json::parse(out.str());
    // Real elapsed time differs even between equal battles, so it has to go before results are
    // compared.
    line.erase("wallSeconds");
    return line;
}

// A file that cannot be opened gives an empty list, which the caller has to check for; a line that
// is not JSON throws.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

// A sim battle writes both sinks' files, the summary counts them, and the battle itself is the
// same with analytics off, which writes nothing.
TEST(AnalyticsCommandTest, ASimBattleFillsBothSinksAndAnalyticsNeverChangesTheBattle) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir on, off;
    const json withAnalytics = Sim(on, true);
    const json without = Sim(off, false);
    EXPECT_EQ(withAnalytics, without);
    EXPECT_FALSE(std::filesystem::exists(off.Path() / "Analytics"));

    const std::vector<std::string> identity = {"UserID", "RegisterTime", "EventTime", "RegisterVersion"};
    // One map of event name to count for each sink, indexed by `sink`. The two files name their
    // event and parameter keys differently, so the loop carries those names along with the file.
    std::map<std::string, int> counted[2];
    int sink = 0;
    for (const auto& [file, nameKey, paramsKey] : {std::tuple{"app-analytics.jsonl", "event", "params"},
                                                   std::tuple{"app-events.jsonl", "name", "parameters"}}) {
        SCOPED_TRACE(file);
        const auto lines = Lines(on.Path() / "Analytics" / file);
        ASSERT_FALSE(lines.empty());
        for (const json& line : lines) {
            // The ordered JSON type keeps the keys as the file has them, so this checks that the
            // identity fields come first and in this order, not merely that they are present.
            std::vector<std::string> keys;
            for (auto it = line[paramsKey].begin(); it != line[paramsKey].end(); ++it)
                keys.push_back(it.key());
            // Stops the test before `begin() + 4` could run past the end of a shorter list.
            ASSERT_GE(keys.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4), identity);
            ++counted[sink][line[nameKey].get<std::string>()];
        }
        EXPECT_EQ(lines.front()[nameKey], "GameLaunch");
        EXPECT_EQ(lines.back()[nameKey], "OnlineDuration");
        for (const char* name : {"PowerUse", "Level", "Guide"})
            EXPECT_GT(counted[sink][name], 0) << name;
        ++sink;
    }
    EXPECT_EQ(counted[0], counted[1]) << "both sinks heard the same events";

    App::Options summary;
    summary.command = App::Options::Command::AnalyticsSummary;
    summary.dataDir = on.Path().string();
    std::ostringstream out, err;
    EXPECT_EQ(App::RunAnalyticsSummary(summary, out, err), 0);
    const json counts = json::parse(out.str());
    // The two sinks' counts were compared above, so the first map serves as the expected value for
    // both.
    for (const auto& [name, n] : counted[0]) {
        EXPECT_EQ(counts["app-analytics"][name], n) << name;
        EXPECT_EQ(counts["app-events"][name], n) << name;
    }
    EXPECT_TRUE(err.str().empty());
}

TEST(AnalyticsCommandTest, AnAnalyticsFolderThatCannotBeMadeCostsOneLinePerSinkAndNothingElse) {
    Engine::Resources::SetRoot(VARKOSS_SOURCE_DIR "/assets");
    TestSupport::TempDir blocked, clear;
    // A regular file already holding the folder's name makes creating the folder fail. The
    // temporary stream closes at the end of the statement, before the battle starts.
    std::ofstream(blocked.Path() / "Analytics") << "a file in the folder's place";
    std::vector<std::string> errors;
    json line;
    {
        // The capture covers only the blocked run; the error texts are copied out because they are
        // checked after it has ended.
        TestSupport::LogCapture log;
        line = Sim(blocked, true);
        for (const auto& l : log.Lines())
            if (l.type == Engine::LogType::Error) errors.push_back(l.text);
    }
    EXPECT_EQ(line, Sim(clear, false)) << "the battle goes on as ever";
    ASSERT_EQ(errors.size(), 2u) << "one for each sink";
    EXPECT_NE(errors[0].find("UnavailableInvalid"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("app-events"), std::string::npos) << errors[1];
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked.Path() / "Analytics"));
}

TEST(AnalyticsCommandTest, TheSummaryCountsRotatedFilesAndSkipsBrokenLines) {
    TestSupport::TempDir data;
    const auto folder = data.Path() / "Analytics";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "app-events.jsonl") << R"({"name": "Guide", "value": 1, "parameters": {}})"
                                               << "\n"
                                               << R"({"name": "Gui)"
                                               << "\n";
    std::ofstream(folder / "app-events.1.jsonl") << R"({"name": "Guide", "parameters": {}})"
                                                 << "\n"
                                                 << R"({"name": "Level", "parameters": {}})"
                                                 << "\n"
                                                 << R"(["not", "an", "event"])"
                                                 << "\n";
    std::ofstream(folder / "app-analytics.jsonl") << R"({"event": "Level", "params": {}})"
                                                  << "\n";
    App::Options summary;
    summary.dataDir = data.Path().string();
    std::ostringstream out, err;
    EXPECT_EQ(App::RunAnalyticsSummary(summary, out, err), 0);
    EXPECT_EQ(json::parse(out.str()),
              json::parse(R"({"app-analytics": {"Level": 1}, "app-events": {"Guide": 2, "Level": 1}})"));
    EXPECT_NE(err.str().find("2 unreadable"), std::string::npos) << err.str();

    // An empty folder: nothing counted, nothing made.
    TestSupport::TempDir empty;
    summary.dataDir = empty.Path().string();
    // A fresh stream, since `out` still holds the first summary and two documents in one text
    // would not parse.
    std::ostringstream none;
    EXPECT_EQ(App::RunAnalyticsSummary(summary, none, err), 0);
    EXPECT_EQ(json::parse(none.str()), json::parse(R"({"app-analytics": {}, "app-events": {}})"));
    EXPECT_FALSE(std::filesystem::exists(empty.Path() / "Analytics"));
}

} // namespace
