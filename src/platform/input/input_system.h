#pragma once
// Pointer, text and back-key handling over the scene graph. The pointer hits
// the topmost node that takes input (a button, an input field, a scroll view,
// a slider or a picture marked as a raycast target); the nearest handler at
// or above it gets the event. A slider takes the value under the pointer from
// the press until the release.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/events.h"
#include "platform/scene/node.h"

namespace tv {

// The primary pointer as the frame's behaviours find it: whether it is held,
// where it is, and how many presses and releases it has had. A behaviour
// that keeps the counts it saw last knows whether the pointer went down or
// up since (a press and its release in one frame count both).
struct PointerState {
    bool held = false;
    Vec2 pos;
    uint64_t downs = 0, ups = 0;
};

class InputSystem {
public:
    // Roots in draw order (the scene, then the persistent root on top).
    void Handle(const InputEvent& e, const std::vector<Node*>& roots);
    // Topmost input-taking node at a logical point, or nullptr.
    Node* HitTest(Vec2 p, const std::vector<Node*>& roots) const;
    // The button that a press at `p` would reach (nullptr when blocked).
    Node* ButtonAt(Vec2 p, const std::vector<Node*>& roots) const;

    // Back key handlers; the most recently added one that returns true wins.
    using BackHandler = std::function<bool()>;
    int AddBackHandler(BackHandler h);
    void RemoveBackHandler(int id);
    void Back();

    const PointerState& Pointer() const { return pointer_; }

    // Pause / resume of the app (window minimised, focus lost and regained).
    std::vector<std::function<void(bool paused)>> onPause;

    void Focus(Node* field);
    Node* focused() const { return focused_; }
    // Forget nodes of a scene being destroyed.
    void Reset();

    bool quitRequested = false;

private:
    PointerState pointer_;
    Node* pressed_ = nullptr;   // button under the pointer at down
    Node* dragging_ = nullptr;  // scroll view being dragged
    Node* sliding_ = nullptr;   // slider following the pointer
    Vec2 downPos_, lastPos_;
    bool dragMoved_ = false;
    Node* focused_ = nullptr;
    struct Back_ {
        int id;
        BackHandler h;
    };
    std::vector<Back_> back_;
    int nextBack_ = 1;
    bool paused_ = false;
};

InputSystem& InputSys();
void SetInputSystem(InputSystem* s);

}  // namespace tv
