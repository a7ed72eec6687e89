// The splash scene: the first thing a player sees while the client finds
// the server and connects.
#include <cmath>

#include "platform/scene/node.h"
#include "lobby/lobby.h"
#include "session/state.h"

using tv::Color;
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
            float ph = std::sin(t * 4.f - static_cast<float>(i) * 0.9f) * 0.5f + 0.5f;
            dots[i]->Img().color.a = 0.35f + 0.65f * ph;
            float s = 0.8f + 0.35f * ph;
            dots[i]->scale = {s, s};
        }
        if (glow) glow->alpha = 0.75f + 0.25f * std::sin(t * 1.6f);
    }
};

}  // namespace

void BuildSplashScene(Node& root) {
    Node* bg = tv::MakeNode(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    bg->Img().sprite = "splash/background.svg";

    // A soft warm halo behind the logo: stacked translucent ellipses.
    Node* glow = tv::MakeNode(&root, "Glow", {0, -50}, {760, 400});
    for (int i = 0; i < 6; ++i) {
        float k = 1.f - 0.14f * static_cast<float>(i);
        Node* ring = tv::MakeNode(glow, "Halo_" + std::to_string(i), {0, 0}, {760 * k, 400 * k});
        ring->Img().shape = tv::Shape::Circle;
        ring->Img().color = Color::Rgb(0xffc94a, 0.05f);
    }

    Node* logo = tv::MakeNode(&root, "Logo", {0, -60}, {560, 240});
    logo->Img().sprite = "common/logo.svg";
    logo->Img().preserveAspect = true;

    Node* tagline = tv::MakeNode(&root, "Tagline", {0, 92}, {800, 40});
    tagline->Txt().text =
        "LIVE CASINO  \xE2\x80\xA2  DRAGON TIGER  \xE2\x80\xA2  ROULETTE  \xE2\x80\xA2  CRASH  \xE2\x80\xA2  SLOTS";
    tagline->Txt().size = 22;
    tagline->Txt().bold = true;
    tagline->Txt().color = Color::Rgb(0xf3e3b5);
    tagline->Txt().shadow = Color{0, 0, 0, 0.7f};

    auto* pulse = root.AddBehaviour<SplashPulse>();
    pulse->glow = glow;
    for (int i = 0; i < 3; ++i) {
        Node* d = tv::MakeNode(&root, "Dot_" + std::to_string(i), {-36.f + 36.f * i, 170}, {18, 18});
        d->Img().shape = tv::Shape::Circle;
        d->Img().color = Color::Rgb(0xffd35c);
        pulse->dots.push_back(d);
    }
    Node* status = tv::MakeNode(&root, "TxtStatus", {0, 212}, {600, 32});
    status->Txt().text = "Connecting to the tables\xE2\x80\xA6";
    status->Txt().size = 22;
    status->Txt().color = Color::Rgb(0xe8dcc4, 0.9f);

    Node* version = tv::MakeNode(&root, "TxtVersion", {520, 335}, {200, 30});
    version->Txt().text = std::string("V.") + TAVORIN_VERSION;
    version->Txt().size = 18;
    version->Txt().align = tv::HAlign::Right;
    version->Txt().color = Color{1, 1, 1, 0.6f};
}
