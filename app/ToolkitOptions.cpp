#include "app/ToolkitOptions.h"

#include <algorithm>
#include <string_view>

namespace {

// How an option takes its value: as the next argument ("-style fusion"), after an equals sign
// in the same one ("-style=fusion"), either way, or not at all.
enum class TValue { None, Next, Joined, Either };

struct TToolkitOption {
  std::string_view Name;  // with its one dash
  TValue Value;
};

constexpr TToolkitOption ToolkitOptions[] = {
    // QGuiApplication, every platform
    {"-platform", TValue::Next},
    {"-platformpluginpath", TValue::Next},
    {"-platformtheme", TValue::Next},
    {"-plugin", TValue::Next},
    {"-qmljsdebugger", TValue::Joined},
    {"-qwindowgeometry", TValue::Next},
    {"-qwindowicon", TValue::Next},
    {"-qwindowtitle", TValue::Next},
    {"-reverse", TValue::None},
    {"-session", TValue::Next},
    // QGuiApplication on X11
    {"-display", TValue::Next},
    {"-geometry", TValue::Next},
    // QApplication
    {"-style", TValue::Either},
    {"-stylesheet", TValue::Either},
    {"-widgetcount", TValue::None},
};

// The toolkit reads "--platform" as "-platform".
std::string_view OneDash(std::string_view argument) {
  if (argument.starts_with("--")) argument.remove_prefix(1);
  return argument;
}

const TToolkitOption* Named(std::string_view argument) {
  const auto* option = std::ranges::find_if(
      ToolkitOptions, [&](const TToolkitOption& o) { return o.Name == argument; });
  return option != std::end(ToolkitOptions) ? option : nullptr;
}

bool TakesItsValueJoined(std::string_view argument) {
  return std::ranges::any_of(ToolkitOptions, [&](const TToolkitOption& o) {
    return (o.Value == TValue::Joined || o.Value == TValue::Either) &&
           argument.starts_with(o.Name) && argument.substr(o.Name.size()).starts_with('=');
  });
}

}  // namespace

TWithoutToolkitOptions LeaveOutToolkitOptions(const std::vector<std::string>& arguments) {
  TWithoutToolkitOptions result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = OneDash(arguments[i]);
    if (TakesItsValueJoined(argument)) continue;
    const TToolkitOption* option = Named(argument);
    if (!option || option->Value == TValue::Joined) {
      result.Rest.push_back(arguments[i]);
      continue;
    }
    if (option->Value == TValue::None) continue;
    if (i + 1 == arguments.size()) {
      result.MissingValue = arguments[i];
      break;
    }
    ++i;
    if (option->Name == "-display") result.Display = arguments[i];
  }
  return result;
}
