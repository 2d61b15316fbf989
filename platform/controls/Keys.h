#pragma once

#include <functional>

class TComponent;

// The keys a control hands on to its owner instead of handling them itself.
enum class TKey { Left, Right, Up, Down, Home, End };

// A key handler; it returns true when it used the key, which then goes no further.
using TKeyEvent = std::function<bool(TComponent* Sender, TKey Key)>;
