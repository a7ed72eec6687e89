#pragma once
// A parsed JSON text kept as the text itself plus a flat index of its values,
// for what the server sends on every event: checking and indexing a frame is
// one pass over its bytes with no allocation per value, and a value is only
// decoded when someone reads it (jv::Str and friends take a Ref as they take
// a Json). A tree is built only on demand, for code that wants one.
//
// It accepts exactly what the tree parser accepts (RFC 8259 text, UTF-8,
// numbers that fit a double, at most kMaxDepth levels), and reads the same
// values: a repeated key keeps its first place and takes the last value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace jv {

// The client-wide nesting limit (tv::kMaxJsonDepth): anything deeper is
// refused before anything is built.
inline constexpr int kMaxDepth = tv::kMaxJsonDepth;

class Doc;

// How a member shows in a log dump, by its key: as it is, as "***" (unless it
// is ""), or, a text or number, by its last four characters with the rest as
// '*'. Anything else under a masked key is shown as it is.
enum class Mask : std::uint8_t { Keep, Stars, LastFour };
using MaskFn = Mask (*)(std::string_view key);

// One value inside a Doc, or absent. Valid while its Doc is alive and not
// moved.
class Ref {
public:
    enum class Type : std::uint8_t { Absent, Null, Bool, Number, String, Object, Array };

    Ref() = default;
    Type type() const;
    explicit operator bool() const { return doc_ != nullptr; }
    bool is_null() const { return type() == Type::Null; }
    bool is_string() const { return type() == Type::String; }
    bool is_object() const { return type() == Type::Object; }
    bool is_array() const { return type() == Type::Array; }

    // Absent when this is not an object or has no such member.
    Ref Member(std::string_view key) const;
    // Members of an object (each key once), elements of an array.
    std::size_t size() const;
    // An array's element; absent past the end or when not an array.
    Ref At(std::size_t index) const;

    // The value's JSON text as it arrived.
    std::string_view Raw() const;
    // A string's content with escapes decoded; empty for other values.
    std::string String() const;
    // The value-reading rule's text: JSON text with surrounding double quotes
    // removed (a string gives its content, a number or bool its literal as the
    // tree would print it, an object or array its compact dump).
    std::string Text() const;
    // The same text, pointing into the document when it stands there as it
    // is (a string without escapes, a number as the tree prints it, a
    // literal), else built in `scratch`.
    std::string_view TextView(std::string& scratch) const;
    // The value as a tree (null when absent).
    Json ToJson() const;
    // Appends the compact dump the tree would give, members masked as `mask`
    // says of their keys.
    void AppendDump(std::string& out, MaskFn mask = nullptr) const;

private:
    friend class Doc;
    friend class Indexer;
    Ref(const Doc* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    const Doc* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

class Doc {
public:
    Doc();  // the document "null"
    Doc(Doc&&) noexcept;
    Doc& operator=(Doc&&) noexcept;
    ~Doc();

    // nullopt when the text is not one JSON value (or nests deeper).
    static std::optional<Doc> Parse(std::string text, int maxDepth = kMaxDepth);
    static Doc FromJson(const Json& j);
    // Parses into this document, reusing its storage (documents parsed one
    // after another, as frames are). False, and the document is "null", when
    // the text is not one JSON value.
    bool Assign(std::string_view text, int maxDepth = kMaxDepth);
    // Bytes this document holds on to.
    std::size_t Capacity() const { return text_.capacity() + nodes_.capacity() * sizeof(Node); }

    Ref Root() const { return Ref(this, root_); }
    operator Ref() const { return Root(); }  // NOLINT: a document reads as its root
    // Makes a value of this document its root (a frame's event argument).
    void SetRoot(Ref r);
    // The root as a tree, built on first use and kept.
    const Json& Tree() const;
    std::string_view text() const { return text_; }

private:
    friend class Ref;
    struct Node {
        // Left unset: the indexer writes every node it makes, and storage
        // kept from earlier documents is not cleared for it.
        Node() {}  // NOLINT
        Node(std::uint32_t b, std::uint32_t e, std::uint32_t n, std::uint8_t t, std::uint8_t f)
            : begin(b), end(e), next(n), type(t), flags(f) {}
        std::uint32_t begin;  // first byte of the value in text_
        std::uint32_t end;    // one past its last byte
        std::uint32_t next;   // the node after this value and everything inside it
        std::uint8_t type;    // Ref::Type
        std::uint8_t flags;
    };
    friend class Indexer;

    static constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

    std::string text_;
    std::vector<Node> nodes_;
    std::uint32_t root_ = 0;
    mutable std::unique_ptr<Json> tree_;
    // The last container a masked dump found nothing to mask in, and the
    // mask: anything inside it dumps as its text under that mask.
    mutable std::uint32_t maskFree_ = kNoNode;
    mutable MaskFn maskFreeFor_ = nullptr;
};

}  // namespace jv
