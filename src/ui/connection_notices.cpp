/*
 * Tells the player about the link through two behaviours that Build puts under the persistent
 * root. The strip polls SocketHandler each frame and shows, hides and words itself from what it
 * reads; it starts hidden, so it depends on Update still running on a hidden node. The notices are
 * driven by events instead: a left game or recovered rounds are stored, a short timer gathers what
 * follows, and Flush turns it all into one toast. Both take their wording from the label table in
 * the player's language.
 */
#include "ui/connection_notices.h"

#include <algorithm>

#include "platform/json/value.h"
#include "platform/log.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;

ReconnectStrip* ReconnectStrip::Inst = nullptr;

namespace {

constexpr const char* kScreen = "Connection";

std::string GameTitle(const std::string& gameType) {
    const modules::Scene* game = modules::GameOfType(gameType);
    return game && !game->title.empty() ? game->title : gameType;
}

// Round ids can be long hashes; the end of one is enough to tell it apart.
std::string RoundName(const std::string& id) {
    // Thirteen bytes or more become an ellipsis and the last eight: "abcdefghijklm" gives
    // "…fghijklm".
    if (id.size() <= 12) return id;
    return "\xE2\x80\xA6" + id.substr(id.size() - 8);
}

std::string Said(const char* label, const char* english) { return labels::Say(kScreen, label, english); }

}  // namespace

// ---- strip ------------------------------------------------------------------

ReconnectStrip::~ReconnectStrip() {
    // Another strip may have taken Inst in its Awake since, and destroying this one must not clear
    // that.
    if (Inst == this) Inst = nullptr;
}

void ReconnectStrip::Awake() { Inst = this; }

std::string ReconnectStrip::Text(int attempt) {
    return labels::Fill(Said("Txt_Reconnecting", "Connection lost. Reconnecting\xE2\x80\xA6 (attempt {n})"), "n",
                        std::to_string(std::max(1, attempt)));
}

bool ReconnectStrip::Showing() const { return node->IsOpen(); }

void ReconnectStrip::Update(float dt) {
    const SocketHandler* h = SocketHandler::Inst;
    // Until everOpened is set the strip stays hidden, however long the link is missing. When down
    // is true h is not null, which the uses of h below rely on.
    const bool down = h && h->everOpened && !h->LinkUp() && h->DownSeconds() > kShowAfterSeconds;
    if (!down) {
        if (node->IsOpen()) node->Hide();
        return;
    }
    if (!node->IsOpen()) {
        node->Show();
        node->alpha = 0;
        // Above the scene and the busy overlay; a toast shown later still
        // comes above it.
        node->SetAsLastSibling();
    }
    // Five per second fades the strip in over 0.2 s: a frame of 0.05 s adds 0.25, so the fourth
    // reaches 1.
    node->alpha = std::min(1.f, node->alpha + dt * 5.f);
    if (spinner) spinner->rotation -= 240.f * dt;
    const int lng = labels::PlayersLanguage();
    // The text is composed again only when the attempt or the language changes. The remembered
    // language begins at -1, which PlayersLanguage never returns, so the first visible frame
    // writes it.
    if (h->connectAttempts != shownAttempt_ || lng != shownLanguage_) {
        shownAttempt_ = h->connectAttempts;
        shownLanguage_ = lng;
        if (text) text->Txt().text = Text(h->connectAttempts);
    }
}

// ---- notices after a login again ---------------------------------------------

void ConnectionNotices::Awake() {
    login_ = LoginProcess::OnLoginApplied.Subscribe([this](const LoginOutcome& o) {
        if (o.leftGame.empty()) return;
        leftGame_ = o.leftGame;
        Gather();
    });
    recovered_ = SocketEventReceiver::OnRecovered.Subscribe([this](const std::vector<RecoveredRound>& rounds) {
        // Rounds add up until Flush. An empty list still starts the timer, and Flush may then find
        // nothing to say.
        rounds_.insert(rounds_.end(), rounds.begin(), rounds.end());
        Gather();
    });
}

void ConnectionNotices::Gather() {
    // The first event sets the moment of the toast and later ones join without pushing it back: a
    // login at 0 s and rounds at 0.4 s come out together at 0.6 s.
    if (!IsInvoking("Flush"))
        Invoke(
            "Flush", kGatherSeconds, [this] { Flush(); }, true);
}

void ConnectionNotices::Flush() {
    const std::string text = Compose(leftGame_, rounds_);
    // Cleared before the checks below, so news that cannot be shown is dropped and not repeated in
    // the next toast.
    leftGame_.clear();
    rounds_.clear();
    if (text.empty()) return;
    const std::string header = Said("Txt_Relogin_Header", "BACK ONLINE");
    tv::log::Line("connection notice: " + text);
    if (CommenMSG::Inst) CommenMSG::Inst->MSG(header, text, kToastSeconds);
}

std::string ConnectionNotices::Compose(const std::string& leftGame, const std::vector<RecoveredRound>& rounds) {
    std::vector<std::string> lines;
    if (!leftGame.empty())
        lines.push_back(
            labels::Fill(Said("Txt_Left_Table", "The connection was lost, so you left {game}."), "game", leftGame));
    for (const RecoveredRound& r : rounds) {
        std::string line;
        // A refund is worded as one whatever its amount; otherwise an amount of 0 or less reads as
        // a lost stake.
        if (r.refund)
            line = Said("Txt_Refund", "{game} round {round}: your stake of {amount} was refunded.");
        else if (r.amount > 0)
            line = Said("Txt_Settle", "{game} round {round} was settled: {amount} credited.");
        else
            line = Said("Txt_Settle_Lost", "{game} round {round} was settled: your stake of {bet} was lost.");
        line = labels::Fill(std::move(line), "game", GameTitle(r.gameType));
        line = labels::Fill(std::move(line), "round", RoundName(r.gameId));
        line = labels::Fill(std::move(line), "amount", jv::FormatN2(r.amount));
        line = labels::Fill(std::move(line), "bet", jv::FormatN2(r.bet));
        lines.push_back(std::move(line));
    }
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

// ---- layout -------------------------------------------------------------------

namespace connection_ui {

void Build(Node& persistent) {
    // A pill at the top, where the table shows its round and countdown: both
    // are standing still while the link is down.
    const ui::PanelLook look{
        {Color::Rgb(0x5a1616, 0.95f), Color::Rgb(0x2c0a0a, 0.95f)}, ui::kPill, 2, ui::kWarmLight.WithAlpha(0.9f)};
    Node* strip = ui::Panel(&persistent, "ReconnectStrip", {0, -tv::kDesignHeight / 2 + 34}, {600, 46}, look);
    strip->blocksRaycasts = false;
    Node* spin = ui::Picture(strip, "Spinner", {-270, 0}, {26, 26}, "common/spinner.svg");
    Node* label = ui::Label(strip, "TxtReconnecting", {16, 0}, {520, 34}, "", ui::kTextCaption, ui::kCream, true);
    auto* s = strip->AddBehaviour<ReconnectStrip>();
    s->text = label;
    s->spinner = spin;
    strip->Hide();

    persistent.Add("ConnectionNotices")->AddBehaviour<ConnectionNotices>();
}

}  // namespace connection_ui
