// Which window system the game starts on, and who draws its title bars, from the player's
// settings and what the compositor answers.

#include <gtest/gtest.h>

#include "platform/shell/WindowSystemChoice.h"

namespace {

using enum TCompositorAnswer;

struct ChoiceCase {
  const char* name;
  TWindowSystemSettings settings;
  TCompositorAnswer answer;
  TWindowSystemChoice choice;
};

const TWindowSystemChoice AsItIs{};
const TWindowSystemChoice TitleBarsToCompositor{"", true};
const TWindowSystemChoice ThroughXWayland{"xcb;wayland", false};

class WindowSystemChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(WindowSystemChoiceTest, FollowsThePlayerAndTheCompositor) {
  const TWindowSystemChoice choice = ChooseWindowSystem(GetParam().settings, GetParam().answer);
  EXPECT_EQ(choice.Platform, GetParam().choice.Platform);
  EXPECT_EQ(choice.LeaveTitleBarsToCompositor, GetParam().choice.LeaveTitleBarsToCompositor);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowSystemChoiceTest,
    ::testing::Values(
        // sway, kwin: natively, with the compositor's title bars.
        ChoiceCase{"Decorates", {"", false, true}, Decorates, TitleBarsToCompositor},
        ChoiceCase{"DecoratesWithoutX", {"", false, false}, Decorates, TitleBarsToCompositor},
        ChoiceCase{
            "DecoratesForcedNative", {"wayland", false, true}, Decorates, TitleBarsToCompositor},
        ChoiceCase{"DecoratesPlayerSetTitleBars", {"", true, true}, Decorates, AsItIs},
        ChoiceCase{"DecoratesPlayerChoseX", {"xcb", false, true}, Decorates, AsItIs},
        // mutter, Weston: through XWayland where there is one, else Qt's title bars.
        ChoiceCase{"NoTitleBars", {"", false, true}, DrawsNoTitleBars, ThroughXWayland},
        ChoiceCase{"NoTitleBarsWithoutX", {"", false, false}, DrawsNoTitleBars, AsItIs},
        ChoiceCase{"NoTitleBarsForcedNative", {"wayland", false, true}, DrawsNoTitleBars, AsItIs},
        ChoiceCase{
            "NoTitleBarsNativeFirst", {"wayland;xcb", false, true}, DrawsNoTitleBars, AsItIs},
        ChoiceCase{"NoTitleBarsPlayerSetTitleBars", {"", true, true}, DrawsNoTitleBars, AsItIs},
        ChoiceCase{"NoTitleBarsPlayerChoseX", {"xcb", false, true}, DrawsNoTitleBars, AsItIs},
        ChoiceCase{"NoTitleBarsOffscreen", {"offscreen", false, true}, DrawsNoTitleBars, AsItIs},
        // No compositor to be reached: the toolkit finds its way, or says why it cannot.
        ChoiceCase{"Unreachable", {"", false, true}, Unreachable, AsItIs},
        ChoiceCase{"UnreachableWithoutX", {"", false, false}, Unreachable, AsItIs},
        ChoiceCase{"UnreachableForcedNative", {"wayland", false, true}, Unreachable, AsItIs}),
    [](const auto& info) { return std::string(info.param.name); });

struct WaylandCase {
  const char* platform;
  bool mayStartOnWayland;
};

class MayStartOnWaylandTest : public ::testing::TestWithParam<WaylandCase> {};

// Only a platform the toolkit could start on Wayland with needs the compositor's answer.
TEST_P(MayStartOnWaylandTest, ByThePlayersPlatform) {
  EXPECT_EQ(MayStartOnWayland({GetParam().platform, false, true}), GetParam().mayStartOnWayland)
      << "QT_QPA_PLATFORM=" << GetParam().platform;
}

INSTANTIATE_TEST_SUITE_P(Platforms, MayStartOnWaylandTest,
                         ::testing::Values(WaylandCase{"", true}, WaylandCase{"wayland", true},
                                           WaylandCase{"xcb;wayland", true},
                                           WaylandCase{"wayland-egl", true},
                                           WaylandCase{"xcb", false},
                                           WaylandCase{"offscreen", false},
                                           WaylandCase{"minimal", false}));

}  // namespace
