#pragma once
// The fonts the interface draws with. Loads resources/fonts.conf into a private fontconfig
// configuration (nothing is installed system-wide), which maps the phone font names the
// screens ask for to the free faces of the Debian font packages, and gives Pango a font map
// and a context over it.
//
// Text is laid out in points (one Cairo user unit per point) with hinted metrics switched off,
// so a layout measures the same at every scale and only the glyph outlines follow the pixels.

#include "ui/render/CairoHandles.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace lexivo::render {

class FontLibrary {
public:
    // The library of the running program, built from resources/fonts.conf on first use.
    static FontLibrary& shared();

    // A library from the given configuration file. A file that is missing or does not parse
    // leaves the system's own configuration in use; usingOwnConfiguration() tells which.
    explicit FontLibrary(const std::filesystem::path& configFile);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    PangoFontMap* fontMap() const { return fontMap_.get(); }
    // A context for layouts in points: 72 dots per inch, no hinted metrics.
    PangoContext* context() const { return context_.get(); }
    bool usingOwnConfiguration() const { return ownConfiguration_; }

    // The face that text in `family` is drawn with, as "Family Style" (for example
    // "Lato Medium"); what the toolkit's font names resolve to.
    std::string faceFor(std::string_view family) const;

private:
    FcConfig* config_ = nullptr;
    bool ownConfiguration_ = false;
    GObjectPtr<PangoFontMap> fontMap_;
    GObjectPtr<PangoContext> context_;
};

}  // namespace lexivo::render
