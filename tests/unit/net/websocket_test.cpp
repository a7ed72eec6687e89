// WebSocket framing of the client: the server's frames taken apart from the
// bytes as they were read, in whatever pieces they came; our frames masked;
// the opening handshake's answer checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/websocket.h"

namespace {

namespace ws = tv::net::ws;
using Item = ws::FrameReader::Item;
using Kind = Item::Kind;
using Status = ws::FrameReader::Status;

// Messages longer than this are reported with tooLarge set and an empty payload, and reading goes
// on. The tests sit on both sides of it: 700 bytes come out whole, 1001 are skipped.
constexpr std::size_t kKept = 1000;
// Above this total the reader fails the connection instead of skipping the message. It counts the
// message, not the frame: fragments of 4990 and 20 bytes add up to 5010 and fail.
constexpr std::uint64_t kFatal = 5000;

// A frame as a server sends it: unmasked, its length in the shortest form
// unless `lengthBytes` forces one.
std::string ServerFrame(std::uint8_t first, std::string_view payload, int lengthBytes = 0) {
    // The first byte goes out as given, final bit, reserved bits and opcode together, so a test
    // can also build frames that break the protocol: 0xC1 is 0x81 with a reserved bit added.
    std::string f(1, static_cast<char>(first));
    std::uint64_t n = payload.size();
    // Up to 125 bytes the length fits in the second byte; up to 65535 it takes two more bytes,
    // beyond that eight. The values 126 and 127 in the second byte mark the longer forms, so 700
    // bytes give 126, 0x02, 0xBC.
    if (lengthBytes == 0) lengthBytes = n < 126 ? 1 : n <= 0xFFFF ? 2 : 8;
    if (lengthBytes == 1) {
        f += static_cast<char>(n);
    } else if (lengthBytes == 2) {
        f += static_cast<char>(126);
        f += static_cast<char>(n >> 8);
        f += static_cast<char>(n & 0xFF);
    } else {
        f += static_cast<char>(127);
        // Most significant byte first: 70000 is 0x11170, so the eight bytes are 00 00 00 00 00 01
        // 11 70.
        for (int s = 56; s >= 0; s -= 8) f += static_cast<char>((n >> s) & 0xFF);
    }
    return f + std::string(payload);
}
// 0x81 is the final bit with the text opcode: a whole text message in one frame.
std::string Text(std::string_view p) { return ServerFrame(0x81, p); }

// One reader item flattened for comparing. It owns its payload, so it stays valid after the buffer
// the item pointed into is erased or refilled.
struct Seen {
    Kind kind;
    bool text;
    bool tooLarge;
    std::string payload;
    std::uint16_t code;
    // Lets a whole run be compared as one vector, so the order, the number of items and every
    // field are checked together.
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{kind " << static_cast<int>(s.kind) << ", text " << s.text << ", tooLarge " << s.tooLarge << ", "
              << s.payload.size() << " bytes, code " << s.code << "}";
}

// Feeds `stream` in pieces of `piece` bytes, as reads would deliver it, into
// a buffer the way the transport keeps one; everything read, and the error
// if the reader failed.
struct Outcome {
    std::vector<Seen> items;
    std::string error;
};
// Calls Next until it fails, or until it wants more and the stream is used up. A found item leads
// straight to another call, since one read may hold several frames. A frame left incomplete at the
// end returns with an empty error, so callers have to compare the items as well. `piece` must not
// be 0, or the loop would not advance.
Outcome Feed(const std::string& stream, std::size_t piece) {
    ws::FrameReader reader(kKept, kFatal);
    Outcome run;
    std::string buffer;
    std::size_t at = 0;
    for (;;) {
        std::size_t used = 0;
        Item item;
        Status st = reader.Next(buffer, used, item);
        if (st == Status::Failed) {
            run.error = reader.error();
            return run;
        }
        if (st == Status::Item) {
            run.items.push_back({item.kind, item.text, item.tooLarge, std::string(item.payload), item.closeCode});
            buffer.erase(0, used);
            continue;
        }
        // NeedMore can consume bytes too, such as part of a message being skipped. They have to
        // leave the buffer here, or the next call would read them a second time.
        buffer.erase(0, used);
        // `wanted` is compared with what is left after the used bytes are dropped. If it were no
        // larger, a caller waiting for that many bytes would call again with the same input and
        // get nowhere.
        EXPECT_GT(reader.wanted(), buffer.size()) << "NeedMore asks for more than it has";
        if (at >= stream.size()) return run;
        // substr stops at the stream's end, so the last piece may be shorter than `piece`, while
        // `at` may run past the end; the >= above allows for that.
        buffer += stream.substr(at, piece);
        at += piece;
    }
}

TEST(WsFrameReader, MessagesComeOutWholeHoweverTheBytesArrive) {
    const std::string big(700, 'b');        // 16-bit length
    const std::string fragA = "[\"res\",";  // a message in three fragments, a ping between
    // The string literals are split where a hex escape meets a letter or digit that is also a hex
    // digit: "\xe8bye" would take the b into the escape. The lengths given with "\x00\xff" keep
    // the zero byte, which would otherwise end the string.
    const std::string stream = Text("") + Text("42[\"res\",{}]") + ServerFrame(0x82, std::string("\x00\xff", 2)) +
                               Text(big) + ServerFrame(0x01, fragA) + ServerFrame(0x89, "are you there") +
                               ServerFrame(0x00, "{\"a\":") + ServerFrame(0x80, "1}]") + ServerFrame(0x8A, "") +
                               ServerFrame(0x88,
                                           "\x03\xe8"
                                           "bye") +
                               ServerFrame(0x88, "");
    // The ping stands before the fragmented message although it was sent inside it, because the
    // message is complete only with its last fragment. That message is text by its first frame's
    // opcode; the continuations carry none. A close keeps its two code bytes in the payload,
    // 0x03E8 being 1000, and an empty close reports code 0.
    const std::vector<Seen> expected = {
        {Kind::Message, true, false, "", 0},
        {Kind::Message, true, false, "42[\"res\",{}]", 0},
        {Kind::Message, false, false, std::string("\x00\xff", 2), 0},
        {Kind::Message, true, false, big, 0},
        {Kind::Ping, false, false, "are you there", 0},
        {Kind::Message, true, false, "[\"res\",{\"a\":1}]", 0},
        {Kind::Pong, false, false, "", 0},
        {Kind::Close, false, false,
         "\x03\xe8"
         "bye",
         1000},
        {Kind::Close, false, false, "", 0},
    };
    // One-byte pieces cut every header and length field apart; the whole stream at once makes the
    // reader find frame after frame in one buffer. Both must give the same items.
    for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Outcome run = Feed(stream, piece);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.items, expected);
    }
}

TEST(WsFrameReader, AMessageInOneFrameIsHandedOutInPlace) {
    const std::string bytes = Text("first") + Text("second");
    ws::FrameReader reader(kKept, kFatal);
    std::size_t used = 0;
    Item item;
    ASSERT_EQ(reader.Next(bytes, used, item), Status::Item);
    // A 5-byte payload has a 2-byte header, so the view must begin at the third byte of the
    // caller's own buffer. The payload is therefore good only as long as that buffer is left
    // alone.
    EXPECT_EQ(item.payload.data(), bytes.data() + 2) << "no copy";
    // `used` counts from the start of the view passed in, here 7 bytes for the first frame. The
    // argument is cut with the old value before the call overwrites it.
    ASSERT_EQ(reader.Next(std::string_view(bytes).substr(used), used, item), Status::Item);
    EXPECT_EQ(item.payload, "second");
}

TEST(WsFrameReader, MessagesAboveTheKeptSizeAreSkippedUnreadAndReadingGoesOn) {
    const std::string over(kKept + 1, 'x');
    const std::string half(kKept / 2 + 1, 'y');
    // A 64-bit length: the shortest form for what the reader never keeps.
    const std::string huge(70000, 'z');
    // Each half has 501 bytes and would be kept alone; together they make 1002 and pass the limit
    // of 1000. The ping between them still comes out first, and the short and empty messages at
    // the end show that no skipping state is left over.
    const std::string stream = Text(over) + ServerFrame(0x01, half) + ServerFrame(0x89, "p") + ServerFrame(0x80, half) +
                               Text("after") + Text("");
    const std::vector<Seen> expected = {
        {Kind::Message, true, true, "", 0},  {Kind::Ping, false, false, "p", 0},
        {Kind::Message, true, true, "", 0},  {Kind::Message, true, false, "after", 0},
        {Kind::Message, true, false, "", 0},
    };
    for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Outcome run = Feed(stream, piece);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.items, expected);
    }
    // The fatal limit is raised here, since 70000 bytes would fail a reader built with kFatal.
    ws::FrameReader reader(kKept, 100000);
    std::string bytes = ServerFrame(0x82, huge) + Text("next");
    std::size_t used = 0;
    Item item;
    ASSERT_EQ(reader.Next(bytes, used, item), Status::Item);
    EXPECT_TRUE(item.tooLarge);
    EXPECT_FALSE(item.text);
    ASSERT_EQ(reader.Next(std::string_view(bytes).substr(used), used, item), Status::Item);
    EXPECT_EQ(item.payload, "next");
    // The skipped message's bytes are never asked to be in view at once.
    ws::FrameReader streaming(kKept, kFatal);
    // The 10 bytes are a 4-byte header, as 1001 needs the 16-bit length, and 6 bytes of payload.
    // Asking for one more byte, not the 995 still to come, lets a caller with a small buffer get
    // past a message of any skipped size.
    EXPECT_EQ(streaming.Next(Text(over).substr(0, 10), used, item), Status::NeedMore);
    EXPECT_EQ(streaming.wanted(), 1u);
}

TEST(WsFrameReader, ProtocolBreachesFailTheConnection) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Each entry breaks one rule and names the exact error expected. 0x03ED is close code 1005 and
    // 0x03E7 is 999. The text cases show that UTF-8 is checked at the message's end, where a
    // character may not be left unfinished, and also in messages too large to be kept.
    const Case cases[] = {
        {"reserved bit (a compressed frame)", ServerFrame(0xC1, "x"), "a frame with reserved bits set"},
        {"masked",
         std::string("\x81\x81"
                     "abcd"
                     "x",
                     7),
         "a masked frame from the server"},
        {"unknown data opcode", ServerFrame(0x83, "x"), "a frame with an unknown opcode"},
        {"unknown control opcode", ServerFrame(0x8B, "x"), "a frame with an unknown opcode"},
        {"fragmented ping", ServerFrame(0x09, "x"), "a fragmented control frame"},
        {"long ping", ServerFrame(0x89, std::string(126, 'p')), "a control frame longer than 125 bytes"},
        {"continuation first", ServerFrame(0x80, "x"), "a continuation frame outside a message"},
        {"message inside a message", ServerFrame(0x01, "a") + Text("b"), "a new message inside a fragmented one"},
        {"16-bit length for 5 bytes", ServerFrame(0x81, "hello", 2), "a frame length not in its shortest form"},
        {"64-bit length for 300 bytes", ServerFrame(0x81, std::string(300, 'l'), 8),
         "a frame length not in its shortest form"},
        {"length beyond 63 bits", std::string("\x81\x7f\x80\0\0\0\0\0\0\0", 10), "a frame length beyond 63 bits"},
        {"one-byte close", ServerFrame(0x88, "\x03"), "a close frame of one byte"},
        {"close code 1005", ServerFrame(0x88, "\x03\xed"), "a close frame with an invalid code"},
        {"close code 999", ServerFrame(0x88, "\x03\xe7"), "a close frame with an invalid code"},
        {"too big", Text(std::string(kFatal + 1, 'x')), "a message too big"},
        {"text not UTF-8", Text("42[\"\xff\"]"), "a text message that is not UTF-8"},
        {"an overlong form", Text("\xc0\xaf"), "a text message that is not UTF-8"},
        {"a surrogate", Text("\xed\xa0\x80"), "a text message that is not UTF-8"},
        {"above U+10FFFF", Text("\xf4\x90\x80\x80"), "a text message that is not UTF-8"},
        {"a character cut off by the message's end", ServerFrame(0x01, "a\xe2\x82") + ServerFrame(0x80, ""),
         "a text message that is not UTF-8"},
        {"not UTF-8 in a message skipped unread", Text(std::string(kKept, 'x') + "\x80"),
         "a text message that is not UTF-8"},
        {"a close reason not UTF-8", ServerFrame(0x88, "\x03\xe8\xfe"), "a close frame whose reason is not UTF-8"},
        {"too big in fragments",
         ServerFrame(0x01, std::string(kFatal - 10, 'x')) + ServerFrame(0x00, std::string(20, 'x')),
         "a message too big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good frame follows the bad bytes, so a reader that went on after the breach would hand
        // out "never read". Pieces of 3 bytes also split the headers.
        Outcome run = Feed(c.bytes + Text("never read"), 3);
        EXPECT_EQ(run.error, c.error);
        for (const auto& s : run.items) EXPECT_NE(s.payload, "never read");
    }
    // Close codes a server may use.
    for (const char* code : {"\x03\xe8", "\x03\xf3", "\x03\xf6", "\x0b\xb8", "\x13\x87"}) {
        // The codes are 1000, 1011, 1014, 3000 and 4999, the last two being the ends of the range
        // left to libraries and applications.
        Outcome run = Feed(ServerFrame(0x88, std::string(code, 2)), 100);
        EXPECT_EQ(run.error, "");
        ASSERT_EQ(run.items.size(), 1u);
    }
}

TEST(WsFrameReader, TextIsUtf8HoweverItsCharactersAreCutAcrossFramesAndReads) {
    // Euro sign, Devanagari KA, an emoji: two to four bytes, each cut at
    // every byte by the fragments.
    const std::string text = "\xe2\x82\xac \xe0\xa4\x95 \xf0\x9f\x8e\xb2 \xc2\xa9";
    std::string stream = ServerFrame(0x01, text.substr(0, 1));
    // The text has 15 bytes, so there are 15 one-byte frames: the opening one, 13 continuations
    // here and the final one below. The reader has to carry a half-read character from frame to
    // frame.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) stream += ServerFrame(0x00, text.substr(i, 1));
    stream += ServerFrame(0x80, text.substr(text.size() - 1));
    // With 999 x's in front, the 1000th byte is the first of the euro sign's three, so the kept
    // size is passed in the middle of a character. The total is 1014 bytes.
    const std::string skipped = std::string(kKept - 1, 'x') + text;  // above the kept size
    stream += Text(skipped) + ServerFrame(0x88, "\x03\xe8" + text);
    for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Outcome run = Feed(stream, piece);
        EXPECT_EQ(run.error, "");
        ASSERT_EQ(run.items.size(), 3u);
        EXPECT_EQ(run.items[0].payload, text);
        EXPECT_TRUE(run.items[1].tooLarge);
        EXPECT_EQ(run.items[2].code, 1000);
    }
}

// Takes one of our frames apart: opcode, payload unmasked.
std::pair<int, std::string> Unmask(const std::string& f) {
    // The smallest masked frame has 2 header bytes and 4 key bytes.
    EXPECT_GE(f.size(), 6u);
    EXPECT_EQ(f[0] & 0x80, 0x80) << "final";
    EXPECT_EQ(f[1] & 0x80, 0x80) << "masked";
    std::uint64_t n = f[1] & 0x7F;
    std::size_t at = 2;
    if (n == 126) {
        // Without the casts a byte above 0x7F could be sign-extended where char is signed, and
        // 65535, sent as FF FF, would not come back as 65535.
        n = (static_cast<unsigned char>(f[2]) << 8) | static_cast<unsigned char>(f[3]);
        at = 4;
    } else if (n == 127) {
        n = 0;
        for (int i = 0; i < 8; ++i) n = (n << 8) | static_cast<unsigned char>(f[2 + i]);
        at = 10;
    }
    const std::string key = f.substr(at, 4);
    std::string payload = f.substr(at + 4);
    // The payload is taken as everything after the key, so bytes too many or too few in the frame
    // show up here.
    EXPECT_EQ(payload.size(), n);
    // XOR with the same key undoes the masking; i & 3 repeats the four key bytes along the
    // payload.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ key[i & 3]);
    return {f[0] & 0x0F, payload};
}

TEST(WsFrames, OursAreMaskedWithTheLengthInItsShortestForm) {
    const ws::MaskKey key{0x37, 0xfa, 0x21, 0x3d};
    struct Case {
        std::size_t size;
        std::size_t header;
    };
    // The sizes stand on both sides of each change of length form. The header is 2 bytes, then 0,
    // 2 or 8 bytes of length, then the 4-byte key: 6, 8 or 14 in all.
    for (const Case& c : {Case{0, 6}, Case{125, 6}, Case{126, 8}, Case{65535, 8}, Case{65536, 14}}) {
        std::string payload(c.size, 'q');
        // A changing pattern, so that bytes swapped or masked with the wrong key byte cannot
        // compare equal by chance as a run of one letter might.
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('a' + i % 26);
        std::string frame;
        ws::AppendFrame(frame, ws::Opcode::Text, payload, key);
        EXPECT_EQ(frame.size(), c.header + c.size) << c.size;
        auto [op, back] = Unmask(frame);
        EXPECT_EQ(op, 1);
        EXPECT_EQ(back, payload);
        // Shorter payloads have no four bytes to compare. The key has no zero byte, so masking
        // changes each of them.
        if (c.size >= 4) {
            EXPECT_NE(frame.substr(c.header, 4), payload.substr(0, 4)) << "masked on the wire";
        }
    }
    std::string close;
    ws::AppendFrame(close, ws::Opcode::Close, ws::ClosePayload(1000), key);
    EXPECT_EQ(Unmask(close), (std::pair<int, std::string>{8, "\x03\xe8"}));
}

TEST(WsHandshake, TheAnswerMustSwitchToTheWebSocketForOurKey) {
    // The example of RFC 6455.
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    EXPECT_EQ(ws::AcceptFor(key), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    EXPECT_EQ(ws::MakeKey({}), "AAAAAAAAAAAAAAAAAAAAAA==");

    const std::string request =
        ws::HandshakeRequest("127.0.0.1:3000", "/socket.io/?EIO=4&transport=websocket", key, "tavorin/1.0");
    EXPECT_EQ(request,
              "GET /socket.io/?EIO=4&transport=websocket HTTP/1.1\r\nHost: 127.0.0.1:3000\r\n"
              "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\nUser-Agent: tavorin/1.0\r\n\r\n");

    const std::string ok =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
    // The length covers the head with its blank line and leaves out the text frame behind it. A
    // server may send its first frame in the same read, and those bytes belong to the frame
    // reader. The literal is split so that the 2 is not taken into the hex escape.
    EXPECT_EQ(ws::AnswerHeadLength(ok + "\x81\x01"
                                        "2"),
              ok.size());
    // With the last newline missing the head is incomplete, which is reported as 0.
    EXPECT_EQ(ws::AnswerHeadLength(ok.substr(0, ok.size() - 1)), 0u);

    struct Case {
        const char* what;
        std::string head;
        const char* error;  // "" when accepted
    };
    // The refused answer also lacks the upgrade headers but is reported by its status, and the
    // line without a name is reported before the missing headers. The accepted variant has no
    // space after one colon and spaces behind the value, so values are compared trimmed.
    const Case cases[] = {
        {"the usual answer", ok, ""},
        {"names and tokens in any case, lists",
         "HTTP/1.1 101 OK\r\nupgrade: WebSocket\r\nCONNECTION: keep-alive, upgrade\r\n"
         "sec-websocket-accept:s3pPLMBiTxaQ9kYGzzhZRbK+xOo=  \r\n\r\n",
         ""},
        {"refused", "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n",
         "the server answered HTTP 400 instead of switching to the WebSocket"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", "the answer is not HTTP"},
        {"no upgrade",
         "HTTP/1.1 101 OK\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         "the answer does not upgrade to the WebSocket"},
        {"no connection",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n",
         "the answer does not say Connection: Upgrade"},
        {"another key's accept",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: AAAA\r\n\r\n",
         "the answer's Sec-WebSocket-Accept does not match our key"},
        {"compression we did not offer",
         "HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\nSec-WebSocket-Extensions: permessage-deflate\r\n\r\n",
         "the server chose an extension we did not offer"},
        {"a line without a name", "HTTP/1.1 101 OK\r\nUpgrade websocket\r\n\r\n",
         "a header line of the answer has no name"},
    };
    for (const auto& c : cases) EXPECT_EQ(ws::CheckAnswer(c.head, key), c.error) << c.what;
}

}  // namespace
