/*
 * Reads just enough of an SVG's text to learn the size it declares, and rewrites that declaration
 * without parsing the rest. Both public functions go through RootTag, which yields the root tag's
 * attributes as views into the caller's text plus byte offsets. NaturalSize turns those values
 * into numbers; SizedTo calls it first, then uses the offsets to copy the text around the
 * attributes it replaces.
 */
#include "platform/render/svg_size.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tv::svg {

namespace {

struct Attr {
    std::string_view name, value;
    size_t begin = 0, end = 0;  // the whole `name="value"` within the text
};

// The root <svg ...> tag: where its attributes start and end, and them.
bool RootTag(std::string_view t, size_t& open, size_t& close, std::vector<Attr>& attrs) {
    size_t at = 0;
    for (;;) {
        at = t.find("<svg", at);
        if (at == std::string_view::npos) return false;
        // The character after "<svg" must end the tag name, so a longer name such as "<svgfoo" is
        // passed over and the search goes on behind it.
        const char next = at + 4 < t.size() ? t[at + 4] : '\0';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/') break;
        at += 4;
    }
    open = at + 4;
    size_t i = open;
    attrs.clear();
    while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
        if (i >= t.size()) return false;
        // Stopping at '/' as well as '>' makes close point before a self-closing slash, so
        // attributes inserted there stay inside the tag.
        if (t[i] == '>' || t[i] == '/') {
            close = i;
            return true;
        }
        const size_t nameStart = i;
        while (i < t.size() && t[i] != '=' && t[i] != ' ' && t[i] != '>' && t[i] != '/') ++i;
        Attr a;
        a.begin = nameStart;
        a.name = t.substr(nameStart, i - nameStart);
        while (i < t.size() && t[i] == ' ') ++i;
        if (i < t.size() && t[i] == '=') {
            ++i;
            while (i < t.size() && t[i] == ' ') ++i;
            if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) return false;
            const char q = t[i++];
            const size_t v = i;
            while (i < t.size() && t[i] != q) ++i;
            if (i >= t.size()) return false;
            a.value = t.substr(v, i - v);
            ++i;
        }
        a.end = i;
        if (a.name.empty()) return false;
        attrs.push_back(a);
    }
    return false;
}

const Attr* Find(const std::vector<Attr>& attrs, std::string_view name) {
    for (const Attr& a : attrs)
        if (a.name == name) return &a;
    return nullptr;
}

// A length in pixels: a number, optionally followed by "px".
bool Pixels(std::string_view v, float& out) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    // "24px" becomes "24", while "24mm" keeps its unit and is refused below because strtof stops
    // at the 'm'.
    if (v.size() >= 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    if (v.empty()) return false;
    std::string s(v);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && out > 0;
}

bool ViewBox(std::string_view v, float box[4]) {
    std::string s(v);
    for (char& c : s)
        if (c == ',') c = ' ';
    return std::sscanf(s.c_str(), "%f %f %f %f", &box[0], &box[1], &box[2], &box[3]) == 4 && box[2] > 0 && box[3] > 0 &&
           std::isfinite(box[2]) && std::isfinite(box[3]);
}

}  // namespace

bool NaturalSize(std::string_view text, float& w, float& h) {
    size_t open = 0, close = 0;
    std::vector<Attr> attrs;
    if (!RootTag(text, open, close, attrs)) return false;
    const Attr* aw = Find(attrs, "width");
    const Attr* ah = Find(attrs, "height");
    const Attr* vb = Find(attrs, "viewBox");
    float box[4];
    const bool haveBox = vb && ViewBox(vb->value, box);
    // The viewBox stands in only for an attribute that is absent. One that is present but
    // unreadable, such as width="100%", makes the whole call fail.
    bool okW = aw ? Pixels(aw->value, w) : haveBox && (w = box[2], true);
    bool okH = ah ? Pixels(ah->value, h) : haveBox && (h = box[3], true);
    return okW && okH;
}

std::string SizedTo(std::string_view text, int w, int h) {
    size_t open = 0, close = 0;
    std::vector<Attr> attrs;
    if (w <= 0 || h <= 0 || !RootTag(text, open, close, attrs)) return {};
    float nw = 0, nh = 0;
    // A readable natural size is required even when a viewBox exists, since it supplies the
    // coordinate range when none does: width="40px" height="20" gives "0 0 40 20".
    if (!NaturalSize(text, nw, nh)) return {};
    const Attr* vb = Find(attrs, "viewBox");
    float box[4];
    std::string viewBox;
    if (vb && ViewBox(vb->value, box)) {
        viewBox = std::string(vb->value);
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "0 0 %g %g", nw, nh);
        viewBox = buf;
    }
    std::string out(text.substr(0, open));
    size_t at = open;
    for (const Attr& a : attrs) {
        // Copies what lies between the attributes, so the original spacing survives and only the
        // four replaced attributes drop out.
        out.append(text.substr(at, a.begin - at));
        if (a.name != "width" && a.name != "height" && a.name != "viewBox" && a.name != "preserveAspectRatio")
            out.append(text.substr(a.begin, a.end - a.begin));
        at = a.end;
    }
    out.append(text.substr(at, close - at));
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + viewBox +
           "\" preserveAspectRatio=\"none\"";
    // Starts at the closing '>' or '/', so everything after the new attributes is carried over
    // byte for byte.
    out.append(text.substr(close));
    return out;
}

}  // namespace tv::svg
