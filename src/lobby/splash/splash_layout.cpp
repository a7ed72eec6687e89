// The splash scene: the first thing a player sees while the client finds
// the server and connects.
#include <algorithm>
#include <cmath>
#include <string>

#include "lobby/lobby.h"
#include "platform/scene/node.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/kit.h"
#include "ui/labels.h"

using tv::Node;

namespace {

// Three gold dots pulsing in turn under the logo.
class SplashPulse : public tv::Behaviour {
public:
    std::vector<Node*> dots;
    Node* glow = nullptr;
    float t = 0;
    void Update(float dt) override {
        t += dt;
        for (size_t i = 0; i < dots.size(); ++i) {
            // A sine moved into the range 0 to 1. Each dot lags the one before by 0.9 radians,
            // which at 4 radians a second is about 0.23 seconds, so the pulse travels from left to
            // right.
            float ph = std::sin(t * 4.f - static_cast<float>(i) * 0.9f) * 0.5f + 0.5f;
            // Opacity runs from 0.35 to 1 and the scale below from 0.8 to 1.15, so a dot never
            // vanishes.
            dots[i]->Img().color.a = 0.35f + 0.65f * ph;
            float s = 0.8f + 0.35f * ph;
            dots[i]->scale = {s, s};
        }
        if (glow) glow->alpha = 0.75f + 0.25f * std::sin(t * 1.6f);
    }
};

// The status line: connecting, or, once a few attempts have failed, that the
// server cannot be reached while the client keeps trying.
class SplashStatus : public tv::Behaviour {
public:
    static constexpr int kFailuresBeforeUnreachable = 3;
    Node* text = nullptr;

    // Runs every frame and adds up the failures of finding the server and of connecting to it. Two
    // failed discoveries and one failed connection make 3, enough for the unreachable text.
    void Update(float) override {
        const Config* c = Config::Inst;
        const SocketHandler* h = SocketHandler::Inst;
        int failed = c ? c->discoveryFailures : 0;
        int attempts = c ? c->discoveryAttempts : 0;
        // Socket attempts count only until a connection has opened once.
        if (h && !h->everOpened) {
            failed += h->failedAttempts;
            attempts += h->connectAttempts;
        }
        const bool unreachable = failed >= kFailuresBeforeUnreachable;
        const int lng = labels::PlayersLanguage();
        // Skips the label lookup while nothing shown would change. A change of language also gets
        // through, so the line is reworded at once.
        if (unreachable == unreachable_ && attempts == attempts_ && lng == lng_ && !text->Txt().text.empty()) return;
        unreachable_ = unreachable;
        attempts_ = attempts;
        lng_ = lng;
        if (unreachable) {
            // The attempt number shown is at least 1, even if no attempt has been counted.
            text->Txt().text =
                labels::Fill(labels::Say("Connection", "Txt_Splash_Unreachable",
                                         "The server cannot be reached. Still trying\xE2\x80\xA6 (attempt {n})"),
                             "n", std::to_string(std::max(1, attempts)));
            text->Txt().color = ui::kWarmLight;
        } else {
            text->Txt().text =
                labels::Say("Connection", "Txt_Splash_Connecting", "Connecting to the tables\xE2\x80\xA6");
            text->Txt().color = ui::kCream.WithAlpha(0.85f);
        }
    }

private:
    bool unreachable_ = false;
    // No real count is -1, so the first Update always writes the text.
    int attempts_ = -1;
    int lng_ = -1;
};

}  // namespace

void BuildSplashScene(Node& root) {
    ui::Picture(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "splash/background.svg");

    // A soft warm halo behind the logo: stacked translucent ellipses.
    Node* glow = tv::MakeNode(&root, "Glow", {0, -50}, {760, 400});
    for (int i = 0; i < 6; ++i) {
        // Each ellipse is 14% of the full size smaller than the last, from 760 by 400 down to 228
        // by 120. They overlap most in the middle, where six layers of 5% build up to about 26%.
        float k = 1.f - 0.14f * static_cast<float>(i);
        ui::Glow(glow, "Halo_" + std::to_string(i), {0, 0}, {760 * k, 400 * k}, ui::kWarmLight.WithAlpha(0.05f));
    }

    ui::Picture(&root, "Logo", {0, -60}, {560, 240}, ui::kLogoSprite, true);
    ui::Label(
        &root, "Tagline", {0, 92}, {800, 40},
        "LIVE CASINO  \xE2\x80\xA2  DRAGON TIGER  \xE2\x80\xA2  ROULETTE  \xE2\x80\xA2  CRASH  \xE2\x80\xA2  SLOTS",
        ui::kTextBody, ui::kParchment, true);

    auto* pulse = root.AddBehaviour<SplashPulse>();
    pulse->glow = glow;
    for (int i = 0; i < 3; ++i)
        pulse->dots.push_back(
            ui::Panel(&root, "Dot_" + std::to_string(i), {-36.f + 36.f * i, 170}, {18, 18}, {ui::kGold, ui::kRound}));
    Node* status = ui::Label(&root, "TxtStatus", {0, 212}, {900, 32}, "Connecting to the tables\xE2\x80\xA6",
                             ui::kTextBody, ui::kCream.WithAlpha(0.85f));
    status->Txt().shadow = ui::kClear;
    // SplashStatus uses its text node without a null check, so it has to be set here, before the
    // first Update.
    root.AddBehaviour<SplashStatus>()->text = status;
    ui::Label(&root, "TxtVersion", {520, 335}, {200, 30}, std::string("V.") + TAVORIN_VERSION, ui::kTextSmall,
              ui::kQuiet, false, tv::HAlign::Right)
        ->Txt()
        .shadow = ui::kClear;
}
