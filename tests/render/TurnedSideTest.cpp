// A turned side laid down by the pixel loops against the same side laid down by Cairo, one
// transformed fill per device row, in every direction, at many angles, under the contexts the
// renderer meets (a plain canvas, a group faded as a whole, a clip), with every instruction set
// the loops have.
#include "ui/render/Canvas.h"
#include "ui/render/TurnedSide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace lexivo;
using namespace lexivo::render;

namespace {

constexpr double kWidth = 90, kHeight = 70;

// A card's green ground inside rounded corners (translucent edge pixels).
void paintRoundedCard(cairo_t* cr) {
    const double r = 12;
    cairo_new_sub_path(cr);
    cairo_arc(cr, kWidth - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, kWidth - r, kHeight - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, kHeight - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.35, 0.8, 0.55);
    cairo_paint(cr);
}

// A side with what makes a lay-down go wrong: rounded corners (translucent edge pixels), thin
// dark lines along and across the turn (they alias when rows are filtered badly), a
// half-transparent band (the shading of translucent pixels), and a diagonal.
void drawSide(cairo_t* cr) {
    paintRoundedCard(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    for (double at = 4; at < kWidth; at += 7) cairo_rectangle(cr, at, 0, 1, kHeight);
    for (double at = 3; at < kHeight; at += 5) cairo_rectangle(cr, 0, at, kWidth, 0.5);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.9, 0.5);
    cairo_rectangle(cr, 0, 40, kWidth, 15);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, kWidth, kHeight);
    cairo_stroke(cr);
}

// What the side is laid over: stripes of colour, so that "over" shows.
void drawBackground(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (int i = 0; i < 40; ++i) {
        cairo_set_source_rgb(cr, (i % 3) / 2.0, (i % 5) / 4.0, 0.5);
        cairo_rectangle(cr, i * 20, 0, 20, 1000);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The contexts the side is laid down in.
enum class Setting { Plain, FadedGroup, ClipOfWholePixels, ClipOfPartPixels, RoundedClip };

struct Case {
    UIViewTransition kind;
    double progress;
    double scale;
    double x, y;  // the view's origin, points
    Setting setting;
};

std::string describe(const Case& c) {
    std::ostringstream out;
    out << "kind " << static_cast<int>(c.kind) << " progress " << c.progress << " scale " << c.scale << " at " << c.x
        << "," << c.y << " setting " << static_cast<int>(c.setting);
    return out.str();
}

// Draws the background, sets the case's context up, lets `layDown` lay the side down, and
// finishes the context.
Canvas drawCase(const Case& c, const std::function<void(cairo_t*)>& layDown) {
    Canvas canvas(200, 160, c.scale);
    auto context = canvas.context();
    cairo_t* cr = context.get();
    drawBackground(cr);
    switch (c.setting) {
        case Setting::Plain: break;
        case Setting::FadedGroup: cairo_push_group(cr); break;
        case Setting::ClipOfWholePixels:
            cairo_rectangle(cr, 30, 40, 100, 60);  // whole device pixels at every scale tested
            cairo_clip(cr);
            break;
        case Setting::ClipOfPartPixels:
            cairo_rectangle(cr, 30.3, 40.3, 100.2, 60.2);
            cairo_clip(cr);
            break;
        case Setting::RoundedClip:
            cairo_arc(cr, 80, 70, 45, 0, 2 * M_PI);
            cairo_clip(cr);
            break;
    }
    cairo_translate(cr, c.x, c.y);
    layDown(cr);
    if (c.setting == Setting::FadedGroup) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.6);
    }
    cairo_surface_flush(canvas.surface());
    return canvas;
}

Canvas withCairo(const Case& c) {
    return drawCase(c, [&](cairo_t* cr) {
        // The side whole, as the loops have it: a clip of the surroundings (a partial redraw)
        // must not cut the side before it is turned.
        cairo_save(cr);
        cairo_reset_clip(cr);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_clip(cr);
        cairo_push_group(cr);
        drawSide(cr);
        cairo_pattern_t* side = cairo_pop_group(cr);
        cairo_restore(cr);
        layDownWithCairo(cr, side, c.kind, c.progress, kWidth, kHeight);
        cairo_pattern_destroy(side);
    });
}

Canvas withPixelLoops(const Case& c) {
    return drawCase(c, [&](cairo_t* cr) {
        UIViewTransitionState transition;
        transition.kind = c.kind;
        transition.progress = c.progress;
        transition.showsOldSide = c.progress < 0.5;
        transition.serial = 1;
        auto key = TurnedSideKey::make(cr, transition, kWidth, kHeight, {});
        ASSERT_TRUE(key);
        TurnedSide side(std::move(*key), drawSide);
        side.layDown(cr, c.kind, c.progress);
    });
}

struct Difference {
    int largest = 0;
    int beyondRounding = 0;  // pixels off by more than kRounding in a channel
    int inked = 0;           // pixels either picture changed from the background
};

// Compositing in 8 bits rounds at every step; Cairo interpolates with 7-bit weights and filters
// with 16 sub-pixel phases where the loops weigh in 256ths: a few levels either way.
constexpr int kRounding = 4;

// Compares premultiplied channels straight from the pictures' memory.
Difference compare(const Canvas& a, const Canvas& b, const Canvas& background) {
    Difference d;
    const auto* pa = cairo_image_surface_get_data(a.surface());
    const auto* pb = cairo_image_surface_get_data(b.surface());
    const auto* pg = cairo_image_surface_get_data(background.surface());
    const int stride = cairo_image_surface_get_stride(a.surface());
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * stride + 4 * static_cast<std::size_t>(x);
            int off = 0;
            bool inked = false;
            for (int c = 0; c < 4; ++c) {
                off = std::max(off, std::abs(pa[at + c] - pb[at + c]));
                inked = inked || pa[at + c] != pg[at + c] || pb[at + c] != pg[at + c];
            }
            d.largest = std::max(d.largest, off);
            if (off > kRounding) ++d.beyondRounding;
            if (inked) ++d.inked;
        }
    return d;
}

class KernelLimit {
public:
    explicit KernelLimit(turned::Kernels widest) { turned::limitKernels(widest); }
    ~KernelLimit() { turned::limitKernels(turned::Kernels::Avx2); }
    KernelLimit(const KernelLimit&) = delete;
    KernelLimit& operator=(const KernelLimit&) = delete;
};

}  // namespace

TEST(TurnedSideTest, PixelLoopsLayTheSideDownAsCairoDoes) {
    const UIViewTransition kinds[] = {UIViewTransition::FlipFromBottom, UIViewTransition::FlipFromTop,
                                      UIViewTransition::FlipFromLeft, UIViewTransition::FlipFromRight};
    // From a turn taken over before it began (below 0) through edge-on (0.5) to flat.
    const double progresses[] = {-0.1, 0.02, 0.1, 0.25, 0.4, 0.47, 0.5, 0.53, 0.7, 0.9, 0.99};
    std::vector<Case> cases;
    for (const auto kind : kinds)
        for (const double progress : progresses) cases.push_back({kind, progress, 2, 40, 30, Setting::Plain});
    // Other scales, a view between device pixels, and the other contexts, at a few angles.
    for (const auto kind : kinds)
        for (const double progress : {0.15, 0.35, 0.8}) {
            cases.push_back({kind, progress, 1, 40.25, 30.5, Setting::Plain});
            cases.push_back({kind, progress, 3, 40.5, 29.75, Setting::Plain});
            cases.push_back({kind, progress, 2, 40, 30, Setting::FadedGroup});
            cases.push_back({kind, progress, 2, 40, 30, Setting::ClipOfWholePixels});
            cases.push_back({kind, progress, 2, 40, 30, Setting::ClipOfPartPixels});
            cases.push_back({kind, progress, 2, 40, 30, Setting::RoundedClip});
        }

    std::vector<turned::Kernels> kernels{turned::Kernels::Portable};
    if (turned::widestKernels() != turned::Kernels::Portable) kernels.push_back(turned::Kernels::Sse2);
    if (turned::widestKernels() == turned::Kernels::Avx2) kernels.push_back(turned::Kernels::Avx2);

    for (const Case& c : cases) {
        const Canvas expected = withCairo(c);
        const Canvas background = drawCase(c, [](cairo_t*) {});
        for (const auto kernel : kernels) {
            SCOPED_TRACE(describe(c) + " kernels " + std::to_string(static_cast<int>(kernel)));
            KernelLimit limit(kernel);
            const Difference d = compare(expected, withPixelLoops(c), background);
            // Beyond rounding only on edges, where the two filter a little differently (Cairo
            // clips the side and its shading each by the clip's anti-aliased edge, the loops lay
            // the shaded side down once): at most 1 % of what the side covers, and never a wrong
            // colour (a fifth of the shading's largest darkening at most). Measured: 0.3 %, 15.
            EXPECT_LE(d.beyondRounding, std::max(4, d.inked / 100)) << "of " << d.inked;
            EXPECT_LE(d.largest, 20);
        }
    }
}

TEST(TurnedSideTest, FlatSideIsThePictureAsDrawn) {
    // At the start and the end of a turn the side lies flat, unshaded: every pixel as the side
    // drew it straight onto the canvas (but for the rounding of laying a picture over it). (A view
    // between device pixels gets its edge rows' coverage twice, from its picture and from its
    // bands, as Cairo's lay-down has it.)
    for (const double progress : {0.0, 1.0})
        for (const auto kind : {UIViewTransition::FlipFromBottom, UIViewTransition::FlipFromLeft})
            for (const Case c : {Case{kind, progress, 2, 40, 30, Setting::Plain},
                                 Case{kind, progress, 2, 40.5, 29.5, Setting::FadedGroup},
                                 Case{kind, progress, 3, 40, 30, Setting::ClipOfWholePixels}}) {
                SCOPED_TRACE(describe(c));
                const Canvas flat = drawCase(c, [](cairo_t* cr) { drawSide(cr); });
                const Canvas laid = withPixelLoops(c);
                EXPECT_LE(compare(flat, laid, flat).largest, 1);
                // So is Cairo's lay-down, which turned or mirrored contexts still take.
                EXPECT_LE(compare(flat, withCairo(c), flat).largest, 1) << "laid down by Cairo";
            }
}

TEST(TurnedSideTest, KeyRefusesWhatThePixelLoopsCannotServe) {
    Canvas canvas(100, 100, 2);
    auto cr = canvas.context();
    UIViewTransitionState transition;
    transition.kind = UIViewTransition::FlipFromBottom;
    EXPECT_TRUE(TurnedSideKey::make(cr.get(), transition, 50, 50, {}));
    EXPECT_FALSE(TurnedSideKey::make(cr.get(), transition, 0, 50, {})) << "an empty view";
    EXPECT_FALSE(TurnedSideKey::make(cr.get(), transition, 1e7, 50, {})) << "a picture too large to keep";
    cairo_save(cr.get());
    cairo_rotate(cr.get(), 0.3);
    EXPECT_FALSE(TurnedSideKey::make(cr.get(), transition, 50, 50, {})) << "rotated";
    cairo_restore(cr.get());
    cairo_scale(cr.get(), -1, 1);
    EXPECT_FALSE(TurnedSideKey::make(cr.get(), transition, 50, 50, {})) << "mirrored";
}

// A card as the panels draw one: mostly one colour, with a word, a translucent band across and a
// translucent corner (runs of one colour long enough to be laid down whole, opaque and not).
void drawCard(cairo_t* cr) {
    paintRoundedCard(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (double at = 25; at < 65; at += 9) cairo_rectangle(cr, at, 30, 5.5, 11.25);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.9, 0.5);
    cairo_rectangle(cr, 0, 50, kWidth, 10);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 0, 0, 30, 12);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0.4, 0.1, 0.1, 0.6);
    cairo_rectangle(cr, 0, 0, 30, 12);
    cairo_fill(cr);
}

TEST(TurnedSideTest, RunsOfOneColourComeOutAsEachPixelSampled) {
    // Laid down whole, a run gives every pixel it would give sampled one by one, in every
    // direction and context, whatever the loops' instruction set.
    std::vector<Case> cases;
    for (const auto kind : {UIViewTransition::FlipFromBottom, UIViewTransition::FlipFromTop,
                            UIViewTransition::FlipFromLeft, UIViewTransition::FlipFromRight})
        for (const double progress : {-0.1, 0.0, 0.1, 0.3, 0.47, 0.5, 0.6, 0.85, 1.0}) {
            cases.push_back({kind, progress, 2, 40, 30, Setting::Plain});
            cases.push_back({kind, progress, 3, 40.5, 29.75, Setting::FadedGroup});
            cases.push_back({kind, progress, 2, 40, 30, Setting::ClipOfPartPixels});
            cases.push_back({kind, progress, 1, 40.25, 30.5, Setting::RoundedClip});
        }
    const auto lay = [](const Case& c) {
        return drawCase(c, [&](cairo_t* cr) {
            UIViewTransitionState transition;
            transition.kind = c.kind;
            transition.progress = c.progress;
            transition.serial = 1;
            auto key = TurnedSideKey::make(cr, transition, kWidth, kHeight, {});
            ASSERT_TRUE(key);
            TurnedSide side(std::move(*key), drawCard);
            side.layDown(cr, c.kind, c.progress);
        });
    };
    for (const auto kernel : {turned::Kernels::Portable, turned::widestKernels()}) {
        KernelLimit limit(kernel);
        for (const Case& c : cases) {
            SCOPED_TRACE(describe(c) + " kernels " + std::to_string(static_cast<int>(kernel)));
            TurnedSide::laysRunsWhole(false);
            const Canvas sampled = lay(c);
            TurnedSide::laysRunsWhole(true);
            const Canvas whole = lay(c);
            const Difference d = compare(sampled, whole, drawCase(c, [](cairo_t*) {}));
            EXPECT_EQ(d.largest, 0);
            EXPECT_GT(d.inked, 0);
        }
    }
}
