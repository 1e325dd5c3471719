// A test past its deadline. ctest ends a test that outlives its TIMEOUT
// without a word of where it and its programs stood, and leaves the reason
// to guess. Shortly before that, this watchdog prints the stack of every
// thread of the test and of each program it started (by gdb, as
// process_report.h does for one program), then ends them all and fails.
// The deadline is SHIPCLOCK_TEST_DEADLINE seconds from the start, which the
// tests' CMake files set below each TIMEOUT; without it there is none.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

namespace deadline_detail {

// The parent of a process, from /proc (0 when it is gone).
inline pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces and parentheses of its own.
    const auto end = all.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream rest(all.substr(end + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

// Every process under `root`, parents before their children.
inline std::vector<pid_t> descendantsOf(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> all;  // process, parent
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            const pid_t pid = pid_t(std::atoi(entry->d_name));
            if (pid > 0)
                all.emplace_back(pid, parentOf(pid));
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found{root};
    for (size_t i = 0; i < found.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == found[i])
                found.push_back(pid);
    found.erase(found.begin());
    return found;
}

inline std::string commandLine(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char& c : line)
        if (c == '\0')
            c = ' ';
    return line;
}

inline void printStack(pid_t pid)
{
    const std::string command = commandLine(pid);
    if (command.empty())
        return;  // gone meanwhile: a tool the test ran, such as xdotool
    std::fprintf(stderr, "\n--- process %d: %s\n", int(pid), command.c_str());
    std::fflush(stderr);
    // gdb can hang on a process stopped in an odd state: it gets a minute.
    const std::string gdb = "timeout 60 gdb -p " + std::to_string(pid) +
                            " -batch -ex 'thread apply all bt 16' 2>&1 | grep -v '^\\[New LWP' >&2";
    if (std::system(gdb.c_str()) != 0)
        std::fprintf(stderr, "(no stack: gdb failed)\n");
}

inline void expire(int seconds)
{
    std::fprintf(stderr,
                 "\nshipclock test: still running after %d s, its deadline; where it and the programs it started "
                 "stand:\n",
                 seconds);
    // The programs first: the test goes on meanwhile, and may end some and
    // start others, which are looked at too.
    std::vector<pid_t> seen;
    for (int pass = 0; pass < 3; ++pass)
        for (const pid_t pid : descendantsOf(::getpid()))
            if (std::find(seen.begin(), seen.end(), pid) == seen.end()) {
                seen.push_back(pid);
                printStack(pid);
            }
    printStack(::getpid());
    for (const pid_t pid : descendantsOf(::getpid()))
        ::kill(pid, SIGKILL);
    std::fprintf(stderr, "shipclock test: ended at its deadline\n");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace deadline_detail

inline void startDeadline()
{
    const char* text = std::getenv("SHIPCLOCK_TEST_DEADLINE");
    const int seconds = text ? std::atoi(text) : 0;
    if (seconds <= 0)
        return;
    // gdb, a child of this process, may look into its parent.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    std::thread([seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        deadline_detail::expire(seconds);
    }).detach();
}

}  // namespace testing_support
