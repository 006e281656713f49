#include "ui/platform/WindowPresenter.h"

#include "support/Diagnostics.h"
#include "ui/platform/SdlLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace lexivo::platform {
namespace {

// Past this share of the window changed, one update of the whole window is cheaper than many.
constexpr double kWholeWindowShare = 0.5;

tl::unexpected<Error> sdlFailure() { return failure(std::string("SDL: ") + sdl().SDL_GetError()); }

// The frames are opaque (Cairo's RGB24: 32-bit native-endian pixels, the top byte unused), which
// SDL calls RGB888.
struct FrameView {
    unsigned char* data;
    int width, height, stride;
};

FrameView frameView(const render::Canvas& frame) {
    cairo_surface_t* surface = frame.surface();
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
}

class SurfacePresenter : public WindowPresenter {
public:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    // The window surface has the window's units (on a desktop that scales windows itself it
    // has fewer pixels than the window shows, which is why the renderer is chosen there).
    Size drawableSize() const override {
        Size size;
        sdl().SDL_GetWindowSize(window_, &size.width, &size.height);
        return size;
    }

    Expected<> present(const render::Canvas& frame, const std::vector<PixelRect>& changed) override {
        SDL_Surface* target = sdl().SDL_GetWindowSurface(window_);
        if (!target) return sdlFailure();
        const FrameView picture = frameView(frame);
        if (target != shownOn_ || !sameLayout(target, picture)) return repaint(frame);
        if (changed.empty()) return {};

        if (sdl().SDL_LockSurface(target) != 0) return sdlFailure();
        auto* pixels = static_cast<std::uint8_t*>(target->pixels);
        long area = 0;
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& r : changed) {
            // Kept inside both pictures, whatever the caller says.
            const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
            const int x1 = std::min(picture.width, r.x + r.w), y1 = std::min(picture.height, r.y + r.h);
            if (x1 <= x0 || y1 <= y0) continue;
            for (int y = y0; y < y1; ++y)
                std::memcpy(pixels + static_cast<std::size_t>(y) * target->pitch + std::size_t{4} * x0,
                            picture.data + static_cast<std::size_t>(y) * picture.stride + std::size_t{4} * x0,
                            std::size_t{4} * (x1 - x0));
            area += static_cast<long>(x1 - x0) * (y1 - y0);
            rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        sdl().SDL_UnlockSurface(target);
        if (rects.empty()) return {};
        const int status =
            area > kWholeWindowShare * picture.width * picture.height
                ? sdl().SDL_UpdateWindowSurface(window_)
                : sdl().SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        if (status != 0) return sdlFailure();
        return {};
    }

    Expected<> repaint(const render::Canvas& frame) override {
        shownOn_ = nullptr;
        SDL_Surface* target = sdl().SDL_GetWindowSurface(window_);
        if (!target) return sdlFailure();
        const FrameView picture = frameView(frame);
        SDL_Surface* source = sdl().SDL_CreateRGBSurfaceWithFormatFrom(picture.data, picture.width, picture.height, 32,
                                                                       picture.stride, SDL_PIXELFORMAT_RGB888);
        if (!source) return sdlFailure();
        sdl().SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        // The frame was drawn at the size of the surface; should the window have changed size
        // since, the copy is clipped and the next frame, drawn at the new size, replaces it.
        const int copied = sdl().SDL_UpperBlit(source, nullptr, target, nullptr);
        sdl().SDL_FreeSurface(source);
        if (copied != 0 || sdl().SDL_UpdateWindowSurface(window_) != 0) return sdlFailure();
        // From now on the window surface holds this frame, and the next one is compared to it.
        if (sameLayout(target, picture)) shownOn_ = target;
        return {};
    }

private:
    // Whether the window surface stores pixels as the picture does (32-bit, the colour in the
    // same bytes), so that rows can be compared and copied as they are.
    static bool sameLayout(const SDL_Surface* target, const FrameView& picture) {
        const Uint32 format = target->format->format;
        return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && target->w == picture.width &&
               target->h == picture.height;
    }

    SDL_Window* window_;
    // The window surface that holds the last frame pixel for pixel; SDL makes a new one when
    // the window changes size, and then it holds nothing of ours.
    const SDL_Surface* shownOn_ = nullptr;
};

class RendererPresenter : public WindowPresenter {
public:
    ~RendererPresenter() override {
        if (texture_) sdl().SDL_DestroyTexture(texture_);
        if (renderer_) sdl().SDL_DestroyRenderer(renderer_);
    }

    Expected<> open(SDL_Window* window) {
        window_ = window;
        renderer_ = sdl().SDL_CreateRenderer(window, -1, 0);
        if (!renderer_) return sdlFailure();
        return {};
    }

    Size drawableSize() const override {
        Size size;
        sdl().SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
        return size;
    }

    // The texture is uploaded whole either way: after a resize the frame is a new one.
    Expected<> present(const render::Canvas& frame, const std::vector<PixelRect>&) override {
        return upload(frame).and_then([this] { return show(); });
    }

    Expected<> repaint(const render::Canvas& frame) override {
        return upload(frame).and_then([this] { return show(); });
    }

private:
    // The whole picture into the texture (made again when the size changed).
    Expected<> upload(const render::Canvas& frame) {
        const FrameView picture = frameView(frame);
        if (!texture_ || textureWidth_ != picture.width || textureHeight_ != picture.height) {
            if (texture_) sdl().SDL_DestroyTexture(texture_);
            texture_ = sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                               picture.width, picture.height);
            if (!texture_) return sdlFailure();
            textureWidth_ = picture.width;
            textureHeight_ = picture.height;
        }
        if (sdl().SDL_UpdateTexture(texture_, nullptr, picture.data, picture.stride) != 0) return sdlFailure();
        return {};
    }

    Expected<> show() {
        sdl().SDL_RenderClear(renderer_);
        if (sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return sdlFailure();
        sdl().SDL_RenderPresent(renderer_);
        return {};
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace

WindowPresenter::Kind WindowPresenter::choose(double nativeScale) {
    if (const char* asked = std::getenv("LEXIVO_PRESENT"); asked && *asked) {
        const std::string_view kind(asked);
        if (kind == "renderer") return Kind::Renderer;
        if (kind == "surface") return Kind::Surface;
        diag::systemLog("LEXIVO_PRESENT=" + std::string(kind) + " is neither surface nor renderer; ignored");
    }
    return nativeScale > 1.01 ? Kind::Renderer : Kind::Surface;
}

Expected<std::unique_ptr<WindowPresenter>> WindowPresenter::create(Kind kind, SDL_Window* window) {
    if (kind == Kind::Surface) {
        // Left to itself SDL backs a window surface with a GPU texture where it can, which is
        // the very context this way avoids.
        sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return std::make_unique<SurfacePresenter>(window);
    }
    auto presenter = std::make_unique<RendererPresenter>();
    if (auto opened = presenter->open(window); !opened) return tl::unexpected(std::move(opened).error());
    return presenter;
}

}  // namespace lexivo::platform
