#pragma once
// The lobby's label texts in the six interface languages, read from
// data/labels.json in the client's asset folder. Each lobby screen sets its
// labels from the stored language ("LNG") when it opens.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {
class Node;
}

namespace labels {

// 0 English, 1 Nepali, 2 Urdu, 3 Bengali, 4 Marathi, 5 Telugu.
inline constexpr int kLanguageCount = 6;
inline bool IsLanguage(int lng) { return lng >= 0 && lng < kLanguageCount; }

struct Row {
    std::string screen;  // the screen class ("Settings", "Mail", ...)
    std::string label;   // the label's node name ("TxtHeader", ...)
    std::array<std::string, kLanguageCount> text;
};

// The asset folder the table is read from (the app passes --assets). Setting
// it drops the loaded table so the next lookup reads the new folder.
void SetAssetDir(std::string dir);
const std::string& AssetDir();

// The whole table, read on first use. A missing or damaged file gives an
// empty table and one log line: screens then keep the texts they were built
// with.
const std::vector<Row>& Rows();

// Row `row` in language `lng`; nullopt for an unknown row or a language
// index outside 0 to 5.
std::optional<std::string> Text(size_t row, int lng);
// The label of a screen in language `lng`; nullopt as above.
std::optional<std::string> Text(std::string_view screen, std::string_view label, int lng);

// A screen's labels on opening: every row of `screen` sets the text of the
// node below `root` named after its label. A language index outside 0 to 5
// leaves the texts as they are. Returns how many labels were set.
int SetScreenLabels(std::string_view screen, tv::Node* root, int lng);

// The player's language: the stored "LNG", English when it is not one of
// the six.
int PlayersLanguage();
// A label in the player's language; `fallback` when the table lacks it.
std::string Say(std::string_view screen, std::string_view label, std::string_view fallback);
// `text` with every "{name}" in it replaced by `value`.
std::string Fill(std::string text, std::string_view name, std::string_view value);

}  // namespace labels
