#pragma once
// A scene built from the game kits alone, as a new game would put it
// together, on the fake platform with the session objects the kits talk to.
// Each test builds the pieces it needs with the policy it checks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/common/sound_manager.h"
#include "games/table/hub.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/game_fixture.h"

namespace kittest {

// A game's hub: static events, as every game keeps them.
struct TestHub {
    static inline tv::Event<const std::string&> betSelect, chaal, leave;
    static inline tv::Event<> coinKill, coinWinMove;
    static const tablekit::Hub& Hub() {
        static const tablekit::Hub hub{&betSelect, &chaal, &leave, &coinKill, &coinWinMove};
        return hub;
    }
    static void Clear() {
        betSelect.Clear();
        chaal.Clear();
        leave.Clear();
        coinKill.Clear();
        coinWinMove.Clear();
    }
};

struct Options {
    bool music = true;
    bool sound = true;
    bool storeSwitches = true;  // false: the store has no "music" key
    gamekit::SoundPolicy audio{"KitSound", true};
};

struct KitFixture : tvtest::GameFixture {
    // `build` fills the scene's root after the sound manager is made.
    explicit KitFixture(std::function<void(tv::Node&)> build, Options o = {})
        : GameFixture({.music = o.music, .sound = o.sound, .storeSwitches = o.storeSwitches}) {
        tablekit::Random().seed(7);
        TestHub::Clear();
        rt->scenes.Register(2, "Dashboard", [](tv::Node&) {});
        rt->scenes.Register(9, "KitTable", [this, build, o](tv::Node& root) {
            tv::Node* n = root.Add("Sound");
            sound = n->AddBehaviour<gamekit::SoundManager>(o.audio);
            sound->BG = {"music"};
            for (int i = 0; i < 42; ++i) sound->SFX.push_back("sfx_" + std::to_string(i));
            sound->BGAudio = &n->Add("BGAudio")->Audio();
            sound->SFXAudio = &n->Add("SFXAudio")->Audio();
            sound->SFX_OHERS = &n->Add("SFX_OHERS")->Audio();
            if (build) build(root);
        });
        rt->scenes.Load("KitTable");
        Frame();
    }

    // Every request's event name, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (auto& [event, payload] : sock->emitted)
            if (event == "req") out.push_back(payload.value("en", ""));
        return out;
    }

    gamekit::SoundManager* sound = nullptr;
};

}  // namespace kittest
