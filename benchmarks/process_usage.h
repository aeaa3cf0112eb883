#pragma once
// What this process costs the machine: processor time of all its threads and its resident memory.

namespace pakto::bench {

// User plus system time of every thread of the process so far, in seconds.
double cpuSeconds();
// Resident memory now (VmRSS) and at its peak since start (VmHWM), in MiB.
double residentMiB();
double peakResidentMiB();
// The anonymous part of the resident memory now (RssAnon): what this process alone costs, unlike the
// pages of shared libraries and fonts that every process mapping them shares.
double privateResidentMiB();

}  // namespace pakto::bench
