/*
 * Plays a range of seeds in forked worker processes and prints their result lines in seed order.
 * RunSimBatch deals battle indexes out to the workers by stride, and each worker runs RunSim per
 * battle and sends one text record through its own pipe. The parent polls the pipes, parks records
 * that arrive early and prints a record once all lower indexes are out. A failed battle stops the
 * output at its seed and the remaining workers are terminated. ParseSeedRange and
 * SimBatchFlagError guard the options beforehand, and SimSummaryLine works from the lines already
 * printed.
 */
#include "App/SimBatch.h"

#include "App/SimCommand.h"
#include "Engine/Core/Log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace App {

namespace {

constexpr uint64_t kMaxBattles = 1000000;

// Accepts decimal digits only: from_chars takes no sign for an unsigned type and no leading space,
// and reports overflow through ec. Comparing p with the end refuses trailing text, so "12x" fails
// although 12 was read.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// A pipe may take only part of the text, so the rest is offered again until all is written. An
// interrupted call is retried and any other failure gives up silently; the parent then notices
// that the record is absent.
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

/// A worker's life: the battles index, index + stride, … each reported as one line
/// "INDEX CODE JSON" on `fd`. Never returns.
[[noreturn]] void RunWorker(const Options& options, uint64_t first, uint64_t count, uint64_t index,
                            uint64_t stride, int fd) {
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a worker never outlives the run
    for (uint64_t i = index; i < count; i += stride) {
        // The copy is cut down to a single plain battle with the seed of this index. With no data
        // folder given, RunSim makes a new temporary one each time, so no battle sees the profile
        // of another.
        Options single = options;
        single.seeds.reset();
        single.jobs.reset();
        single.summary = false;
        single.seed = first + i;
        single.battles = 1;
        std::ostringstream line;
        const int code = RunSim(single, line);
        std::string text = line.str();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        // The trailing line breaks were stripped because a line break ends a record for the
        // parent. Battle 3 with code 0 is sent as "3 0 " followed by its JSON.
        WriteAll(fd, std::to_string(i) + " " + std::to_string(code) + " " + text + "\n");
        // The parent prints nothing past a failed index, so this worker's later battles would be
        // wasted.
        if (code != 0) break;
    }
    close(fd);
    // Ends the child without running the parent's exit handlers or flushing stream buffers copied
    // by fork.
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending; // bytes read but not yet a whole line
};

// Running totals that give mean, spread and extremes without storing the values. For 2 and 4, sum
// is 6 and sumSq is 20, so the mean is 3, the variance 20 / 2 - 9 = 1 and sd 1. The division is by
// n, not n - 1.
struct Stats {
    double sum = 0, sumSq = 0, min = 0, max = 0;
    uint64_t n = 0;
    void Add(double v) {
        if (n == 0 || v < min) min = v;
        if (n == 0 || v > max) max = v;
        sum += v;
        sumSq += v * v;
        ++n;
    }
    nlohmann::ordered_json Json() const {
        nlohmann::ordered_json j;
        const double mean = n ? sum / static_cast<double>(n) : 0.0;
        // Rounding can push the difference slightly below zero when the values are nearly equal,
        // and sqrt would then give NaN. With no values everything comes out as 0.
        const double var = n ? std::max(0.0, sumSq / static_cast<double>(n) - mean * mean) : 0.0;
        j["mean"] = mean;
        j["sd"] = std::sqrt(var);
        j["min"] = min;
        j["max"] = max;
        return j;
    }
};

} // namespace

bool ParseSeedRange(const std::string& text, std::pair<uint64_t, uint64_t>& out) {
    const auto dash = text.find('-');
    uint64_t a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseUnsigned(text, a)) return false;
        // The split is at the first dash, so "-5" fails on its empty left side and "1-2-3" fails
        // because "2-3" is not a number. The output pair is written only on success.
        b = a;
    } else if (!ParseUnsigned(std::string_view(text).substr(0, dash), a) ||
               !ParseUnsigned(std::string_view(text).substr(dash + 1), b)) {
        return false;
    }
    if (a > b) return false;
    out = {a, b};
    return true;
}

std::string SimBatchFlagError(const Options& o) {
    if (!o.seeds) {
        if (o.jobs || o.summary) return "--jobs and --summary go with --seeds A-B";
        return {};
    }
    if (o.command != Options::Command::Sim) return "--seeds goes with the sim command";
    if (o.seed || o.battles != 1) return "--seeds A-B replaces --seed and --battles";
    if (o.screenshot) return "--seeds does not take --screenshot";
    if (o.dataDir)
        return "--seeds plays every battle on a new profile of its own: it does not take --data-dir";
    // The difference is one less than the number of battles, so 0-999999 is accepted and 0-1000000
    // is refused. Comparing before adding one also avoids the wrap to zero that the full 64-bit
    // range would cause in RunSimBatch.
    if (o.seeds->second - o.seeds->first >= kMaxBattles)
        return "--seeds: at most " + std::to_string(kMaxBattles) + " battles";
    return {};
}

std::string SimSummaryLine(const std::vector<std::string>& battleLines, double wallSeconds) {
    Stats kills, waves, gold, seconds;
    uint64_t wins = 0;
    for (auto& text : battleLines) {
        // With exceptions turned off, bad text yields a discarded value that is not an object.
        // Such a line adds nothing to the statistics but still counts in battles and in the
        // divisor of winRate.
        auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        if (line.value("result", "") == "win") ++wins;
        kills.Add(line.value("kills", 0.0));
        waves.Add(line.value("waves", 0.0));
        gold.Add(line.value("gold", 0.0));
        seconds.Add(line.value("battleSeconds", 0.0));
    }
    nlohmann::ordered_json s;
    const uint64_t n = battleLines.size();
    s["battles"] = n;
    s["wins"] = wins;
    s["winRate"] = n ? static_cast<double>(wins) / static_cast<double>(n) : 0.0;
    s["kills"] = kills.Json();
    s["waves"] = waves.Json();
    s["gold"] = gold.Json();
    s["battleSeconds"] = seconds.Json();
    s["wallSeconds"] = wallSeconds;
    return s.dump();
}

int RunSimBatch(const Options& options, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const uint64_t first = options.seeds->first;
    // Needs seeds to be set and within the limit that SimBatchFlagError enforces.
    const uint64_t count = options.seeds->second - first + 1;
    uint64_t jobs = options.jobs ? static_cast<uint64_t>(*options.jobs)
                                 : std::max<uint64_t>(1, std::thread::hardware_concurrency());
    // Worker w plays w, w + jobs, w + 2 * jobs and so on. With 10 battles and 4 jobs, worker 1
    // plays 1, 5 and 9; more workers than battles would have nothing to do.
    jobs = std::min(jobs, count);

    // Worker processes, not threads: the engine keeps a current runtime, the log and the random
    // source process-wide, and a battle per process leaves each its own.
    out.flush();
    // Both kinds of buffer are emptied before fork, or a child could write out its copy of pending
    // text a second time.
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (uint64_t w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            Engine::Log::Error("varkoss sim: cannot start the workers");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // The child keeps only its own write end. The read ends of earlier workers are
            // inherited through fork and are of no use to it.
            close(fds[0]);
            for (auto& other : workers)
                close(other.fd);
            RunWorker(options, first, count, w, jobs, fds[1]);
        }
        // The parent must drop its copy of the write end, because a pipe reports end of file only
        // when no process holds that end open. Doing so before the next fork also keeps it out of
        // later workers.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            Engine::Log::Error("varkoss sim: cannot start the workers");
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }

    // Lines arrive in any order; they are printed in seed order.
    std::map<uint64_t, std::pair<int, std::string>> arrived;
    std::vector<std::string> printed;
    uint64_t next = 0;
    // If even one worker could not be started its share of the battles would be missing, so the
    // run fails at once: the loop below is skipped and the workers already running are ended.
    int code = workers.size() == jobs ? 0 : 2;
    std::optional<uint64_t> failedAt;
    // Prints as far as the records reach without a gap. If 2 arrives before 0 and 1 it waits in
    // the map, and a failure at 5 takes effect only after 0 to 4 have been printed. The iterator
    // is looked up again each round because the entry was erased.
    auto flushInOrder = [&] {
        for (auto it = arrived.find(next); it != arrived.end() && !failedAt; it = arrived.find(next)) {
            if (it->second.first != 0) {
                failedAt = next;
                code = it->second.first;
                break;
            }
            out << it->second.second << "\n";
            printed.push_back(std::move(it->second.second));
            arrived.erase(it);
            ++next;
        }
        out.flush();
    };
    size_t open = workers.size();
    while (open > 0 && !failedAt && code == 0) {
        std::vector<pollfd> polls;
        std::vector<Worker*> owners;
        for (auto& w : workers)
            if (w.fd >= 0) {
                polls.push_back({w.fd, POLLIN, 0});
                owners.push_back(&w);
            }
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < polls.size(); ++i) {
            // A hang-up is read too: the pipe may still hold records from a worker that has
            // already finished, and only a read of zero bytes shows that it is drained.
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[i];
            char buffer[8192];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            // One read can end in the middle of a record or bring several, so whole lines are
            // taken off the front and the remainder waits for the next read.
            for (size_t nl = w.pending.find('\n'); nl != std::string::npos; nl = w.pending.find('\n')) {
                std::string record = w.pending.substr(0, nl);
                w.pending.erase(0, nl + 1);
                // In "12 0 {...}" the spaces are at 2 and 4, giving index 12, code 0 and the text
                // from position 5. Only the first two spaces separate fields, so the JSON may
                // contain more.
                const size_t s1 = record.find(' ');
                const size_t s2 = s1 == std::string::npos ? s1 : record.find(' ', s1 + 1);
                uint64_t index = 0, battleCode = 0;
                if (s2 == std::string::npos ||
                    !ParseUnsigned(std::string_view(record).substr(0, s1), index) ||
                    !ParseUnsigned(std::string_view(record).substr(s1 + 1, s2 - s1 - 1), battleCode))
                    continue;
                arrived[index] = {static_cast<int>(battleCode), record.substr(s2 + 1)};
            }
        }
        flushInOrder();
    }
    flushInOrder();
    if (code == 0 && next < count) {
        // A worker ended without reporting all its battles (killed, crashed).
        Engine::Log::Error("varkoss sim: the battle of seed " + std::to_string(first + next) +
                           " was not played to its end");
        code = 2;
    }
    for (auto& w : workers) {
        // On success the pipes are at end of file and the workers are leaving by themselves. After
        // a failure some may be deep in a battle, and waiting without the signal would last until
        // they finished. Each one is reaped so that no zombie remains.
        if (code != 0) kill(w.pid, SIGTERM);
        if (w.fd >= 0) close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (code != 0) return code;
    if (options.summary) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        out << SimSummaryLine(printed, wall) << "\n";
        out.flush();
    }
    return 0;
}

} // namespace App
