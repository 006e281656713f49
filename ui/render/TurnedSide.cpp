#include "ui/render/TurnedSide.h"

#include "ui/render/TurnedSidePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lexivo::render {
namespace {

// How much of the device pixel [pixel, pixel + 1] lies within [from, to].
double coverage(double pixel, double from, double to) {
    return std::clamp(std::min(pixel + 1, to) - std::max(pixel, from), 0.0, 1.0);
}

// The rows of a picture as its columns.
void transpose(const std::uint32_t* from, int rows, int columns, std::uint32_t* to) {
    constexpr int block = 32;  // a block of both fits in the cache
    for (int r0 = 0; r0 < rows; r0 += block)
        for (int c0 = 0; c0 < columns; c0 += block)
            for (int r = r0; r < std::min(rows, r0 + block); ++r)
                for (int c = c0; c < std::min(columns, c0 + block); ++c)
                    to[static_cast<std::size_t>(c) * rows + r] = from[static_cast<std::size_t>(r) * columns + c];
}

int pixelsFor(double points, double scale, double offset) {
    return std::max(1, static_cast<int>(std::ceil(points * scale + offset - 1e-9)));
}

// The largest picture kept: as large as a canvas may be.
constexpr double kMaxSide = 16384, kMaxPixels = 64e6;

}  // namespace

namespace {

// One band of the side, [s0, s1] along it from the middle line, laid at [d0, d1] and widened by
// `k` about the centre: a device row, or the whole side when it is edge-on.
struct Band {
    double s0, s1, d0, d1, k;
};

// Calls `lay(pixel, band)` for every device row (or column) the turned side covers, `origin`
// being the device coordinate of the middle line and `scale` device pixels per point.
template <class Lay>
void forEachRow(const FlipPerspective& flip, double origin, double scale, Lay&& lay) {
    if (!(scale > 0)) return;
    if (flip.edgeOn()) {
        // Edge-on: the side shows as a line along the middle.
        const double half = FlipPerspective::edgeWidth / 2;
        for (double pixel = std::floor(origin - half * scale); pixel < std::ceil(origin + half * scale); ++pixel)
            lay(pixel, -flip.middle, flip.middle, -half, half, 1.0);
        return;
    }
    // Band by band, one device pixel each, so that neighbouring bands meet without a seam.
    const double top = flip.top(), bottom = flip.bottom();
    const double first = std::floor(origin + top * scale), last = std::ceil(origin + bottom * scale);
    for (double pixel = first; pixel < last; ++pixel) {
        const double d0 = std::max(top, (pixel - origin) / scale);
        const double d1 = std::min(bottom, (pixel + 1 - origin) / scale);
        if (d1 <= d0) continue;
        const double s0 = std::max(-flip.middle, flip.source(d0)), s1 = std::min(flip.middle, flip.source(d1));
        if (s1 <= s0) continue;
        lay(pixel, s0, s1, d0, d1, flip.widening((s0 + s1) / 2));
    }
}

}  // namespace

void layDownWithCairo(cairo_t* cr, cairo_pattern_t* side, UIViewTransition kind, double progress, double width,
                      double height) {
    const FlipPerspective flip(kind, progress, width, height);
    const bool vertical = flip.vertical;
    const double middle = flip.middle, centre = flip.centre, breadth = flip.breadth;
    auto layBand = [&](double s0, double s1, double d0, double d1, double k) {
        const double g = (d1 - d0) / (s1 - s0);
        cairo_matrix_t band;
        if (vertical) cairo_matrix_init(&band, k, 0, 0, g, centre * (1 - k), middle + d0 - (s0 + middle) * g);
        else cairo_matrix_init(&band, g, 0, 0, k, middle + d0 - (s0 + middle) * g, centre * (1 - k));
        cairo_save(cr);
        cairo_transform(cr, &band);
        if (vertical) cairo_rectangle(cr, 0, s0 + middle, breadth, s1 - s0);
        else cairo_rectangle(cr, s0 + middle, 0, s1 - s0, breadth);
        cairo_set_source(cr, side);
        cairo_fill_preserve(cr);
        if (flip.shade > 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, flip.shade);
            cairo_clip(cr);
            cairo_mask(cr, side);
        }
        // The path outlives cairo_restore: left, the next band would fill this one again
        // with its own rows (an unshaded side came out one plain colour).
        cairo_new_path(cr);
        cairo_restore(cr);
    };
    if (flip.edgeOn()) {
        const double half = FlipPerspective::edgeWidth / 2;
        layBand(-middle, middle, -half, half, 1);
        return;
    }
    // The renderer only ever translates and scales, so device rows are user rows scaled.
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const double scale = vertical ? device.yy : device.xx;
    const double origin = (vertical ? device.y0 : device.x0) + middle * scale;
    forEachRow(flip, origin, scale,
               [&](double, double s0, double s1, double d0, double d1, double k) { layBand(s0, s1, d0, d1, k); });
}

bool TurnedSideKey::operator==(const TurnedSideKey& other) const {
    const auto same = [](const std::weak_ptr<UIView>& a, const std::weak_ptr<UIView>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    return transition == other.transition && oldSide == other.oldSide && width == other.width &&
           height == other.height && scaleX == other.scaleX && scaleY == other.scaleY && offsetX == other.offsetX &&
           offsetY == other.offsetY && transposed == other.transposed &&
           std::equal(subviews.begin(), subviews.end(), other.subviews.begin(), other.subviews.end(), same);
}

bool TurnedSideKey::samePicture(const TurnedSideKey& other) const {
    return width == other.width && height == other.height && scaleX == other.scaleX && scaleY == other.scaleY &&
           offsetX == other.offsetX && offsetY == other.offsetY && transposed == other.transposed;
}

std::size_t TurnedSideKey::pictureSize() const {
    return static_cast<std::size_t>(pixelsFor(width, scaleX, offsetX)) *
           static_cast<std::size_t>(pixelsFor(height, scaleY, offsetY));
}

std::optional<TurnedSideKey> TurnedSideKey::ahead(const cairo_matrix_t& m, double width, double height) {
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return std::nullopt;
    if (!(width > 0) || !(height > 0)) return std::nullopt;
    const double w = width * m.xx, h = height * m.yy;
    if (!(w + 1 <= kMaxSide) || !(h + 1 <= kMaxSide) || (w + 1) * (h + 1) > kMaxPixels) return std::nullopt;
    if (!std::isfinite(m.x0) || !std::isfinite(m.y0)) return std::nullopt;

    TurnedSideKey key;
    key.width = width;
    key.height = height;
    key.scaleX = m.xx;
    key.scaleY = m.yy;
    key.offsetX = m.x0 - std::floor(m.x0);
    key.offsetY = m.y0 - std::floor(m.y0);
    return key;
}

std::optional<TurnedSideKey> TurnedSideKey::make(cairo_t* cr, const UIViewTransitionState& transition, double width,
                                                 double height, const std::vector<std::shared_ptr<UIView>>& subviews) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    auto key = ahead(m, width, height);
    if (!key) return std::nullopt;
    key->transition = transition.serial;
    key->oldSide = transition.showsOldSide;
    key->transposed =
        transition.kind == UIViewTransition::FlipFromLeft || transition.kind == UIViewTransition::FlipFromRight;
    key->subviews.assign(subviews.begin(), subviews.end());
    return key;
}

TurnedSide::TurnedSide(TurnedSideKey key, const std::function<void(cairo_t*)>& draw, PicturePool* memory)
    : key_(std::move(key)) {
    PicturePool own;
    PicturePool& pool = memory ? *memory : own;
    const int width = pixelsFor(key_.width, key_.scaleX, key_.offsetX);
    const int height = pixelsFor(key_.height, key_.scaleY, key_.offsetY);
    std::vector<std::uint32_t> flat = pool.take(static_cast<std::size_t>(width) * height);
    {
        // The view's origin falls where it falls within its device pixel, so that the picture's
        // pixels are the device's.
        SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(flat.data()),
                                                               CAIRO_FORMAT_ARGB32, width, height, width * 4));
        ContextPtr cr(cairo_create(surface.get()));
        cairo_translate(cr.get(), key_.offsetX, key_.offsetY);
        cairo_scale(cr.get(), key_.scaleX, key_.scaleY);
        cairo_rectangle(cr.get(), 0, 0, key_.width, key_.height);
        cairo_clip(cr.get());
        draw(cr.get());
        cairo_surface_flush(surface.get());
    }
    if (key_.transposed) {
        pixels_ = pool.take(flat.size());
        transpose(flat.data(), height, width, pixels_.data());
        pool.give(std::move(flat));
        rows_ = width;
        columns_ = height;
    } else {
        pixels_ = std::move(flat);
        rows_ = height;
        columns_ = width;
    }
    findRuns();
}

namespace {
bool runsWhole = true;
}  // namespace

void TurnedSide::laysRunsWhole(bool whole) { runsWhole = whole; }

void TurnedSide::findRuns() {
    // A card is mostly its one background colour: a run of it comes out of the filter and the
    // resampling as that colour again, so each frame lays it down as one.
    pictureRuns_.clear();
    rowRuns_.assign(1, 0);
    for (int r = 0; r < rows_; ++r) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(r) * columns_;
        for (int x = 0; x < columns_;) {
            const int end = turned::runEnd(row, x, columns_);
            if (end - x >= kShortestRun) pictureRuns_.push_back({x, end});
            x = end;
        }
        rowRuns_.push_back(pictureRuns_.size());
    }
}

void TurnedSide::fillRun(Run& run) {
    if (run.filtered) return;
    run.filtered = true;
    std::uint16_t* row = row_.data() + 4;
    const std::uint16_t* colour = row + static_cast<std::size_t>(run.from) * 4;
    for (int c = run.from + 1; c < run.to - 1; ++c) std::copy_n(colour, 4, row + static_cast<std::size_t>(c) * 4);
}

void TurnedSide::mendSamples(int column) {
    std::uint16_t* row = row_.data() + 4;
    for (const Run& run : runs_)
        for (const int c : {column, column + 1})
            if (!run.filtered && c > run.from && c < run.to - 1)
                std::copy_n(row + static_cast<std::size_t>(run.from) * 4, 4, row + static_cast<std::size_t>(c) * 4);
}

void TurnedSide::commonRuns() {
    runs_.clear();
    if (!runsWhole || weights_.empty()) return;
    const auto rowRuns = [&](int r) {
        return std::pair{pictureRuns_.begin() + static_cast<std::ptrdiff_t>(rowRuns_[r]),
                         pictureRuns_.begin() + static_cast<std::ptrdiff_t>(rowRuns_[r + 1])};
    };
    const auto [first, last] = rowRuns(weights_.front().row);
    runs_.assign(first, last);
    for (std::size_t n = 1; n < weights_.size() && !runs_.empty(); ++n) {
        // Where both have a run: the rows' weighed sum is one colour there too.
        const auto [b, e] = rowRuns(weights_[n].row);
        shared_.clear();
        auto i = runs_.begin();
        for (auto j = b; i != runs_.end() && j != e;) {
            const int from = std::max(i->from, j->from), to = std::min(i->to, j->to);
            if (to - from >= kShortestRun) shared_.push_back({from, to});
            if (i->to < j->to) ++i;
            else ++j;
        }
        std::swap(runs_, shared_);
    }
}

// Fills row_ with the source rows under a filter of `width` rows about `centre` (in picture
// rows, a row's pixels centred half a row in), times `coverage`; false when nothing shows.
bool TurnedSide::filterRow(double centre, double width, double coverage) {
    const double from = centre - width / 2, to = centre + width / 2;
    const int first = std::max(0, static_cast<int>(std::floor(from)));
    const int last = std::min(rows_, static_cast<int>(std::ceil(to)));
    // Weights in 256ths, rounded so that their running sum stays true.
    weights_.clear();
    double covered = 0;
    int given = 0;
    for (int r = first; r < last; ++r) {
        const double overlap = std::min(to, r + 1.0) - std::max(from, static_cast<double>(r));
        if (overlap <= 0) continue;
        covered += overlap;
        const int weight = static_cast<int>(std::lround(covered / width * coverage * 256)) - given;
        if (weight <= 0) continue;
        given += weight;
        weights_.push_back({r, static_cast<unsigned>(weight)});
    }
    if (weights_.empty()) return false;
    commonRuns();
    // A run's ends are filtered and its middle left, as no sample there reads it (see layDown).
    const auto* picture = reinterpret_cast<const std::uint8_t*>(pixels_.data());
    const std::size_t rowBytes = static_cast<std::size_t>(columns_) * 4;
    const auto filter = [&](int column, int end) {
        if (end > column)
            turned::filterRows(picture + static_cast<std::size_t>(column) * 4, rowBytes, weights_.data(),
                               static_cast<int>(weights_.size()), static_cast<std::size_t>(end - column) * 4,
                               row_.data() + 4 + static_cast<std::size_t>(column) * 4);
    };
    int done = 0;
    for (const Run& run : runs_) {
        filter(done, run.from + 1);
        std::copy_n(row_.data() + 4 + static_cast<std::size_t>(run.from) * 4, 4,
                    row_.data() + 4 + static_cast<std::size_t>(run.to - 1) * 4);
        done = run.to;
    }
    filter(done, columns_);
    return true;
}

namespace {

// Device pixels the lay-down writes: the target's own, or a picture composited afterwards.
struct Pixels {
    std::uint32_t* data;
    std::ptrdiff_t stride;  // in pixels
    int left, top;          // the device pixel data[0] is
    turned::Write write;
    std::uint32_t* at(int x, int y) const { return data + (y - top) * stride + (x - left); }
};

struct DeviceRect {
    int left, top, right, bottom;
};

// The target's pixels, when the lay-down can write over them itself: an image of 32-bit pixels
// at one pixel per device unit, drawn over, and clipped to one rectangle of whole pixels (given
// in `clip`). The context's transform must be the identity.
std::optional<Pixels> targetPixels(cairo_t* cr, DeviceRect& clip) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return std::nullopt;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return std::nullopt;
    double scaleX, scaleY, offsetX, offsetY;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (scaleX != 1 || scaleY != 1 || offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY))
        return std::nullopt;

    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    const bool single = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
    const cairo_rectangle_t r = single ? list->rectangles[0] : cairo_rectangle_t{};
    cairo_rectangle_list_destroy(list);
    if (!single || r.x != std::floor(r.x) || r.y != std::floor(r.y) || r.width != std::floor(r.width) ||
        r.height != std::floor(r.height))
        return std::nullopt;

    // Device pixel (x, y) is the surface's (x + offsetX, y + offsetY).
    const int left = -static_cast<int>(offsetX), top = -static_cast<int>(offsetY);
    clip.left = std::max(left, static_cast<int>(r.x));
    clip.top = std::max(top, static_cast<int>(r.y));
    clip.right = std::min(left + cairo_image_surface_get_width(target), static_cast<int>(r.x + r.width));
    clip.bottom = std::min(top + cairo_image_surface_get_height(target), static_cast<int>(r.y + r.height));
    cairo_surface_flush(target);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
    if (!data) return std::nullopt;
    return Pixels{data, cairo_image_surface_get_stride(target) / 4, left, top, turned::Write::Over};
}

}  // namespace

void TurnedSide::layDown(cairo_t* cr, UIViewTransition kind, double progress) {
    const FlipPerspective flip(kind, progress, key_.width, key_.height);
    const bool vertical = !key_.transposed;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Along the turn (across the turning axis) and across it, in device pixels.
    const double scaleAlong = vertical ? key_.scaleY : key_.scaleX;
    const double scaleAcross = vertical ? key_.scaleX : key_.scaleY;
    const double offsetAcross = vertical ? key_.offsetX : key_.offsetY;
    const double viewAlong = vertical ? m.y0 : m.x0, viewAcross = vertical ? m.x0 : m.y0;
    const double offsetAlong = vertical ? key_.offsetY : key_.offsetX;
    const double middleLine = viewAlong + flip.middle * scaleAlong;

    cairo_save(cr);
    cairo_identity_matrix(cr);
    DeviceRect clip{};
    std::optional<Pixels> target = targetPixels(cr, clip);
    if (!target) {
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        clip = {static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)), static_cast<int>(std::ceil(x2)),
                static_cast<int>(std::ceil(y2))};
    }
    const double clipAlong0 = vertical ? clip.top : clip.left, clipAlong1 = vertical ? clip.bottom : clip.right;
    const double clipAcross0 = vertical ? clip.left : clip.top, clipAcross1 = vertical ? clip.right : clip.bottom;

    // The rows the side covers within the clip, and how far across they reach.
    struct Row {
        double pixel;
        Band band;
        double start, end;  // across, device pixels
    };
    std::vector<Row> rows;
    double across0 = clipAcross1, across1 = clipAcross0;
    forEachRow(flip, middleLine, scaleAlong, [&](double pixel, double s0, double s1, double d0, double d1, double k) {
        if (pixel < clipAlong0 || pixel >= clipAlong1) return;
        const double start = viewAcross + flip.centre * (1 - k) * scaleAcross;
        const double end = start + k * flip.breadth * scaleAcross;
        across0 = std::min(across0, std::floor(start));
        across1 = std::max(across1, std::ceil(end));
        rows.push_back({pixel, {s0, s1, d0, d1, k}, start, end});
    });
    across0 = std::max(across0, clipAcross0);
    across1 = std::min(across1, clipAcross1);
    if (rows.empty() || across1 <= across0) {
        cairo_restore(cr);
        return;
    }

    // Without the target's own pixels, into a picture of the rows' extent.
    const auto along0 = static_cast<int>(rows.front().pixel), along1 = static_cast<int>(rows.back().pixel) + 1;
    const DeviceRect laid = vertical ? DeviceRect{static_cast<int>(across0), along0, static_cast<int>(across1), along1}
                                     : DeviceRect{along0, static_cast<int>(across0), along1, static_cast<int>(across1)};
    if (!target) {
        const int width = laid.right - laid.left, height = laid.bottom - laid.top;
        turned_.assign(static_cast<std::size_t>(width) * height, 0);
        target = Pixels{turned_.data(), width, laid.left, laid.top, turned::Write::Store};
    }
    row_.assign((static_cast<std::size_t>(columns_) + 2) * 4, 0);
    // The shade as Cairo hands a colour's alpha to its compositor: in 16 bits, then the top 8.
    const unsigned shade255 = static_cast<unsigned>(std::lround(flip.shade * 65535)) >> 8;

    for (const Row& row : rows) {
        const Band& b = row.band;
        // Cairo samples the band's picture at the pixel's centre, through the band's affine map,
        // with a box filter as long as the rows it squeezes into one (from 4/3 up to 16 rows;
        // plain interpolation below).
        const double g = (b.d1 - b.d0) / (b.s1 - b.s0);
        const double shown = (row.pixel + 0.5 - middleLine) / scaleAlong;
        const double source = b.s0 + (shown - b.d0) / g;
        double filter = 1 / g;
        filter = filter < 4.0 / 3 ? 1 : std::min(filter, 16.0);
        const double rowCoverage = coverage(row.pixel, middleLine + b.d0 * scaleAlong, middleLine + b.d1 * scaleAlong);
        if (!filterRow((source + flip.middle) * scaleAlong + offsetAlong, filter, rowCoverage)) continue;

        // Each device pixel across samples the row at its centre, mapped back through the
        // widening about the centre line, between the two nearest pixels. Positions are in
        // 32.32 fixed point and count row_'s transparent first pixel.
        const int first = static_cast<int>(std::max(across0, std::floor(row.start)));
        const int last = static_cast<int>(std::min(across1, std::ceil(row.end)));
        if (last <= first) continue;
        const double k = b.k;
        const std::int64_t position =
            std::llround(((first + 0.5 - row.start) / k + offsetAcross - 0.5 + 1) * 4294967296.0);
        const std::int64_t advance = std::llround(4294967296.0 / k);
        // Only pixels whose two neighbours lie within row_.
        const std::int64_t end = (static_cast<std::int64_t>(columns_) + 1) << 32;
        const int from = position >= 0 ? first : first + static_cast<int>((-position + advance - 1) / advance);
        const int to =
            position >= end ? first : std::min<std::int64_t>(last, first + (end - position + advance - 1) / advance);
        if (to <= from) continue;
        const auto positionAt = [&](int x) { return position + (x - first) * advance; };
        const auto along = static_cast<int>(row.pixel);
        const auto cell = [&](int x) { return vertical ? target->at(x, along) : target->at(along, x); };
        const std::ptrdiff_t step = vertical ? 1 : target->stride;
        // The two end pixels are only partly covered; those between, wholly.
        const int inner0 = std::max(from, first + 1), inner1 = std::min(to, last - 1);
        const auto resample = [&](int at, int count) {
            if (count > 0)
                turned::resampleRow(row_.data(), positionAt(at), advance, count, shade255, cell(at), step,
                                    target->write);
        };
        // A sample reads row_'s pixels i and i + 1 (positions from i << 32), columns i - 1 and i.
        // Pixels whose two samples lie in one run of one colour all come out as that colour
        // sampled: it is written once and copied, unless it goes over what is under it.
        const auto firstAt = [&](std::int64_t at) {  // the first pixel whose position is `at` or more
            const std::int64_t ahead = at - position;
            return first + static_cast<int>(ahead <= 0 ? -(-ahead / advance) : (ahead + advance - 1) / advance);
        };
        int next = inner0;
        for (Run& run : runs_) {
            const int lo = std::max(next, firstAt(static_cast<std::int64_t>(run.from + 1) << 32));
            const int hi = std::min(inner1, firstAt(static_cast<std::int64_t>(run.to) << 32));
            const std::uint16_t* colour = row_.data() + 4 + static_cast<std::size_t>(run.from) * 4;
            if (hi <= lo) continue;  // no pixel samples its middle
            if (hi - lo < 2 || (target->write == turned::Write::Over && colour[3] != 255)) {
                fillRun(run);  // sampled pixel by pixel, as any other
                continue;
            }
            resample(next, lo - next);
            std::uint16_t pair[8];
            std::copy_n(colour, 4, pair);
            std::copy_n(colour, 4, pair + 4);
            turned::resampleRow(pair, 0, advance, 1, shade255, cell(lo), step, target->write);
            const std::uint32_t pixel = *cell(lo);
            for (int at = lo + 1; at < hi; ++at) *cell(at) = pixel;
            next = hi;
        }
        resample(next, inner1 - next);
        for (const int x : {first, last - 1}) {
            if (x < from || x >= to || (x == last - 1 && x == first)) continue;
            mendSamples(static_cast<int>(positionAt(x) >> 32) - 1);
            const auto covered = static_cast<unsigned>(std::lround(coverage(x, row.start, row.end) * 256));
            turned::samplePixel(row_.data(), positionAt(x), covered, shade255, *cell(x), target->write);
        }
    }

    if (target->write == turned::Write::Store) {
        const int width = laid.right - laid.left, height = laid.bottom - laid.top;
        SurfacePtr picture(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(turned_.data()),
                                                               CAIRO_FORMAT_ARGB32, width, height, width * 4));
        cairo_set_source_surface(cr, picture.get(), laid.left, laid.top);
        cairo_rectangle(cr, laid.left, laid.top, width, height);
        cairo_fill(cr);
    } else {
        cairo_surface_mark_dirty_rectangle(cairo_get_group_target(cr), laid.left, laid.top, laid.right - laid.left,
                                           laid.bottom - laid.top);
    }
    cairo_restore(cr);
}

}  // namespace lexivo::render
