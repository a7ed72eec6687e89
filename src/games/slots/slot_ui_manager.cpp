/*
 * Keeps the machine's labels, bet controls and winning-line display. The plus, minus and max
 * buttons change Line_PL and Bet_Index, and Calculate_Total_Bet multiplies the chosen bet by the
 * line count; a spin request reads Txt_Bet and Txt_Line, so those labels are the stake and not
 * just its display. Server messages fill BetList and the wallet, jackpot and name labels. For a
 * result, Hide_All_Lines runs first and Show_Win_Line last, after the cells have their new
 * symbols, because START_BOX_ANIM and DimCells go by the pictures the cells show.
 */
#include "games/slots/slot_ui_manager.h"

#include <algorithm>
#include <cstdint>

#include "games/common/sound_manager.h"
#include "games/slots/slot_assets.h"
#include "games/slots/slot_data.h"
#include "games/slots/slot_sound_manager.h"
#include "games/slots/slot_spin_handler.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "ui/labels.h"

Slot_UI_Manager* Slot_UI_Manager::Inst = nullptr;

namespace {
void SetText(tv::Node* n, const std::string& text) {
    if (n) n->Txt().text = text;
}
// What the reels look like off the winning lines.
constexpr tv::Color kCellDimmed{0.38f, 0.36f, 0.42f, 1};
}  // namespace

Slot_UI_Manager::~Slot_UI_Manager() {
    if (Inst == this) Inst = nullptr;
}

void Slot_UI_Manager::Awake() { Inst = this; }

void Slot_UI_Manager::OnEnable() {
    // Only the first enable lights the indicators; a later one must not cover the lines a result
    // has lit.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // Every line played shows: all nine at the start.
    Line(Line_PL);
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
}

void Slot_UI_Manager::Start() {
    Line_Glow_LIST.assign(Line_Glow.begin(), Line_Glow.end());
    if (node->parent) labels::SetScreenLabels("Slot_UI_Manager", node->parent, labels::PlayersLanguage());
}

void Slot_UI_Manager::Click() const { gamekit::PlaySFX(slot_sfx::Click); }

// ---- controls ---------------------------------------------------------------------------------

const std::string& Slot_UI_Manager::BetShown() {
    // The list must not be empty, or the upper bound would be -1; each caller here checks that
    // first. The clamp matters when a new list is shorter than the old one: index 9 with six bets
    // becomes 5.
    Bet_Index = std::clamp(Bet_Index, 0, static_cast<int>(BetList.size()) - 1);
    return BetList[static_cast<size_t>(Bet_Index)];
}

void Slot_UI_Manager::Btn_Line_Plus_Minus(const std::string& arg) {
    if (BetList.empty()) return;
    Click();
    const bool plus = arg == "p";
    // Keeps Line_PL between 1 and 9. At either end the count stays put and only the total is
    // worked out again. An argument other than "p" counts as minus.
    if (plus ? Line_PL > 8 : Line_PL < 2) {
        Calculate_Total_Bet();
        return;
    }
    Line_PL += plus ? 1 : -1;
    Line(Line_PL);
    SetText(Txt_Line, std::to_string(Line_PL));
    Calculate_Total_Bet();
}

void Slot_UI_Manager::Btn_Bet_Plus_Minus(const std::string& arg) {
    if (BetList.empty()) return;
    Click();
    // Called for its clamp alone: Bet_Index has to fit the present list before it is compared with
    // the ends.
    BetShown();
    const bool plus = arg == "p";
    const int last = static_cast<int>(BetList.size()) - 1;
    if (plus ? Bet_Index >= last : Bet_Index <= 0) {
        Calculate_Total_Bet();
        return;
    }
    Bet_Index += plus ? 1 : -1;
    SetText(Txt_Bet, BetShown());
    Calculate_Total_Bet();
}

void Slot_UI_Manager::BTN_MAX() {
    if (BetList.empty()) return;
    Click();
    Line_PL = slot_lines::kLines;
    SetText(Txt_Line, std::to_string(Line_PL));
    // Picks the eighth bet, or the last one of a shorter list: five bets give index 4.
    Bet_Index = std::min(7, static_cast<int>(BetList.size()) - 1);
    SetText(Txt_Bet, BetShown());
    Calculate_Total_Bet();
}

// Multiplies a decimal text exactly. "0.25" times 9 is read as 25 with two decimals, gives 225 and
// comes back as "2.25". A second point, a comma, a space or a minus sign after the start yields
// nullopt.
std::optional<std::string> Slot_UI_Manager::TimesText(const std::string& text, int times) {
    // Digits with at most one point, read as an integer and a scale, so
    // nothing goes through a binary fraction.
    std::string digits;
    int decimals = -1;
    bool negative = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' && i == 0) {
            negative = true;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (decimals >= 0) ++decimals;
        } else {
            return std::nullopt;
        }
    }
    // Fifteen digits times the nine lines at most used here still fit in 64 bits, and stoll cannot
    // run out of range.
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    const int64_t value = std::stoll(digits) * times;
    const int scale = std::max(decimals, 0);
    std::string s = std::to_string(value < 0 ? -value : value);
    if (scale > 0) {
        // Pads with zeros so that a digit stands before the point: "0.01" times 3 gives "3",
        // padded to "003" and then "0.03". Zeros at the end are dropped afterwards, so "0.50"
        // times 4 gives "2.00" and then "2".
        if (static_cast<int>(s.size()) <= scale) s.insert(0, static_cast<size_t>(scale) + 1 - s.size(), '0');
        s.insert(s.size() - static_cast<size_t>(scale), ".");
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    // A zero result gets no minus sign.
    if (negative && value != 0) s.insert(0, "-");
    return s;
}

void Slot_UI_Manager::Calculate_Total_Bet() {
    if (BetList.empty()) return;
    const std::string& bet = BetShown();
    if (auto total = TimesText(bet, Line_PL)) {
        SetText(Txt_Total_Bet, *total);
        return;
    }
    tv::log::Line("Slot_UI_Manager: bet \"" + bet + "\" is not a number; total left as it was");
}

void Slot_UI_Manager::Line(int n) {
    // Indicators count from 0 and lines from 1: n = 3 shows entries 0 to 2 and hides the rest.
    for (size_t i = 0; i < Line_OBJ.size(); ++i)
        if (Line_OBJ[i]) Line_OBJ[i]->SetActive(static_cast<int>(i) <= n - 1);
}

// ---- server data ------------------------------------------------------------------------------

void Slot_UI_Manager::SET_BET_LIST_DATA(const Json& list) {
    // Emptied before the check, so a bad message leaves no bets and the plus, minus and max
    // buttons do nothing. Bet_Index is kept and clamped at its next use.
    BetList.clear();
    if (!list.is_array()) {
        tv::log::Line("SLOT_GAME_INFO bet_list: not a list; the bet controls wait for one");
        return;
    }
    for (const Json& entry : list) BetList.push_back(jv::Text(entry));
}

void Slot_UI_Manager::SET_USER_DATA(const Json& data) {
    static constexpr const char* kWhere = "SLOT_GAME_INFO user_info";
    auto info = jv::Obj(data, "user_info", kWhere);
    if (!info) return;
    if (auto name = slot_data::Shown(*info, "user_name", kWhere)) SetText(Txt_UserName, *name);
    if (auto wallet = jv::Money(*info, "wallet", kWhere)) SET_WALLET(*wallet);
    if (auto url = slot_data::Shown(*info, "profile_url", kWhere); url && User_Pic)
        User_Pic->LoadIMG(*url, false, false);
}

void Slot_UI_Manager::Update_JACKPOT(const Json& data) {
    if (auto amount = slot_data::Shown(data, "collected_jackpot_amount", "SLOT_JACKPOT_AMOUNT_UPDATE"))
        SetText(Txt_Jackpot, *amount);
}

void Slot_UI_Manager::SET_LUCKY_PLAYER(const Json& data) {
    if (auto name = slot_data::Shown(data, "user_name", "SLOT_LUCKY_PLAYER")) SetText(Txt_LuckyPlayerName, *name);
}

void Slot_UI_Manager::SET_WALLET(double chips) { SetText(TxtChips, jv::FormatN2(chips)); }

void Slot_UI_Manager::SET_TOTAL_WON(double total) { SetText(Txt_Total_Won, jv::FormatN2(total)); }

// ---- lines ------------------------------------------------------------------------------------

void Slot_UI_Manager::Hide_All_Lines() {
    // The working copy is normally made in Start; this covers a result that comes before it.
    if (Line_Glow_LIST.empty()) Line_Glow_LIST.assign(Line_Glow.begin(), Line_Glow.end());
    for (tv::Node* indicator : Line_OBJ)
        if (indicator) indicator->SetActive(false);
    for (auto& line : Line_Glow_LIST)
        for (tv::Node* glow : line) {
            if (!glow) continue;
            // Stopped before the reset, since a tween still running would write over the scale set
            // next.
            tv::Tweens().KillTarget(glow);
            glow->scale = {1, 1};
            glow->Img().color = tv::kWhite;
            // Unlit, a glow shows nothing over its cell.
            glow->Img().enabled = false;
        }
    // With nothing lit the cells all go back to full brightness, clearing the last result's
    // dimming.
    DimCells({}, {});
}

void Slot_UI_Manager::Change_Blur_Image() {
    // The first strip sets how many positions are visited. The strips share one blurred picture
    // per position, and a position beyond a shorter strip or the blur list is skipped.
    const size_t positions = List_Item_Images[0].size();
    for (size_t i = 0; i < positions; ++i)
        for (auto& strip : List_Item_Images) {
            if (i >= strip.size() || i >= List_Blur_Sprite.size()) continue;
            tv::Node* picture = strip[i];
            if (picture && picture->active()) picture->Img().sprite = List_Blur_Sprite[i];
        }
}

void Slot_UI_Manager::Show_Win_Line(const Json& data) {
    static constexpr const char* kWhere = "SLOT_STOP_SPIN win_lines_infos";
    const Json* infos = jv::Member(data, "win_lines_infos");
    // A result with no wins stops here, before anything is dimmed, so the cells stay as bright as
    // Hide_All_Lines left them.
    if (!infos || !infos->is_array() || infos->empty()) return;
    if (Line_Glow_LIST.empty()) Line_Glow_LIST.assign(Line_Glow.begin(), Line_Glow.end());
    // All glows are faded first; START_BOX_ANIM then brings the winning ones back to full white.
    for (auto& line : Line_Glow_LIST)
        for (tv::Node* glow : line)
            if (glow) glow->Img().color = tv::kWhite.WithAlpha(kDimmedGlow);
    std::vector<std::pair<int, int>> lit;  // line, count
    std::vector<std::string> anywhere;     // what pays off the lines (the scatters)
    for (const Json& entry : *infos) {
        // A missing line becomes 0, which is no line: START_BOX_ANIM ignores it, and the item is
        // kept below as one that pays anywhere.
        const int line = jv::Int(entry, "line", kWhere).value_or(0);
        const int count = jv::Int(entry, "count", kWhere).value_or(0);
        const std::string item = slot_data::Shown(entry, "item", kWhere).value_or("");
        if (line >= 1 && line <= static_cast<int>(Line_OBJ.size()) && Line_OBJ[static_cast<size_t>(line - 1)])
            Line_OBJ[static_cast<size_t>(line - 1)]->SetActive(true);
        START_BOX_ANIM(line, count, item);
        if (line >= 1 && line <= slot_lines::kLines)
            lit.push_back({line, count});
        else if (!item.empty())
            anywhere.push_back(item);
    }
    DimCells(lit, anywhere);
}

void Slot_UI_Manager::START_BOX_ANIM(int line, int count, const std::string& item) {
    if (count < 1 || line < 1 || line > static_cast<int>(Line_Glow_LIST.size())) return;
    auto glowOf = [this](const std::string& symbol) {
        for (const std::string& s : All_Item_Sprite_Glow)
            if (slot_assets::NameOf(s) == symbol) return s;
        return std::string();
    };
    // The winning item's glow is the fallback for each cell, so without it the line is not
    // animated at all.
    const std::string itemGlow = glowOf(item);
    if (itemGlow.empty()) {
        tv::log::Line("Slot_UI_Manager: no glowing picture for \"" + item + "\"");
        return;
    }
    // The symbols that made the win light up, each as itself (a wild as a
    // wild): the first `count` cells of the line, the rest of it stays as
    // the reels show it.
    const auto& glows = Line_Glow_LIST[static_cast<size_t>(line - 1)];
    // A count larger than the line's glows is cut to what exists.
    const int lit = std::min(count, static_cast<int>(glows.size()));
    Slot_Spin_Handler* cells = Slot_Spin_Handler::Inst;
    for (int reel = 0; reel < lit; ++reel) {
        tv::Node* glow = glows[static_cast<size_t>(reel)];
        if (!glow || !glow->active()) continue;
        std::string sprite = itemGlow;
        const size_t cell = static_cast<size_t>(slot_lines::Cell(line, reel));
        if (cells && reel < slot_lines::kReels && cell < cells->All_Item_Images_List.size() &&
            !cells->All_Item_Images_List[cell].empty()) {
            // Looks up the glow for the symbol the cell shows now. The first image is enough, as
            // SET_SPIN_DATA gives all images of a cell the same picture. A wild within a bell win
            // gets its own glow, or the bell's if it has none.
            const std::string own = glowOf(slot_assets::NameOf(cells->All_Item_Images_List[cell][0]->Img().sprite));
            if (!own.empty()) sprite = own;
        }
        glow->Img().sprite = sprite;
        glow->Img().enabled = true;
        glow->Anim().Play(*glow, "Admin_Scale");
        glow->Img().color = tv::kWhite;
    }
}

// The reels' cells that made no win go dark, so the winning symbols stand
// out; symbols that pay wherever they stand stay bright.
void Slot_UI_Manager::DimCells(const std::vector<std::pair<int, int>>& litLines,
                               const std::vector<std::string>& litItems) {
    Slot_Spin_Handler* cells = Slot_Spin_Handler::Inst;
    if (!cells) return;
    // Two empty lists mean there is no win to point out, and the cells turn white.
    const bool dimming = !litLines.empty() || !litItems.empty();
    std::array<bool, Slot_Spin_Handler::kCells> bright{};
    // Cells are only ever switched on here, so one shared by two lines stays bright if either line
    // needs it. A count of 3 brightens reels 0 to 2 of its line and leaves reels 3 and 4 to the
    // other wins.
    for (auto [line, count] : litLines)
        for (int reel = 0; reel < std::min(count, slot_lines::kReels); ++reel)
            bright[static_cast<size_t>(slot_lines::Cell(line, reel))] = true;
    for (size_t c = 0; c < cells->All_Item_Images_List.size() && c < bright.size(); ++c)
        for (tv::Node* image : cells->All_Item_Images_List[c]) {
            if (!image) continue;
            const std::string shown = slot_assets::NameOf(image->Img().sprite);
            // Matched by the name of the picture showing, so a paying symbol is found in whichever
            // cell it landed.
            const bool pays = std::find(litItems.begin(), litItems.end(), shown) != litItems.end();
            image->Img().color = !dimming || bright[c] || pays ? tv::kWhite : kCellDimmed;
        }
}
