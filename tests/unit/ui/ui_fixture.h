#pragma once
// One scene built from the kit on the fake platform, with the session's GS
// on the persistent root for the shared pop-up animation.
#include <functional>
#include <string>
#include <vector>

#include "platform/input/events.h"
#include "session/state.h"
#include "support/fixture.h"
#include "ui/kit.h"

namespace uitest {

struct UiFixture : tvtest::Fixture {
    explicit UiFixture(bool withGs = true) {
        if (withGs) gs = rt->scenes.Persistent()->Add("Session")->AddBehaviour<GS>();
    }
    // Builds the scene with `build` and starts it.
    void Build(std::function<void(tv::Node& root)> build) {
        rt->scenes.Register(0, "Kit", std::move(build));
        rt->scenes.Load("Kit");
        Frame();
    }
    tv::Node* Find(const std::string& path) { return rt->scenes.Find(path); }
    void Send(tv::InputEvent::Kind kind, const std::string& text = {}) { Frame({tv::InputEvent{kind, {}, text}}); }
    // A drag on a node from its centre by `dy`, in steps as a finger moves.
    void Drag(tv::Node* n, float dy) {
        using K = tv::InputEvent::Kind;
        tv::Vec2 p = n->WorldPosition();
        Frame({tv::InputEvent{K::PointerDown, p}});
        for (int i = 1; i <= 4; ++i) Frame({tv::InputEvent{K::PointerMove, p + tv::Vec2{0, dy * i / 4.f}}});
        Frame({tv::InputEvent{K::PointerUp, p + tv::Vec2{0, dy}}});
    }
    GS* gs = nullptr;
};

}  // namespace uitest
