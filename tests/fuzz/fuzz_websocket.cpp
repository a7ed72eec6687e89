// Random bytes as the server's side of a WebSocket: the frame reader must not
// crash, and what it reads must not depend on how the bytes were cut into
// reads. The same bytes as a handshake answer are checked without crashing.
//
// Input layout: byte 0 picks the size of the pieces the rest is fed in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/websocket.h"

namespace ws = tv::net::ws;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Seen {
    int kind;
    bool text, tooLarge;
    std::string payload;
    std::uint16_t code;
    bool operator==(const Seen&) const = default;
};

// Everything read from `bytes` fed `piece` bytes at a time, and the error.
std::pair<std::vector<Seen>, std::string> Read(std::string_view bytes, std::size_t piece) {
    ws::FrameReader reader(300, 3000);
    std::vector<Seen> seen;
    std::string buffer;
    std::size_t at = 0;
    for (int guard = 0; guard < 1'000'000; ++guard) {
        std::size_t used = 0;
        ws::FrameReader::Item item;
        auto st = reader.Next(buffer, used, item);
        Check(used <= buffer.size());
        if (st == ws::FrameReader::Status::Failed) return {seen, reader.error()};
        if (st == ws::FrameReader::Status::Item) {
            Check(!item.tooLarge || item.payload.empty());
            Check(item.payload.size() <= 300);
            seen.push_back(
                {static_cast<int>(item.kind), item.text, item.tooLarge, std::string(item.payload), item.closeCode});
            buffer.erase(0, used);
            continue;
        }
        buffer.erase(0, used);
        Check(reader.wanted() > buffer.size());
        if (at >= bytes.size()) return {seen, ""};
        buffer.append(bytes.substr(at, piece));
        at += piece;
    }
    std::abort();  // the reader stopped making progress
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 17;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    auto whole = Read(bytes, bytes.size() + 1);
    auto pieces = Read(bytes, piece);
    Check(whole == pieces);
    (void)ws::CheckAnswer(bytes, "dGhlIHNhbXBsZSBub25jZQ==");
    (void)ws::AnswerHeadLength(bytes);
    return 0;
}
