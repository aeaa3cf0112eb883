#pragma once
// What a process costs the machine: processor time of all its threads and its resident memory; this
// process's own, or another's read from /proc (a program running under Wine is a Linux process too).

#include <sys/types.h>

#include <map>

namespace pakto::bench {

// User plus system time of every thread of the process so far, in seconds.
double cpuSeconds();
double cpuSecondsOf(pid_t pid);
// The same for the process's first thread alone: a Qt program's window thread, under Wine too.
double cpuSecondsOfMainThread(pid_t pid);
// The calling thread's own processor time, to the nanosecond.
double cpuSecondsOfThisThread();
// The same for each of its threads, by thread id: where a process's time goes.
std::map<pid_t, double> cpuSecondsOfEachThread(pid_t pid);
// Each thread's time on a processor by the scheduler's own count (schedstat), to the nanosecond where
// the figures above come in clock ticks (10 ms); only the threads alive now.
std::map<pid_t, double> scheduledSecondsOfEachThread(pid_t pid);
// Resident memory now (VmRSS) and at its peak since start (VmHWM), in MiB.
double residentMiB();
double peakResidentMiB();
double peakResidentMiBOf(pid_t pid);
// The anonymous part of the resident memory now (RssAnon): what this process alone costs, unlike the
// pages of shared libraries and fonts that every process mapping them shares.
double privateResidentMiB();
double privateResidentMiBOf(pid_t pid);

}  // namespace pakto::bench
