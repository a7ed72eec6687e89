#pragma once
// The device's sharing facilities for the share screen. On a desktop there is
// no share sheet, no messenger app to hand a text to and no SMS app: the
// messenger share opens its click-to-chat web link, the share sheet's place
// is taken by the clipboard and the download link opened in the browser, and
// the SMS hand-over is refused (and logged). The invitation's picture is
// written to the temporary cache folder, where a share can pick it up.
#include <string>

#include "platform/scene/node.h"

class ShareController : public tv::Behaviour {
public:
    static ShareController* Inst;
    static constexpr const char* kChooserTitle = "Share your referral code";
    static constexpr const char* kWhatsAppPackage = "com.whatsapp";
    static constexpr const char* kFacebookPackage = "com.facebook.katana";
    // The built-in picture that goes with an invitation, below the asset
    // folder's images, and the file it is written to.
    static constexpr const char* kShareImage = "engage/ShareWithCode.svg";
    static constexpr const char* kShareImageFile = "logo.png";

    bool isFocus = true;
    bool isProcessing = false;
    std::string packageName;

    ~ShareController() override;
    void Awake() override;

    // The messenger's click-to-chat link with the text in "text", percent-encoded.
    static std::string WhatsAppLink(const std::string& msg);

    void WhatsAppShare(const std::string& msg);
    // Returns what a desktop can do with it: true when the text was handed on.
    bool AllShare(const std::string& msg);
    bool MsgShare(const std::string& msg);
    bool Share_Privet_Open(const std::string& msg, const std::string& packagename);
    void FaceBookShare(const std::string& msg);
    void Share(const std::string& msg);
    bool CheckIfAppInstalled() const;
    // Hands the invitation to the chosen messenger, then waits for the app to
    // have the focus again.
    void ShareTextToWhatsContact();
    // The invitation's picture as PNG in the temporary cache folder; returns
    // its path, or "" (and a log line) when it could not be made.
    static std::string ImagePath();
};
