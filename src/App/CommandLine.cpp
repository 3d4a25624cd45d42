/*
 * Turns the program's words into one Options value or a one-line error. ParseCommandLine walks the
 * words once, storing flags and setting aside the words that are not flags; it then reads the
 * command from those, and last checks the flags against the command and each other. That order
 * lets flags stand before or after the command, since nothing that depends on both is judged until
 * the walk is over. The number and size parsers refuse a word unless the whole of it fits.
 */
#include "App/CommandLine.h"

#include "App/SimBatch.h"

#include <charconv>

namespace App {
namespace {

// Succeeds only when the whole word is one number of type T: from_chars skips no spaces, takes no
// plus sign, reports overflow through ec, and leaves p short of the end for text such as "12x".
// For an unsigned T a minus sign fails too. The output may already hold the number when the
// minimum check says no, so use it only on true.
template <class T> bool ParseNumber(const std::string& text, T& out, T minValue) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= minValue;
}

// "1280x720" → (1280, 720); each side 64 to 8192 pixels.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // For "1280x720" x is 4, giving "1280" and "720". The split is at the first 'x', so
    // "1280x720x2" leaves "720x2", which ParseNumber refuses; "1280x" leaves an empty half,
    // refused as well.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    if (!ParseNumber<int>(text.substr(0, x), w, 64) || !ParseNumber<int>(text.substr(x + 1), h, 64))
        return std::nullopt;
    if (w > 8192 || h > 8192) return std::nullopt;
    return std::make_pair(w, h);
}

} // namespace

const char* Usage() {
    return "usage: varkoss [options]                  play in a window (headless autopilot when there is no "
           "display)\n"
           "       varkoss sim --level ID --seed S [--battles N]   play whole battles with the autopilot\n"
           "       varkoss sim --level ID --seeds A-B [--jobs N] [--summary]   a balance run, one battle per "
           "seed\n"
           "       varkoss --ui-script FILE [--headless] [--data-dir DIR] [--seed S] [--size WxH]\n"
           "                                          play the steps of a UI script (see README)\n"
           "       varkoss profile dump               print the saved profile as JSON\n"
           "       varkoss profile load FILE          replace the saved profile with a JSON file\n"
           "       varkoss analytics summary          count the events in the analytics files, as JSON\n"
           "options (anywhere):\n"
           "  --headless            no window and no sound; print one JSON line at the end\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              seed of the random source (default: from the clock)\n"
           "  --data-dir DIR        where the profile, preferences, logs and analytics live\n"
           "  --no-analytics        send no analytics events (no analytics files)\n"
           "  --screenshot FILE     render frame N (--frames) offscreen to a PNG file\n"
           "  --demo-scene NAME     show an engine demo scene (render)\n"
           "  --size WxH            window or screenshot size in pixels (default 1280x720; sim 720x1280)\n"
           "  --help                this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    // Starts as a plain Play; a flag given twice keeps the later value.
    Options o;
    std::vector<std::string> positional;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value so the loop does not read it again as a flag or command. The
        // reference a still names the flag itself, which the error messages rely on. The next word
        // is taken as it is, so "--seed -5" fails as a bad number, not as an unknown option.
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)flag;
            return args[++i];
        };
        // Help returns at once, skipping later words and the checks below; a bad word before it
        // has already failed.
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
            return {o, ""};
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-analytics") {
            o.noAnalytics = true;
        } else if (a == "--frames" || a == "--seed" || a == "--battles" || a == "--level") {
            auto v = value(a.c_str());
            if (!v) return fail(a + " needs a value");
            if (a == "--frames" || a == "--seed") {
                uint64_t n = 0;
                // Frames start at 1, while 0 is a valid seed. Both targets are optional<uint64_t>,
                // so the conditional below yields the field itself and can be assigned to.
                if (!ParseNumber<uint64_t>(*v, n, a == "--frames" ? 1 : 0))
                    return fail(a + ": '" + *v + "' is not a " +
                                (a == "--frames" ? "positive" : "non-negative") + " whole number");
                (a == "--frames" ? o.frames : o.seed) = n;
            } else {
                int n = 0;
                if (!ParseNumber<int>(*v, n, 1))
                    return fail(a + ": '" + *v + "' is not a positive whole number");
                if (a == "--battles")
                    o.battles = n;
                else
                    o.level = n;
            }
        } else if (a == "--data-dir" || a == "--screenshot" || a == "--demo-scene" || a == "--ui-script") {
            auto v = value(a.c_str());
            // An empty word, as from --data-dir "", counts as no value here; the numeric flags
            // leave that case to ParseNumber.
            if (!v || v->empty()) return fail(a + " needs a value");
            if (a == "--data-dir")
                o.dataDir = *v;
            else if (a == "--screenshot")
                o.screenshot = *v;
            else if (a == "--ui-script")
                o.uiScript = *v;
            else
                o.demoScene = *v;
        } else if (a == "--seeds" || a == "--jobs") {
            auto v = value(a.c_str());
            if (!v) return fail(a + " needs a value");
            std::pair<uint64_t, uint64_t> range;
            int n = 0;
            if (a == "--seeds" && !ParseSeedRange(*v, range))
                return fail("--seeds: '" + *v + "' is not a range A-B of seeds");
            if (a == "--jobs" && !ParseNumber<int>(*v, n, 1))
                return fail("--jobs: '" + *v + "' is not a positive whole number");
            if (a == "--seeds")
                o.seeds = range;
            else
                o.jobs = n;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--size") {
            auto v = value(a.c_str());
            if (!v) return fail("--size needs a value");
            o.size = ParseSize(*v);
            if (!o.size) return fail("--size: '" + *v + "' is not WIDTHxHEIGHT (64 to 8192 pixels each)");
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option '" + a + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (!positional.empty()) {
        // The first word a command does not take is the one named.
        auto extra = [&](size_t taken) {
            // The index must lie inside positional, so callers compare the size first: "sim foo"
            // calls extra(1) and gives "sim: unexpected 'foo'".
            return fail(positional[0] + ": unexpected '" + positional[taken] + "'");
        };
        if (positional[0] == "sim") {
            if (positional.size() > 1) return extra(1);
            o.command = Options::Command::Sim;
            // Checked after the walk, so --level may follow sim.
            if (!o.level) return fail("sim needs --level ID");
        } else if (positional[0] == "profile" && positional.size() >= 2 && positional[1] == "dump") {
            if (positional.size() > 2) return extra(2);
            o.command = Options::Command::ProfileDump;
        } else if (positional[0] == "profile" && positional.size() >= 3 && positional[1] == "load") {
            if (positional.size() > 3) return extra(3);
            o.command = Options::Command::ProfileLoad;
            o.profileFile = positional[2];
        } else if (positional[0] == "profile") {
            // Reached by "profile" alone, "profile load" without a file, or another second word;
            // only the last is named in the message.
            if (positional.size() >= 2 && positional[1] != "load")
                return fail("profile: unknown command '" + positional[1] +
                            "' (it takes 'dump' or 'load FILE')");
            return fail("profile takes 'dump' or 'load FILE'");
        } else if (positional[0] == "analytics" && positional.size() == 2 && positional[1] == "summary") {
            o.command = Options::Command::AnalyticsSummary;
        } else if (positional[0] == "analytics") {
            return fail("analytics takes 'summary'");
        } else {
            return fail("unknown command '" + positional[0] + "'");
        }
    }
    // The battle count has no unset state, so it is compared with its default of 1; level is
    // optional and counts once given.
    if (o.command != Options::Command::Sim && (o.level || o.battles != 1))
        return fail("--level and --battles go with the sim command");
    if (std::string batch = SimBatchFlagError(o); !batch.empty()) return fail(batch);
    if (o.demoScene && *o.demoScene != "render")
        return fail("unknown demo scene '" + *o.demoScene + "' (known: render)");
    if (o.uiScript && (o.command != Options::Command::Play || o.screenshot || o.demoScene || o.frames))
        return fail("--ui-script goes only with --headless, --data-dir, --seed and --size");
    // RunPlay dereferences frames for a screenshot without a test of its own, so it depends on
    // this check.
    if (o.screenshot && !o.frames) return fail("--screenshot needs --frames N");
    return {o, ""};
}

} // namespace App
