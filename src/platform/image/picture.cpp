/*
 * Holds the process-wide image codec and the picture work that needs none: fitting sizes,
 * shrinking pictures, and reading and writing whole files. Images() returns the codec given to
 * SetImages(), or a fallback that decodes nothing and encodes to empty bytes. Downscale() takes
 * its target size from FitWithin() and averages the source pixels under each target pixel.
 */
#include "platform/image/picture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace tv {

namespace {

class NoCodec : public ImageCodec {
public:
    std::optional<Picture> Decode(const std::vector<uint8_t>&) override {
        log::Line("images: no codec installed");
        return std::nullopt;
    }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
    std::vector<uint8_t> EncodeJpeg(const Picture&, int) override { return {}; }
};

// Not owned: the codec must stay alive while it is set, and setting null brings the fallback back.
ImageCodec* g_codec = nullptr;

}  // namespace

ImageCodec& Images() {
    static NoCodec fallback;
    return g_codec ? *g_codec : fallback;
}

void SetImages(ImageCodec* codec) { g_codec = codec; }

// Never enlarges. For 1920 x 1080 and maxSide 1280 the height is (1080 * 1280 + 960) / 1920 = 720,
// the added half rounding to nearest. 5000 x 2 within 100 would get height 0, which the max lifts
// to 1.
PixelSize FitWithin(int width, int height, int maxSide) {
    if (width <= 0 || height <= 0 || maxSide <= 0) return {0, 0};
    if (width <= maxSide && height <= maxSide) return {width, height};
    // Integer arithmetic: the longer side lands exactly on maxSide.
    if (width >= height)
        return {maxSide, std::max(1, static_cast<int>((static_cast<int64_t>(height) * maxSide + width / 2) / width))};
    return {std::max(1, static_cast<int>((static_cast<int64_t>(width) * maxSide + height / 2) / height)), maxSide};
}

Picture Downscale(const Picture& p, int maxSide) {
    if (!p.valid()) return {};
    const PixelSize to = FitWithin(p.width, p.height, maxSide);
    if (to.width == p.width && to.height == p.height) return p;
    Picture out;
    out.width = to.width;
    out.height = to.height;
    out.rgba.resize(static_cast<size_t>(to.width) * to.height * 4);
    const double sx = static_cast<double>(p.width) / to.width;
    const double sy = static_cast<double>(p.height) / to.height;
    for (int y = 0; y < to.height; ++y) {
        // Each target row covers the source span y0 to y1. From 5 rows to 2, sy is 2.5, so row 0
        // takes source rows 0 and 1 in full and half of row 2.
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < to.width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            // Adding 0.999999 rounds the end up to include a partly covered row; the min stops at
            // the last one.
            for (int yy = static_cast<int>(y0); yy < std::min<int>(p.height, static_cast<int>(y1 + 0.999999)); ++yy) {
                const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
                if (wy <= 0) continue;
                for (int xx = static_cast<int>(x0); xx < std::min<int>(p.width, static_cast<int>(x1 + 0.999999));
                     ++xx) {
                    const double wx = std::min<double>(xx + 1, x1) - std::max<double>(xx, x0);
                    if (wx <= 0) continue;
                    const double w = wx * wy;
                    const uint8_t* px = &p.rgba[(static_cast<size_t>(yy) * p.width + xx) * 4];
                    // Colours weighted by coverage and alpha, so clear pixels do not darken edges.
                    const double a = px[3] * w;
                    acc[0] += px[0] * a;
                    acc[1] += px[1] * a;
                    acc[2] += px[2] * a;
                    acc[3] += a;
                    area += w;
                }
            }
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * to.width + x) * 4];
            // An opaque red pixel beside a clear one of equal area gives acc[3] 255 and area 2:
            // red stays 255 and alpha, 127.5, becomes 128.
            for (int c = 0; c < 3; ++c) o[c] = acc[3] > 0 ? static_cast<uint8_t>(acc[c] / acc[3] + 0.5) : 0;
            o[3] = area > 0 ? static_cast<uint8_t>(acc[3] / area + 0.5) : 0;
        }
    }
    return out;
}

// An empty file gives an empty vector, unlike one that cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the rename brings out a full disk while the old file is still in place.
        if (!out.flush()) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace tv
