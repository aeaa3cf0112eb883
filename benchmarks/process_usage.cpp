#include "process_usage.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace pakto::bench {

namespace {

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// A "Name:   1234 kB" line of /proc/self/status.
double statusKiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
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

}  // namespace

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double residentMiB() { return statusKiB("VmRSS") / 1024; }
double peakResidentMiB() { return statusKiB("VmHWM") / 1024; }
double privateResidentMiB() { return statusKiB("RssAnon") / 1024; }

}  // namespace pakto::bench
