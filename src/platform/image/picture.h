#pragma once
// Pictures in memory (8-bit RGBA, rows top to bottom) and the codec seam that
// turns files into them and back. The app installs the SDL_image backend;
// without one every call fails with a log line, and tests install a fake.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    bool valid() const { return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4; }
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size of a w x h picture scaled down so that neither side exceeds
// maxSide, keeping its proportions (never below 1 pixel). A picture that fits
// keeps its size.
PixelSize FitWithin(int width, int height, int maxSide);

// `p` scaled down to FitWithin(maxSide) by averaging the source pixels each
// target pixel covers (no aliasing on large reductions); a picture that fits
// comes back unchanged.
Picture Downscale(const Picture& p, int maxSide);

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // PNG or JPEG bytes to a picture; nullopt when they are not one.
    virtual std::optional<Picture> Decode(const std::vector<uint8_t>& bytes) = 0;
    // Empty on failure.
    virtual std::vector<uint8_t> EncodePng(const Picture& p) = 0;
    virtual std::vector<uint8_t> EncodeJpeg(const Picture& p, int quality) = 0;
};

ImageCodec& Images();
void SetImages(ImageCodec* codec);

// SDL_image (image_codec_sdl.cpp).
std::unique_ptr<ImageCodec> MakeSdlImageCodec();

// Whole files, for the callers of the codec.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);
// Written through a temporary file and a rename, so a reader never sees half.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tv
