#include "session/overlays.h"

#include "platform/http/http.h"
#include "platform/log.h"
#include "platform/services.h"
#include "session/state.h"

using tv::Color;
using tv::Node;

PreeLoader* PreeLoader::Inst = nullptr;
CommenMSG* CommenMSG::Inst = nullptr;

// ---- busy overlay -----------------------------------------------------------

PreeLoader::~PreeLoader() {
    if (Inst == this) Inst = nullptr;
}

void PreeLoader::Awake() {
    Inst = this;
    if (!node->children.empty()) {
        preloader = node->children.front().get();
        rectLoader = preloader;
    }
}

void PreeLoader::Update(float) {
    // A fixed step per frame, as the spinner always turned.
    if (preloader && preloader->image && preloader->image->enabled) rectLoader->rotation -= 5.f;
}

void PreeLoader::Show() {
    if (preloader && preloader->image) preloader->image->enabled = true;
    node->Show();
    node->SetAsLastSibling();
    // An earlier limit is kept: a second Show does not extend the first.
    Invoke("Stop_Loader", 10.0, [this] { Stop_Loader(); });
}

void PreeLoader::Stop_Loader() {
    if (preloader && preloader->image) preloader->image->enabled = false;
    node->Hide();
    CancelInvoke("Stop_Loader");
}

// ---- message toast ------------------------------------------------------------

CommenMSG::~CommenMSG() {
    if (Inst == this) Inst = nullptr;
}

void CommenMSG::Awake() { Inst = this; }

void CommenMSG::MSG(const std::string& header, const std::string& message) { Open(header, message, 3.0); }

void CommenMSG::MSG(const std::string& header, const std::string& message, double seconds) {
    // Its reader gets the whole time, whatever was on screen before.
    CancelInvoke("Close");
    Open(header, message, seconds);
}

void CommenMSG::Open(const std::string& header, const std::string& message, double seconds) {
    if (txtHeader) txtHeader->Txt().text = header;
    if (txtMsg) txtMsg->Txt().text = message;
    node->Show();
    node->SetAsLastSibling();
    // The first message's close is kept: a second message within 3 s goes
    // when the first one's time is up.
    Invoke("Close", seconds, [this] { Close(true); });
}

void CommenMSG::BTN_OK() { Close(false); }

void CommenMSG::Close(bool byItself) {
    CancelInvoke("Close");
    node->Hide();
    if (txtHeader) txtHeader->Txt().text.clear();
    if (txtMsg) txtMsg->Txt().text.clear();
    if (!byItself || !tapShield) return;
    // The player may have been reaching for OK: their tap must not go
    // through to a bet area or a button below.
    tapShield->position = node->position;
    tapShield->size = node->size;
    tapShield->Show();
    tapShield->SetAsLastSibling();
    Invoke(
        "TapShield", kTapShieldSeconds, [this] { tapShield->Hide(); }, true);
}

// ---- picture loader -------------------------------------------------------------

void IMGLoader::Awake() { icon = &node->Img(); }

void IMGLoader::OnDisable() { tv::HttpClient().CancelOwner(this); }

void IMGLoader::LoadIMG(const std::string& path, bool offline, bool fromFileStore) {
    (void)offline;  // the caller's flag is not passed on
    std::string url = fromFileStore && Config::Inst ? Config::Inst->S3URL + path
                                                    : (GS::Inst ? GS::Inst->CheckURLContain(path) : path);
    tv::log::Line("URL >" + url);
    Download(url, false);
}

void IMGLoader::Download(const std::string& url, bool offline) {
    if (offline) return;
    tv::HttpRequest req;
    req.url = url;
    tv::HttpClient().Send(this, std::move(req), [this](const tv::HttpResponse& res) {
        if (!res.ok() || res.body.empty()) return;  // keep the old picture
        tv::TextureId tex = tv::Rend().TextureFromBytes(res.body);
        if (!tex) {
            tv::log::Line("picture could not be decoded");
            return;
        }
        isLoaded = true;
        if (icon->ownsTexture && icon->texture) tv::ReleaseTexture(icon->texture);
        icon->texture = tex;
        icon->ownsTexture = true;
        icon->shape = tv::Shape::Sprite;
    });
}

// ---- layout ----------------------------------------------------------------------

namespace overlays {

void Build(Node& persistent) {
    // Busy overlay: dims the screen and swallows input while shown.
    Node* busy = tv::MakeNode(&persistent, "PreeLoader", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    busy->Img().shape = tv::Shape::Rect;
    busy->Img().color = Color{0, 0, 0, 0.55f};
    busy->Img().raycastTarget = true;
    Node* spin = tv::MakeNode(busy, "Spinner", {0, 0}, {96, 96});
    spin->Img().sprite = "common/spinner.svg";
    spin->Img().enabled = false;
    busy->AddBehaviour<PreeLoader>();
    busy->Hide();

    // Toast: header, message and an OK button, above everything.
    Node* toast = tv::MakeNode(&persistent, "CommenMSG", {0, -40}, {620, 250});
    toast->Img().sprite = "common/toast_panel.svg";
    toast->Img().raycastTarget = true;
    Node* header = tv::MakeNode(toast, "txtHeader", {0, -80}, {540, 44});
    header->Txt().size = 30;
    header->Txt().bold = true;
    header->Txt().color = Color::Rgb(0xffd86b);
    header->Txt().shadow = Color{0, 0, 0, 0.6f};
    // Room for four lines (a notice after a reconnection says two things).
    Node* msg = tv::MakeNode(toast, "txtMsg", {0, -6}, {560, 104});
    msg->Txt().size = 24;
    msg->Txt().wrap = true;
    msg->Txt().color = Color::Rgb(0xf4efe6);
    Node* ok = tv::MakeNode(toast, "BTN_OK", {0, 78}, {170, 58});
    ok->Img().sprite = "common/button_gold.svg";
    Node* okLabel = tv::MakeNode(ok, "Label", {0, -2}, {150, 40});
    okLabel->Txt().text = "OK";
    okLabel->Txt().size = 26;
    okLabel->Txt().bold = true;
    okLabel->Txt().color = Color::Rgb(0x3a1d00);
    auto* cm = toast->AddBehaviour<CommenMSG>();
    cm->txtHeader = header;
    cm->txtMsg = msg;
    ok->Btn().onClick = [cm] { cm->BTN_OK(); };
    toast->Hide();
    // Takes the pointer, draws nothing.
    Node* shield = tv::MakeNode(&persistent, "CommenMSG_TapShield", toast->position, toast->size);
    shield->Img().shape = tv::Shape::Rect;
    shield->Img().color = tv::kClear;
    shield->Img().raycastTarget = true;
    shield->Hide();
    cm->tapShield = shield;
}

}  // namespace overlays
