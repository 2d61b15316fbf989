#include "tests/harness/MutterDesktop.h"

namespace fs = std::filesystem;

MutterDesktop::MutterDesktop()
    : ProtocolLogCompositor(
          [](const UserSession&, const std::string& display, const fs::path& started) {
            return std::vector<std::string>{"env",           "DISPLAY=" + display, "mutter",
                                            "--nested",      "--wayland",          "--",
                                            started.string()};
          },
          {"MUTTER_DEBUG_DUMMY_MODE_SPECS=" + std::to_string(OutputWidth) + "x" +
           std::to_string(OutputHeight)},
          "mutter") {}
