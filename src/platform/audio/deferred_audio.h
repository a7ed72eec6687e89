#pragma once
// Audio whose device joins later. Opening a sound device can take longer
// than drawing the first frame, so the client draws first and opens the
// device after; a loop (the music) asked for before then starts when it
// opens, a short clip asked for before then is dropped.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace tv {

class DeferredAudio final : public Audio {
public:
    // The backend that plays from now on (not owned; outlives this or is
    // detached with nullptr).
    void Attach(Audio* real);
    bool attached() const { return real_ != nullptr; }

    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    bool HasClip(const std::string& clip) override { return real_ ? real_->HasClip(clip) : true; }
    void Trim() override {
        if (real_) real_->Trim();
    }

private:
    struct Waiting {
        int voice;
        std::string clip;
        float volume;
    };
    Audio* real_ = nullptr;
    std::vector<Waiting> waiting_;  // loops asked for before the device opened
    std::map<int, int> voices_;     // our voice -> the backend's
    int next_ = 1;
};

}  // namespace tv
