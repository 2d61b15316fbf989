#pragma once

#include <optional>
#include <string_view>

// The runtime's reading of numbers typed or stored as text, shared by the colour count and the
// high-score file.

// The text without the spaces and control characters (codes 0 to 32) around it.
std::string_view Trim(std::string_view text);

// The whole text as a decimal integer with an optional sign; nothing when it is not one. A number
// beyond an int's range is still a number: it saturates at the nearer limit.
std::optional<int> ParseInteger(std::string_view text);
