/*
 * Builds the bytes a WebSocket client sends and takes apart those it gets back. The text from
 * MakeKey goes into HandshakeRequest and must be handed unchanged to CheckAnswer once
 * AnswerHeadLength has found the end of the answer. The bytes after that head go to
 * FrameReader::Next, called repeatedly with `used` bytes dropped between calls. The reader carries
 * a fragmented or skipped message over from call to call and runs text through a Utf8Check. A
 * failure sticks until Reset.
 */
#include "platform/net/websocket.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace tv::net::ws {
namespace {

// RFC 6455 fixes this text. Both ends hash it after the key, so a changed character would make
// CheckAnswer refuse a correct answer.
constexpr std::string_view kAcceptGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// An answer head larger than this is not a WebSocket server's.
constexpr std::size_t kMaxAnswerHead = 16u << 10;
// The largest length the two-byte header holds by itself, so a valid control frame needs no
// extended length.
constexpr std::size_t kMaxControlPayload = 125;

std::string Base64(const unsigned char* data, std::size_t n) {
    // Every started group of three bytes gives four characters: 16 bytes give 24, 20 give 28.
    // EVP_EncodeBlock also writes a NUL behind them, which lands on the string's own terminator.
    std::string out(4 * ((n + 2) / 3), '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
    out.resize(len > 0 ? static_cast<std::size_t>(len) : 0);
    return out;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether a comma-separated header value lists `token` (case-insensitive).
bool HasToken(std::string_view list, std::string_view token) {
    // "keep-alive, Upgrade" is cut at the comma into "keep-alive" and " Upgrade"; the second,
    // trimmed, matches "upgrade". Only whole items count, so "upgraded" does not.
    while (!list.empty()) {
        auto comma = list.find(',');
        if (SameText(Trim(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

std::uint64_t BigEndian(const char* p, int n) {
    std::uint64_t v = 0;
    // The cast keeps a byte of 0x80 or more from being sign-extended over the bits already
    // gathered. 0x03 0xE8 gives 3 * 256 + 232 = 1000.
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

bool ValidCloseCode(std::uint16_t c) {
    // 1005, 1006 and 1015 are left out because they only describe a close locally and may not
    // travel in a frame. 2999 and 5000 fail too.
    return (c >= 1000 && c <= 1003) || (c >= 1007 && c <= 1014) || (c >= 3000 && c <= 4999);
}

}  // namespace

// Appending lets several frames queue up in one buffer. `payload` must not point into `out`, which
// may reallocate while the header is added.
void AppendFrame(std::string& out, Opcode op, std::string_view payload, MaskKey key) {
    out += static_cast<char>(0x80 | static_cast<std::uint8_t>(op));
    const std::uint64_t n = payload.size();
    // The length takes the shortest of three forms, with 0x80 as the mask bit: 5 becomes 0x85, 300
    // becomes 0xFE 0x01 0x2C, and 70000 becomes 0xFF and eight bytes.
    if (n < 126) {
        out += static_cast<char>(0x80 | n);
    } else if (n <= 0xFFFF) {
        out += static_cast<char>(0x80 | 126);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    } else {
        out += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
    }
    out.append(reinterpret_cast<const char*>(key.data()), key.size());
    const std::size_t at = out.size();
    out.append(payload);
    // Masks the copy in place, so the caller's payload stays as it was. The key index counts from
    // the payload's start, not from the start of `out`; the server undoes the mask with the same
    // XOR.
    for (std::size_t i = 0; i < payload.size(); ++i) out[at + i] = static_cast<char>(out[at + i] ^ key[i & 3]);
}

std::string ClosePayload(std::uint16_t code) {
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string MakeKey(const std::array<std::uint8_t, 16>& nonce) { return Base64(nonce.data(), nonce.size()); }

// Hashes the key's Base64 text as it was sent, not the 16 bytes behind it. SHA-1 yields 20 bytes,
// so the result has 28 characters; it is empty when the digest fails.
std::string AcceptFor(std::string_view key) {
    std::string text(key);
    text += kAcceptGuid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha1(), nullptr) != 1) return {};
    return Base64(digest, len);
}

std::string HandshakeRequest(std::string_view hostHeader, std::string_view target, std::string_view key,
                             std::string_view userAgent) {
    std::string out;
    out.reserve(200 + target.size());
    // The arguments go in unescaped, so none may hold a line break: it would end the header line
    // early.
    out.append("GET ").append(target).append(" HTTP/1.1\r\n");
    out.append("Host: ").append(hostHeader).append("\r\n");
    out.append("Upgrade: websocket\r\nConnection: Upgrade\r\n");
    out.append("Sec-WebSocket-Key: ").append(key).append("\r\n");
    out.append("Sec-WebSocket-Version: 13\r\n");
    out.append("User-Agent: ").append(userAgent).append("\r\n\r\n");
    return out;
}

std::size_t AnswerHeadLength(std::string_view bytes) {
    auto end = bytes.find("\r\n\r\n");
    // The four bytes of the blank line count as head. Anything beyond them may already be the
    // server's first frames and must be kept for the FrameReader.
    return end == std::string_view::npos ? 0 : end + 4;
}

std::string CheckAnswer(std::string_view head, std::string_view key) {
    if (head.size() > kMaxAnswerHead) return "the answer's head is too large";
    auto lineEnd = head.find("\r\n");
    std::string_view status = head.substr(0, lineEnd);
    // "HTTP/1.1 101 Switching Protocols"
    if (status.size() < 12 || status.substr(0, 5) != "HTTP/" || status.find(' ') == std::string_view::npos) {
        return "the answer is not HTTP";
    }
    // The three characters after the first space; a longer reason text is ignored.
    std::string_view code = status.substr(status.find(' ') + 1, 3);
    if (code != "101") {
        return "the server answered HTTP " + std::string(code) + " instead of switching to the WebSocket";
    }
    std::string upgrade, connection, accept, extensions, protocol;
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        auto end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        // Moves on before the line is looked at, so the loop advances whichever way the line is
        // handled. `line` still views `head` and stays valid.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        if (line.empty()) break;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return "a header line of the answer has no name";
        std::string_view name = line.substr(0, colon);
        std::string_view value = Trim(line.substr(colon + 1));
        // Repeated fields read as one comma-separated list.
        auto add = [&](std::string& to) {
            if (!to.empty()) to += ',';
            to.append(value);
        };
        if (SameText(name, "Upgrade")) add(upgrade);
        if (SameText(name, "Connection")) add(connection);
        if (SameText(name, "Sec-WebSocket-Accept")) add(accept);
        if (SameText(name, "Sec-WebSocket-Extensions")) add(extensions);
        if (SameText(name, "Sec-WebSocket-Protocol")) add(protocol);
    }
    if (!HasToken(upgrade, "websocket")) return "the answer does not upgrade to the WebSocket";
    if (!HasToken(connection, "upgrade")) return "the answer does not say Connection: Upgrade";
    // Compared exactly, since case matters in Base64. A field sent twice was joined with a comma
    // above and so cannot match.
    if (accept != AcceptFor(key)) return "the answer's Sec-WebSocket-Accept does not match our key";
    // We ask for none; frames of an extension would not be readable.
    if (!extensions.empty()) return "the server chose an extension we did not offer";
    if (!protocol.empty()) return "the server chose a subprotocol we did not offer";
    return {};
}

// ---- Utf8Check ---------------------------------------------------------------

bool Utf8Check::Feed(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // need_ is 0 between characters, positive inside one and -1 after an error.
        if (need_ == 0) {
            // Events are almost all ASCII: sixteen bytes at a time until a
            // byte with its high bit set.
            constexpr std::uint64_t highs = 0x8080808080808080ull;
            // Runs only between characters, where a byte without its high bit is a whole
            // character. memcpy allows any alignment, and byte order does not matter because the
            // mask is the same for each byte.
            while (end - p >= 16) {
                std::uint64_t a, b;
                std::memcpy(&a, p, 8);
                std::memcpy(&b, p + 8, 8);
                // p stays at the start of the block, and the code below finds the byte one step at
                // a time.
                if ((a | b) & highs) break;
                p += 16;
            }
            if (p == end) break;
            const auto c = static_cast<unsigned char>(*p++);
            if (c < 0x80) continue;
            // 0xC0 and 0xC1 are missing because they could only begin overlong forms of ASCII.
            if (c >= 0xC2 && c <= 0xDF) {
                need_ = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                need_ = 2;
                // The first continuation byte has a narrower range after some leads. After 0xE0 it
                // starts at 0xA0, which shuts out overlong forms; after 0xED it ends at 0x9F, so
                // 0xED 0xA0, the start of U+D800, is refused.
                lo_ = c == 0xE0 ? 0xA0 : 0x80;
                hi_ = c == 0xED ? 0x9F : 0xBF;
            } else if (c >= 0xF0 && c <= 0xF4) {
                need_ = 3;
                // The same for four bytes: 0xF0 0x8F would be overlong, and 0xF4 0x90 would begin
                // U+110000, just past the last code point.
                lo_ = c == 0xF0 ? 0x90 : 0x80;
                hi_ = c == 0xF4 ? 0x8F : 0xBF;
            } else {
                need_ = -1;
                return false;
            }
            continue;
        }
        if (need_ < 0) return false;
        const auto c = static_cast<unsigned char>(*p++);
        if (c < lo_ || c > hi_) {
            need_ = -1;
            return false;
        }
        // Only the byte right after the lead has a special range; the others take 0x80 to 0xBF.
        --need_;
        lo_ = 0x80;
        hi_ = 0xBF;
    }
    // True also when the piece ends inside a character; Complete() tells the two apart.
    return need_ >= 0;
}

// ---- FrameReader ---------------------------------------------------------------

FrameReader::FrameReader(std::size_t keptBytes, std::uint64_t fatalBytes) : kept_(keptBytes), fatal_(fatalBytes) {}

// The two size limits stay as constructed. Clearing error_ is what lets Next work again after a
// failure.
void FrameReader::Reset() {
    wanted_ = 2;
    error_.clear();
    inMessage_ = messageText_ = skipping_ = handedFragments_ = skipEndsMessage_ = false;
    messageBytes_ = skip_ = 0;
    fragments_.clear();
    utf8_.Reset();
}

FrameReader::Status FrameReader::Fail(const char* why) {
    // A non-empty error_ is also the mark of a failed reader, so `why` must not be empty.
    error_ = why;
    return Status::Failed;
}

FrameReader::Status FrameReader::Next(std::string_view in, std::size_t& used, Item& item) {
    // `in` is a local view that shrinks as `used` grows. A frame that is not all there is left out
    // of `used`, so its header is parsed again on the next call.
    used = 0;
    if (!error_.empty()) return Status::Failed;
    if (handedFragments_) {
        handedFragments_ = false;
        fragments_.clear();
        // One huge message must not pin its memory for the rest of the run.
        if (fragments_.capacity() > (256u << 10)) fragments_.shrink_to_fit();
    }
    for (;;) {
        if (skip_ > 0) {
            // The minimum is taken in 64 bits because skip_ may be larger than a size_t can hold.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, in.size()));
            if (messageText_ && !utf8_.Feed(in.substr(0, n))) return Fail("a text message that is not UTF-8");
            skip_ -= n;
            used += n;
            in.remove_prefix(n);
            if (skip_ > 0) {
                // Any single byte is progress here, so the caller need not gather the whole frame
                // in its buffer.
                wanted_ = 1;
                return Status::NeedMore;
            }
            // When the skipped frame was not the last, the code goes on to the next header with
            // inMessage_ still set, so a continuation frame is accepted.
            if (skipEndsMessage_) {
                if (messageText_ && !utf8_.Complete()) return Fail("a text message that is not UTF-8");
                skipEndsMessage_ = false;
                inMessage_ = skipping_ = false;
                item = Item{};
                item.kind = Item::Kind::Message;
                item.text = messageText_;
                item.tooLarge = true;
                return Status::Item;
            }
        }
        if (in.size() < 2) {
            wanted_ = 2;
            return Status::NeedMore;
        }
        const auto b0 = static_cast<unsigned char>(in[0]);
        const auto b1 = static_cast<unsigned char>(in[1]);
        const bool fin = b0 & 0x80;
        const auto op = static_cast<Opcode>(b0 & 0x0F);
        // These bits belong to extensions, and CheckAnswer turns down a server that names one.
        if (b0 & 0x70) return Fail("a frame with reserved bits set");
        if (b1 & 0x80) return Fail("a masked frame from the server");
        std::size_t header = 2;
        std::uint64_t len = b1 & 0x7F;
        if (len == 126) {
            header = 4;
            if (in.size() < header) {
                wanted_ = header;
                return Status::NeedMore;
            }
            len = BigEndian(in.data() + 2, 2);
            // Two length bytes 0x00 0x05 are refused because 5 fits in the seven bits of the
            // second byte.
            if (len < 126) return Fail("a frame length not in its shortest form");
        } else if (len == 127) {
            header = 10;
            if (in.size() < header) {
                wanted_ = header;
                return Status::NeedMore;
            }
            len = BigEndian(in.data() + 2, 8);
            if (len >> 63) return Fail("a frame length beyond 63 bits");
            if (len <= 0xFFFF) return Fail("a frame length not in its shortest form");
        }

        switch (op) {
            case Opcode::Close:
            case Opcode::Ping:
            case Opcode::Pong: {
                // Control frames may arrive between the fragments of a message, so this branch
                // leaves the message's state untouched.
                if (!fin) return Fail("a fragmented control frame");
                if (len > kMaxControlPayload) return Fail("a control frame longer than 125 bytes");
                // The payload is at most 125 bytes by now, so waiting for the whole frame takes
                // little buffer space.
                if (in.size() < header + len) {
                    wanted_ = header + len;
                    return Status::NeedMore;
                }
                item = Item{};
                item.payload = in.substr(header, len);
                used += header + len;
                if (op == Opcode::Ping) {
                    item.kind = Item::Kind::Ping;
                } else if (op == Opcode::Pong) {
                    item.kind = Item::Kind::Pong;
                } else {
                    item.kind = Item::Kind::Close;
                    // A code needs two bytes. An empty payload is allowed and leaves closeCode at
                    // 0.
                    if (len == 1) return Fail("a close frame of one byte");
                    if (len >= 2) {
                        item.closeCode = static_cast<std::uint16_t>(BigEndian(in.data() + header, 2));
                        if (!ValidCloseCode(item.closeCode)) return Fail("a close frame with an invalid code");
                        // A checker of its own, because utf8_ may be in the middle of a fragmented
                        // text message.
                        Utf8Check reason;
                        if (!reason.Feed(item.payload.substr(2)) || !reason.Complete()) {
                            return Fail("a close frame whose reason is not UTF-8");
                        }
                    }
                }
                return Status::Item;
            }
            case Opcode::Text:
            case Opcode::Binary:
                if (inMessage_) return Fail("a new message inside a fragmented one");
                // Runs again if the payload is still missing and the frame is retried. That does
                // no harm, since inMessage_ is raised only once the frame is taken.
                messageText_ = op == Opcode::Text;
                messageBytes_ = 0;
                skipping_ = false;
                utf8_.Reset();
                break;
            case Opcode::Continuation:
                if (!inMessage_) return Fail("a continuation frame outside a message");
                break;
            default: return Fail("a frame with an unknown opcode");
        }

        // A data frame.
        const std::uint64_t total = messageBytes_ + len;
        // Decided from the header alone, before any payload is waited for. With kept_ 100 and
        // fatal_ 1000, fragments of 60 and 50 bytes make 110, so the message is skipped but the
        // connection lives.
        if (total > fatal_) return Fail("a message too big");
        if (skipping_ || total > kept_) {
            // Streamed past without being kept.
            if (!skipping_) fragments_.clear();
            // Earlier fragments are dropped, but utf8_ has already seen them, so the check goes on
            // across the switch.
            skipping_ = true;
            messageBytes_ = total;
            inMessage_ = !fin;
            used += header;
            in.remove_prefix(header);
            skip_ = len;
            skipEndsMessage_ = fin;
            // An empty last frame leaves skip_ at 0, so the block at the top of the loop would not
            // report the message; it is reported here.
            if (len == 0 && fin) {
                if (messageText_ && !utf8_.Complete()) return Fail("a text message that is not UTF-8");
                inMessage_ = skipping_ = skipEndsMessage_ = false;
                item = Item{};
                item.text = messageText_;
                item.tooLarge = true;
                return Status::Item;
            }
            continue;
        }
        if (in.size() < header + len) {
            // `len` is at most kept_ here, so the caller never has to hold more than kept_ plus
            // the ten bytes of the longest header.
            wanted_ = static_cast<std::size_t>(header + len);
            return Status::NeedMore;
        }
        const std::string_view payload = in.substr(header, static_cast<std::size_t>(len));
        // Fed only when the whole payload is in view, so a retry cannot feed the same bytes twice.
        // A character may be cut between frames, hence the completeness test only on the last.
        if (messageText_ && (!utf8_.Feed(payload) || (fin && !utf8_.Complete()))) {
            return Fail("a text message that is not UTF-8");
        }
        used += static_cast<std::size_t>(header + len);
        if (fin && !inMessage_) {
            // The common case: a whole message in one frame, handed out in place.
            item = Item{};
            item.text = messageText_;
            item.payload = payload;
            return Status::Item;
        }
        fragments_.append(payload);
        messageBytes_ = total;
        if (!fin) {
            inMessage_ = true;
            in.remove_prefix(static_cast<std::size_t>(header + len));
            continue;
        }
        inMessage_ = false;
        // The item views fragments_, so clearing has to wait for the next call.
        handedFragments_ = true;
        item = Item{};
        item.text = messageText_;
        item.payload = fragments_;
        return Status::Item;
    }
}

}  // namespace tv::net::ws
