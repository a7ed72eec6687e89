// Random frames into the Engine.IO/Socket.IO session: whatever arrives, the
// session must not crash, must end at most once, and every event it delivers
// must survive our own encoding unchanged. Every frame is also parsed by
// nlohmann's parser (behind the shared depth limit), which our indexed
// reader must agree with exactly: in what it accepts, refusals included, in
// the tree it builds, in its dump, and in every value the value readers take
// from it in place.
//
// Input layout: byte 0 picks the starting state (fresh, after the open
// packet, or fully open); the rest is split into frames at 0xFF (never valid
// in UTF-8 text frames). The first byte of each frame advances the clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/json/doc.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/net/engineio.h"

namespace eio = tv::net::eio;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckRoundTrip(const eio::Action& a) {
    eio::Session s;
    eio::Actions out;
    s.Start(0);
    s.OnFrame(R"(0{"sid":"s","pingInterval":25000,"pingTimeout":20000})", 0, out);
    s.OnFrame(R"(40{"sid":"n"})", 0, out);
    out.clear();
    s.OnFrame(eio::EncodeEvent(a.text, a.payload.Tree()), 0, out);
    Check(out.size() == 1 && out[0].kind == eio::Action::Kind::Event);
    Check(out[0].text == a.text);
    Check(out[0].payload.Tree().dump() == a.payload.Tree().dump());
}

// The same values read in place from the text and from the tree.
void CompareValues(const jv::Ref& in, const Json& tree) {
    std::string dump;
    in.AppendDump(dump);
    Check(dump == tree.dump());
    Check(in.Text() == jv::Text(tree));
    Check(in.size() == (tree.is_structured() ? tree.size() : 0));
    if (tree.is_object()) {
        for (auto it = tree.begin(); it != tree.end(); ++it) {
            const std::string& k = it.key();
            Check(jv::Str(in, k) == jv::Str(tree, k));
            Check(jv::Int(in, k) == jv::Int(tree, k));
            Check(jv::Bool(in, k) == jv::Bool(tree, k));
            auto a = jv::Money(in, k), b = jv::Money(tree, k);
            Check(a.has_value() == b.has_value() && (!a || *a == *b));
            Check(jv::Obj(in, k) == jv::Obj(tree, k));
            Check(jv::Arr(in, k) == jv::Arr(tree, k));
            CompareValues(in.Member(k), *it);
        }
        Check(
            !in.Member("\x01"
                       "absent"));
    } else if (tree.is_array()) {
        for (std::size_t i = 0; i < tree.size(); ++i) CompareValues(in.At(i), tree[i]);
        Check(!in.At(tree.size()));
    }
}

jv::Mask FuzzMask(std::string_view k) {
    if (k == "a") return jv::Mask::Stars;
    return k == "b" ? jv::Mask::LastFour : jv::Mask::Keep;
}

void CompareInPlace(std::string_view text, const Json& tree) {
    auto doc = jv::Doc::Parse(std::string(text), eio::kMaxJsonDepth);
    Check(doc.has_value());
    CompareValues(doc->Root(), tree);
    Check(doc->Tree() == tree);
    // Masking reads the same from the text as sent and from the tree's own
    // compact text (copied in runs there, walked here when spaced or escaped).
    std::string fromText, fromTree;
    doc->Root().AppendDump(fromText, FuzzMask);
    jv::Doc::FromJson(tree).Root().AppendDump(fromTree, FuzzMask);
    Check(fromText == fromTree);
}

void CompareWithNlohmann(std::string_view text) {
    // nlohmann takes NUL as the end of the text; ours refuses it.
    if (text.find('\0') != std::string_view::npos) return;
    // nlohmann behind the client-wide depth check: a deeper reference value
    // could not even be compared (dump recurses once per level).
    Json ref = tv::ParseJson(text);
    auto ours = eio::ParseJson(text);
    if (ref.is_discarded()) {
        Check(!ours);
        return;
    }
    Check(ours.has_value());
    Check(ours->dump() == ref.dump());
    Check(ours->type() == ref.type());
    CompareInPlace(text, ref);
}

void Inspect(eio::Session& s, eio::Actions& out, bool wasEnded, int& ends) {
    for (auto& a : out) {
        Check(!wasEnded);
        switch (a.kind) {
            case eio::Action::Kind::Event:
                Check(s.IsOpen());
                Check(a.text != "res" || a.payload.Root().is_object());
                CheckRoundTrip(a);
                // Later frames are parsed into its storage.
                s.Recycle(std::move(a.payload));
                break;
            case eio::Action::Kind::Error:
            case eio::Action::Kind::Close:
                ++ends;
                Check(s.state() == eio::Session::State::Ended);
                break;
            case eio::Action::Kind::Open:
            case eio::Action::Kind::Send: break;
        }
    }
    out.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (tv::log::SetQuiet(true), true);
    (void)quiet;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    eio::ParseUrl(input);

    eio::Session s;
    eio::Actions out;
    double now = 0;
    s.Start(now);
    int start = static_cast<unsigned char>(input[0]) % 3;
    if (start >= 1) s.OnFrame(R"(0{"sid":"s","pingInterval":1000,"pingTimeout":1000})", now, out);
    if (start >= 2) s.OnFrame(R"(40{"sid":"n"})", now, out);
    out.clear();

    int ends = 0;
    std::string_view rest = input.substr(1);
    while (!rest.empty()) {
        auto cut = rest.find('\xff');
        std::string_view chunk = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (!chunk.empty()) {
            now += static_cast<unsigned char>(chunk[0]) * 0.01;
            chunk.remove_prefix(1);
        }
        CompareWithNlohmann(chunk);
        if (chunk.size() > 2) CompareWithNlohmann(chunk.substr(2));
        bool wasEnded = s.state() == eio::Session::State::Ended;
        s.OnFrame(chunk, now, out);
        Inspect(s, out, wasEnded, ends);
        wasEnded = s.state() == eio::Session::State::Ended;
        s.Tick(now, out);
        Inspect(s, out, wasEnded, ends);
    }
    Check(ends <= 1);
    return 0;
}
