/*
 * Plays a text script of user-interface commands against the running scenes, a frame at a time.
 * Load splits and checks every line before anything runs; Tick then calls the current line's
 * command with a Step that lives on from frame to frame until the command reports that it is done
 * or sets an error. Pointer and back-key commands append events to the vector given to Tick, while
 * the others watch nodes, fill a field or write files. The first error ends the run as Failed, and
 * running out of lines ends it as Passed.
 */
#include "platform/automation/automation.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/input/input_system.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"

namespace tv {

// Splits on spaces and tabs, with quotes keeping blanks together: type Name "a b" gives three
// arguments. Quotes do not split by themselves, so ab"c d" is the single argument abc d.
std::vector<std::string> SplitArgs(const std::string& line, std::string* error) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                cur += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuote = true;
            // Marks that an argument exists even if nothing follows, so "" yields an empty
            // argument instead of vanishing.
            have = true;
        } else if (c == ' ' || c == '\t') {
            if (have) out.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    // The text gathered so far is still returned, so the caller has to look at the error to tell a
    // broken line from a good one.
    if (inQuote && error) *error = "unclosed quote";
    if (have) out.push_back(cur);
    return out;
}

namespace {

std::string NeedArgs(const Automation::Line& l, size_t min, size_t max, const char* usage) {
    // args[0] is the command itself and is not counted. The subtraction needs at least one
    // argument; Load runs checkers only on lines that have a command. An empty result means the
    // line is fine.
    size_t n = l.args.size() - 1;
    if (n < min || n > max) return std::string("usage: ") + usage;
    return {};
}

// Used while loading, so a bad or negative number is reported before the script starts rather than
// halfway through it.
std::string NeedNumber(const std::string& s, const char* what) {
    auto v = jv::ParseDouble(s);
    if (!v || *v < 0) return std::string(what) + " must be a number of seconds";
    return {};
}

// idx counts from the command at 0. The default also stands in for text that is not a number, as
// the checkers do not test the optional timeout.
double TimeoutArg(const Automation& a, const Automation::Line& l, size_t idx) {
    if (l.args.size() > idx) return jv::ParseDouble(l.args[idx]).value_or(a.defaultTimeout);
    return a.defaultTimeout;
}

// Waits until `cond` holds; fails with `what` after the timeout.
bool Until(Automation::Step& s, double timeout, bool cond, const std::string& what) {
    // The condition is tested before the time, so a step that comes true on its last frame still
    // passes, and a timeout of 0 still gets one look.
    if (cond) return true;
    if (s.elapsed >= timeout) s.error = what;
    return false;
}

// Takes the node's own label, then its input field, then the first direct child with a label, so
// naming a button finds its caption. Deeper descendants are not searched.
std::string NodeText(const Node* n) {
    if (!n) return {};
    if (n->text) return n->text->text;
    if (n->input) return n->input->text;
    for (auto& c : n->children)
        if (c->text) return c->text->text;
    return {};
}

// A node counts as being under itself, so a direct hit on the named button matches too.
bool IsUnder(const Node* child, const Node* ancestor) {
    for (const Node* n = child; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

// A press at the node's centre must reach this button (or what holds it),
// not something drawn over it; waits for that up to the default timeout.
bool Reachable(Automation& a, Automation::Step& s, Node* n) {
    // Also stops a null node here, as IsShown is false for null; the position below is read only
    // for a node that exists.
    if (!Until(s, a.defaultTimeout, Automation::IsShown(n), s.line->args[1] + " not shown")) return false;
    Node* hit = InputSys().ButtonAt(n->WorldPosition(), {Scenes().ActiveRoot(), Scenes().Persistent()});
    // Either way round is accepted: the script may name a label inside the button that was hit, or
    // a panel that holds it.
    if (hit && (IsUnder(hit, n) || IsUnder(n, hit))) return true;
    if (s.elapsed >= a.defaultTimeout)
        s.error = s.line->args[1] + " is covered by " + (hit ? hit->Path() : std::string("nothing clickable"));
    return false;
}

void Press(Automation& a, Node* n, InputEvent::Kind kind) {
    // The event vector is set only while Tick runs; outside it there is nowhere to send the press.
    if (!a.events) return;
    a.events->push_back(InputEvent{kind, n->WorldPosition(), {}});
}

}  // namespace

// Registers the built-in commands. For each, the first function checks the arguments at load time
// and returns a message or nothing; the second runs once per frame until it returns true or sets
// s.error. State that has to survive between frames goes into the Step, as the functions
// themselves keep none.
Automation::Automation() {
    AddCommand(
        "wait",
        [](const Line& l) {
            auto e = NeedArgs(l, 1, 1, "wait SECONDS");
            return e.empty() ? NeedNumber(l.args[1], "wait") : e;
        },
        [](Automation&, Step& s) { return s.elapsed >= jv::ParseDouble(s.line->args[1]).value_or(0); });
    // Measures against the run's clock, not the step's own time: if 3 seconds have already passed,
    // "wait-until 2" goes on at once, whereas "wait 2" takes 2 more.
    AddCommand(
        "wait-until",
        [](const Line& l) {
            auto e = NeedArgs(l, 1, 1, "wait-until SECONDS");
            return e.empty() ? NeedNumber(l.args[1], "wait-until") : e;
        },
        [](Automation& a, Step& s) {
            // The clock is a sum of frame times: the frame a recording names
            // may come out a hair short of its time.
            return a.clock() + 1e-6 >= jv::ParseDouble(s.line->args[1]).value_or(0);
        });
    AddCommand(
        "wait-scene", [](const Line& l) { return NeedArgs(l, 1, 2, "wait-scene NAME [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            // The name alone is not enough: with another load still pending, the matching scene
            // could be replaced just after the step passed.
            const std::string& want = s.line->args[1];
            return Until(s, TimeoutArg(a, *s.line, 2), Scenes().ActiveName() == want && !Scenes().HasPendingLoad(),
                         "scene " + want + " did not become active (active: " + Scenes().ActiveName() + ")");
        });
    AddCommand(
        "wait-for", [](const Line& l) { return NeedArgs(l, 1, 2, "wait-for NODE [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            return Until(s, TimeoutArg(a, *s.line, 2), IsShown(n),
                         s.line->args[1] + (n ? " is not active and open" : " not found"));
        });
    AddCommand(
        "click", [](const Line& l) { return NeedArgs(l, 1, 1, "click NODE"); },
        [](Automation& a, Step& s) {
            // Looked up again on each frame, because the node may have been destroyed since the
            // press and an old pointer would dangle.
            Node* n = a.FindNode(s.line->args[1]);
            // Press and release go out in different frames: phase 0 waits until the node can be
            // reached and presses, phase 1 releases on the next tick.
            if (s.phase == 0) {
                if (!Reachable(a, s, n)) return false;
                Press(a, n, InputEvent::Kind::PointerDown);
                s.phase = 1;
                return false;
            }
            // If the node went away after the press, the release is still sent, at a point off the
            // screen, so that the pointer does not stay down.
            if (n)
                Press(a, n, InputEvent::Kind::PointerUp);
            else if (a.events)
                a.events->push_back(InputEvent{InputEvent::Kind::PointerUp, {-1, -1}, {}});
            return true;
        });
    // For what a live server may or may not bring (a cash-out button that a
    // flight ending at once never shows): clicks NODE once it shows and can
    // be reached within TIMEOUT, else goes on without a click.
    AddCommand(
        "click-if-shown", [](const Line& l) { return NeedArgs(l, 1, 2, "click-if-shown NODE [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            if (s.phase == 0) {
                Node* hit =
                    IsShown(n) ? InputSys().ButtonAt(n->WorldPosition(), {Scenes().ActiveRoot(), Scenes().Persistent()})
                               : nullptr;
                // Once the time is up this returns true without an error, so the script goes on;
                // until then it returns false and tries again next frame.
                if (!hit || !(IsUnder(hit, n) || IsUnder(n, hit))) return s.elapsed >= TimeoutArg(a, *s.line, 2);
                Press(a, n, InputEvent::Kind::PointerDown);
                s.phase = 1;
                return false;
            }
            if (n)
                Press(a, n, InputEvent::Kind::PointerUp);
            else if (a.events)
                a.events->push_back(InputEvent{InputEvent::Kind::PointerUp, {-1, -1}, {}});
            return true;
        });
    AddCommand(
        "hold",
        [](const Line& l) {
            auto e = NeedArgs(l, 2, 2, "hold NODE SECONDS");
            return e.empty() ? NeedNumber(l.args[2], "hold") : e;
        },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            if (s.phase == 0) {
                if (!Reachable(a, s, n)) return false;
                Press(a, n, InputEvent::Kind::PointerDown);
                s.phase = 1;
                // Remembers when the press happened so that waiting for the node is not counted:
                // pressed at 0.4 seconds, "hold NODE 1" releases at 1.4.
                s.mark = s.elapsed;
                return false;
            }
            if (s.elapsed - s.mark < jv::ParseDouble(s.line->args[2]).value_or(0)) return false;
            if (n) Press(a, n, InputEvent::Kind::PointerUp);
            return true;
        });
    AddCommand(
        "type", [](const Line& l) { return NeedArgs(l, 2, 2, "type NODE TEXT"); },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            // IsShown comes first in the condition because it rejects null before n->input is
            // read.
            if (!Until(s, a.defaultTimeout, IsShown(n) && n->input, s.line->args[1] + " is not a shown input field"))
                return false;
            InputSys().Focus(n);
            // Emptying the field first makes TEXT replace the old content instead of being added
            // to it.
            n->input->Set("");
            n->input->Insert(s.line->args[2]);
            return true;
        });
    AddCommand(
        "key",
        [](const Line& l) {
            auto e = NeedArgs(l, 1, 1, "key back");
            // args[1] is read only when the count check has passed, so a bare "key" gets the usage
            // text instead of an access past the end.
            return e.empty() && l.args[1] != "back" ? "only the back key is known" : e;
        },
        [](Automation& a, Step&) {
            if (a.events) a.events->push_back(InputEvent{InputEvent::Kind::Back, {}, {}});
            return true;
        });
    AddCommand(
        "expect-text", [](const Line& l) { return NeedArgs(l, 2, 3, "expect-text NODE TEXT [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            // Looks again each frame, so a label that is filled in late still passes within the
            // timeout. The node only has to exist; its text is compared even while it is hidden.
            Node* n = a.FindNode(s.line->args[1]);
            std::string got = NodeText(n);
            return Until(
                s, TimeoutArg(a, *s.line, 3), n && got == s.line->args[2],
                s.line->args[1] + (n ? " shows \"" + got + "\", expected \"" + s.line->args[2] + "\"" : " not found"));
        });
    AddCommand(
        "expect-contains", [](const Line& l) { return NeedArgs(l, 2, 3, "expect-contains NODE TEXT [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            // Suits text with changing parts: looking for "120" passes on "Balance: 120".
            Node* n = a.FindNode(s.line->args[1]);
            std::string got = NodeText(n);
            return Until(s, TimeoutArg(a, *s.line, 3), n && got.find(s.line->args[2]) != std::string::npos,
                         s.line->args[1] +
                             (n ? " shows \"" + got + "\", which lacks \"" + s.line->args[2] + "\"" : " not found"));
        });
    AddCommand(
        "expect-open", [](const Line& l) { return NeedArgs(l, 1, 2, "expect-open NODE [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            return Until(s, TimeoutArg(a, *s.line, 2), IsShown(n),
                         s.line->args[1] + (n ? " is not open" : " not found"));
        });
    AddCommand(
        "expect-closed", [](const Line& l) { return NeedArgs(l, 1, 2, "expect-closed NODE [TIMEOUT]"); },
        [](Automation& a, Step& s) {
            Node* n = a.FindNode(s.line->args[1]);
            // A node that cannot be found counts as closed, so a popup that is destroyed on
            // closing passes as well as one that is only hidden.
            return Until(s, TimeoutArg(a, *s.line, 2), !IsShown(n), s.line->args[1] + " is still open");
        });
    AddCommand(
        "screenshot", [](const Line& l) { return NeedArgs(l, 1, 1, "screenshot FILE"); },
        [](Automation& a, Step& s) {
            if (s.phase == 0) {
                // Hands the file name to whoever draws the frame. The taker has to set
                // screenshotDone on success and then empty pendingScreenshot; the step waits for
                // the emptied name without a timeout.
                a.pendingScreenshot = s.line->args[1];
                a.screenshotDone = false;
                s.phase = 1;
                return false;
            }
            if (!a.pendingScreenshot.empty()) return false;
            if (!a.screenshotDone) s.error = "screenshot " + s.line->args[1] + " could not be written";
            return a.screenshotDone;
        });
    AddCommand(
        "dump", [](const Line& l) { return NeedArgs(l, 1, 1, "dump FILE"); },
        [](Automation&, Step& s) {
            Json all = Json::object();
            // With no active scene the "scene" key is simply left out.
            if (Scenes().ActiveRoot()) all["scene"] = Dump(*Scenes().ActiveRoot());
            all["persistent"] = Dump(*Scenes().Persistent());
            std::ofstream f(s.line->args[1]);
            if (!f) {
                s.error = "cannot write " + s.line->args[1];
                return false;
            }
            f << all.dump(1);
            return true;
        });
}

// Adding a name again replaces the earlier command. The checker may be empty, in which case Load
// accepts any arguments, but the run function is called without a test and must be set.
void Automation::AddCommand(const std::string& name, Checker check, Command run) {
    commands_[name] = {std::move(check), std::move(run)};
}

// Goes through the whole text and gathers the problems of all lines, so a script can be corrected
// in one go. One bad line is enough to refuse the script, and Tick then runs none of it.
bool Automation::Load(const std::string& text) {
    lines_.clear();
    pc_ = 0;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    std::string problems;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match those in an
        // editor.
        ++number;
        std::string body = raw;
        // '#' starts a comment unless it sits inside quotes.
        bool q = false;
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '"') q = !q;
            if (body[i] == '#' && !q) {
                body.erase(i);
                break;
            }
        }
        // Scripts saved with Windows line ends leave a carriage return behind, which would
        // otherwise become part of the last argument.
        if (!body.empty() && body.back() == '\r') body.pop_back();
        std::string err;
        auto args = SplitArgs(body, &err);
        if (args.empty() && err.empty()) continue;
        // Keeps the untouched text next to the arguments, so a failure message can quote the line
        // as it was written.
        Line line{number, args, raw};
        if (err.empty()) {
            // Refusing unknown commands here is what lets Tick look a command up by name without
            // testing that it exists.
            auto it = commands_.find(args[0]);
            if (it == commands_.end())
                err = "unknown command " + args[0];
            else if (it->second.first)
                err = it->second.first(line);
        }
        if (!err.empty()) {
            problems += "line " + std::to_string(number) + ": " + err + "\n";
            continue;
        }
        lines_.push_back(std::move(line));
    }
    if (!problems.empty()) {
        status_ = Status::ScriptError;
        message_ = problems;
        if (!message_.empty() && message_.back() == '\n') message_.pop_back();
        return false;
    }
    status_ = Status::Running;
    return true;
}

bool Automation::LoadFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        status_ = Status::ScriptError;
        message_ = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return Load(ss.str());
}

// Once the run has passed or failed, further calls change nothing and return the same status. dt
// is the frame's time in seconds.
Automation::Status Automation::Tick(double dt, std::vector<InputEvent>& out) {
    if (status_ != Status::Running) return status_;
    clock_ += dt;
    events = &out;
    // Several instant commands may run in one frame; anything that waits
    // (or sends input) ends the frame's work.
    for (int guard = 0; guard < 64; ++guard) {
        // An empty script passes on its first tick. The loop's limit of 64 commands is no error:
        // the remaining lines carry on in the next frame.
        if (pc_ >= lines_.size()) {
            status_ = Status::Passed;
            break;
        }
        if (!stepActive_) {
            step_ = Step{};
            // Points into lines_, so the script must not be loaded anew while a command is
            // running.
            step_.line = &lines_[pc_];
            stepActive_ = true;
        } else {
            // Only a step carried over from an earlier frame gains time; a new one starts at 0, so
            // a wait does not count the frame in which it began.
            step_.elapsed += dt;
        }
        size_t before = out.size();
        bool done = commands_[lines_[pc_].args[0]].second(*this, step_);
        // Looked at before the result, so a command that sets an error fails the run even if it
        // also returned true.
        if (!step_.error.empty()) {
            status_ = Status::Failed;
            message_ = "line " + std::to_string(step_.line->number) + " (" + step_.line->raw + "): " + step_.error;
            break;
        }
        if (!done) break;
        stepActive_ = false;
        ++pc_;
        // The command sent input that has not been handled yet; the next line waits for the
        // following frame so that it can see the effect.
        if (out.size() != before) break;
        dt = 0;
    }
    // The vector belongs to the caller and may be gone after this call, so the pointer is dropped.
    events = nullptr;
    return status_;
}

int Automation::ExitCode() const {
    switch (status_) {
        case Status::Passed: return 0;
        case Status::Failed: return 1;
        case Status::ScriptError: return 2;
        // A run stopped before its last line counts as a failure, so a script cut short cannot
        // look like a pass.
        case Status::Running: return 1;
    }
    return 1;
}

Node* Automation::FindNode(const std::string& nameOrPath) const { return Scenes().Find(nameOrPath); }

bool Automation::IsShown(const Node* n) {
    if (!n || n->PendingDestroy() || !n->ActiveInHierarchy()) return false;
    // Active is not enough: a node scaled to zero counts as closed, and that hides everything
    // below it, so the whole chain of parents is checked.
    for (const Node* p = n; p; p = p->parent)
        if (p->scale.x <= 0) return false;
    return true;
}

// Describes the node and, by recursion, everything below it. Hidden nodes are listed too, but
// without "rect".
Json Automation::Dump(const Node& root) {
    Json j = Json::object();
    j["name"] = root.name;
    j["path"] = root.Path();
    j["active"] = root.active();
    j["open"] = root.IsOpen();
    if (root.text) j["text"] = root.text->text;
    // Shares the "text" key with the label above, so the field's content wins if a node has both.
    if (root.input) j["text"] = root.input->text;
    // A downloaded picture is marked by a fixed word in place of a sprite name.
    if (root.image) j["sprite"] = root.image->texture ? std::string("(downloaded)") : root.image->sprite;
    if (root.button) j["button"] = root.button->interactable;
    // Where it is on the 1280x720 design, for drivers that tap through the
    // window system (left, top, right, bottom).
    if (IsShown(&root)) {
        // Transforms the four corners around the centre and takes their extremes, so a rotated
        // node gets the upright box that encloses it. A 100 by 40 node that is merely moved to
        // (640, 360) gives 590, 340, 690, 380.
        const Affine m = root.WorldTransform();
        const Vec2 h = root.size * 0.5f;
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
            const Vec2 w = m.Apply(c);
            l = std::min(l, w.x), t = std::min(t, w.y), r = std::max(r, w.x), b = std::max(b, w.y);
        }
        j["rect"] = {l, t, r, b};
    }
    Json kids = Json::array();
    for (auto& c : root.children) kids.push_back(Dump(*c));
    // Leaves get no "children" key, which keeps the output short; readers must not expect it on
    // every node.
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

}  // namespace tv
