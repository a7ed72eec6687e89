/*
 * Adds three commands to the automation runner: one queues a gallery answer, one types a phone
 * sign-in code and one waits for clipboard text. Each is a pair of functions: a check of the
 * arguments that returns a message or an empty string, and a step that returns true once done and
 * false while it still waits. The code-typing step spreads over several ticks and keeps its
 * progress in a shared CodeLookup, which the HTTP callback fills and later ticks read.
 */
#include "app/automation_commands.h"

#include <filesystem>
#include <memory>

#include "platform/auth/phone_auth.h"
#include "platform/automation/automation.h"
#include "platform/device/device.h"
#include "platform/device/gallery.h"
#include "platform/http/http.h"
#include "platform/input/input_system.h"
#include "platform/json/value.h"
#include "platform/services.h"
#include "lobby/login/phone_otp_firebase.h"

namespace session {

namespace {

// One listing request of the emulator at a time, owned by the command.
struct CodeLookup {
    bool asked = false;
    bool answered = false;
    std::string code;
    std::string error;
    // In the step's own elapsed seconds, not clock time; the pause before asking again is measured
    // from here.
    double askedAt = 0;
    tv::OwnerId owner;
};

// The code the emulator holds for `sessionInfo`, or empty.
std::string CodeFor(const Json& listing, const std::string& sessionInfo) {
    // The loop runs on past a match, so if the listing holds several codes for one sign-in, the
    // last one listed wins.
    auto codes = jv::Arr(listing, "verificationCodes", "type-otp");
    if (!codes) return {};
    std::string found;
    for (const auto& entry : *codes)
        if (jv::StrOr(entry, "sessionInfo") == sessionInfo) found = jv::StrOr(entry, "code");
    return found;
}

// Changes only the last digit, so the length stays right and the result must differ: 123456
// becomes 123457, and 123459 becomes 123450.
std::string WrongCode(std::string code) {
    if (code.empty()) return "000000";
    char& last = code.back();
    last = last == '9' ? '0' : static_cast<char>(last + 1);
    return code;
}

}  // namespace

void AddAutomationCommands(tv::Automation& automation) {
    // The next gallery picker answers PATH (a path relative to the working
    // folder is made absolute, as a chooser would give it).
    automation.AddCommand(
        "pick-file",
        [](const tv::Automation::Line& l) -> std::string {
            // The command's own name is args[0], so one argument makes a size of two.
            if (l.args.size() != 2) return "usage: pick-file PATH";
            return {};
        },
        [](tv::Automation&, tv::Automation::Step& s) {
            std::error_code ec;
            const std::filesystem::path p = std::filesystem::absolute(s.line->args[1], ec);
            // If the path can't be made absolute, it is handed on as the script wrote it.
            tv::Photos().AnswerNext(ec ? s.line->args[1] : p.string());
            return true;
        });
    // Shared by the step and the HTTP callback, so the state stays alive for whichever of them is
    // released last.
    auto lookup = std::make_shared<CodeLookup>();
    automation.AddCommand(
        "type-otp",
        [](const tv::Automation::Line& l) -> std::string {
            size_t n = l.args.size() - 1;
            if (n < 1 || n > 2 || (n == 2 && l.args[2] != "wrong")) return "usage: type-otp NODE [wrong]";
            return {};
        },
        [lookup](tv::Automation& a, tv::Automation::Step& s) {
            // The command has one lookup for all its uses, so the first tick of a step clears what
            // an earlier step left; otherwise an old code could be typed.
            if (s.phase == 0) {
                *lookup = CodeLookup{};
                s.phase = 1;
            }
            const std::string session = PhoneOTP_Firebase::Inst ? PhoneOTP_Firebase::Inst->phoneId : std::string();
            if (session.empty()) {
                if (s.elapsed >= a.defaultTimeout) s.error = "no phone sign-in is waiting for a code";
                return false;
            }
            // Asks at once the first time, and again only when an answer came without a code and
            // more than half a second has passed since asking. Asked at 2.0, it asks again on the
            // first tick after 2.5. While an answer is outstanding no second request goes out.
            if (!lookup->asked || (lookup->answered && lookup->code.empty() && s.elapsed - lookup->askedAt > 0.5)) {
                // Ask (again: the code may not be listed yet).
                lookup->asked = true;
                lookup->answered = false;
                lookup->askedAt = s.elapsed;
                tv::HttpRequest req;
                req.url = tv::auth::CurrentSettings().EmulatorCodesUrl();
                req.timeoutSeconds = 5;
                tv::HttpClient().Send(lookup->owner, std::move(req), [lookup, session](const tv::HttpResponse& res) {
                    lookup->answered = true;
                    if (!res.ok()) {
                        lookup->error = "the identity emulator did not list its codes: " + res.error;
                        return;
                    }
                    Json listing = tv::ParseJson(res.text());
                    // A body that doesn't parse is searched as a null value instead of a discarded
                    // one; an empty code makes the next ticks ask again.
                    lookup->code = CodeFor(listing.is_discarded() ? Json() : listing, session);
                });
                return false;
            }
            if (!lookup->answered || lookup->code.empty()) {
                if (s.elapsed >= a.defaultTimeout)
                    s.error =
                        lookup->error.empty() ? "the identity emulator lists no code for this sign-in" : lookup->error;
                return false;
            }
            // The node is looked up afresh on each tick, so a field that appears after the code
            // has arrived is still found before the timeout.
            tv::Node* n = a.FindNode(s.line->args[1]);
            if (!tv::Automation::IsShown(n) || !n->input) {
                if (s.elapsed >= a.defaultTimeout) s.error = s.line->args[1] + " is not a shown input field";
                return false;
            }
            const bool wrong = s.line->args.size() > 2;
            tv::InputSys().Focus(n);
            // Emptied first, so that the code doesn't join text already in the field.
            n->input->Set("");
            n->input->Insert(wrong ? WrongCode(lookup->code) : lookup->code);
            return true;
        });

    // The device's clipboard holds a text containing TEXT (what a copy button put there).
    automation.AddCommand(
        "expect-clipboard-contains",
        [](const tv::Automation::Line& l) -> std::string {
            size_t n = l.args.size() - 1;
            if (n < 1 || n > 2) return "usage: expect-clipboard-contains TEXT [TIMEOUT]";
            if (n == 2 && !jv::ParseFloat(l.args[2])) return "expect-clipboard-contains: TIMEOUT is not a number";
            return {};
        },
        [](tv::Automation& a, tv::Automation::Step& s) {
            const std::string& want = s.line->args[1];
            // Tested before the timeout, so even a TIMEOUT of 0 gets one look at the clipboard.
            if (tv::Dev().Clipboard().find(want) != std::string::npos) return true;
            const double timeout =
                s.line->args.size() > 2 ? jv::ParseFloat(s.line->args[2]).value_or(0.f) : a.defaultTimeout;
            if (s.elapsed >= timeout)
                s.error = "the clipboard holds \"" + tv::Dev().Clipboard() + "\", not \"" + want + "\"";
            return false;
        });
}

}  // namespace session
