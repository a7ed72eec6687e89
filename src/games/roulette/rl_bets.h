#pragma once
// The Roulette table's bets: the straight bets on the numbers and the outside
// bets, as assets/data/roulette_bets.json lists them for the client's table
// and for the server's rules, so both name every spot the same.
//
// A bet id is the text that names a spot on the wire: a number in decimal
// ("0" to "36") or an outside bet's id of three or more characters. A spot's
// node is named after its id, a number's with "_b" appended ("7_b").
#include <string>
#include <string_view>
#include <vector>

namespace rl_bets {

struct OutsideBet {
    std::string id;       // "1st12"
    std::string kind;     // "dozen", "column" or "even"
    int place = 0;        // its place in its row, from the left (columns: from the top)
    int pays = 0;         // to one
    std::string caption;  // English text on the spot
};

// The outside bets of the table file under the asset folder, read once. A
// missing or damaged file gives none (and one log line): the table then takes
// straight bets only.
const std::vector<OutsideBet>& Outside();
// Reads the table again from the asset folder (labels::AssetDir) on next use.
void Reload();

// Red numbers of the single-zero layout.
bool IsRed(int number);

// "7" -> "7_b", "red" -> "red": the spot's node name for a bet id.
std::string SpotName(std::string_view betId);
// "7_b" -> "7": the bet id of a spot's node name.
std::string BetIdOf(std::string_view spotName);

}  // namespace rl_bets
