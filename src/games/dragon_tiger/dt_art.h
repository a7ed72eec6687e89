#pragma once
// Artwork of the Dragon Tiger table composed from shapes and text: playing
// cards, chips and result markers. Composed rather than drawn so every one of
// the 52 faces and every chip value stays crisp at any size.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/node.h"

namespace dt_art {

// The sides' colours, and the paper and inks of the cards.
inline constexpr tv::Color kDragonRed = tv::Color::Rgb(0xc81e2a);
inline constexpr tv::Color kTigerBlue = tv::Color::Rgb(0x1f5fc8);
inline constexpr tv::Color kTieGreen = tv::Color::Rgb(0x1f9e4f);
inline constexpr tv::Color kCardPaper = tv::Color::Rgb(0xfffdf6);
inline constexpr tv::Color kCardEdge = tv::Color::Rgb(0xb9b09a);
inline constexpr tv::Color kInkRed = tv::Color::Rgb(0xd0202e);
inline constexpr tv::Color kInkBlack = tv::Color::Rgb(0x17171f);
// The disc the seat picture (seat.svg) draws behind the player's picture.
inline constexpr tv::Color kSeatDisc = tv::Color::Rgb(0x241436);

// Card ids as the server deals them: suit, "-", rank 1 to 13 ("spade-1" is
// the ace of spades, "heart-12" the queen of hearts).
inline constexpr const char* kSuits[] = {"heart", "diamond", "club", "spade"};
std::vector<std::string> AllCardIds();
struct CardId {
    char suit;  // 'H', 'D', 'C', 'S'
    int rank;   // 1..13
};
std::optional<CardId> ParseCardId(const std::string& id);
// "A", "2" .. "10", "J", "Q", "K" for ranks 1..13; other text is kept.
std::string RankLabel(const std::string& rank);

// A suit symbol of width `size` centred at `pos` in `parent`.
void Suit(tv::Node* parent, const std::string& name, char suit, tv::Vec2 pos, float size, tv::Color c);
// The art of a card of `size` under `parent` (which is cleared first).
void CardFace(tv::Node* parent, const CardId& card, tv::Vec2 size);
void CardBack(tv::Node* parent, tv::Vec2 size);

// Chip values with artwork, and a chip of `diameter` under `parent`
// (cleared first). `value` empty: the plain template chip.
inline constexpr int kChipValues[] = {10, 50, 100, 500, 1000, 5000};
void Chip(tv::Node* parent, const std::string& value, float diameter);
// "1000" -> "1K", "5000" -> "5K".
std::string ChipLabel(const std::string& value);

// Result marker pictures: "D" dragon, "T" tiger, "TIE".
inline constexpr const char* kMarkDragon = "D";
inline constexpr const char* kMarkTiger = "T";
inline constexpr const char* kMarkTie = "TIE";
void Marker(tv::Node* parent, const std::string& sprite, float diameter);

// Outlines with nothing inside (a shape's own outline fills it): a ring and
// the edge of a rounded rectangle, drawn as closed lines on the node.
tv::Node* Ring(tv::Node* parent, const std::string& name, tv::Vec2 pos, float diameter, float width, tv::Color c);
tv::Node* Outline(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, float radius, float width,
                  tv::Color c);

}  // namespace dt_art
