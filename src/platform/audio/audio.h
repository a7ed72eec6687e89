#pragma once
// Audio seam. Clips are sound files in the asset folder's sounds/ directory,
// named without extension ("click", "dt_sfx_3"). A backend that cannot open a
// device plays nothing and never fails.
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Audio {
public:
    virtual ~Audio() = default;
    // Starts a clip; returns a voice handle (0 when nothing plays).
    virtual int Play(const std::string& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Whether a clip exists (lets tests check a sound is real).
    virtual bool HasClip(const std::string& clip) = 0;
    // Lets go of the decoded clips nothing plays now (after a scene change);
    // they are decoded again when next played.
    virtual void Trim() {}
};

// Plays nothing; remembers what was asked, for tests.
class SilentAudio : public Audio {
public:
    int Play(const std::string& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int, float) override {}
    bool HasClip(const std::string&) override { return true; }
    std::string lastClip;
    int plays = 0;

private:
    int next_ = 1;
    std::vector<int> playing_;
};

}  // namespace tv
