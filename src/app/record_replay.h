#pragma once
// What the command line's --record and --replay need beyond the recording
// itself: the state a run starts from (stored preferences and the seed of the
// tables' chance), kept in a recording's first line and put back when it is
// replayed. The device id is never recorded: it is a secret.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/device.h"
#include "platform/json/json.h"
#include "platform/prefs/prefs.h"

namespace app {

// The first line of a recording: `server` (the --server option), the stored
// preferences and the seed.
Json RecordingStart(const std::string& server, const tv::Prefs& prefs, uint32_t seed);

// Puts a recording's stored preferences into `prefs` (a store in memory: a
// replay never writes the player's own).
void RestorePrefs(const Json& start, tv::Prefs& prefs);

// The device as the recorded run saw it: a network that is there (the
// recording holds what happened to the connection), and `id` when a
// recording made before ids were secret names one (empty: the real id).
std::unique_ptr<tv::Device> ReplayDevice(std::unique_ptr<tv::Device> real, std::string id);

}  // namespace app
