#pragma once

// What a child process of bench_startup reports to its parent on standard output, one line
// each: that its first frame is on screen (the parent times the launch up to this line), and,
// at its end, its peak resident memory and the heap in use.

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace hoopcraft::bench {

inline void ReportFirstFrame() {
  std::printf("first-frame\n");
  std::fflush(stdout);
}

// Kibibytes of a /proc/self/status line ("VmHWM", "VmRSS"); 0 when missing.
inline long StatusKib(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

inline void ReportMemory() {
  const struct mallinfo2 heap = mallinfo2();
  std::printf("memory %ld %ld\n", StatusKib("VmHWM"),
              static_cast<long>((heap.uordblks + heap.hblkhd) / 1024));
  std::fflush(stdout);
}

}  // namespace hoopcraft::bench
