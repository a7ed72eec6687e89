#pragma once
// The music and sound switches and the rule they follow, the same in the
// lobby's settings and in a table's menu:
//  - a press plays the click first, then switches, so switching the sound
//    off is still heard and switching it on is not;
//  - a switch that was exactly 1 goes off: the off picture, "music"/"sound"
//    stored as 0, its player muted; anything else goes on: the on picture,
//    1 stored, the player unmuted;
//  - at a screen's start a stored 0 shows off and mutes, any other value
//    shows on, unmutes and is written back as 1.
// What differs between screens is the policy: the click, which player a
// key mutes, and the value both switches take when "music" is missing (the
// lobby writes 1, the Dragon Tiger table 0).
//
//   ui::SoundPolicy policy{.whenMissing = 1, .click = [] { Click(); },
//                          .mute = [](ui::SoundKey k, bool muted) { ... }};
//   ui::PrefSwitch music{ui::SoundKey::Music, IMG_MUSIC, Music_ON_Sprite, Music_OF_Sprite};
//   music.Apply(policy);    // at start
//   music.Toggle(policy);   // the switch's button
#include <functional>
#include <string>

#include "platform/scene/node.h"

namespace ui {

enum class SoundKey { Music, Sound };
const char* PrefKey(SoundKey key);  // "music", "sound"

struct SoundPolicy {
    int whenMissing = 1;
    std::function<void()> click;
    // Mutes or unmutes the player a key governs.
    std::function<void(SoundKey key, bool muted)> mute;
    // What a screen's start mutes, where that is more than a press does (a
    // table whose second effects player follows "sound" only at its start);
    // empty: `mute`.
    std::function<void(SoundKey key, bool muted)> muteAtStart = {};
};

// Writes "music" and "sound" as `policy.whenMissing` when "music" is missing.
void WriteSoundDefaults(const SoundPolicy& policy);

struct PrefSwitch {
    SoundKey key = SoundKey::Music;
    tv::Node* image = nullptr;  // shows the on or off picture
    std::string onSprite, offSprite;

    // Whether the stored value reads as on at a start (anything but 0; a
    // missing key reads as the policy's value).
    bool StoredOn(const SoundPolicy& policy) const;
    void Apply(const SoundPolicy& policy) const;
    void Toggle(const SoundPolicy& policy) const;

private:
    void ShowAtStart(const SoundPolicy& policy, bool on) const;
};

}  // namespace ui
