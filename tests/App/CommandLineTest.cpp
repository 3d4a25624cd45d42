/*
 * Checks the command-line parser on whole lines written as text, which a small helper cuts into
 * arguments. Good lines must give options with the expected values; bad ones must give no options
 * and an error of a single line.
 */
#include "App/CommandLine.h"

#include <gtest/gtest.h>

using App::Options;
using App::ParseCommandLine;

namespace {

// Cuts at spaces and drops the empty pieces between them: for "a  b" the second space is found at
// `start`, so nothing is added and the result is "a", "b". There is no quoting, so a test argument
// cannot contain a space.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < line.size()) {
        size_t space = line.find(' ', start);
        // The end of the text counts as a last space. The final word is then taken, and `start`
        // moves past the size, which ends the loop.
        if (space == std::string::npos) space = line.size();
        if (space > start) out.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return out;
}

TEST(CommandLineTest, ValidLines) {
    auto r = ParseCommandLine(Split("--headless --frames 600 --seed 7 --data-dir /tmp/x"));
    // The fields below are read through the optional, so the test must stop here, showing the
    // parser's error, if there is none.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(*r.options->frames, 600u);
    EXPECT_EQ(*r.options->seed, 7u);
    EXPECT_EQ(*r.options->dataDir, "/tmp/x");

    r = ParseCommandLine(Split("--seed 3 sim --level 1 --battles 2 --data-dir d"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Options::Command::Sim);
    EXPECT_EQ(*r.options->level, 1);
    EXPECT_EQ(r.options->battles, 2);
    EXPECT_EQ(*r.options->seed, 3u) << "--seed before the subcommand";

    r = ParseCommandLine(Split("--ui-script path.json --headless --seed 4 --size 720x1280"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Options::Command::Play);
    EXPECT_EQ(*r.options->uiScript, "path.json");
    EXPECT_TRUE(r.options->headless);

    r = ParseCommandLine(Split("profile load my.json"));
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->command, Options::Command::ProfileLoad);
    EXPECT_EQ(r.options->profileFile, "my.json");
    EXPECT_EQ(ParseCommandLine(Split("profile dump")).options->command, Options::Command::ProfileDump);
    // Help wins over the missing level: "sim" alone is an error in the table of bad lines.
    EXPECT_EQ(ParseCommandLine(Split("sim --help")).options->command, Options::Command::Help);

    r = ParseCommandLine(Split("--size 720x1280"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(*r.options->size, std::make_pair(720, 1280));

    r = ParseCommandLine(Split("analytics summary --data-dir d"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->command, Options::Command::AnalyticsSummary);
    EXPECT_EQ(*r.options->dataDir, "d");
    EXPECT_FALSE(r.options->noAnalytics);
    r = ParseCommandLine(Split("sim --level 1 --no-analytics"));
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->noAnalytics);
}

TEST(CommandLineTest, BadLinesGiveOneLineErrors) {
    // Each case pairs a line with a fragment its error must contain, so the wording around the
    // fragment may change freely. Note that "--size 10x10" has the right form and is still
    // refused, with the same message as a malformed size.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"--frames", "--frames needs a value"},
        {"--frames 0", "not a positive whole number"},
        {"--frames 12x", "'12x'"},
        {"--seed -1", "not a non-negative"},
        {"--bogus", "unknown option '--bogus'"},
        {"fly", "unknown command 'fly'"},
        {"sim", "sim needs --level"},
        {"--ui-script", "--ui-script needs a value"},
        {"--ui-script s.json --frames 5", "--ui-script goes only with"},
        {"--ui-script s.json sim --level 1", "--ui-script goes only with"},
        {"sim --level 0", "not a positive"},
        {"--level 2", "go with the sim command"},
        {"profile", "profile takes"},
        {"profile load", "profile takes"},
        {"sim extra --level 1", "sim: unexpected 'extra'"},
        {"profile dump now", "profile: unexpected 'now'"},
        {"profile load a.json b.json", "profile: unexpected 'b.json'"},
        {"profile show", "profile: unknown command 'show'"},
        {"analytics", "analytics takes 'summary'"},
        {"analytics count", "analytics takes 'summary'"},
        {"--demo-scene nope", "unknown demo scene"},
        {"--screenshot a.png", "needs --frames"},
        {"--data-dir", "needs a value"},
        {"--size 720", "not WIDTHxHEIGHT"},
        {"--size 10x10", "not WIDTHxHEIGHT"},
        {"--size 720x1280x3", "not WIDTHxHEIGHT"},
        {"--size", "needs a value"},
    };
    for (auto& c : cases) {
        auto r = ParseCommandLine(Split(c.line));
        // A refused line must yield no options at all, not a partly filled set; the line itself is
        // printed on failure to identify the case.
        EXPECT_FALSE(r.options) << c.line;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " -> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
}

} // namespace
