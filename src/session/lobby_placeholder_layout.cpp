// PLACEHOLDER LOBBY, owned by the lobby work (src/lobby/): a minimal
// "Dashboard" so that a login can be seen to land while the real lobby does
// not exist. It shows the player's name, id and chips and nothing else. The
// lobby replaces it: register the real "Dashboard" at build index 2 in
// session::RegisterScenes and delete this file.
#include "platform/json/value.h"
#include "platform/scene/node.h"
#include "session/session.h"
#include "session/state.h"

using tv::Color;
using tv::Node;

namespace {

// Mirrors the user record every frame, so wallet events show up at once.
class LobbyPlaceholder : public tv::Behaviour {
public:
    Node* name = nullptr;
    Node* id = nullptr;
    Node* chips = nullptr;
    void Update(float) override {
        if (!GS::Inst) return;
        const UserData& u = GS::Inst->_userData;
        name->Txt().text = u.Name;
        id->Txt().text = "ID:" + u.UID;
        chips->Txt().text = jv::FormatN2(u.Chips);
    }
};

}  // namespace

void BuildLobbyPlaceholderScene(Node& root) {
    Node* bg = tv::MakeNode(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    bg->Img().sprite = "login/background.svg";

    Node* bar = tv::MakeNode(&root, "TopBar", {0, -318}, {tv::kDesignWidth, 84});
    bar->Img().shape = tv::Shape::Rect;
    bar->Img().gradient = true;
    bar->Img().color = Color{0, 0, 0, 0.7f};
    bar->Img().color2 = Color{0, 0, 0, 0.35f};

    auto text = [&](Node* parent, const char* nodeName, tv::Vec2 pos, tv::Vec2 size, float px, Color c,
                    tv::HAlign a) {
        Node* n = tv::MakeNode(parent, nodeName, pos, size);
        n->Txt().size = px;
        n->Txt().bold = true;
        n->Txt().color = c;
        n->Txt().align = a;
        n->Txt().shadow = Color{0, 0, 0, 0.6f};
        return n;
    };
    auto* lobby = root.AddBehaviour<LobbyPlaceholder>();
    lobby->name = text(bar, "Txt_Dash_Name", {-420, -12}, {400, 34}, 26, Color::Rgb(0xf6ecd2), tv::HAlign::Left);
    lobby->id = text(bar, "Txt_Dash_ID", {-420, 20}, {400, 26}, 18, Color::Rgb(0xd9c9a0), tv::HAlign::Left);
    Node* wallet = tv::MakeNode(bar, "Wallet", {440, 0}, {300, 56});
    wallet->Img().shape = tv::Shape::RoundRect;
    wallet->Img().cornerRadius = 28;
    wallet->Img().color = Color{0, 0, 0, 0.55f};
    wallet->Img().outlineWidth = 2;
    wallet->Img().outlineColor = Color::Rgb(0xf2c14e);
    lobby->chips = text(wallet, "Txt_Dash_Chips", {10, -1}, {260, 40}, 26, Color::Rgb(0xffe08a), tv::HAlign::Center);

    Node* logo = tv::MakeNode(&root, "Logo", {0, -40}, {420, 180});
    logo->Img().sprite = "common/logo.svg";
    logo->Img().preserveAspect = true;
    text(&root, "TxtWelcome", {0, 110}, {900, 40}, 28, Color::Rgb(0xf6ecd2), tv::HAlign::Center)->Txt().text =
        "Welcome to the tables";
}
