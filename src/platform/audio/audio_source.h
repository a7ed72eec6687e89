#pragma once
// An audio source on a node: a list of clips, play (replacing what this
// source plays), play-one-shot (overlapping), stop and mute.
#include <string>
#include <vector>

namespace tv {

class Audio;

class AudioSource {
public:
    ~AudioSource();
    std::vector<std::string> clips;
    std::string clip;  // the clip Play() plays
    bool loop = false;
    bool mute = false;
    float volume = 1;

    void Play();               // replaces what this source plays
    void PlayClip(int index);  // sets `clip` from the list, then Play()
    void PlayOneShot(const std::string& c, float volumeScale = 1);
    void Stop();  // stops Play() and one-shots
    bool isPlaying() const;
    void SetMute(bool on);
    int playCount = 0;  // for tests: how many plays were started
    std::string lastPlayed;

private:
    int voice_ = 0;
    std::vector<int> oneShots_;
};

// The audio backend every source plays through.
Audio& AudioOut();
void SetAudio(Audio* a);

}  // namespace tv
