#include "bench/CpuUse.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/FileBytes.h"

namespace fs = std::filesystem;

CpuUse ReadCpuUse(pid_t pid) {
  CpuUse use;
  const std::string proc = "/proc/" + std::to_string(pid);
  {
    const std::string text = ReadFileBytes(proc + "/stat");
    // The command name in parentheses may hold spaces; the fields after it are plain numbers.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) throw std::runtime_error("cannot read " + proc + "/stat");
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> field;
    for (std::string f; fields >> f;) field.push_back(f);
    // Fields 14 and 15 of stat (utime, stime) are the 12th and 13th after the name.
    if (field.size() < 13) throw std::runtime_error("short " + proc + "/stat");
    const double ticks = std::stod(field[11]) + std::stod(field[12]);
    use.TickMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  for (const auto& task : fs::directory_iterator(proc + "/task")) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) use.PreciseMs += ns * 1e-6;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:") ||
          line.starts_with("nonvoluntary_ctxt_switches:"))
        use.ContextSwitches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return use;
}
