// The shop's Manual payment tab: the operator's payee details, the pick of
// the payment screenshot, its upload and the payment report.
#include <filesystem>

#include "lobby/shop/shop.h"
#include "lobby/lobby_screen.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/device/gallery.h"
#include "platform/http/http.h"
#include "platform/image/picture.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/text_field.h"

// The tab opens on the QR box straight away. The payee details come later, when the answer to the
// request sent at the end reaches SET_MANUAL_PAYMENT_DATA; until then the boxes show whatever they
// held before.
void Shop::OPEN_MANUAL_PAYMENT() {
    lobby::Click();
    lobby::SetText(Header_Text_MSG, kSupportHint);
    lobby::SetText(Txt_Support_UserID, GS::Inst ? GS::Inst->_userData.UID : "");
    ShowTab(ManualPayment_Box);
    if (GreenSelection && ManualPayment_BTN) GreenSelection->SetWorldPosition(ManualPayment_BTN->WorldPosition());
    UPI_HEADER_CLICK_PAYMENT(node->Find("BTN_UPI_QR"));
    lobby::Send(lobby::Requests().MANUAL_PAYMENT_INFO());
}

// The box is chosen by the node name of the pressed header button, so the names in the scene must
// match these strings exactly. A null button leaves all five boxes hidden, and so does an unknown
// name, though that one still moves the header marker.
void Shop::UPI_HEADER_CLICK_PAYMENT(tv::Node* Upi_OBJ) {
    lobby::Click();
    // Hiding all five first keeps at most one of them on show, whichever was open before.
    for (tv::Node* box : {MP_QR_Box, MP_BANK_Box, MP_UPI_ID_Box, MP_CRYPTO_QR, MP_CRYPTO_ID})
        if (box) box->Hide();
    if (!Upi_OBJ) return;
    if (Select_PAYMENT_header) Select_PAYMENT_header->SetWorldPosition(Upi_OBJ->WorldPosition());
    const std::string& name = Upi_OBJ->name;
    tv::Node* show = nullptr;
    if (name == "BTN_UPI_QR") {
        show = MP_QR_Box;
    } else if (name == "BTN_BANK_DETAILS") {
        show = MP_BANK_Box;
    } else if (name == "BTN_UPI_ID") {
        // Pressing this header also copies the ID. The copy is taken from the label, so it is the
        // text SET_MANUAL_PAYMENT_DATA last put there.
        tv::Dev().SetClipboard(lobby::TextOf(TXT_UPI_ID));
        show = MP_UPI_ID_Box;
    } else if (name == "BTN_Crypto_QR") {
        show = MP_CRYPTO_QR;
    } else if (name == "BTN_Crypto_ID") {
        tv::Dev().SetClipboard(lobby::TextOf(TXT_CRYPTO_ID));
        show = MP_CRYPTO_ID;
    }
    if (show) show->Show();
}

void Shop::SET_MANUAL_PAYMENT_DATA(const Json& data) {
    // A missing bank_info becomes an empty object, so the four bank lines take StrOr's default and
    // the rest of the answer is still applied.
    const Json bank = jv::Obj(data, "bank_info", "MANUAL_PAYMENT_INFO").value_or(Json::object());
    lobby::SetText(TXT_MP_AC_NO, jv::StrOr(bank, "account_number"));
    lobby::SetText(TXT_MP_BANK_NAME, jv::StrOr(bank, "bank_name"));
    lobby::SetText(TXT_MP_IFSC, jv::StrOr(bank, "ifsc_code"));
    lobby::SetText(TXT_MP_USER_NAME, jv::StrOr(bank, "user_name"));
    lobby::SetText(TXT_UPI_ID, jv::StrOr(data, "upi_id"));
    lobby::SetText(TXT_CRYPTO_ID, jv::StrOr(data, "crypto_id"));
    // Without an address in the answer the picture is left as it was, unlike the texts above,
    // which are overwritten each time.
    if (auto qr = jv::Str(data, "qr_code_url", "MANUAL_PAYMENT_INFO"); qr && IMG_QR) IMG_QR->LoadIMG(*qr, false, true);
    if (auto qr = jv::Str(data, "crypto_qr_code_url", "MANUAL_PAYMENT_INFO"); qr && IMG_CRYPTO_QR)
        IMG_CRYPTO_QR->LoadIMG(*qr, false, true);
}

// Answers the report sent by UploadDone. Its content is not read; its arrival alone takes the
// player back to the deposit tab.
void Shop::MANUAL_PAYMENT(const Json&) { OPEN_DEPOSIT(); }

// ---- the screenshot -------------------------------------------------------------------------

void Shop::OpenGallery() {
    lobby::Click();
    if (tv::Photos().IsBusy()) return;
    PickImage(kPickSize);
}

void Shop::PickImage(int maxSize) {
    tv::Gallery& gallery = tv::Photos();
    // Only an outright denial stops here; any other permission state goes on to the picker.
    if (gallery.ReadPermission() == tv::GalleryPermission::Denied) {
        lobby::Toast("Gallery Access", "Please allow access to the gallery");
        return;
    }
    // The callback holds this as a bare pointer and may run after the shop is gone. It must test
    // the weak token before it touches a member.
    std::weak_ptr<bool> alive = alive_;
    gallery.PickImage("", "image/*", [this, alive, maxSize](const std::string& path) {
        if (alive.expired()) return;
        Picked(path, maxSize);
    });
}

// Decodes the pick, shrinks it and writes a copy to the cache. FilePath changes only after that
// write has succeeded, so every early return leaves the path and its label as they were.
void Shop::Picked(const std::string& path, int maxSize) {
    if (path.empty()) return;  // cancelled: the previous choice stays
    auto bytes = tv::ReadFileBytes(path);
    auto picture = bytes ? tv::Images().Decode(*bytes) : std::nullopt;
    if (!picture || !picture->valid()) {
        tv::log::Line("picked picture unreadable: " + path);
        return;
    }
    const tv::Picture small = tv::Downscale(*picture, maxSize);
    // With no slash in the path find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is taken as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The name only chooses the format to write, since decoding works on the bytes. A name such as
    // photo.Png matches neither spelling and is kept as JPEG.
    const bool png = name.find(".png") != std::string::npos || name.find(".PNG") != std::string::npos;
    const std::string dir = tv::Gallery::TemporaryCacheDir();
    const std::string target = dir + (png ? "/Pickedimage.png" : "/Pickedimage.jpg");
    const std::vector<uint8_t> encoded = png ? tv::Images().EncodePng(small) : tv::Images().EncodeJpeg(small, 90);
    if (encoded.empty() || !tv::WriteFileBytes(target, encoded)) {
        tv::log::Line("picked picture could not be kept in " + dir);
        return;
    }
    // One picked file at a time.
    std::error_code ec;
    // Removes the copy left by an earlier pick of the other format. That file is often absent, and
    // the error_code overload neither throws nor needs its result checked here.
    std::filesystem::remove(dir + (png ? "/Pickedimage.jpg" : "/Pickedimage.png"), ec);
    FilePath = target;
    lobby::SetText(Selected_SS_Path, FilePath);
    tv::log::Line("picked " + name + " kept as " + target + " (" + std::to_string(small.width) + "x" +
                  std::to_string(small.height) + ")");
}

// ---- the upload ----------------------------------------------------------------------------

void Shop::Upload_SS() {
    lobby::Click();
    // The busy overlay covers the screen while it runs, but it lifts at any
    // answer; a second press must not report the payment twice.
    if (uploading_) {
        tv::log::Line("Upload_SS: an upload is running already");
        return;
    }
    const std::string credited = lobby::TextOf(Txt_Withdraw_Amount);
    // A label holding a single space counts as empty too.
    if (credited.empty() || credited == " " || FilePath.empty()) {
        lobby::Toast("Upload Error", "Please select payment screenshot first.");
        return;
    }
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    // Set before the task starts and cleared in UploadDone, so each way out of UploadSequence must
    // pass through UploadDone, or later presses stay refused.
    uploading_ = true;
    tv::Sched().Start(this, UploadSequence(), "Upload_SS");
}

tv::Task Shop::UploadSequence() {
    co_await tv::Wait{0.1};
    co_await tv::Wait{2.0};
    // Always PNG on the wire, whichever way the pick was kept.
    auto bytes = tv::ReadFileBytes(FilePath);
    auto picture = bytes ? tv::Images().Decode(*bytes) : std::nullopt;
    // A failed read, decode or encode all end as an empty vector, so the one check below covers
    // the three.
    imageToSend = picture ? tv::Images().EncodePng(*picture) : std::vector<uint8_t>();
    if (imageToSend.empty()) {
        tv::log::Line("Upload_SS: " + FilePath + " could not be read back");
        UploadDone(false, "");
        co_return;
    }
    tv::HttpRequest req;
    req.method = tv::HttpRequest::Method::PostMultipart;
    req.url = (Config::Inst ? Config::Inst->BaseURL : std::string()) + "paymentSSUplolad";
    req.files.push_back({"photos", "screenShot.png", "image/png", imageToSend});
    req.timeoutSeconds = 60;
    // The flag says that the answer has arrived, the second half holds it. Shared ownership keeps
    // the storage valid for the callback even if the coroutine's frame goes first.
    auto result = std::make_shared<std::pair<bool, tv::HttpResponse>>(false, tv::HttpResponse{});
    tv::HttpClient().Send(this, std::move(req), [result](const tv::HttpResponse& res) {
        result->first = true;
        result->second = res;
    });
    // A named awaiter whose condition holds a plain pointer: GCC 12 destroys
    // temporaries of a co_await expression twice when they own something.
    const auto* answered = result.get();
    tv::WaitUntil arrival{[answered] { return answered->first; }};
    co_await arrival;
    // The reference stays valid through UploadDone because result lives in the coroutine's frame
    // until the end.
    const tv::HttpResponse& res = result->second;
    if (!res.ok()) tv::log::Line("Upload_SS: " + res.error);
    UploadDone(res.ok(), res.text());
}

void Shop::UploadDone(bool ok, const std::string& body) {
    // Cleared before any return, so a failed upload can be tried again; the amount and FilePath
    // are also left in place in that case.
    uploading_ = false;
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
    std::optional<std::string> image;
    if (ok) {
        Json answer = tv::ParseJson(body);
        if (!answer.is_discarded() && answer.is_object()) image = jv::Str(answer, "image", "paymentSSUplolad");
        // An answer without the picture's reference is no upload.
        if (!image || image->empty()) ok = false;
    }
    if (!ok) {
        lobby::Toast("Upload Error", "Server error please try again!");
        return;
    }
    lobby::Toast("Uploaded", "Screenshot uploaded successfully.");
    // ok is still true here only when image holds a non-empty string, so it can be dereferenced
    // without a test.
    Uploaded_URL = *image;
    // The report has to go out before the clearing below, because it reads Final_PayAmount.
    lobby::Send(lobby::Requests().MANUAL_PAYMENT(Uploaded_URL, Final_PayAmount, selected_ID, selected_Plan,
                                                 ui::FieldText(InputRefralCode)));
    lobby::SetText(TxtPayAmount, "");
    lobby::SetText(Txt_Withdraw_Amount, "");
    // With the amount label and FilePath emptied, the next press of Upload_SS stops at its check
    // until both are filled again.
    Final_PayAmount.clear();
    FilePath.clear();
    lobby::SetText(Selected_SS_Path, "Select Image");
    // A VIP screen on show asks for its data again: the payment may have
    // moved the player's level.
    if (tv::Node* vip = tv::Scenes().Find("VIP"); vip && vip->IsOpen()) lobby::Send(lobby::Requests().VIP_INFO());
}
