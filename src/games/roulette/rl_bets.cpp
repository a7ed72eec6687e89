/*
 * Loads the outside bets from a JSON file, keeps them for later calls, and converts between bet
 * ids and node names. Outside() fills the cache on first use and Reload() empties it, so the next
 * Outside() reads the file again. Callers see no error when the file or an entry is bad: they get
 * an empty or shorter list, and the log gets a line.
 */
#include "games/roulette/rl_bets.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/json/json.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "ui/labels.h"

namespace rl_bets {

namespace {

// The optional tells "not read yet" from "read but empty", so a missing file is tried and logged
// once rather than on every call.
std::optional<std::vector<OutsideBet>>& Cache() {
    static std::optional<std::vector<OutsideBet>> cache;
    return cache;
}

std::vector<OutsideBet> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        tv::log::Line("Roulette: cannot open " + path + ", the table takes straight bets only");
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json doc = tv::ParseJson(ss.str());
    auto list = doc.is_object() ? jv::Arr(doc, "outside", path) : std::nullopt;
    if (!list) {
        tv::log::Line("Roulette: " + path + " lists no outside bets");
        return {};
    }
    std::vector<OutsideBet> out;
    for (const Json& b : *list) {
        OutsideBet bet;
        bet.id = jv::StrOr(b, "id");
        bet.kind = jv::StrOr(b, "kind");
        // A missing place becomes -1, which the check below rejects, whereas a missing payout
        // becomes 0 and the bet is kept.
        bet.place = jv::IntOr(b, "place", -1);
        bet.pays = jv::IntOr(b, "pays", 0);
        bet.caption = jv::StrOr(b, "caption", bet.id);
        // The wire tells numbers from outside bets by the id's length.
        if (bet.id.size() < 3 || bet.place < 0) {
            tv::log::Line("Roulette: outside bet \"" + bet.id + "\" left out (ids have three or more characters)");
            continue;
        }
        out.push_back(std::move(bet));
    }
    return out;
}

}  // namespace

const std::vector<OutsideBet>& Outside() {
    auto& cache = Cache();
    if (!cache) cache = Read(labels::AssetDir() + "/data/roulette_bets.json");
    return *cache;
}

// This destroys the cached vector, so references obtained from an earlier Outside() must not be
// used afterwards.
void Reload() { Cache().reset(); }

bool IsRed(int n) {
    switch (n) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 9:
        case 12:
        case 14:
        case 16:
        case 18:
        case 19:
        case 21:
        case 23:
        case 25:
        case 27:
        case 30:
        case 32:
        case 34:
        case 36: return true;
        default: return false;
    }
}

std::string SpotName(std::string_view betId) {
    std::string name(betId);
    if (name.size() < 3) name += "_b";
    return name;
}

// Undoes SpotName: "36_b" loses its last two characters, while "red" comes back whole. An outside
// id must not itself end in "_b", or it would be cut too.
std::string BetIdOf(std::string_view spotName) {
    if (spotName.size() >= 2 && spotName.substr(spotName.size() - 2) == "_b")
        return std::string(spotName.substr(0, spotName.size() - 2));
    return std::string(spotName);
}

}  // namespace rl_bets
