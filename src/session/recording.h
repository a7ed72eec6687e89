#pragma once
// Record and replay, so a player's report becomes a run anyone can repeat.
//
// A recording is a text file of JSON objects, one a line, each stamped with
// "t": the time (seconds of the run's real-time clock) of the frame that
// handled it:
//   {"tavorin_recording":1,"version":"1.5",...}                  first line: what the run started from
//   {"t":2.05,"socket":"in","event":"res","payload":{...}}       the server's events, "open", "close"...
//   {"t":2.10,"socket":"out","event":"req","payload":{...}}      what the client emitted
//   {"t":0.03,"http":"GET","url":"...","status":200,"json":{...}}   an answer the client waited for
//   {"t":5.50,"input":"down","x":640,"y":400}                     the player's taps, keys and typing
//   {"t":7.25,"screenshot":"/tmp/shot.png"}                       a script's screenshot of that frame
//   {"t":7.27,"frame":436}                                        every frame the run ran, by number
// Secrets are written as *** with the debug log's redaction; typed text is
// always ***. Downloaded package archives are not kept: a replay uses the
// packages installed in its cache folder.
//
// A replay feeds such a file back into a client that has no server: the
// server's events and answers arrive at their recorded times, the player's
// input is played at its times, and what the client sends is compared with
// what the recording says it sent. The run's clock steps through the recorded
// frames' times, one frame for one (past them, a 60th of a second a frame):
// what a frame starts (a timer's tick, a tween) starts in the same frame as
// in the recorded run, and two replays of one file are the same run to the
// pixel.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http.h"
#include "platform/input/events.h"
#include "platform/json/json.h"
#include "platform/net/socketio.h"

namespace recording {

class Recorder {
public:
    // Starts the file with `start` (what the run started from: settings,
    // seeds) in its first line; false (with `error`) when it cannot be
    // written.
    bool Open(const std::string& path, const Json& start, std::string* error);
    bool IsOpen() const { return out_.is_open(); }

    void Socket(bool incoming, const std::string& event, const Json& payload);
    void HttpAnswer(const tv::HttpRequest& request, const tv::HttpResponse& response);
    // The frame's input, after the frame handled it.
    void Input(const std::vector<tv::InputEvent>& events);
    // A screenshot of the frame just drawn was written to `path`: a replay
    // can take it again at the same time (a script's wait-until).
    void Screenshot(const std::string& path);
    // Frame `number` (0 the first) has run, at the runtime's time.
    void Frame(uint64_t number);
    // Once a frame: what the frame recorded reaches the disk.
    void Flush();

private:
    void Write(Json entry);
    std::ofstream out_;
    bool pressed_ = false;
    bool dirty_ = false;
};

// The client's socket and HTTP client, with everything they carry recorded.
std::unique_ptr<tv::net::SocketIoClient> RecordSocket(std::unique_ptr<tv::net::SocketIoClient> inner,
                                                      Recorder& recorder);
std::unique_ptr<tv::Http> RecordHttp(std::unique_ptr<tv::Http> inner, Recorder& recorder);

class Replay {
public:
    Replay();
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Reads a recording; false (with `error`) when it is not one.
    bool Load(const std::string& path, std::string* error);
    // The first line's members: what the recorded run started from.
    const Json& Start() const;
    // The time of the recording's last entry.
    double Length() const;
    // The time the recorded run's frame `number` ran at; nothing past the
    // recorded frames.
    std::optional<double> FrameTime(uint64_t number) const;

    // A socket and an HTTP client that play the recording; they must not
    // outlive this object.
    std::unique_ptr<tv::net::SocketIoClient> MakeSocket();
    std::unique_ptr<tv::Http> MakeHttp();
    // Appends the recorded input due by `now` (the time of the frame about
    // to run).
    void Inputs(double now, std::vector<tv::InputEvent>& out);
    // Requests the client sent that the recording does not have where they
    // came (each logged).
    int Divergences() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace recording
