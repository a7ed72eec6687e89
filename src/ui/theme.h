#pragma once
// The client's one look: its colours, the fills and plates built from them,
// its text sizes and the pictures every screen shares. Screens take their
// colours from here by role, never as numbers of their own, so a gold is the
// same gold on the login, in the lobby and at a table.
#include "platform/math.h"

namespace ui {

using tv::Color;

// ---- colours ---------------------------------------------------------------------------

inline constexpr Color kGold = Color::Rgb(0xffd36b);       // titles, amounts, trim
inline constexpr Color kGoldDeep = Color::Rgb(0xc8912a);   // gold's shade: rims of plates, the lower half of gold
inline constexpr Color kGoldPale = Color::Rgb(0xffe39a);   // gold's light: the top of gold, captions on felt
inline constexpr Color kBronze = Color::Rgb(0x8a5a0c);     // the rim of a gold band
inline constexpr Color kCream = Color::Rgb(0xf6ecd6);      // body text, captions on colour
inline constexpr Color kParchment = Color::Rgb(0xf3e3b5);  // taglines under the logo
inline constexpr Color kInk = Color::Rgb(0x3a1d00);        // text on gold
inline constexpr Color kLilac = Color::Rgb(0x8a5ab0);      // rims on the purple velvet
inline constexpr Color kLilacText = Color::Rgb(0xd8c8f0);  // quiet text on the velvet
inline constexpr Color kOrchid = Color::Rgb(0xb45ad8);     // the velvet's glow
inline constexpr Color kWarmLight = Color::Rgb(0xffc94a);  // candle light behind the logo
inline constexpr Color kMint = Color::Rgb(0xd8ffe6);       // the rim of a green highlight
inline constexpr Color kWhite = tv::kWhite;
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kQuiet = kWhite.WithAlpha(0.6f);  // versions, footnotes
inline constexpr Color kFaint = kWhite.WithAlpha(0.45f);
inline constexpr Color kClear = tv::kClear;

// Text shadows: dark under light text, a glint under dark text on gold.
inline constexpr Color kTextShadow{0, 0, 0, 0.6f};
inline constexpr Color kGlint = kWhite.WithAlpha(0.3f);
inline constexpr Color kGreenShadow{0, 0.2f, 0.05f, 0.8f};  // under light text on green

// ---- fills: vertical gradients, top to bottom ------------------------------------------

struct Fill {
    Color top = kWhite, bottom = kWhite;
    constexpr Fill() = default;
    constexpr Fill(Color c) : top(c), bottom(c) {}  // one colour, no gradient
    constexpr Fill(Color t, Color b) : top(t), bottom(b) {}
    constexpr bool Flat() const { return top == bottom; }
    constexpr Fill WithAlpha(float a) const { return {top.WithAlpha(a), bottom.WithAlpha(a)}; }
};

inline constexpr Fill kGoldFill{kGoldPale, kGoldDeep};
inline constexpr Fill kTrim{kGoldDeep, kGold};
// The green felt of the card tables.
inline constexpr Fill kFelt{Color::Rgb(0x136b42), Color::Rgb(0x073821)};
inline constexpr Fill kFeltBright{Color::Rgb(0x1d7a4d), Color::Rgb(0x0b3f26)};
inline constexpr Fill kFeltWell{Color::Rgb(0x041a10, 0.92f), Color::Rgb(0x0a2c1c, 0.92f)};
inline constexpr Fill kEmerald{Color::Rgb(0x49e38a), Color::Rgb(0x0b7a3c)};
inline constexpr Fill kGreenGlow{Color::Rgb(0x5cf59a), Color::Rgb(0x0e8a48)};
inline constexpr Fill kSapphire{Color::Rgb(0x5aa8ff), Color::Rgb(0x0a4a9a)};
// The purple velvet of the lobby.
inline constexpr Fill kVelvet{Color::Rgb(0x3a1458), Color::Rgb(0x14051f)};
inline constexpr Fill kVelvetWell{Color::Rgb(0x12041c, 0.92f), Color::Rgb(0x2c0b47, 0.92f)};
inline constexpr Fill kVelvetButton{Color::Rgb(0x4b1670), Color::Rgb(0x22082f)};
inline constexpr Fill kVelvetPill{Color::Rgb(0x5a1a78), Color::Rgb(0x2a0a3c)};
inline constexpr Fill kVelvetBar{Color::Rgb(0x2a0a3c, 0.96f), Color::Rgb(0x0c0318, 0.98f)};
// See-through fills laid over pictures and panels.
inline constexpr Fill kSmoke{Color{0, 0, 0, 0.45f}, Color{0, 0, 0, 0.3f}};
inline constexpr Fill kSmokeDeep{Color{0, 0, 0, 0.38f}, Color{0, 0, 0, 0.55f}};
inline constexpr Fill kShade{Color{0, 0, 0, 0.5f}, Color{0, 0, 0, 0.25f}};
inline constexpr Fill kPlateShade{Color{0, 0, 0, 0.74f}, Color{0.09f, 0, 0.13f, 0.74f}};
inline constexpr Fill kCardShade{Color{0, 0, 0, 0.32f}, Color{0.1f, 0, 0.16f, 0.32f}};
inline constexpr Fill kGlass{kWhite.WithAlpha(0.13f), kWhite.WithAlpha(0.04f)};

// ---- panel looks: a fill with its corners and rim ---------------------------------------

inline constexpr float kPill = -1;   // radius: half the height
inline constexpr float kRound = -2;  // radius: an ellipse filling the rectangle

struct PanelLook {
    Fill fill;
    float radius = 14;  // 0: square corners; kPill; kRound
    float outline = 0;
    Color outlineColor = kGoldDeep;
    constexpr PanelLook() = default;
    constexpr PanelLook(Fill f, float r = 14, float w = 0, Color c = kGoldDeep)
        : fill(f), radius(r), outline(w), outlineColor(c) {}
};

inline constexpr PanelLook kAmountPlate{kVelvetWell, kPill, 2.5f, kGoldDeep};    // chips and bonus in a header
inline constexpr PanelLook kIdPlate{kSmoke, kPill, 1, kLilac};                   // a quiet line of text
inline constexpr PanelLook kShadePlate{kPlateShade, kPill, 1.5f, kGoldDeep};     // a plate over a picture
inline constexpr PanelLook kBarButton{kVelvetButton, 16, 2, kGoldDeep};          // buttons of a bottom bar
inline constexpr PanelLook kPillButton{kVelvetPill, kPill, 2, kGoldDeep};        // small buttons on a panel
inline constexpr PanelLook kPlayPlate{kEmerald, kPill, 2.5f, kGoldPale};         // "PLAY" on a tile
inline constexpr PanelLook kDownloadPlate{kSapphire, kPill, 2.5f, kGoldPale};    // "DOWNLOAD" on a tile
inline constexpr PanelLook kCard{kCardShade, 18, 1.5f, kLilac};                  // a row of settings
inline constexpr PanelLook kGlassButton{kGlass, 16, 0, kClear};                  // a choice on a panel
inline constexpr PanelLook kSelection{kGreenGlow, 19, 3, kMint};                 // marks the chosen one
inline constexpr PanelLook kFeltPanel{kFelt, 30, 5, kGold};                      // a pop-up on the felt
inline constexpr PanelLook kGoldBand{kGoldFill, kPill, 2, kBronze};              // a pop-up's title band
inline constexpr PanelLook kFieldWell{kFeltWell, 16, 2, kGold.WithAlpha(0.7f)};  // a text field's box
inline constexpr PanelLook kFrostPlate{kSmokeDeep, 26, 2, kGold.WithAlpha(0.45f)};
inline constexpr PanelLook kGoldDisc{kGoldFill, kRound, 0, kClear};
inline constexpr PanelLook kVelvetDisc{kVelvet, kRound, 0, kClear};

// ---- text sizes (logical pixels at the 1280x720 design) --------------------------------

inline constexpr float kTextFine = 16;     // versions, footnotes, plates on pictures
inline constexpr float kTextSmall = 18;    // ids, taglines, links
inline constexpr float kTextCaption = 20;  // field captions, tile plates, choices
inline constexpr float kTextBody = 22;     // messages, status lines, small titles
inline constexpr float kTextLabel = 26;    // names, amounts, switch labels, dialog text
inline constexpr float kTextButton = 28;   // button captions, text typed into fields
inline constexpr float kTextHeading = 30;  // big buttons, title bands
inline constexpr float kTextTitle = 36;    // pop-up titles
inline constexpr float kTextDisplay = 54;  // watermarks

// ---- shared pictures -------------------------------------------------------------------

inline constexpr const char* kPanelSprite = "common/panel.svg";
inline constexpr const char* kGoldButton = "common/button_gold.svg";
inline constexpr const char* kGreenButton = "common/button_green.svg";
inline constexpr const char* kRedButton = "common/button_red.svg";
inline constexpr const char* kCloseSprite = "common/close.svg";
inline constexpr const char* kLogoSprite = "common/logo.svg";
inline constexpr const char* kToggleOn = "lobby/toggle_on.svg";
inline constexpr const char* kToggleOff = "lobby/toggle_off.svg";

// ---- pop-ups ---------------------------------------------------------------------------

inline constexpr Color kDim{0.02f, 0.0f, 0.05f, 0.62f};  // behind a pop-up
inline constexpr float kCloseSize = 62;
inline constexpr float kPopupTime = 0.3f;  // the shared open and close animation

}  // namespace ui
