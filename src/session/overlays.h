#pragma once
// The shared overlays on the persistent root: the busy overlay, the message
// toast, and the picture loader that image elements carry.
#include <string>

#include "platform/scene/node.h"

class PreeLoader : public tv::Behaviour {
public:
    static PreeLoader* Inst;
    tv::Node* preloader = nullptr;   // the spinning picture (first child)
    tv::Node* rectLoader = nullptr;  // the node that turns

    ~PreeLoader() override;
    void Awake() override;
    void Update(float dt) override;
    void Show();
    void Stop_Loader();
};

class CommenMSG : public tv::Behaviour {
public:
    static CommenMSG* Inst;
    tv::Node* txtHeader = nullptr;
    tv::Node* txtMsg = nullptr;
    // An invisible stand-in over the toast's place: a tap aimed at the OK
    // button just as the toast closed by itself lands on it, not on the
    // table underneath.
    tv::Node* tapShield = nullptr;
    static constexpr double kTapShieldSeconds = 0.5;

    ~CommenMSG() override;
    void Awake() override;
    void MSG(const std::string& header, const std::string& message);
    // A message that needs longer than the usual 3 s to read.
    void MSG(const std::string& header, const std::string& message, double seconds);
    void BTN_OK();

private:
    void Open(const std::string& header, const std::string& message, double seconds);
    void Close(bool byItself);
};

// Downloads a server picture into the image of its node. The picture that
// completes last wins; disabling the element stops its downloads.
class IMGLoader : public tv::Behaviour {
public:
    tv::Image* icon = nullptr;
    bool isLoaded = false;

    void Awake() override;
    void OnDisable() override;
    void LoadIMG(const std::string& path, bool offline, bool fromFileStore);

private:
    void Download(const std::string& url, bool offline);
};

namespace overlays {
// Builds the busy overlay and the toast under the persistent root.
void Build(tv::Node& persistent);
}  // namespace overlays
