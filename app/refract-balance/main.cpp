// The balance tool: plays every shipped level headless with built-in strategies over several
// seeds and prints how far each got: a table, or with --json one object per level and
// strategy.
//
// Every run is played in a child process of its own: the game's state is process-wide, and a
// fresh process per run makes every result independent of the others and of --jobs.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "Constant/Game.h"
#include "Play/BalanceRun.h"
#include "Play/BalanceStrategy.h"
#include "Play/BalanceTable.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace {

// One forked run whose result is still being collected. Fd is the read end of its pipe, owned by
// the parent until the run has ended, and Task is the index shared by the task list and the
// outcome list. Output grows by one read at a time.
struct Child {
    pid_t Pid = -1;
    int Fd = -1;
    std::size_t Task = 0;
    std::string Output;
    std::chrono::steady_clock::time_point Start;
};

// write may take only part of the text, so each pass goes on from the first byte not yet sent, and
// a call interrupted by a signal is repeated. Any other failure ends the loop silently, and the
// reader gets only what was sent before it.
void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Plays the tasks, at most `jobs` children at a time; the outcomes come back in task order.
std::vector<BalanceRun::Outcome> PlayAll(const std::vector<BalanceRun::Options>& tasks, int jobs, bool progress)
{
    std::size_t finished = 0;
    std::vector<BalanceRun::Outcome> outcomes(tasks.size());
    std::vector<Child> running;
    std::size_t next = 0;
    // Each round fills the free slots, waits until some child has output or has ended, then
    // collects from those that are ready. It goes on after the last task has started, until the
    // last child is gone.
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            // next has not moved yet, so the same task is tried again in a later round, or played
            // in this process if no child is running.
            if (pipe(fds) != 0) break;
            // Text still waiting in stdio buffers would be copied into the child and could be
            // printed twice.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                engine::Log::SetEchoLevel(engine::LogLevel::Error);
                // The child has its own copy of outcomes, so storing the result there would not
                // reach the parent; it travels through the pipe as JSON instead.
                WriteAll(fds[1], BalanceRun::Play(tasks[next]).ToJson() + "\n");
                close(fds[1]);
                // Unlike exit, this runs no exit handlers or static destructors, which the child
                // has inherited from the parent's state.
                _exit(0);
            }
            // read reports the end of the output only once every copy of the write end is closed.
            // If the parent kept its own, a finished child would never be noticed.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                break;
            }
            running.push_back({pid, fds[0], next, {}, std::chrono::steady_clock::now()});
            ++next;
        }
        // Without this case poll would be given no descriptors and no timeout, and would wait
        // forever.
        if (running.empty()) {
            // No child could be started: play the rest here, one by one.
            for (; next < tasks.size(); ++next) outcomes[next] = BalanceRun::Play(tasks[next]);
            break;
        }
        // Rebuilt each round in the order of running, so polls[i] and running[i] are the same
        // child.
        std::vector<pollfd> polls;
        for (const Child& child : running) polls.push_back({child.Fd, POLLIN, 0});
        // When a signal interrupts the wait, every revents is still 0, so the loop below skips all
        // children and the next round polls again.
        if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        // Goes backwards because erasing entry i moves the later ones down. With three children,
        // erasing 1 moves 2 into its place, but 0, the only one left to visit, still matches
        // polls[0].
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            Child& child = running[i];
            char buffer[4096];
            // One read per ready child and round is enough, since poll reports the child again
            // while data is left. A closed pipe also sets revents, and read then returns 0, which
            // leads to the steps below.
            const ssize_t n = read(child.Fd, buffer, sizeof buffer);
            if (n > 0) {
                child.Output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            close(child.Fd);
            int status = 0;
            // Reaps the child, which would otherwise stay as a zombie, and fetches its status for
            // the error text.
            waitpid(child.Pid, &status, 0);
            const BalanceRun::Options& task = tasks[child.Task];
            BalanceRun::Outcome& outcome = outcomes[child.Task];
            // A child that crashed leaves no usable JSON. The outcome then takes its level,
            // strategy and seed from the task, so that the error can still be traced to its run.
            // The status is the raw one from waitpid: exit code 1 shows as 256.
            if (auto parsed = BalanceRun::Outcome::FromJson(child.Output))
                outcome = *parsed;
            else {
                outcome.Level = task.Level;
                outcome.Strategy = task.Strategy.Name;
                outcome.Seed = task.Seed;
                outcome.Error = "the run ended without a result (status " + std::to_string(status) + ")";
            }
            ++finished;
            if (progress) {
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - child.Start;
                std::fprintf(stderr, "[%zu/%zu] %s %s seed %llu: %s (%.1f s)\n", finished, tasks.size(), task.Level.c_str(),
                    task.Strategy.Name.c_str(), static_cast<unsigned long long>(task.Seed),
                    outcome.Wave ? ("wave " + std::to_string(*outcome.Wave)).c_str() : "held", took.count());
            }
            // Has to come last, since child refers into running and the erase puts another entry
            // in its place or leaves none.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return outcomes;
}

} // namespace

// The catalogue is loaded before PlayAll forks, so every child starts with it in memory.
int main(int argc, char** argv)
{
    CLI::App app{"Plays every shipped level with built-in strategies and reports how far each got"};
    app.set_version_flag("--version", std::string("refract-balance ") + REFRACT_VERSION);
    bool json = false;
    bool list = false;
    bool progress = false;
    double seconds = 1800.0;
    int seeds = 5;
    int firstSeed = 1;
    float speed = 3.0f;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 job; 16 threads
    // become 6. Only --jobs can go higher.
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
    std::vector<std::string> levels;
    std::vector<std::string> strategies;
    std::string dataDir;
    app.add_flag("--json", json, "Print one JSON object per level and strategy instead of the table");
    app.add_flag("--list", list, "List the levels and strategies and stop");
    app.add_flag("--progress", progress, "Print a line on stderr as each run ends");
    app.add_option("--seconds", seconds, "Seconds of game time a run may last")->check(CLI::PositiveNumber);
    app.add_option("--seeds", seeds, "Seeds per level and strategy (1, 2, ...)")->check(CLI::Range(1, 1000));
    app.add_option("--first-seed", firstSeed, "The first seed")->check(CLI::NonNegativeNumber);
    app.add_option("--speed", speed, "Time scale of the runs")->check(CLI::Range(0.1f, 16.0f));
    app.add_option("--jobs,-j", jobs, "Runs played at the same time")->check(CLI::Range(1, 64));
    app.add_option("--level", levels, "A level to play (resource path or file); default every shipped level");
    app.add_option("--strategy", strategies, "A strategy to play (see --list); default all");
    app.add_option("--data-dir", dataDir, "Folder for the settings file");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) engine::Files::SetPersistentDataPath(dataDir);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    if (Constant::Game::BuildingDataDic.Count() == 0 && !Constant::Game::LoadBuildingData().Ok()) {
        std::cerr << "refract-balance: the building catalogue does not load\n";
        return 1;
    }
    if (levels.empty())
        for (const auto& asset : engine::ResourceStore::Shared().LoadAllTexts("Config/Map")) levels.push_back(asset.path);
    std::vector<BalanceStrategy> chosen;
    if (strategies.empty()) chosen = BalanceStrategy::All(Constant::Game::BuildingDataDic);
    for (const std::string& name : strategies) {
        auto strategy = BalanceStrategy::Find(Constant::Game::BuildingDataDic, name);
        if (!strategy) {
            std::cerr << "refract-balance: no strategy \"" << name << "\" (see --list)\n";
            return 2;
        }
        chosen.push_back(*strategy);
    }
    // Comes after the defaults are filled in, so --list together with --level or --strategy shows
    // just the ones named.
    if (list) {
        for (const std::string& level : levels) std::cout << "level " << level << '\n';
        for (const BalanceStrategy& strategy : chosen) std::cout << "strategy " << strategy.Name << '\n';
        return 0;
    }

    // One task per level, strategy and seed: 2 levels, 3 strategies and 5 seeds make 30. With
    // --first-seed 10 and --seeds 3 the seeds are 10, 11 and 12.
    std::vector<BalanceRun::Options> tasks;
    for (const std::string& level : levels)
        for (const BalanceStrategy& strategy : chosen)
            for (int s = 0; s < seeds; ++s)
                tasks.push_back({level, strategy, static_cast<std::uint64_t>(firstSeed + s), seconds, speed});

    BalanceTable table;
    int errors = 0;
    // Failed runs are named on stderr and stay out of the table, but they turn the exit status to
    // 1 even though the table is still printed.
    for (const BalanceRun::Outcome& outcome : PlayAll(tasks, jobs, progress)) {
        if (!outcome.Error.empty()) {
            std::cerr << outcome.Level << " " << outcome.Strategy << " seed " << outcome.Seed << ": " << outcome.Error << '\n';
            ++errors;
            continue;
        }
        table.Add(outcome);
    }
    table.Rank();
    std::cout << (json ? table.ToJsonLines() : table.ToText()) << std::flush;
    return errors == 0 ? 0 : 1;
}
