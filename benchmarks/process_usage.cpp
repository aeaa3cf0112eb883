#include "process_usage.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pakto::bench {

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

std::string procFile(pid_t pid, const char* name) {
    return "/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/" + name;
}

// A "Name:   1234 kB" line of /proc/<pid>/status.
double statusKiB(pid_t pid, const std::string& name) {
    std::ifstream status(procFile(pid, "status"));
    std::string key;
    double value = 0;
    while (status >> key) {
        if (key == name + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The CPU time of a /proc/.../stat file.
double cpuSecondsIn(const std::string& path) {
    // utime and stime are the 14th and 15th fields, in clock ticks; the 2nd, the name in parentheses,
    // may hold spaces, so counting starts after its closing parenthesis.
    std::ifstream file(path);
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 13; ++i) fields >> field;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double cpuSecondsOfThisThread() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double cpuSecondsOf(pid_t pid) { return cpuSecondsIn(procFile(pid, "stat")); }

double cpuSecondsOfMainThread(pid_t pid) {
    return cpuSecondsIn(procFile(pid, ("task/" + std::to_string(pid) + "/stat").c_str()));
}

namespace {

// Every thread of the process, by id, and what `read` makes of its /proc/<pid>/task/<tid> folder.
template <typename Read>
std::map<pid_t, double> eachThread(pid_t pid, Read read) {
    std::map<pid_t, double> threads;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(procFile(pid, "task"), error)) {
        const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
        threads[thread] = read(task.path());
    }
    return threads;
}

// The first field of a schedstat file: nanoseconds spent on a processor.
double scheduledSecondsIn(const std::filesystem::path& path) {
    std::ifstream file(path);
    double nanoseconds = 0;
    file >> nanoseconds;
    return nanoseconds / 1e9;
}

}  // namespace

std::map<pid_t, double> cpuSecondsOfEachThread(pid_t pid) {
    return eachThread(pid, [](const std::filesystem::path& task) { return cpuSecondsIn((task / "stat").string()); });
}

std::map<pid_t, double> scheduledSecondsOfEachThread(pid_t pid) {
    return eachThread(pid, [](const std::filesystem::path& task) { return scheduledSecondsIn(task / "schedstat"); });
}

double residentMiB() { return statusKiB(0, "VmRSS") / 1024; }
double peakResidentMiB() { return statusKiB(0, "VmHWM") / 1024; }
double peakResidentMiBOf(pid_t pid) { return statusKiB(pid, "VmHWM") / 1024; }
double privateResidentMiB() { return statusKiB(0, "RssAnon") / 1024; }
double privateResidentMiBOf(pid_t pid) { return statusKiB(pid, "RssAnon") / 1024; }

}  // namespace pakto::bench
