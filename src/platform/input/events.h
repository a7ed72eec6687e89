#pragma once
// Platform events as the backends report them, in logical coordinates.
#include <string>
#include <utility>

#include "platform/math.h"

namespace tv {

struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        Wheel,      // at `pos`; amount in `delta.y` (positive = scroll content up)
        TextInput,  // `text` holds UTF-8 typed by the player
        Backspace,
        Enter,
        Back,     // device back key (Escape on desktop)
        Paste,    // `text` holds the clipboard
        Quit,     // window closed
        Paused,   // app went to the background (window minimised / focus lost)
        Resumed,  // app is no longer paused
    };
    InputEvent() = default;
    InputEvent(Kind k, Vec2 p = {}, std::string t = {}, Vec2 d = {}) : kind(k), pos(p), text(std::move(t)), delta(d) {}

    Kind kind = Kind::PointerMove;
    Vec2 pos;
    std::string text;
    Vec2 delta;
};

}  // namespace tv
