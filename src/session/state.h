#pragma once
// Process-wide client state: the logged-in user, the server configuration,
// and the shared helpers every screen calls through GS.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/node.h"

// The logged-in user. Owned by GS and overwritten field by field at every
// login answer, never replaced.
struct UserData {
    std::string Id;
    std::string Name;
    std::string Mobile = "9999999999";
    std::string PicUrl;
    double Chips = 0;
    double Bonus = 0;
    std::string UID;
    std::string LoginType;
    int32_t User_VIP_Level = 0;
};

enum class ServerType : int { Live = 0, Local = 1 };
enum class ConnectionType : int { ChooseServer = 0, WebSocket = 1 };

struct ServerConfig {
    float AV = 0, IV = 0;
    bool AFDNV = false, IFDNV = false, m_Mode = false;
    std::string m_Msg;
    int32_t removeAfter = 0;
};

class GS : public tv::Behaviour {
public:
    static GS* Inst;

    UserData _userData;
    std::string DEVICE_Id;
    std::string OS_Info;
    std::string DEVICE_Type;
    bool Rejoin = false;
    std::string GameType;
    // Ring and badge pictures by VIP level (asset names); index = level.
    std::vector<std::string> VIP_RING_LIST;
    std::vector<std::string> VIP_LEVEL_LIST;
    std::string Game_Download_URL;

    GS();
    ~GS() override;

    void iTwin_Open(tv::Node* screen);
    void iTwin_Close(tv::Node* screen, float duration);
    std::string CheckURLContain(const std::string& path) const;
    // Indian digit grouping ("1,23,456.50"); an amount that is not a number
    // comes back unchanged so callers never fail on server text.
    static std::string GetIndianFormat(const std::string& amount);
    static bool IsMobileNumber(const std::string& text);
    static bool IsValidOtp(const std::string& text);
    static bool IsValidEmail(const std::string& text);
    std::string GetCurrentScene() const;
};

class Config : public tv::Behaviour {
public:
    static Config* Inst;

    ServerType _serverType;
    ConnectionType _connectionType;
    ServerConfig _serverConfig;
    float Version = 0;
    std::string connectionTyp;
    std::string BaseURL;
    std::string S3URL;
    std::string SocketServerURL;
    std::array<char, 1> trim_char_arry{'"'};
    std::array<std::string, 2> allServer;
    // Discovery questions asked, and how many of them got no usable answer
    // (what the splash tells a player whose server cannot be reached).
    int discoveryAttempts = 0;
    int discoveryFailures = 0;

    // The build's server choice; `baseOverride` (the --server option) replaces
    // the built-in address when not empty.
    Config(ServerType serverType, ConnectionType connectionType, std::string versionText,
           std::string baseOverride = {});
    ~Config() override;
    // Starts server discovery (see discovery.cpp).
    void Start() override;
};

// Preference keys.
namespace prefkey {
inline constexpr const char* LastLoginUser = "Last_Login_User";
inline constexpr const char* Mobile = "mobile";
inline constexpr const char* LNG = "LNG";
inline constexpr const char* Music = "music";
inline constexpr const char* Sound = "sound";
}  // namespace prefkey
