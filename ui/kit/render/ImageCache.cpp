/*
 * Turns image files into Cairo surfaces and keeps each result for later calls. A resource name is
 * first resolved to a path, and the path string is the key, so both ways of asking share one
 * entry. SDL_image decodes, then SDL multiplies colour by alpha straight into Cairo's memory.
 * Sizes in points come from the decoded surface, so asking for a size through the provider also
 * fills the cache.
 */
#include "ui/kit/render/ImageCache.h"

#include "support/Diagnostics.h"
#include "support/Resources.h"
#include "ui/kit/UIImage.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace lexivo::render {

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

SurfacePtr ImageCache::decode(const std::filesystem::path& file) {
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    if (!decoded) return nullptr;
    // Palette and grey images come out of the decoder as they are stored; make them ARGB first.
    SDL_Surface* loaded = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!loaded) return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, loaded->w, loaded->h));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // Cairo needs this flush before its pixels are written directly and the mark_dirty after it,
    // or it may use stale contents. Cairo chooses its own stride, which can differ from SDL's
    // pitch, so both are passed.
    cairo_surface_flush(surface.get());
    // Cairo's ARGB32 is premultiplied, native-endian 32-bit ARGB: SDL's ARGB8888 with the
    // colour multiplied by alpha.
    const int status = SDL_PremultiplyAlpha(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                            loaded->pitch, SDL_PIXELFORMAT_ARGB8888,
                                            cairo_image_surface_get_data(surface.get()),
                                            cairo_image_surface_get_stride(surface.get()));
    SDL_FreeSurface(loaded);
    if (status != 0) return nullptr;
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

cairo_surface_t* ImageCache::imageNamed(std::string_view name) {
    const auto path = resourcePath(name);
    return path ? imageAt(*path) : nullptr;
}

cairo_surface_t* ImageCache::imageAt(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto found = images_.find(key); found != images_.end()) return found->second.get();
    SurfacePtr image = decode(file);
    if (!image) diag::systemLog("image " + key + " could not be decoded: " + SDL_GetError());
    // A failed decode is stored as null too, so a file is tried and logged once and stays null
    // even if it is replaced later.
    return images_.emplace(key, std::move(image)).first->second.get();
}

void ImageCache::installSizeProvider() {
    UIImage::setSizeProvider([](const std::filesystem::path& file) -> std::optional<CGSize> {
        cairo_surface_t* image = shared().imageAt(file);
        if (!image) return std::nullopt;
        return CGSize{pointWidth(image), pointHeight(image)};
    });
}

double ImageCache::pointWidth(cairo_surface_t* image) {
    // The scale is a double, so half points survive: 75 pixels give 37.5.
    return image ? cairo_image_surface_get_width(image) / kImageScale : 0;
}

double ImageCache::pointHeight(cairo_surface_t* image) {
    return image ? cairo_image_surface_get_height(image) / kImageScale : 0;
}

}  // namespace lexivo::render
