#include "ui/render/FontLibrary.h"

#include "support/Diagnostics.h"
#include "support/Resources.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace lexivo::render {
namespace {

FcConfig* loadConfiguration(const std::filesystem::path& file, bool& own) {
    own = false;
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
        FcConfig* config = FcConfigCreate();
        const auto name = file.string();
        if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(name.c_str()), FcTrue) &&
            FcConfigBuildFonts(config)) {
            own = true;
            return config;
        }
        FcConfigDestroy(config);
        diag::systemLog("fonts: could not load " + name + ", using the system fonts");
    } else {
        diag::systemLog("fonts: no fonts.conf found, using the system fonts");
    }
    return FcInitLoadConfigAndFonts();
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    static FontLibrary library(resourcePath("fonts.conf").value_or(std::filesystem::path()));
    return library;
}

FontLibrary::FontLibrary(const std::filesystem::path& configFile) {
    config_ = loadConfiguration(configFile, ownConfiguration_);
    // Our configuration becomes the process's default before Pango starts: Pango initialises
    // fontconfig's default on a thread of its own and Cairo resolves faces against it, and
    // without this both would parse the whole system configuration and map every system font
    // cache besides ours, for nothing we draw.
    FcConfigSetCurrent(config_);
    fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    // A font map keeps its own reference to the configuration.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_.get()), config_);
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    pango_cairo_context_set_resolution(context_.get(), 72.0);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
}

FontLibrary::~FontLibrary() {
    context_.reset();
    fontMap_.reset();
    if (config_) FcConfigDestroy(config_);
}

std::string FontLibrary::faceFor(std::string_view family) const {
    FontDescriptionPtr desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), std::string(family).c_str());
    pango_font_description_set_absolute_size(desc.get(), 17 * PANGO_SCALE);
    GObjectPtr<PangoFont> font(pango_font_map_load_font(fontMap_.get(), context_.get(), desc.get()));
    if (!font) return {};
    PangoFontFace* face = pango_font_get_face(font.get());
    if (!face) return {};
    PangoFontFamily* fam = pango_font_face_get_family(face);
    std::string name = fam ? pango_font_family_get_name(fam) : "";
    const std::string style = pango_font_face_get_face_name(face);
    if (!style.empty() && style != "Regular" && style != "Book") name += " " + style;
    return name;
}

}  // namespace lexivo::render
