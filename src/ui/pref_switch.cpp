/*
 * Ties each switch's picture, stored value and player together. Apply brings all three in line
 * when a screen starts, and Toggle flips them on a press. The two read the store differently, so
 * Apply should come first.
 */
#include "ui/pref_switch.h"

#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/state.h"

namespace ui {

const char* PrefKey(SoundKey key) { return key == SoundKey::Music ? prefkey::Music : prefkey::Sound; }

void WriteSoundDefaults(const SoundPolicy& policy) {
    tv::Prefs& p = tv::PrefStore();
    // Only "music" is checked: when it is missing, a stored "sound" is overwritten too.
    if (p.HasKey(prefkey::Music)) return;
    p.SetInt(prefkey::Music, policy.whenMissing);
    p.SetInt(prefkey::Sound, policy.whenMissing);
}

bool PrefSwitch::StoredOn(const SoundPolicy& policy) const {
    return tv::PrefStore().GetInt(PrefKey(key), policy.whenMissing) != 0;
}

void PrefSwitch::ShowAtStart(const SoundPolicy& policy, bool on) const {
    if (image) image->Img().sprite = on ? onSprite : offSprite;
    const auto& mute = policy.muteAtStart ? policy.muteAtStart : policy.mute;
    if (mute) mute(key, !on);
}

void PrefSwitch::Apply(const SoundPolicy& policy) const {
    const bool on = StoredOn(policy);
    ShowAtStart(policy, on);
    // Turns a stored 5, say, into 1, which Toggle needs to recognise the switch as on.
    if (on) tv::PrefStore().SetInt(PrefKey(key), 1);
}

void PrefSwitch::Toggle(const SoundPolicy& policy) const {
    if (policy.click) policy.click();
    tv::Prefs& p = tv::PrefStore();
    // A missing key counts as off here, whatever the policy's default.
    const bool wasOn = p.GetInt(PrefKey(key), 0) == 1;
    // The picture first, then the stored value, then the player: the order
    // the screens always switched in.
    if (image) image->Img().sprite = wasOn ? offSprite : onSprite;
    p.SetInt(PrefKey(key), wasOn ? 0 : 1);
    if (policy.mute) policy.mute(key, wasOn);
}

}  // namespace ui
