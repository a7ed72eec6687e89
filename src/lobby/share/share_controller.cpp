/*
 * Takes the invitation out of the app, either through a messenger link that carries the text or
 * through the clipboard, the download page and a picture file whose path is logged. WhatsAppShare
 * and AllShare are these two ways, and Share_Privet_Open chooses between them by package name.
 * FollowFocus keeps isFocus in step with the platform's pause notices, and ShareTextToWhatsContact
 * waits on that flag before it counts as finished.
 */
#include "lobby/share/share_controller.h"

#include <filesystem>

#include "platform/auth/social_auth.h"
#include "platform/device/device.h"
#include "platform/device/gallery.h"
#include "platform/http/url.h"
#include "platform/image/picture.h"
#include "platform/input/input_system.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/timer/scheduler.h"
#include "session/state.h"
#include "ui/labels.h"

ShareController* ShareController::Inst = nullptr;

namespace {

// Ends in a space because the download link is appended directly.
constexpr const char* kInvite =
    "I want to play Tavorin with you! Believe me this is awesome game. Please install from Android : ";

// The app's focus, told by the platform's pause and resume notices. Added
// once per run: the notices have no way to be taken back.
void FollowFocus() {
    static bool following = false;
    if (following) return;
    following = true;
    // Goes through Inst and captures no pointer, since the notice stays registered after a
    // controller is destroyed. With no controller it does nothing.
    tv::InputSys().onPause.push_back([](bool paused) {
        if (ShareController::Inst) ShareController::Inst->isFocus = !paused;
    });
}

}  // namespace

ShareController::~ShareController() {
    if (Inst == this) Inst = nullptr;
}

void ShareController::Awake() {
    Inst = this;
    FollowFocus();
}

std::string ShareController::WhatsAppLink(const std::string& msg) {
    // The text must be encoded: the invitation has a line break and an equals sign, and a bare &
    // would end the text parameter early.
    return "https://api.whatsapp.com/send?text=" + tv::UrlEncode(msg);
}

void ShareController::WhatsAppShare(const std::string& msg) {
    packageName = kWhatsAppPackage;
    tv::Dev().OpenUrl(WhatsAppLink(msg));
}

// Returns true even when there is no link or picture; the text on the clipboard is the part that
// does not depend on them.
bool ShareController::AllShare(const std::string& msg) {
    tv::Dev().SetClipboard(msg);
    const std::string link = GS::Inst ? GS::Inst->Game_Download_URL : std::string();
    if (!link.empty()) tv::Dev().OpenUrl(link);
    // No share sheet takes the picture here: the player finds it at the
    // path the log gives, to attach where the text is pasted.
    const std::string picture = ImagePath();
    tv::log::Line(std::string(kChooserTitle) + ": the text is on the clipboard" +
                  (picture.empty() ? std::string() : ", the picture is " + picture));
    return true;
}

bool ShareController::MsgShare(const std::string& msg) {
    (void)msg;
    // No message is sent: the call only logs this notice, and false tells the caller so.
    tv::log::Line(
        "SIM is not insert in your Device \xE2\x97\x98\xE2\x97\x98\xE2\x97\x98\xE2\x97\x98\xE2\x97\x98"
        "\xE2\x97\x98\xE2\x97\x98 ");
    return false;
}

bool ShareController::Share_Privet_Open(const std::string& msg, const std::string& packagename) {
    // Only an exact match opens the messenger; every other name takes the general way.
    if (packagename == kWhatsAppPackage) {
        WhatsAppShare(msg);
        return true;
    }
    return AllShare(msg);
}

void ShareController::FaceBookShare(const std::string&) { packageName = kFacebookPackage; }

void ShareController::Share(const std::string&) {}

// A desktop lists no installed packages.
bool ShareController::CheckIfAppInstalled() const { return false; }

void ShareController::ShareTextToWhatsContact() {
    isProcessing = true;
    const std::string link = GS::Inst ? GS::Inst->Game_Download_URL : std::string();
    tv::Dev().OpenUrl(WhatsAppLink(kInvite + link));
    // A static function with the controller as a parameter, because a coroutine keeps its
    // parameters in its own frame. The captures of a lambda coroutine would be lost with the
    // lambda while the task still waits.
    struct Wait {
        static tv::Task Run(ShareController* self) {
            co_await tv::WaitUntil{[self] { return self->isFocus; }};
            self->isProcessing = false;
        }
    };
    tv::Sched().Start(this, Wait::Run(this), "ShareTextToWhatsContact");
}

// Reads, decodes and writes the picture anew at each call. If one of these steps fails it logs the
// reason and returns an empty path, and AllShare then leaves the picture out of its line.
std::string ShareController::ImagePath() {
    const std::string source = labels::AssetDir() + "/images/" + kShareImage;
    const auto bytes = tv::ReadFileBytes(source);
    if (!bytes) {
        tv::log::Line("share: the invitation's picture " + source + " cannot be read");
        return "";
    }
    const auto picture = tv::Images().Decode(*bytes);
    if (!picture || !picture->valid()) {
        tv::log::Line("share: the invitation's picture " + source + " cannot be drawn");
        return "";
    }
    // Encoded again, so the file is a PNG whatever format the source has.
    const std::vector<uint8_t> png = tv::Images().EncodePng(*picture);
    // The file name is fixed, so each share overwrites the picture of the last one.
    const std::string path = (std::filesystem::path(tv::Gallery::TemporaryCacheDir()) / kShareImageFile).string();
    // An empty encoding is caught first, so no empty file is written.
    if (png.empty() || !tv::WriteFileBytes(path, png)) {
        tv::log::Line("share: the invitation's picture cannot be written to " + path);
        return "";
    }
    return path;
}
