#pragma once
// The lucky spinner's wheel screen: three wheels ("silver", "gold",
// "diamond") of twelve prize segments whose labels the server sends. The
// server picks the winning segment; this screen turns the wheel so that it
// stops on it and then shows the prize.
#include <array>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/tween/ease.h"

class Spinner_Hendler : public tv::Behaviour {
public:
    static Spinner_Hendler* Inst;
    static constexpr int kSegments = 12;
    static constexpr int kTurns = 5;
    // The maximum frame time step: each frame moves the spin on by M / 1.5 of
    // its 75 units, so a spin lasts 75 * 1.5 / M = 300 frames (5 s at 60 frames
    // a second).
    static constexpr float kMaxFrameStep = 0.375f;
    static constexpr double kWinPopSeconds = 5.0;

    std::string CurrectSpinType = "silver";
    std::vector<tv::Ease> animationCurves{tv::Ease::OutQuart};
    tv::Node* Spin_Rect = nullptr;
    bool spinning = false;
    float anglePerItem = 30;
    int randomTime = 0;
    int itemNumber = 0;
    std::array<tv::Node*, kSegments> Silver_Spin_Text_List{};
    std::array<tv::Node*, kSegments> Gold_Spin_Text_List{};
    std::array<tv::Node*, kSegments> Diamond_Spin_Text_List{};
    tv::Node* Silver_Spinner_OBJ = nullptr;
    tv::Node* Gold_Spinner_OBJ = nullptr;
    tv::Node* Diamond_Spinner_OBJ = nullptr;
    tv::Node* SpinBG = nullptr;
    std::array<std::string, 3> Spin_BG_Sprite_List;  // 0 silver, 1 gold, 2 diamond
    tv::Node* SilverLeftButtonBG = nullptr;
    tv::Node* GoldLeftButtonBG = nullptr;
    tv::Node* DiamondLeftButtonBG = nullptr;
    std::string Blue_Box_SP, Pink_Box_SP;
    tv::Node* Txt_Win_Claim = nullptr;
    tv::Node* TxtAvailablePoints = nullptr;

    ~Spinner_Hendler() override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void OPEN_SPINNER();
    void CLOSE_SPINNER();
    void OPEN_Silver_SP();
    void OPEN_Gold_SP();
    void OPEN_Diamond_SP();
    void BTN_CENTER_SPIN();
    void Open_Spin_RULE();
    void Close_Spin_RULE();
    void CLOSE_SPIN_WIN_POP();

    void SET_SPINNER_DATA(const Json& data);
    void Spinner_START_DATA(const Json& data);

    void StartSpinner(int turns, int index);
    // The stop angle of the current spin: anglePerItem * itemNumber - 360 * randomTime.
    float GetMAXANGLE() const;
    // The wheel's angle as the platform reports it, in [0, 360).
    float WheelAngle() const;

private:
    void OpenKind(const std::string& type, int kind);
    void Selected_Spin_BG(int kind);
    std::array<tv::Node*, kSegments>& LabelsOf(const std::string& type);
    // The spin under way: start angle, turn, progress.
    float startAngle_ = 0, turn_ = 0, t_ = 0;
};
