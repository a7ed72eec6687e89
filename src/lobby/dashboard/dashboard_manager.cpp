/*
 * Fills the lobby header from the session's player record, keeps the banner sliding and turns taps
 * into scene loads, pop-ups or the support link. The layout code stores the nodes in the manager,
 * and that has to be done before Start runs. Start first handles a rejoin, then starts the banner
 * and fills the header; SET_DASHBOARD_DATA can be called again whenever the record changes.
 * Girl_Come and Girl_GO schedule each other, so one call keeps the banner going. Games are found
 * through the modules, by server type for a rejoin and by play index for a tap.
 */
#include "lobby/dashboard/dashboard_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "lobby/dashboard/game_tile.h"
#include "lobby/lobby_screen.h"
#include "lobby/refer/ref_and_earn.h"
#include "lobby/vip/vip.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/modules.h"
#include "session/operator_links.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/popup.h"

DashboardManager* DashboardManager::Inst = nullptr;

namespace {

// A lobby screen this build does not have yet.
void ScreenNotBuilt(const std::string& title) {
    tv::log::Line(title + ": screen not available in this build");
    if (CommenMSG::Inst) CommenMSG::Inst->MSG("COMING SOON", title + " opens soon.");
}

}  // namespace

// A new lobby's Awake may have taken Inst over before the old one is destroyed; then it must stay
// as it is.
DashboardManager::~DashboardManager() {
    if (Inst == this) Inst = nullptr;
}

void DashboardManager::Awake() { Inst = this; }

void DashboardManager::Start() {
    if (GS::Inst && GS::Inst->Rejoin) {
        // The tile list holds packaged games, so a rejoin into a built-in game finds no tile,
        // gives -1 and ends in the log line below.
        int tile = TileOfGameType(GS::Inst->GameType);
        if (tile >= 0 && tile < static_cast<int>(Addrasable_Scene_List.size()) && Addrasable_Scene_List[tile]) {
            if (PreeLoader::Inst) PreeLoader::Inst->Show();
            Addrasable_Scene_List[tile]->LoadScene();
        } else {
            tv::log::Line("rejoin into \"" + GS::Inst->GameType + "\" ignored: not a game of the lobby");
        }
    }
    Girl_Come();
    SET_DASHBOARD_DATA();
}

int DashboardManager::TileOfGameType(const std::string& gameType) const {
    const modules::Scene* game = modules::GameOfType(gameType);
    if (!game) return -1;
    for (size_t i = 0; i < Addrasable_Scene_List.size(); ++i)
        if (Addrasable_Scene_List[i] && Addrasable_Scene_List[i]->sceneName == game->name) return static_cast<int>(i);
    return -1;
}

int DashboardManager::BuildIndexOf(int Index) {
    const modules::Scene* game = modules::GameAtPlayIndex(Index);
    return game ? game->buildIndex : -1;
}

std::string DashboardManager::PlainNumber(double v) {
    if (!std::isfinite(v)) return "0";
    // Room for plain notation without an exponent: the largest double has 309 digits before the
    // point and the smallest needs over 320 after it. 7.5 gives "7.5" and 1000000 gives "1000000".
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) return "0";
    std::string s(buf, res.ptr);
    return s == "-0" ? "0" : s;
}

void DashboardManager::SET_DASHBOARD_DATA() {
    if (!GS::Inst) return;
    const UserData& u = GS::Inst->_userData;
    lobby::SetText(Txt_Dash_Name, u.Name);
    lobby::SetText(Txt_Dash_Chips, jv::FormatN2(u.Chips));
    lobby::SetText(Txt_Dash_Bonus, PlainNumber(u.Bonus));
    lobby::SetText(Txt_Dash_ID, "ID:" + u.UID);
    if (Pic_Dash) Pic_Dash->LoadIMG(u.PicUrl, false, false);
    const auto& rings = GS::Inst->VIP_RING_LIST;
    // With five rings a level of 9 becomes 4 and -1 becomes 0. The empty check also protects the
    // clamp, whose upper bound would otherwise be -1, below its lower one.
    if (User_VipRing && !rings.empty()) {
        // A level past the last ring wears the highest ring there is.
        int level = std::clamp(u.User_VIP_Level, 0, static_cast<int>(rings.size()) - 1);
        User_VipRing->Img().sprite = rings[level];
    }
}

void DashboardManager::PLAY_GAME(int Index) {
    lobby::Click();
    const int build = BuildIndexOf(Index);
    if (build >= 0 && tv::Scenes().NameOf(build).empty()) {
        // A table that is not part of this build: say so instead of leaving
        // the player under the busy overlay with the music gone.
        const modules::Scene* game = modules::GameAtPlayIndex(Index);
        ShowTableNotAvailable(game && !game->title.empty() ? game->title : "This game");
        return;
    }
    if (SoundManager::Inst) SoundManager::Inst->StopBG();
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    if (build >= 0) tv::Scenes().Load(build);
}

std::string DashboardManager::PictureNameOf(const tv::Node* image) const {
    if (!image || !image->image) return {};
    const std::string& sprite = image->image->sprite;
    if (!Girl1_SP.asset.empty() && sprite == Girl1_SP.asset) return Girl1_SP.name;
    if (!Girl2_SP.asset.empty() && sprite == Girl2_SP.asset) return Girl2_SP.name;
    // "lobby/banner_3.svg" gives "banner_3". Without a slash find_last_of returns npos, and npos +
    // 1 wraps to 0, so the whole string is kept.
    std::string name = sprite.substr(sprite.find_last_of('/') + 1);
    return name.substr(0, name.find('.'));
}

void DashboardManager::Girl_Come() {
    if (!Girl) return;
    // Changes the picture while it is outside the frame. The layout starts with "ad_2", so the
    // visits run "ad_1", "ad_2", "ad_1" and so on.
    Girl->Img().sprite = PictureNameOf(Girl) == Girl1_SP.name ? Girl2_SP.asset : Girl1_SP.asset;
    if (Girl_Destination)
        tv::Tweens().MoveWorld(Girl, Girl_Destination->WorldPosition(), 1.f)->SetEase(tv::Ease::OutExpo);
    // Fires as the one second slide ends. Girl_GO does the same the other way, so one picture's
    // visit takes two seconds and a round of both takes four.
    Invoke("Girl_GO", 1.0, [this] { Girl_GO(); });
}

void DashboardManager::Girl_GO() {
    if (!Girl) return;
    if (Girl_Source) tv::Tweens().MoveWorld(Girl, Girl_Source->WorldPosition(), 1.f)->SetEase(tv::Ease::OutExpo);
    Invoke("Girl_Come", 1.0, [this] { Girl_Come(); });
}

void DashboardManager::CLICK_GIRL(tv::Node* girl) {
    // The screens play their own click.
    if (PictureNameOf(girl) == "ad_1") {
        if (VIP::Inst)
            VIP::Inst->OPEN_VIP();
        else
            ScreenNotBuilt("The VIP club");
    } else {
        if (RefAndEarn::Inst)
            RefAndEarn::Inst->OPEN_RefAndEarn_SC();
        else
            ScreenNotBuilt("Refer & Win");
    }
}

void DashboardManager::BTN_Header_Support() {
    lobby::Click();
    tv::Dev().OpenUrl(OperatorLinks::Current().Support());
}

tv::Node* DashboardManager::Popup(const char* name) const {
    tv::Node* n = tv::Scenes().Find(name);
    if (!n) tv::log::Line(std::string(name) + " is not in the scene");
    return n;
}

void DashboardManager::Btn_Header_Bonus_Info() {
    lobby::Click();
    ui::Open(Popup("Bonus_Qequition_Info"));
}

void DashboardManager::Btn_Header_Bonus_Info_YES() {
    lobby::Click();
    ui::Close(Popup("Bonus_Qequition_Info"));
}
