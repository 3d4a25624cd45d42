/*
 * Covers batch simulation in three parts: the parsing of the seed range flags, a batch whose
 * printed lines are compared with single runs of the same seeds, and the summary computed from
 * known lines. Output is one JSON object per line, with the battles first and the summary last.
 * Single runs serve as the reference, so a batch may differ from them only in wall time.
 */
#include "App/SimBatch.h"
#include "App/CommandLine.h"
#include "App/SimCommand.h"
#include "Engine/Core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// A final newline adds no empty entry, so the size of the result is the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Cuts from the comma before the field up to the next comma or closing brace:
// {"kills":3,"wallSeconds":0.2} becomes {"kills":3}. A line without the field comes back
// unchanged.
std::string WithoutWall(std::string line) {
    const auto at = line.find(",\"wallSeconds\":");
    // The search starts at at + 1 because at itself is a comma and would end the cut at once.
    if (at != std::string::npos) line.erase(at, line.find_first_of(",}", at + 1) - at);
    return line;
}

// Splits on white space, so an argument cannot contain a space. A line that does not parse fails
// the test but still returns default options, which keeps the caller from reading an empty
// optional.
App::Options Parse(const std::string& line) {
    std::vector<std::string> args;
    std::istringstream in(line);
    for (std::string a; in >> a;)
        args.push_back(a);
    auto r = App::ParseCommandLine(args);
    EXPECT_TRUE(r.options) << line << ": " << r.error;
    return r.options.value_or(App::Options{});
}

TEST(SimBatchTest, SeedRangesAndTheirFlags) {
    auto o = Parse("sim --level 1 --seeds 5-9 --jobs 3 --summary");
    ASSERT_TRUE(o.seeds);
    EXPECT_EQ(*o.seeds, std::make_pair(uint64_t{5}, uint64_t{9}));
    EXPECT_EQ(*o.jobs, 3);
    EXPECT_TRUE(o.summary);
    // A single number is a range of one seed, with both ends equal.
    EXPECT_EQ(*Parse("sim --level 2 --seeds 7").seeds, std::make_pair(uint64_t{7}, uint64_t{7}));

    // The error is only a part of the expected message, enough to tell which rule refused the
    // line.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"sim --level 1 --seeds 9-5", "not a range"},
        {"sim --level 1 --seeds 1-x", "not a range"},
        {"sim --level 1 --seeds", "needs a value"},
        {"sim --level 1 --seeds 1-3 --jobs 0", "not a positive"},
        {"sim --level 1 --seeds 1-3 --seed 4", "replaces --seed"},
        {"sim --level 1 --seeds 1-3 --battles 2", "replaces --seed and --battles"},
        {"sim --level 1 --seeds 1-3 --data-dir d", "does not take --data-dir"},
        {"sim --level 1 --seeds 1-3 --screenshot a.png --frames 3", "does not take --screenshot"},
        {"sim --level 1 --seeds 1-2000000", "at most"},
        {"sim --level 1 --jobs 2", "go with --seeds"},
        {"sim --level 1 --summary", "go with --seeds"},
        {"--seeds 1-3", "goes with the sim command"},
    };
    for (auto& c : cases) {
        std::vector<std::string> args;
        std::istringstream in(c.line);
        for (std::string a; in >> a;)
            args.push_back(a);
        // Calls the parser directly, since Parse would count the expected refusal as a test
        // failure.
        auto r = App::ParseCommandLine(args);
        EXPECT_FALSE(r.options) << c.line;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
    }
}

// The batch prints, in seed order, the lines the single runs print (but for wall time), then
// the totals over them.
TEST(SimBatchTest, WorkersPlayTheSameBattlesAsSingleRuns) {
    Engine::Log::SetStderrLevel(Engine::LogType::Error);
    auto batch = Parse("sim --level 1 --seeds 3-6 --jobs 3 --summary");
    std::ostringstream out;
    ASSERT_EQ(App::RunSimBatch(batch, out), 0);
    auto lines = Lines(out.str());
    // Both ends of the range are played: seeds 3, 4, 5 and 6 give four lines, and the summary is
    // the fifth.
    ASSERT_EQ(lines.size(), 5u) << out.str();

    std::vector<std::string> singles;
    for (uint64_t seed = 3; seed <= 6; ++seed) {
        auto single = Parse("sim --level 1 --seed " + std::to_string(seed));
        std::ostringstream one;
        ASSERT_EQ(App::RunSim(single, one), 0);
        singles.push_back(Lines(one.str()).at(0));
    }
    // Comparing by index also proves the order: three jobs may finish in any order, but line i
    // must belong to seed 3 + i.
    for (size_t i = 0; i < singles.size(); ++i)
        EXPECT_EQ(WithoutWall(lines[i]), WithoutWall(singles[i])) << i;

    auto summary = nlohmann::json::parse(lines.back());
    EXPECT_EQ(summary["battles"], 4);
    // The totals are added up from the single runs, not from the batch's own lines, so the summary
    // is checked against separately produced figures.
    int wins = 0;
    double kills = 0;
    for (auto& s : singles) {
        auto j = nlohmann::json::parse(s);
        wins += j["result"] == "win";
        kills += j["kills"].get<double>();
    }
    EXPECT_EQ(summary["wins"], wins);
    // Dividing by 4.0 keeps the fraction; dividing by the integer 4 would turn 3 wins into a rate
    // of 0.
    EXPECT_DOUBLE_EQ(summary["winRate"].get<double>(), wins / 4.0);
    EXPECT_DOUBLE_EQ(summary["kills"]["mean"].get<double>(), kills / 4.0);
    for (const char* key : {"kills", "waves", "gold", "battleSeconds"})
        for (const char* stat : {"mean", "sd", "min", "max"})
            EXPECT_TRUE(summary[key][stat].is_number()) << key << "." << stat;
}

TEST(SimBatchTest, SummaryOverKnownLines) {
    const std::string line =
        App::SimSummaryLine({R"({"result":"win","kills":10,"waves":2,"gold":100,"battleSeconds":30})",
                             R"({"result":"lose","kills":20,"waves":4,"gold":0,"battleSeconds":50})"},
                            1.5);
    auto s = nlohmann::json::parse(line);
    EXPECT_EQ(s["battles"], 2);
    EXPECT_EQ(s["wins"], 1);
    EXPECT_DOUBLE_EQ(s["winRate"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(s["kills"]["mean"].get<double>(), 15);
    // The deviation divides by the number of battles: 10 and 20 lie 5 from their mean of 15, and
    // sqrt((25 + 25) / 2) is 5. Dividing by one less would give about 7.07.
    EXPECT_DOUBLE_EQ(s["kills"]["sd"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(s["gold"]["max"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(s["battleSeconds"]["min"].get<double>(), 30);
    // Key order is checked on the raw text, because nlohmann::json sorts keys and the parsed
    // object no longer shows it.
    EXPECT_EQ(line.rfind("{\"battles\":2,\"wins\":1,\"winRate\":0.5,\"kills\":", 0), 0u) << line;
}

TEST(SimBatchTest, AnUnknownLevelEndsTheRun) {
    Engine::Log::SetStderrLevel(Engine::LogType::Assert);
    std::ostringstream out;
    // The level is unknown for every seed, so the run ends with code 2 and prints neither battle
    // lines nor a summary.
    EXPECT_EQ(App::RunSimBatch(Parse("sim --level 99 --seeds 1-3 --jobs 2"), out), 2);
    EXPECT_EQ(out.str(), "");
}

} // namespace
