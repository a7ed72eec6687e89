#include "platform/json/doc.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// The indexer's steps are written as lambdas over its locals; inlined, the
// locals stay in registers for the whole loop.
#define TV_INLINE __attribute__((always_inline))

namespace jv {
namespace {

using Type = Ref::Type;

enum Flags : std::uint8_t {
    kEscaped = 1,    // a string with backslash escapes
    kPlainInt = 2,   // an integer whose text is what the tree prints
    kDupKeys = 4,    // an object with a repeated key
    kTrue = 8,       // the literal true
    kPlainDec = 16,  // a decimal fraction whose text is what the tree prints
    kKey = 32,       // a string that is an object's key
    kClean = 64,     // an object or array whose text is exactly the tree's dump
};

// Whether the tree prints this number exactly as written: a fraction of at
// most 15 significant digits (a double holds those exactly, so its shortest
// form is the text itself) without trailing zeros, in the range the tree
// writes without an exponent. Server numbers are mostly of this kind, and
// need neither converting nor formatting then.
bool IsPlainDecimal(std::string_view t) {
    std::size_t i = t.front() == '-' ? 1 : 0;
    std::size_t dot = t.find('.');
    if (dot == std::string_view::npos || t.back() == '0' || t.size() - i > 16) return false;
    if (t.find_first_of("eE") != std::string_view::npos) return false;
    if (t[i] != '0') return true;  // 1 to 15 digits before the point
    // 0.000ddd is as far as the tree goes before writing 1e-05.
    std::size_t zeros = 0;
    while (dot + 1 + zeros < t.size() && t[dot + 1 + zeros] == '0') ++zeros;
    return zeros <= 3;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

unsigned Hex4(const char* p) {
    unsigned cp = 0;
    for (int i = 0; i < 4; ++i) cp = cp * 16 + static_cast<unsigned>(Hex(p[i]));
    return cp;
}

void AppendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The content of a string whose escapes were checked when it was indexed.
void Unescape(std::string_view in, std::string& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        char e = in[++i];
        switch (e) {
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = Hex4(in.data() + i + 1);
                i += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low = Hex4(in.data() + i + 3);
                    i += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            default: out += e; break;  // " \ /
        }
    }
}

// As the tree's dump writes a string: quotes, backslashes and control
// characters escaped, everything else (UTF-8 included) as it is.
void AppendQuoted(std::string& out, std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A number that is not a plain integer, as the tree holds it.
double NumberValue(std::string_view text) {
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range) d = std::strtod(std::string(text).c_str(), nullptr);
    return d;
}

Json NumberJson(std::string_view text, std::uint8_t flags) {
    if (flags & kPlainInt) {
        if (text.front() == '-') {
            std::int64_t v = 0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            return v;
        }
        std::uint64_t v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    }
    // Integers beyond 64 bits and "-0" are held as the tree holds them.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        if (text == "-0") return std::int64_t{0};
    }
    return NumberValue(text);
}

}  // namespace

// Checks a JSON text and lays out its index in one pass. Refuses what the
// tree parser refuses, with the same limits.
class Indexer {
public:
    Indexer(Doc& doc, int maxDepth) : doc_(doc), maxDepth_(maxDepth < 0 ? 0 : static_cast<std::size_t>(maxDepth)) {}

    // One loop over the text with everything it needs in locals: an explicit
    // stack of the containers open (no recursion, any depth the caller
    // allows), the index written in place into storage kept from earlier
    // documents.
    bool Run() {
        auto& storage = doc_.nodes_;
        // Small frames have few values; a guess saves most regrowth.
        const std::size_t guess = doc_.text_.size() / 8 + 4;
        if (storage.size() < guess) storage.resize(std::max(guess, storage.capacity()));
        Node* nodes = storage.data();
        auto cap = static_cast<std::uint32_t>(storage.size());
        std::uint32_t count = 0;
        std::uint32_t dirty = 0;  // parts seen so far whose dump differs from their text
        const char* const begin = doc_.text_.data();
        const char* const end = begin + doc_.text_.size();
        const char* p = begin;
        std::vector<Open>& open = OpenStack();
        open.clear();

        auto offset = [begin](const char* at) TV_INLINE { return static_cast<std::uint32_t>(at - begin); };
        auto room = [&]() TV_INLINE {
            if (count == cap) {
                storage.resize(storage.size() * 2 + 16);
                nodes = storage.data();
                cap = static_cast<std::uint32_t>(storage.size());
            }
        };
        auto leaf = [&](Type t, const char* from, std::uint8_t flags) TV_INLINE {
            room();
            nodes[count] = Node(offset(from), offset(p), count + 1, static_cast<std::uint8_t>(t), flags);
            ++count;
        };
        // Compact text has no space at all: one look decides.
        auto skipSpace = [&]() TV_INLINE {
            if (p < end && static_cast<unsigned char>(*p) <= ' ' && IsSpace(*p)) {
                ++dirty;
                do ++p;
                while (p < end && IsSpace(*p));
            }
        };
        auto openContainer = [&](Type t) TV_INLINE {
            if (open.size() + 1 > maxDepth_) return false;
            room();
            nodes[count] = Node(offset(p), 0, 0, static_cast<std::uint8_t>(t), 0);
            open.push_back({count, dirty, 0});
            ++count;
            ++p;
            skipSpace();
            return true;
        };
        // A container none of whose parts differs from the dump is marked
        // clean: its dump is then a copy of its text.
        auto closeContainer = [&]() TV_INLINE {
            const Open& o = open.back();
            Node& n = nodes[o.node];
            ++p;
            n.end = offset(p);
            n.next = count;
            if (dirty == o.dirtyAtOpen) n.flags |= kClean;
            open.pop_back();
        };
        auto string = [&](std::uint8_t flags) TV_INLINE {
            const char* from = p;
            const char* q = FindSpecial(p + 1, end);
            if (q == end) return false;
            if (*q != '"') {
                // Escapes, UTF-8 or a control byte: the slow road.
                Scan rest = StringRest(q, end);
                if (!rest.end) return false;
                q = rest.end;
                if (rest.flags) {
                    flags |= rest.flags;
                    ++dirty;
                }
            } else {
                ++q;
            }
            p = q;
            leaf(Type::String, from, flags);
            return true;
        };
        auto literal = [&](std::string_view word, Type t, std::uint8_t flags) TV_INLINE {
            if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) {
                return false;
            }
            const char* from = p;
            p += word.size();
            leaf(t, from, flags);
            return true;
        };
        auto number = [&]() TV_INLINE {
            const char* from = p;
            Scan n = ScanNumber(p, end);
            if (!n.end) return false;
            p = n.end;
            dirty += n.dirty;
            leaf(Type::Number, from, n.flags);
            return true;
        };

        skipSpace();
    value:
        if (p == end) return Done(false, count);
        switch (*p) {
            case '{':
                if (!openContainer(Type::Object)) return Done(false, count);
                if (p < end && *p == '}') {
                    closeContainer();
                    goto after;
                }
                goto key;
            case '[':
                if (!openContainer(Type::Array)) return Done(false, count);
                if (p < end && *p == ']') {
                    closeContainer();
                    goto after;
                }
                goto value;
            case '"':
                if (!string(0)) return Done(false, count);
                goto after;
            case 't':
                if (!literal("true", Type::Bool, kTrue)) return Done(false, count);
                goto after;
            case 'f':
                if (!literal("false", Type::Bool, 0)) return Done(false, count);
                goto after;
            case 'n':
                if (!literal("null", Type::Null, 0)) return Done(false, count);
                goto after;
            default:
                if (!number()) return Done(false, count);
                goto after;
        }

    key:
        if (p == end || *p != '"') return Done(false, count);
        {
            const std::uint32_t k = count;
            if (!string(kKey)) return Done(false, count);
            // A cheap screen for repeated keys: a bit per (length, first and
            // last byte); only a hit is looked at closely.
            const Node& kn = nodes[k];
            const std::uint32_t len = kn.end - kn.begin;
            const unsigned bit = (len * 7u + static_cast<unsigned char>(begin[kn.begin + 1]) * 3u +
                                  static_cast<unsigned char>(begin[kn.end - 2])) &
                                 63u;
            Open& o = open.back();
            if ((o.seen >> bit) & 1u) {
                Node& object = nodes[o.node];
                if (!(object.flags & kDupKeys) && Repeated(nodes, o.node, k)) {
                    object.flags |= kDupKeys;
                    ++dirty;
                }
            }
            o.seen |= std::uint64_t{1} << bit;
        }
        skipSpace();
        if (p == end || *p != ':') return Done(false, count);
        ++p;
        skipSpace();
        goto value;

    after:
        skipSpace();
        if (open.empty()) return Done(p == end, count);
        if (p == end) return Done(false, count);
        if (nodes[open.back().node].type == static_cast<std::uint8_t>(Type::Object)) {
            if (*p == ',') {
                ++p;
                skipSpace();
                goto key;
            }
            if (*p != '}') return Done(false, count);
        } else {
            if (*p == ',') {
                ++p;
                skipSpace();
                goto value;
            }
            if (*p != ']') return Done(false, count);
        }
        closeContainer();
        goto after;
    }

private:
    using Node = Doc::Node;
    struct Open {
        std::uint32_t node;
        std::uint32_t dirtyAtOpen;
        std::uint64_t seen;  // objects: the repeated-key screen
    };

    // Reused from document to document: no allocation once it has grown.
    static std::vector<Open>& OpenStack() {
        thread_local std::vector<Open> stack;
        return stack;
    }

    bool Done(bool ok, std::uint32_t count) {
        doc_.nodes_.resize(count);
        return ok;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    static bool Plain(unsigned char b) { return b >= 0x20 && b < 0x80 && b != '"' && b != '\\'; }

    // The first byte inside a string that needs a closer look (a quote, a
    // backslash, a control or non-ASCII byte), eight bytes at a time; `end`
    // when there is none.
    static TV_INLINE const char* FindSpecial(const char* p, const char* end) {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
            auto zeroByte = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
            while (end - p >= 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                // A flag may also show above a flagged byte (the borrow runs
                // upwards); the lowest is always a byte that needs the look.
                std::uint64_t special = zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\')) |
                                        ((w - ones * 0x20) & ~w & highs) | (w & highs);
                if (special) return p + (std::countr_zero(special) >> 3);
                p += 8;
            }
        }
        while (p < end && Plain(static_cast<unsigned char>(*p))) ++p;
        return p;
    }

    // Where a scan ended (nullptr: not valid), the flags it found and
    // whether what it read dumps differently from its text.
    struct Scan {
        const char* end;
        std::uint8_t flags = 0;
        std::uint32_t dirty = 0;
    };

    // The rest of a string from its first byte that is not plain: one past
    // its closing quote, kEscaped when it has escapes.
    static Scan StringRest(const char* p, const char* end) {
        Scan out{nullptr};
        for (;;) {
            p = FindSpecial(p, end);
            if (p == end) return out;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                out.end = p + 1;
                return out;
            }
            if (c < 0x20) return out;
            if (c >= 0x80) {
                p = SkipUtf8(p, end);
            } else {
                out.flags = kEscaped;
                p = SkipEscape(p, end);
            }
            if (!p) return out;
        }
    }

    // One UTF-8 sequence starting at p (a byte >= 0x80), as RFC 3629 allows
    // it: no overlong forms, no surrogates, nothing above U+10FFFF.
    static const char* SkipUtf8(const char* p, const char* end) {
        auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
        auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
        unsigned char c = byte(0);
        std::ptrdiff_t left = end - p;
        if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !in(byte(1), 0x80, 0xBF)) return nullptr;
            return p + 2;
        }
        if (in(c, 0xE0, 0xEF)) {
            unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF)) return nullptr;
            return p + 3;
        }
        if (in(c, 0xF0, 0xF4)) {
            unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF) || !in(byte(3), 0x80, 0xBF)) {
                return nullptr;
            }
            return p + 4;
        }
        return nullptr;
    }

    static bool Hex4At(const char* p, const char* end, unsigned& cp) {
        if (end - p < 4) return false;
        for (int i = 0; i < 4; ++i)
            if (Hex(p[i]) < 0) return false;
        cp = Hex4(p);
        return true;
    }

    // One escape starting at its backslash.
    static const char* SkipEscape(const char* p, const char* end) {
        ++p;
        if (p == end) return nullptr;
        switch (*p++) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't': return p;
            case 'u': {
                unsigned cp;
                if (!Hex4At(p, end, cp)) return nullptr;
                p += 4;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return nullptr;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low;
                    if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return nullptr;
                    p += 2;
                    if (!Hex4At(p, end, low) || low < 0xDC00 || low > 0xDFFF) return nullptr;
                    p += 4;
                }
                return p;
            }
            default: return nullptr;
        }
    }

    // A number starting at p: one past it, or nullptr when it is not one.
    static TV_INLINE Scan ScanNumber(const char* p, const char* end) {
        const Scan fail{nullptr};
        const char* start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (p == end) return fail;
        const char* intStart = p;
        if (*p == '0') {
            ++p;
        } else if (Digit(*p)) {
            do ++p;
            while (p < end && Digit(*p));
        } else {
            return fail;
        }
        const auto intDigits = static_cast<std::size_t>(p - intStart);
        auto digits = [&] {
            const char* d = p;
            while (p < end && Digit(*p)) ++p;
            return p > d;
        };
        bool integral = true;
        if (p < end && *p == '.') {
            ++p;
            if (!digits()) return fail;
            integral = false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (!digits()) return fail;
            integral = false;
        }
        if (integral) {
            if (negative && intDigits == 1 && *intStart == '0') {
                // "-0" is the integer 0 to the tree, printed without its sign.
                return {p, 0, 1};
            }
            // The text has no leading zeros, so its digits tell whether it
            // fits 64 bits; only the longest need comparing.
            const std::string_view ds(intStart, intDigits);
            const bool fits = negative ? (intDigits < 19 || (intDigits == 19 && ds <= "9223372036854775808"))
                                       : (intDigits < 20 || (intDigits == 20 && ds <= "18446744073709551615"));
            if (fits) return {p, kPlainInt};
        }
        const std::string_view text(start, static_cast<std::size_t>(p - start));
        if (!integral && IsPlainDecimal(text)) return {p, kPlainDec};
        // Beyond a double is refused, as the tree parser refuses it.
        if (!std::isfinite(NumberValue(text))) return fail;
        return {p, 0, 1};
    }

    // Whether the key at `key` already occurs among the object's members.
    bool Repeated(const Node* nodes, std::uint32_t object, std::uint32_t key) const {
        const char* text = doc_.text_.data();
        auto raw = [&](std::uint32_t i) {
            const Node& n = nodes[i];
            return std::string_view(text + n.begin + 1, n.end - n.begin - 2);
        };
        auto escaped = [&](std::uint32_t i) { return (nodes[i].flags & kEscaped) != 0; };
        auto decoded = [&](std::uint32_t i) {
            std::string out;
            if (escaped(i)) {
                Unescape(raw(i), out);
            } else {
                out = raw(i);
            }
            return out;
        };
        const std::string name = escaped(key) ? decoded(key) : std::string();
        for (std::uint32_t k = object + 1; k < key; k = nodes[k + 1].next) {
            if (!escaped(key) && !escaped(k)) {
                if (raw(k) == raw(key)) return true;
            } else if (decoded(k) == (escaped(key) ? name : std::string(raw(key)))) {
                return true;
            }
        }
        return false;
    }

    Doc& doc_;
    std::size_t maxDepth_;
};

// ---- Doc ---------------------------------------------------------------------

Doc::Doc() : text_("null"), nodes_{{0, 4, 1, static_cast<std::uint8_t>(Type::Null), 0}} {}
Doc::Doc(Doc&&) noexcept = default;
Doc& Doc::operator=(Doc&&) noexcept = default;
Doc::~Doc() = default;

std::optional<Doc> Doc::Parse(std::string text, int maxDepth) {
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    Doc d;
    d.text_ = std::move(text);
    d.nodes_.clear();
    if (!Indexer(d, maxDepth).Run()) return std::nullopt;
    return d;
}

bool Doc::Assign(std::string_view text, int maxDepth) {
    tree_.reset();
    maskFree_ = kNoNode;
    maskFreeFor_ = nullptr;
    root_ = 0;
    nodes_.clear();
    if (text.size() < std::numeric_limits<std::uint32_t>::max()) {
        text_.assign(text);
        if (Indexer(*this, maxDepth).Run()) return true;
    }
    text_ = "null";
    nodes_.assign(1, Node{0, 4, 1, static_cast<std::uint8_t>(Type::Null), 0});
    return false;
}

Doc Doc::FromJson(const Json& j) {
    auto d = Parse(j.dump(-1, ' ', false, Json::error_handler_t::replace), std::numeric_limits<int>::max());
    return d ? std::move(*d) : Doc();
}

void Doc::SetRoot(Ref r) {
    if (r.doc_ != this) return;
    root_ = r.index_;
    tree_.reset();
}

const Json& Doc::Tree() const {
    if (!tree_) tree_ = std::make_unique<Json>(Root().ToJson());
    return *tree_;
}

// ---- Ref ---------------------------------------------------------------------

Type Ref::type() const { return doc_ ? static_cast<Type>(doc_->nodes_[index_].type) : Type::Absent; }

Ref Ref::Member(std::string_view key) const {
    if (type() != Type::Object) return {};
    const auto& nodes = doc_->nodes_;
    const auto& self = nodes[index_];
    const bool last = self.flags & kDupKeys;  // a repeated key reads as its last value
    Ref found;
    std::string decoded;
    for (std::uint32_t k = index_ + 1; k < self.next; k = nodes[k + 1].next) {
        const auto& kn = nodes[k];
        std::string_view name(doc_->text_.data() + kn.begin + 1, kn.end - kn.begin - 2);
        if (kn.flags & kEscaped) {
            decoded.clear();
            Unescape(name, decoded);
            name = decoded;
        }
        if (name == key) {
            found = Ref(doc_, k + 1);
            if (!last) break;
        }
    }
    return found;
}

std::size_t Ref::size() const {
    Type t = type();
    if (t == Type::Array) {
        std::size_t n = 0;
        for (std::uint32_t i = index_ + 1; i < doc_->nodes_[index_].next; i = doc_->nodes_[i].next) ++n;
        return n;
    }
    if (t == Type::Object) {
        if (doc_->nodes_[index_].flags & kDupKeys) return ToJson().size();
        std::size_t n = 0;
        for (std::uint32_t k = index_ + 1; k < doc_->nodes_[index_].next; k = doc_->nodes_[k + 1].next) ++n;
        return n;
    }
    return 0;
}

Ref Ref::At(std::size_t index) const {
    if (type() != Type::Array) return {};
    const auto& nodes = doc_->nodes_;
    std::size_t n = 0;
    for (std::uint32_t i = index_ + 1; i < nodes[index_].next; i = nodes[i].next, ++n)
        if (n == index) return Ref(doc_, i);
    return {};
}

std::string_view Ref::Raw() const {
    if (!doc_) return {};
    const auto& n = doc_->nodes_[index_];
    return std::string_view(doc_->text_).substr(n.begin, n.end - n.begin);
}

std::string Ref::String() const {
    if (type() != Type::String) return {};
    const auto& n = doc_->nodes_[index_];
    std::string_view content(doc_->text_.data() + n.begin + 1, n.end - n.begin - 2);
    if (!(n.flags & kEscaped)) return std::string(content);
    std::string out;
    Unescape(content, out);
    return out;
}

namespace {
std::string TrimQuotesOf(std::string s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == '"') ++b;
    while (e > b && s[e - 1] == '"') --e;
    if (b == 0 && e == s.size()) return s;
    return s.substr(b, e - b);
}
}  // namespace

std::string Ref::Text() const {
    switch (type()) {
        case Type::Absent: return {};
        case Type::String: return TrimQuotesOf(String());
        case Type::Null: return "null";
        case Type::Bool: return (doc_->nodes_[index_].flags & kTrue) ? "true" : "false";
        case Type::Number:
            if (doc_->nodes_[index_].flags & (kPlainInt | kPlainDec)) return std::string(Raw());
            return NumberJson(Raw(), 0).dump();
        case Type::Object:
        case Type::Array: {
            std::string out;
            AppendDump(out);
            return TrimQuotesOf(std::move(out));
        }
    }
    return {};
}

std::string_view Ref::TextView(std::string& scratch) const {
    const Type t = type();
    if (t == Type::Absent) return {};
    const auto& n = doc_->nodes_[index_];
    switch (t) {
        case Type::String:
            // Without escapes no quote can stand inside, so none is trimmed.
            if (!(n.flags & kEscaped)) return Raw().substr(1, n.end - n.begin - 2);
            break;
        case Type::Number:
            if (n.flags & (kPlainInt | kPlainDec)) return Raw();
            break;
        case Type::Bool: return (n.flags & kTrue) ? "true" : "false";
        case Type::Null: return "null";
        default: break;
    }
    scratch = Text();
    return scratch;
}

Json Ref::ToJson() const {
    switch (type()) {
        case Type::Absent:
        case Type::Null: return nullptr;
        case Type::Bool: return (doc_->nodes_[index_].flags & kTrue) != 0;
        case Type::Number: return NumberJson(Raw(), doc_->nodes_[index_].flags);
        case Type::String: return String();
        case Type::Array: {
            Json out = Json::array();
            auto& items = out.get_ref<Json::array_t&>();
            const auto& nodes = doc_->nodes_;
            for (std::uint32_t i = index_ + 1; i < nodes[index_].next; i = nodes[i].next)
                items.push_back(Ref(doc_, i).ToJson());
            return out;
        }
        case Type::Object: {
            Json out = Json::object();
            auto& members = out.get_ref<Json::object_t&>();
            const auto& nodes = doc_->nodes_;
            const bool dup = nodes[index_].flags & kDupKeys;
            for (std::uint32_t k = index_ + 1; k < nodes[index_].next; k = nodes[k + 1].next) {
                std::string key = Ref(doc_, k).String();
                Json value = Ref(doc_, k + 1).ToJson();
                if (dup) {
                    auto it = members.find(key);
                    if (it != members.end()) {
                        it->second = std::move(value);
                        continue;
                    }
                }
                members.emplace_back(std::move(key), std::move(value));
            }
            return out;
        }
    }
    return nullptr;
}

namespace {

std::string LastFour(const std::string& s) {
    return s.size() <= 4 ? s : std::string(s.size() - 4, '*') + s.substr(s.size() - 4);
}

void MaskTree(Json& j, MaskFn mask) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            Mask m = mask(it.key());
            if (m == Mask::Stars && !(it->is_string() && it->get_ref<const std::string&>().empty())) {
                *it = "***";
            } else if (m == Mask::LastFour && (it->is_string() || it->is_number())) {
                *it = LastFour(it->is_string() ? TrimQuotesOf(it->get<std::string>()) : TrimQuotesOf(it->dump()));
            } else {
                MaskTree(*it, mask);
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) MaskTree(e, mask);
    }
}

// Writes a masked member's value; false when the value is shown as it is.
bool AppendMasked(std::string& out, Mask m, const Ref& v) {
    if (m == Mask::Stars) {
        if (v.is_string() && v.Raw().size() == 2) return false;
        out += "\"***\"";
        return true;
    }
    if (m == Mask::LastFour && (v.is_string() || v.type() == Ref::Type::Number)) {
        std::string shown = LastFour(v.Text());
        bool ascii = true;
        for (char c : shown) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // Cut UTF-8 is written as the tree writes it, with replacement marks.
        if (ascii) {
            AppendQuoted(out, shown);
        } else {
            out += Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        return true;
    }
    return false;
}

}  // namespace

void Ref::AppendDump(std::string& out, MaskFn mask) const {
    const Type t = type();
    if (t == Type::Absent) {
        out += "null";
        return;
    }
    const auto& nodes = doc_->nodes_;
    const auto& n = nodes[index_];
    if (n.flags & kClean) {
        // One pass over the keys inside; the text is copied in runs broken
        // only where a member is masked. A subtree found to need no mask is
        // remembered, so a dump of a part of it (the data after its
        // envelope) is a copy straight away.
        const char* text = doc_->text_.data();
        std::uint32_t run = n.begin;
        const bool knownFree = doc_->maskFreeFor_ == mask && doc_->maskFree_ <= index_ &&
                               doc_->maskFree_ < nodes.size() && n.next <= nodes[doc_->maskFree_].next;
        if (mask && !knownFree) {
            bool masked = false;
            for (std::uint32_t i = index_ + 1; i < n.next;) {
                const auto& k = nodes[i];
                if (k.flags & kKey) {
                    Mask m = mask(std::string_view(text + k.begin + 1, k.end - k.begin - 2));
                    if (m != Mask::Keep) {
                        const auto& v = nodes[i + 1];
                        std::size_t before = out.size();
                        out.append(text + run, v.begin - run);
                        if (AppendMasked(out, m, Ref(doc_, i + 1))) {
                            masked = true;
                            run = v.end;
                            i = v.next;
                            continue;
                        }
                        out.resize(before);
                    }
                }
                ++i;
            }
            if (!masked) {
                doc_->maskFree_ = index_;
                doc_->maskFreeFor_ = mask;
            }
        }
        out.append(text + run, n.end - run);
        return;
    }
    switch (t) {
        case Type::Absent: break;
        case Type::Null:
        case Type::Bool: out += Raw(); return;
        case Type::Number:
            if (n.flags & (kPlainInt | kPlainDec)) {
                out += Raw();
            } else {
                out += NumberJson(Raw(), n.flags).dump();
            }
            return;
        case Type::String:
            // Text without escapes is already what the dump writes.
            if (n.flags & kEscaped) {
                AppendQuoted(out, String());
            } else {
                out += Raw();
            }
            return;
        case Type::Array: {
            out += '[';
            bool first = true;
            for (std::uint32_t i = index_ + 1; i < n.next; i = nodes[i].next) {
                if (!first) out += ',';
                first = false;
                Ref(doc_, i).AppendDump(out, mask);
            }
            out += ']';
            return;
        }
        case Type::Object: {
            if (n.flags & kDupKeys) {
                Json tree = ToJson();
                if (mask) MaskTree(tree, mask);
                out += tree.dump(-1, ' ', false, Json::error_handler_t::replace);
                return;
            }
            out += '{';
            bool first = true;
            for (std::uint32_t k = index_ + 1; k < n.next; k = nodes[k + 1].next) {
                if (!first) out += ',';
                first = false;
                Ref key(doc_, k);
                key.AppendDump(out);
                out += ':';
                Ref value(doc_, k + 1);
                if (mask) {
                    Mask m = nodes[k].flags & kEscaped ? mask(key.String())
                                                       : mask(key.Raw().substr(1, key.Raw().size() - 2));
                    if (m != Mask::Keep && AppendMasked(out, m, value)) continue;
                }
                value.AppendDump(out, mask);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace jv

#undef TV_INLINE
