// Picture decoding and encoding through SDL_image (PNG and JPEG both ways).
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/image/picture.h"
#include "platform/log.h"

namespace tv {

namespace {

// An SDL stream that appends everything written to it to a vector.
struct VectorSink {
    std::vector<uint8_t>* out;
    // SDL expects the number of objects written, not of bytes, so num is returned after size * num
    // bytes are appended.
    static size_t Write(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
        auto* self = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const uint8_t*>(ptr);
        self->out->insert(self->out->end(), p, p + size * num);
        return num;
    }
    // Data only goes to the end, so the current position and the end are the same number, the
    // vector's size. Any real move is refused with -1.
    static Sint64 Seek(SDL_RWops* ctx, Sint64 offset, int whence) {
        auto* self = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
        // Only asking where the end is: the encoders never move back.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
            return static_cast<Sint64>(self->out->size());
        return -1;
    }
    static Sint64 Size(SDL_RWops* ctx) {
        return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->out->size());
    }
    // Frees only the SDL stream; the vector belongs to the caller and keeps the data.
    static int Close(SDL_RWops* ctx) {
        SDL_FreeRW(ctx);
        return 0;
    }
};

// The stream keeps a pointer to sink, which must outlive it; in Encode() the save call closes the
// stream while sink is still in scope.
SDL_RWops* OpenSink(VectorSink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->write = VectorSink::Write;
    rw->seek = VectorSink::Seek;
    rw->size = VectorSink::Size;
    rw->read = nullptr;
    rw->close = VectorSink::Close;
    rw->hidden.unknown.data1 = &sink;
    return rw;
}

// Wraps the picture's pixels without copying them, so p must outlive the surface. A row is width *
// 4 bytes, 400 for a width of 100.
SDL_Surface* SurfaceOf(const Picture& p) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4,
                                              SDL_PIXELFORMAT_ABGR8888);  // bytes R, G, B, A in memory
}

class SdlImageCodec : public ImageCodec {
public:
    std::optional<Picture> Decode(const std::vector<uint8_t>& bytes) override {
        if (bytes.empty()) return std::nullopt;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close the stream whether or not loading succeeds.
        SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!loaded) {
            log::Line(std::string("images: not a picture (") + IMG_GetError() + ")");
            return std::nullopt;
        }
        // Files decode to various layouts, palettes included; after this each pixel is the four
        // bytes that Picture holds.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return std::nullopt;
        Picture p;
        p.width = rgba->w;
        p.height = rgba->h;
        p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
        SDL_LockSurface(rgba);
        // Rows are copied one by one because SDL may pad them: pitch can exceed width * 4, while
        // Picture has no gaps.
        for (int y = 0; y < p.height; ++y)
            std::memcpy(&p.rgba[static_cast<size_t>(y) * p.width * 4],
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(p.width) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return p;
    }

    std::vector<uint8_t> EncodePng(const Picture& p) override { return Encode(p, false, 0); }
    std::vector<uint8_t> EncodeJpeg(const Picture& p, int quality) override { return Encode(p, true, quality); }

private:
    // An empty result means failure, an invalid picture included. The quality matters for JPEG
    // only.
    std::vector<uint8_t> Encode(const Picture& p, bool jpeg, int quality) {
        std::vector<uint8_t> out;
        if (!p.valid()) return out;
        SDL_Surface* s = SurfaceOf(p);
        if (!s) return out;
        VectorSink sink{&out};
        SDL_RWops* rw = OpenSink(sink);
        const int rc = !rw ? -1 : jpeg ? IMG_SaveJPG_RW(s, rw, 1, quality) : IMG_SavePNG_RW(s, rw, 1);
        SDL_FreeSurface(s);
        if (rc != 0) {
            log::Line(std::string("images: encoding failed (") + IMG_GetError() + ")");
            // A failed encoder may already have written part of a file into out.
            out.clear();
        }
        return out;
    }
};

}  // namespace

std::unique_ptr<ImageCodec> MakeSdlImageCodec() { return std::make_unique<SdlImageCodec>(); }

}  // namespace tv
