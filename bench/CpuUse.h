#pragma once

#include <sys/types.h>

// The CPU a process has used, read from /proc while it runs.
struct CpuUse {
  // utime + stime of /proc/PID/stat, all threads, in milliseconds (clock-tick resolution).
  double TickMs = 0;
  // Time on a CPU of each live thread, from /proc/PID/task/*/schedstat: nanosecond resolution.
  double PreciseMs = 0;
  // Times a thread was switched out: each wake-up of a timer or a poll shows here.
  long ContextSwitches = 0;
};

// Throws when the process's figures cannot be read.
CpuUse ReadCpuUse(pid_t pid);
