#pragma once
// Automation driver: runs a script of commands against the live client, one
// per line, through the same input path a player's taps take. Used by QA,
// demos and the integration tests.
//
//   wait SECONDS | wait-until SECONDS | wait-scene NAME [TIMEOUT] | wait-for NODE [TIMEOUT]
//   click NODE | hold NODE SECONDS | type NODE TEXT | key back
//   expect-text NODE TEXT [TIMEOUT] | expect-contains NODE TEXT [TIMEOUT]
//   expect-open NODE [TIMEOUT] | expect-closed NODE [TIMEOUT]
//   screenshot FILE | dump FILE
//
// NODE is a name or a "Parent/Child" path, looked up in the active scene,
// then in the persistent root. Expectations wait up to TIMEOUT (default
// 10 s) for their condition before they fail. `wait-until` waits for the
// script's clock, the frame times it was given since the first frame, to
// reach SECONDS: in a replay, the recording's own time, so a screenshot can
// be taken again at the frame a recorded run took it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/input/events.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace tv {

class Automation {
public:
    enum class Status { Running, Passed, Failed, ScriptError };

    struct Line {
        int number = 0;
        std::vector<std::string> args;  // args[0] is the command
        std::string raw;
    };

    // A command step: called every frame until it returns true (done) or
    // sets `error`. `elapsed` is real seconds since the step began.
    struct Step {
        const Line* line;
        double elapsed = 0;
        int phase = 0;
        double mark = 0;
        std::string error;
    };
    using Command = std::function<bool(Automation&, Step&)>;
    // Checks arguments when the script is loaded; returns an error or "".
    using Checker = std::function<std::string(const Line&)>;

    Automation();
    // Parses the script; problems make the status ScriptError with a message.
    bool Load(const std::string& text);
    bool LoadFile(const std::string& path);
    void AddCommand(const std::string& name, Checker check, Command run);

    // Called once per frame with the real frame time. Input events the
    // driver wants delivered are appended to `out`.
    Status Tick(double dt, std::vector<InputEvent>& out);
    Status status() const { return status_; }
    // The script's clock: seconds of frame time given to Tick, the frame
    // being run included.
    double clock() const { return clock_; }
    const std::string& message() const { return message_; }
    int ExitCode() const;

    // Screenshot requests are served by the main loop after the next render.
    std::string pendingScreenshot;
    std::function<bool(const std::string&)> takeScreenshot;
    double defaultTimeout = 10;

    // Helpers for commands.
    Node* FindNode(const std::string& nameOrPath) const;
    static bool IsShown(const Node* n);
    static Json Dump(const Node& root);
    std::vector<InputEvent>* events = nullptr;
    bool screenshotDone = false;

private:
    std::vector<Line> lines_;
    std::map<std::string, std::pair<Checker, Command>> commands_;
    size_t pc_ = 0;
    double clock_ = 0;
    Step step_{};
    bool stepActive_ = false;
    Status status_ = Status::Running;
    std::string message_;
};

// Splits a script line into words; double quotes group words.
std::vector<std::string> SplitArgs(const std::string& line, std::string* error);

}  // namespace tv
