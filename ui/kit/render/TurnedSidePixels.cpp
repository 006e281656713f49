#include "ui/kit/render/TurnedSidePixels.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexivo::render::turned {
namespace {

// The scalar form keeps one pixel's channels in the 16-bit lanes of a 64-bit word, blue to
// alpha from the low end, so that one multiplication scales all four.
constexpr std::uint64_t kLanes = 0x00ff00ff00ff00ffULL;
constexpr std::uint64_t kHalves = 0x0080008000800080ULL;  // rounds each lane's product
constexpr std::uint64_t kAlphaLane = 0xffffULL << 48;

// The row's channels are in memory order: blue to alpha on a little-endian machine.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t lanesAt(const std::uint16_t* channels) {
    const std::uint64_t c0 = channels[0], c1 = channels[1], c2 = channels[2], c3 = channels[3];
    return kLittleEndian ? c0 | c1 << 16 | c2 << 32 | c3 << 48 : c3 | c2 << 16 | c1 << 32 | c0 << 48;
}

std::uint64_t lanesOf(std::uint32_t pixel) {
    const std::uint64_t x = pixel;
    return (x & 0xff) | (x & 0xff00) << 8 | (x & 0xff0000) << 16 | (x & 0xff000000) << 24;
}

std::uint32_t packed(std::uint64_t lanes) {
    return static_cast<std::uint32_t>((lanes & 0xff) | (lanes >> 8 & 0xff00) | (lanes >> 16 & 0xff0000) |
                                      (lanes >> 24 & 0xff000000));
}

// Every channel times m / 256 (m up to 256), rounded.
std::uint64_t scaled(std::uint64_t lanes, unsigned m) { return ((lanes * m + kHalves) >> 8) & kLanes; }

// a + (b - a) * f / 256 in every channel, f up to 256, rounded.
std::uint64_t blended(std::uint64_t a, std::uint64_t b, unsigned f) {
    return ((a * (256 - f) + b * f + kHalves) >> 8) & kLanes;
}

// x / 255 rounded, for x up to 255 * 255 (Cairo's compositor divides so).
unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Every channel times n / 255 (n up to 255), rounded as div255.
std::uint64_t scaled255(std::uint64_t lanes, unsigned n) {
    const std::uint64_t t = lanes * n + kHalves;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Cairo lays the side down, then black at the shade times the side's alpha a over it: folded,
// the colours are times (1 - m) and the alpha is 1 - (1 - a)(1 - m), m being the black's alpha.
std::uint64_t shaded(std::uint64_t lanes, unsigned shade255) {
    const auto alpha = static_cast<unsigned>(lanes >> 48);
    if (alpha == 0) return 0;
    const unsigned black = alpha == 255 ? shade255 : div255(shade255 * alpha);
    const unsigned kept = 255 - black;
    const unsigned shadedAlpha = 255 - div255((255 - alpha) * kept);
    return (scaled255(lanes, kept) & ~kAlphaLane) | static_cast<std::uint64_t>(shadedAlpha) << 48;
}

std::uint64_t sampled(const std::uint16_t* row, std::int64_t position) {
    const auto i = static_cast<std::size_t>(position >> 32) * 4;
    const auto f = static_cast<unsigned>((position >> 24) & 0xff);
    return blended(lanesAt(row + i), lanesAt(row + i + 4), f);
}

// The pixel over the destination: lanes + destination (1 - alpha).
std::uint64_t over(std::uint64_t lanes, std::uint32_t destination) {
    const auto alpha = static_cast<unsigned>(lanes >> 48);
    if (alpha == 255) return lanes;
    return lanes + scaled255(lanesOf(destination), 255 - alpha);
}

void resampleRowScalar(const std::uint16_t* row, std::int64_t position, std::int64_t advance, int count,
                       unsigned shade255, std::uint32_t* out, std::ptrdiff_t step, Write write) {
    for (int n = 0; n < count; ++n, position += advance) {
        std::uint64_t lanes = sampled(row, position);
        if (shade255 > 0) lanes = shaded(lanes, shade255);
        std::uint32_t& cell = out[n * step];
        cell = packed(write == Write::Over ? over(lanes, cell) : lanes);
    }
}

#if defined(__SSE2__)
// Two pixels at a time, eight 16-bit lanes (SSE2 is part of every x86-64).

// The weights of a pixel and its right neighbour for each fraction f: 256 - f four times, f
// four times.
struct BlendWeights {
    alignas(16) std::uint16_t lanes[256][8];
    BlendWeights() {
        for (unsigned f = 0; f < 256; ++f)
            for (int c = 0; c < 4; ++c) {
                lanes[f][c] = static_cast<std::uint16_t>(256 - f);
                lanes[f][c + 4] = static_cast<std::uint16_t>(f);
            }
    }
};

__m128i div255(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// One pixel's sample, weighted, in the low and high halves of `lanes`: pixel i times 256 - f,
// pixel i + 1 times f.
__m128i weighted(const std::uint16_t* row, std::int64_t position, const BlendWeights& weights) {
    const auto i = static_cast<std::size_t>(position >> 32) * 4;
    const auto f = static_cast<std::size_t>((position >> 24) & 0xff);
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    return _mm_mullo_epi16(pair, _mm_load_si128(reinterpret_cast<const __m128i*>(weights.lanes[f])));
}

__m128i alphasOf(__m128i pixels) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff); }

// Pixels that are not both opaque (see shaded above).
__m128i shadedTranslucent(__m128i pixels, __m128i alpha, __m128i shade) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i kept = _mm_sub_epi16(full, div255(_mm_mullo_epi16(alpha, shade)));
    const __m128i colours = div255(_mm_mullo_epi16(pixels, kept));
    const __m128i alphas = _mm_sub_epi16(full, div255(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), kept)));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colours), _mm_and_si128(alphaLanes, alphas));
}

template <Write write>
void resampleRowSse2(const std::uint16_t* row, std::int64_t position, std::int64_t advance, int count,
                     unsigned shade255, std::uint32_t* out, std::ptrdiff_t step) {
    static const BlendWeights weights;
    const __m128i half = _mm_set1_epi16(128), full = _mm_set1_epi16(255), zero = _mm_setzero_si128();
    const auto kept = static_cast<short>(255 - shade255);
    const __m128i keptOpaque = _mm_set_epi16(255, kept, kept, kept, 255, kept, kept, kept);
    const __m128i shade = _mm_set1_epi16(static_cast<short>(shade255));
    int n = 0;
    for (; n + 2 <= count; n += 2, position += 2 * advance) {
        const __m128i a = weighted(row, position, weights);
        const __m128i b = weighted(row, position + advance, weights);
        // Each pixel's two weighted neighbours added: (i (256 - f) + (i + 1) f + 128) / 256.
        __m128i pixels = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        pixels = _mm_srli_epi16(_mm_add_epi16(pixels, half), 8);
        __m128i alpha = alphasOf(pixels);
        const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi16(alpha, full)) == 0xffff;
        if (shade255 > 0) {
            if (opaque) {
                pixels = div255(_mm_mullo_epi16(pixels, keptOpaque));
            } else {
                pixels = shadedTranslucent(pixels, alpha, shade);
                alpha = alphasOf(pixels);
            }
        }
        std::uint32_t* first = out + n * step;
        std::uint32_t* second = first + step;
        if (write == Write::Over && !opaque) {
            const __m128i destination = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(*first)), _mm_cvtsi32_si128(static_cast<int>(*second))),
                zero);
            pixels = _mm_add_epi16(pixels, div255(_mm_mullo_epi16(destination, _mm_sub_epi16(full, alpha))));
        }
        const __m128i bytes = _mm_packus_epi16(pixels, pixels);
        if (step == 1) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(first), bytes);
        } else {
            *first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
            *second = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
        }
    }
    resampleRowScalar(row, position, advance, count - n, shade255, out + n * step, step, write);
}
#endif

}  // namespace

void filterRows(const std::uint8_t* picture, std::size_t rowBytes, const RowWeight* weights, int count,
                std::size_t channels, std::uint16_t* out) {
    // The weights add up to 256 at most and a channel to 255, so a sum (with 128 to round) fits
    // in 16 bits.
    std::size_t c = 0;
#if defined(__SSE2__)
    // Sixteen channels at a time, summed over all the rows in registers.
    const __m128i zero = _mm_setzero_si128();
    for (; c + 16 <= channels; c += 16) {
        __m128i low = _mm_set1_epi16(128), high = low;
        for (int n = 0; n < count; ++n) {
            const __m128i bytes = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(picture + static_cast<std::size_t>(weights[n].row) * rowBytes + c));
            const __m128i weight = _mm_set1_epi16(static_cast<short>(weights[n].weight));
            low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), weight));
            high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), weight));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_srli_epi16(low, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c + 8), _mm_srli_epi16(high, 8));
    }
#endif
    for (; c < channels; ++c) {
        unsigned sum = 128;
        for (int n = 0; n < count; ++n)
            sum += weights[n].weight * picture[static_cast<std::size_t>(weights[n].row) * rowBytes + c];
        out[c] = static_cast<std::uint16_t>(sum >> 8);
    }
}

void resampleRow(const std::uint16_t* row, std::int64_t position, std::int64_t advance, int count, unsigned shade255,
                 std::uint32_t* out, std::ptrdiff_t step, Write write) {
#if defined(__SSE2__)
    if (write == Write::Over) resampleRowSse2<Write::Over>(row, position, advance, count, shade255, out, step);
    else resampleRowSse2<Write::Store>(row, position, advance, count, shade255, out, step);
#else
    resampleRowScalar(row, position, advance, count, shade255, out, step, write);
#endif
}

void samplePixel(const std::uint16_t* row, std::int64_t position, unsigned coverage256, unsigned shade255,
                 std::uint32_t& out, Write write) {
    std::uint64_t lanes = sampled(row, position);
    if (coverage256 < 256) lanes = scaled(lanes, coverage256);
    if (shade255 > 0) lanes = shaded(lanes, shade255);
    out = packed(write == Write::Over ? over(lanes, out) : lanes);
}

std::uint32_t shadedPixel(std::uint32_t pixel, unsigned shade255) { return packed(shaded(lanesOf(pixel), shade255)); }

}  // namespace lexivo::render::turned
