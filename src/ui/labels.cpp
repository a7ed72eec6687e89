/*
 * Reads the label table on the first lookup, keeps it in one shared Table and answers later
 * lookups by scanning its rows in file order. Say is the usual path: PlayersLanguage picks the
 * column, Text finds the row, and the caller's own wording steps in when there is none. Fill then
 * puts values into the marks of the text that comes back.
 */
#include "ui/labels.h"

#include <fstream>
#include <sstream>

#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/node.h"
#include "platform/services.h"
#include "session/state.h"

namespace labels {

namespace {

struct Table {
    std::string dir = "assets";
    // Kept apart from rows because an empty table can also be the result of a failed read.
    bool loaded = false;
    std::vector<Row> rows;
};

Table& T() {
    static Table t;
    return t;
}

std::vector<Row> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        tv::log::Line("labels: cannot open " + path);
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    Json doc = tv::ParseJson(ss.str());
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
        tv::log::Line("labels: " + path + " is not a label table");
        return {};
    }
    std::vector<Row> rows;
    for (const Json& r : doc["rows"]) {
        if (!r.is_object() || !r.contains("screen") || !r["screen"].is_string() || !r.contains("label") ||
            !r["label"].is_string() || !r.contains("text") || !r["text"].is_array()) {
            tv::log::Line("labels: a row without screen, label and text is skipped");
            continue;
        }
        Row row;
        row.screen = r["screen"].get<std::string>();
        row.label = r["label"].get<std::string>();
        const Json& text = r["text"];
        // Entries that are absent or not strings stay empty here and surplus ones are ignored.
        // With ["Mail", "", "X"], language 2 keeps "X" while 1, 3, 4 and 5 end up as "Mail";
        // without an English text the gaps stay empty.
        for (int l = 0; l < kLanguageCount; ++l)
            if (static_cast<size_t>(l) < text.size() && text[l].is_string()) row.text[l] = text[l].get<std::string>();
        // A language the file lacks shows English rather than an empty label.
        for (int l = 1; l < kLanguageCount; ++l)
            if (row.text[l].empty()) {
                tv::log::Line("labels: " + row.screen + "/" + row.label + " has no text in language " +
                              std::to_string(l) + ", English is shown");
                row.text[l] = row.text[0];
            }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// Emptying the rows invalidates references to single rows taken from Rows earlier.
void SetAssetDir(std::string dir) {
    T().dir = std::move(dir);
    T().loaded = false;
    T().rows.clear();
}

const std::string& AssetDir() { return T().dir; }

const std::vector<Row>& Rows() {
    Table& t = T();
    if (!t.loaded) {
        // Set before reading, so a missing or damaged file is tried and logged once, not at every
        // lookup, until SetAssetDir resets it.
        t.loaded = true;
        std::string path = t.dir;
        if (!path.empty() && path.back() != '/') path += '/';
        t.rows = Read(path + "data/labels.json");
    }
    return t.rows;
}

std::optional<std::string> Text(size_t row, int lng) {
    const auto& rows = Rows();
    if (row >= rows.size() || !IsLanguage(lng)) return std::nullopt;
    return rows[row].text[lng];
}

std::optional<std::string> Text(std::string_view screen, std::string_view label, int lng) {
    if (!IsLanguage(lng)) return std::nullopt;
    // The first matching row wins here, whereas SetScreenLabels writes every match in turn and so
    // leaves the last one showing.
    for (const Row& r : Rows())
        if (r.screen == screen && r.label == label) return r.text[lng];
    return std::nullopt;
}

int SetScreenLabels(std::string_view screen, tv::Node* root, int lng) {
    if (!root || !IsLanguage(lng)) return 0;
    int set = 0;
    for (const Row& r : Rows()) {
        if (r.screen != screen) continue;
        if (tv::Node* n = root->Find(r.label)) {
            n->Txt().text = r.text[lng];
            ++set;
        }
    }
    return set;
}

int PlayersLanguage() {
    const int lng = tv::PrefStore().GetInt(prefkey::LNG, 0);
    return IsLanguage(lng) ? lng : 0;
}

std::string Say(std::string_view screen, std::string_view label, std::string_view fallback) {
    // Only a missing row brings in the fallback; a row whose text is empty is returned empty.
    if (auto t = Text(screen, label, PlayersLanguage())) return *t;
    return std::string(fallback);
}

std::string Fill(std::string text, std::string_view name, std::string_view value) {
    const std::string mark = "{" + std::string(name) + "}";
    // The search resumes behind the inserted value, so a value that contains the mark itself
    // cannot loop forever. Filling n with "3" in "{n} of {n}" replaces at 0, searches on from 1
    // and gives "3 of 3".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

}  // namespace labels
