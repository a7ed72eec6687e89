#pragma once
// Key-value preference store: int and text values in one JSON file, written
// atomically (temporary file, fsync, rename) on every change. A damaged or
// foreign file is reported in the log and treated as empty; it stays on disk
// untouched until the next change, which keeps it beside the new store as
// "<path>.damaged" so a hand-edited file is never silently lost. A store
// that is a symbolic link is written where the link points; temporary files
// of writes that were killed half-way are removed at the next start.
// A file nested deeper than the client's JSON limit counts as damaged.
//
// Types are strict, as in the engines' preference stores: GetInt of a text
// value and GetString of a number return the fallback. Members of other JSON
// types found in the file are kept as they are and count for HasKey.
#include <optional>
#include <string>

#include "platform/json/json.h"

namespace tv {

class Prefs {
public:
    // `path` empty: memory only (tests).
    explicit Prefs(std::string path = {});
    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    const std::string& path() const { return path_; }
    // True while the file read at start was damaged and not yet replaced.
    bool damaged() const { return damaged_; }
    // Default location: $XDG_CONFIG_HOME/tavorin/prefs.json (~/.config/...).
    static std::string DefaultPath();

private:
    void Load();
    bool Save();
    std::string path_;
    Json data_ = Json::object();
    bool damaged_ = false;
};

}  // namespace tv
