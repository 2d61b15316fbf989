// The question to the compositor before the toolkit starts, asked of a small compositor of the
// test's own that offers xdg-decoration or not, and the toolkit's variables it leaves set.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-server.h>

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/shell/WindowSystemChoice.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The registry announces a global by its interface's name; the decoration manager's requests are
// never made here, so none are described.
const wl_interface DecorationManager = {"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};

// A Wayland display on a socket in a folder of its own, served on a thread of its own.
class FakeCompositor {
 public:
  FakeCompositor(const std::string& runtimeFolder, bool decorates) : FDisplay(wl_display_create()) {
    wl_display_add_client_created_listener(FDisplay, &FClientCreated);
    if (decorates) wl_global_create(FDisplay, &DecorationManager, 1, nullptr, nullptr);
    qputenv("XDG_RUNTIME_DIR", runtimeFolder.c_str());
    if (wl_display_add_socket(FDisplay, "wayland-fake") != 0)
      throw std::runtime_error("cannot open the fake compositor's socket");
    FServer = std::thread([this] {
      wl_event_loop* loop = wl_display_get_event_loop(FDisplay);
      while (!FStop) {
        wl_event_loop_dispatch(loop, 10);
        wl_display_flush_clients(FDisplay);
      }
    });
  }
  ~FakeCompositor() {
    FStop = true;
    FServer.join();
    wl_display_destroy_clients(FDisplay);
    wl_display_destroy(FDisplay);
  }
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  int Connections() const { return FConnections; }

 private:
  static void CountClient(wl_listener* listener, void*) {
    FakeCompositor* self = wl_container_of(listener, self, FClientCreated);
    ++self->FConnections;
  }

  wl_display* FDisplay;
  wl_listener FClientCreated{{}, CountClient};
  std::atomic<int> FConnections = 0;
  std::atomic<bool> FStop = false;
  std::thread FServer;
};

// The variables the choice reads and sets, as the test found them and as it leaves them.
class ToolkitVariables {
 public:
  ToolkitVariables() {
    for (const char* name : Names) FSaved.push_back(Saved(name));
  }
  ~ToolkitVariables() {
    for (std::size_t i = 0; i < std::size(Names); ++i) {
      if (FSaved[i])
        qputenv(Names[i], FSaved[i]->c_str());
      else
        qunsetenv(Names[i]);
    }
  }
  ToolkitVariables(const ToolkitVariables&) = delete;
  ToolkitVariables& operator=(const ToolkitVariables&) = delete;

  static std::optional<std::string> Saved(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name).toStdString();
  }

 private:
  static constexpr const char* Names[] = {"QT_QPA_PLATFORM", "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                                          "DISPLAY",         "WAYLAND_DISPLAY",
                                          "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR"};
  std::vector<std::optional<std::string>> FSaved;
};

struct QuestionCase {
  const char* name;
  bool decorates;
  const char* display;    // DISPLAY, nullptr for none
  bool socketHandedOver;  // WAYLAND_SOCKET names a socket
  int connections;
  std::optional<std::string> platform;
  std::optional<std::string> titleBarsLeft;
};

class WindowSystemQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(WindowSystemQuestionTest, LeavesTheToolkitsVariablesByTheAnswer) {
  const QuestionCase& c = GetParam();
  const ToolkitVariables restored;
  const TemporaryFolder runtime;
  const FakeCompositor compositor(runtime.Path(), c.decorates);
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("QT_WAYLAND_DISABLE_WINDOWDECORATION");
  qputenv("WAYLAND_DISPLAY", "wayland-fake");
  if (c.display)
    qputenv("DISPLAY", c.display);
  else
    qunsetenv("DISPLAY");
  // A socket whose far end is closed: a client that took it would find the connection gone.
  int sockets[2] = {-1, -1};
  qunsetenv("WAYLAND_SOCKET");
  if (c.socketHandedOver) {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
    close(sockets[1]);
    qputenv("WAYLAND_SOCKET", std::to_string(sockets[0]).c_str());
  }

  ChooseWindowSystemBeforeToolkit();

  EXPECT_EQ(compositor.Connections(), c.connections);
  EXPECT_EQ(ToolkitVariables::Saved("QT_QPA_PLATFORM"), c.platform);
  EXPECT_EQ(ToolkitVariables::Saved("QT_WAYLAND_DISABLE_WINDOWDECORATION"), c.titleBarsLeft);
  if (c.socketHandedOver) {
    EXPECT_EQ(ToolkitVariables::Saved("WAYLAND_SOCKET"), std::to_string(sockets[0]))
        << "the socket handed over was taken";
    close(sockets[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Compositors, WindowSystemQuestionTest,
    ::testing::Values(
        QuestionCase{"Decorates", true, ":5", false, 1, std::nullopt, "1"},
        QuestionCase{"DrawsNoTitleBars", false, ":5", false, 1, "xcb;wayland", std::nullopt},
        QuestionCase{"DrawsNoTitleBarsWithoutX", false, nullptr, false, 1, std::nullopt,
                     std::nullopt},
        // A socket handed over is the toolkit's: nothing is asked on it or elsewhere.
        QuestionCase{"SocketHandedOver", false, ":5", true, 0, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
