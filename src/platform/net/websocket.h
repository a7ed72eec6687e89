#pragma once
// The client's side of one WebSocket (RFC 6455), without any I/O: the opening
// handshake's request and the check of its answer, the server's frames taken
// apart straight from the bytes read off the connection, and our own frames
// put together, masked as a client's must be.
//
// The transport reads large pieces into one buffer and asks a FrameReader for
// what they hold; a message that came in one frame is handed out in place, so
// a burst of server events costs no copy and no asynchronous step per event.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tv::net::ws {

enum class Opcode : std::uint8_t {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA,
};

inline constexpr std::uint16_t kCloseNormal = 1000;

using MaskKey = std::array<std::uint8_t, 4>;

// Appends one whole frame of ours: header, masking key, masked payload.
void AppendFrame(std::string& out, Opcode op, std::string_view payload, MaskKey key);
// A close frame's payload carrying `code` and no reason.
std::string ClosePayload(std::uint16_t code);

// ---- the opening handshake ---------------------------------------------------

// Sec-WebSocket-Key from 16 random bytes.
std::string MakeKey(const std::array<std::uint8_t, 16>& nonce);
// The Sec-WebSocket-Accept a server must answer `key` with.
std::string AcceptFor(std::string_view key);
// The upgrade request. Host and target come checked from eio::ParseUrl.
std::string HandshakeRequest(std::string_view hostHeader, std::string_view target, std::string_view key,
                             std::string_view userAgent);

// Where the answer's head ends (one past its blank line) in what has been
// read so far; 0 while it is incomplete.
std::size_t AnswerHeadLength(std::string_view bytes);
// Checks an answer head (up to its blank line) against the key we sent.
// Empty when the server switched to the WebSocket, otherwise why not.
std::string CheckAnswer(std::string_view head, std::string_view key);

// ---- frames from the server --------------------------------------------------

// UTF-8 as RFC 3629 allows it (no overlong forms, no surrogates, nothing
// above U+10FFFF), checked piece by piece: a sequence may be cut between two
// pieces, as a message may be between two frames or two reads.
class Utf8Check {
public:
    // False once anything fed so far is not UTF-8.
    bool Feed(std::string_view bytes);
    // Whether what was fed ends on a whole character.
    bool Complete() const { return need_ == 0; }
    void Reset() { need_ = 0; }

private:
    int need_ = 0;                        // continuation bytes still to come
    std::uint8_t lo_ = 0x80, hi_ = 0xBF;  // the range the next one must be in
};

class FrameReader {
public:
    struct Item {
        enum class Kind { Message, Ping, Pong, Close };
        Kind kind = Kind::Message;
        bool text = false;      // Message: text, else binary
        bool tooLarge = false;  // Message: above the kept size, skipped unread (payload empty)
        // The message or the control frame's payload: in the bytes handed in
        // when it came in one frame, else held by the reader; valid until the
        // next call.
        std::string_view payload;
        std::uint16_t closeCode = 0;  // Close: 0 when the frame carried none
    };
    enum class Status {
        Item,      // `item` is filled
        NeedMore,  // nothing complete; wanted() bytes must be in view to go on
        Failed,    // the peer broke the protocol (error() says how); the connection is over
    };

    // Messages above `keptBytes` are skipped unread as they stream past; one
    // above `fatalBytes` fails the connection.
    FrameReader(std::size_t keptBytes, std::uint64_t fatalBytes);

    // Reads at most one item from the front of `bytes`; `used` is how much of
    // the front the caller drops afterwards (also with NeedMore).
    Status Next(std::string_view bytes, std::size_t& used, Item& item);
    // After NeedMore: how many bytes, counted after the dropped ones, the
    // reader must see at once (one frame's header and payload, or 1 while it
    // skips a message).
    std::size_t wanted() const { return wanted_; }
    const std::string& error() const { return error_; }
    // A fresh connection.
    void Reset();

private:
    Status Fail(const char* why);

    std::size_t kept_;
    std::uint64_t fatal_;
    std::size_t wanted_ = 2;
    std::string error_;
    // A message in fragments: what has come of it, its kind and size so far.
    bool inMessage_ = false;
    bool messageText_ = false;
    bool skipping_ = false;  // the message is too large and is being skipped
    std::uint64_t messageBytes_ = 0;
    std::string fragments_;
    bool handedFragments_ = false;  // fragments_ went out as an item: cleared on the next call
    // Payload bytes of the current frame still to skip, and whether the
    // message ends with them.
    std::uint64_t skip_ = 0;
    bool skipEndsMessage_ = false;
    // A text message's bytes so far, skipped ones too: the connection fails
    // on the first that is not UTF-8.
    Utf8Check utf8_;
};

}  // namespace tv::net::ws
