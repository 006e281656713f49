#include "ui/render/TurnedSidePixels.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build functions for AVX2 beside the rest, they are used on processors
// that have it.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LEXIVO_TURNED_AVX2 1
#include <immintrin.h>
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

Kernels kernelLimit = Kernels::Avx2;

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

const BlendWeights& blendWeights() {
    static const BlendWeights weights;
    return weights;
}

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
    const BlendWeights& weights = blendWeights();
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
            const __m128i destination =
                _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(*first)),
                                                     _mm_cvtsi32_si128(static_cast<int>(*second))),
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

#if defined(LEXIVO_TURNED_AVX2)
// Four pixels, or thirty-two channels, at a time: the loops above in 256-bit registers.

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool useAvx2() { return kernelLimit == Kernels::Avx2 && hasAvx2(); }

__attribute__((target("avx2"))) __m256i div255(__m256i x) {
    const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Returns how many channels it filtered, a multiple of 32; filterRows does the rest.
__attribute__((target("avx2"))) std::size_t filterRowsAvx2(const std::uint8_t* picture, std::size_t rowBytes,
                                                           const RowWeight* weights, int count, std::size_t channels,
                                                           std::uint16_t* out) {
    std::size_t c = 0;
    for (; c + 32 <= channels; c += 32) {
        __m256i low = _mm256_set1_epi16(128), high = low;
        for (int n = 0; n < count; ++n) {
            const __m256i bytes = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(picture + static_cast<std::size_t>(weights[n].row) * rowBytes + c));
            const __m256i weight = _mm256_set1_epi16(static_cast<short>(weights[n].weight));
            low =
                _mm256_add_epi16(low, _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)), weight));
            high = _mm256_add_epi16(
                high, _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)), weight));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c), _mm256_srli_epi16(low, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c + 16), _mm256_srli_epi16(high, 8));
    }
    return c;
}

// The weighted pairs of two pixels' samples, the first in the low 128 bits.
__attribute__((target("avx2"))) __m256i weightedPairs(const std::uint16_t* row, std::int64_t first, std::int64_t second,
                                                      const BlendWeights& weights) {
    const auto pairAt = [row](std::int64_t position) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<std::size_t>(position >> 32) * 4));
    };
    const auto weightsAt = [&weights](std::int64_t position) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(weights.lanes[(position >> 24) & 0xff]));
    };
    return _mm256_mullo_epi16(_mm256_set_m128i(pairAt(second), pairAt(first)),
                              _mm256_set_m128i(weightsAt(second), weightsAt(first)));
}

// Returns how many pixels it wrote, a multiple of 4; resampleRow writes the rest.
template <Write write>
__attribute__((target("avx2"))) int resampleRowAvx2(const std::uint16_t* row, std::int64_t position,
                                                    std::int64_t advance, int count, unsigned shade255,
                                                    std::uint32_t* out, std::ptrdiff_t step) {
    const BlendWeights& weights = blendWeights();
    const __m256i half = _mm256_set1_epi16(128), full = _mm256_set1_epi16(255);
    const auto kept = static_cast<short>(255 - shade255);
    const __m256i keptOpaque =
        _mm256_set_epi16(255, kept, kept, kept, 255, kept, kept, kept, 255, kept, kept, kept, 255, kept, kept, kept);
    const __m256i shade = _mm256_set1_epi16(static_cast<short>(shade255));
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    int n = 0;
    for (; n + 4 <= count; n += 4, position += 4 * advance) {
        // Pixels 0 and 2 in one register, 1 and 3 in the other, so that adding each pixel's two
        // weighted neighbours leaves them in order.
        const __m256i even = weightedPairs(row, position, position + 2 * advance, weights);
        const __m256i odd = weightedPairs(row, position + advance, position + 3 * advance, weights);
        __m256i pixels = _mm256_add_epi16(_mm256_unpacklo_epi64(even, odd), _mm256_unpackhi_epi64(even, odd));
        pixels = _mm256_srli_epi16(_mm256_add_epi16(pixels, half), 8);
        __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xff), 0xff);
        const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, full)) == -1;
        if (shade255 > 0) {
            if (opaque) {
                pixels = div255(_mm256_mullo_epi16(pixels, keptOpaque));
            } else {
                const __m256i keptEach = _mm256_sub_epi16(full, div255(_mm256_mullo_epi16(alpha, shade)));
                const __m256i colours = div255(_mm256_mullo_epi16(pixels, keptEach));
                const __m256i alphas =
                    _mm256_sub_epi16(full, div255(_mm256_mullo_epi16(_mm256_sub_epi16(full, alpha), keptEach)));
                pixels =
                    _mm256_or_si256(_mm256_andnot_si256(alphaLanes, colours), _mm256_and_si256(alphaLanes, alphas));
                alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, 0xff), 0xff);
            }
        }
        std::uint32_t* cell = out + n * step;
        if (write == Write::Over && !opaque) {
            const __m128i below =
                step == 1 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell))
                          : _mm_set_epi32(static_cast<int>(cell[3 * step]), static_cast<int>(cell[2 * step]),
                                          static_cast<int>(cell[step]), static_cast<int>(cell[0]));
            const __m256i destination = _mm256_cvtepu8_epi16(below);
            pixels = _mm256_add_epi16(pixels, div255(_mm256_mullo_epi16(destination, _mm256_sub_epi16(full, alpha))));
        }
        // Packing works within each half: pixels 0 and 1 are in the first 64 bits, 2 and 3 in the third.
        const __m128i bytes =
            _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(pixels, pixels), 0x08));
        if (step == 1) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), bytes);
        } else {
            cell[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
            cell[step] = static_cast<std::uint32_t>(_mm_extract_epi32(bytes, 1));
            cell[2 * step] = static_cast<std::uint32_t>(_mm_extract_epi32(bytes, 2));
            cell[3 * step] = static_cast<std::uint32_t>(_mm_extract_epi32(bytes, 3));
        }
    }
    return n;
}
#endif

}  // namespace

void filterRows(const std::uint8_t* picture, std::size_t rowBytes, const RowWeight* weights, int count,
                std::size_t channels, std::uint16_t* out) {
    // The weights add up to 256 at most and a channel to 255, so a sum (with 128 to round) fits
    // in 16 bits.
    std::size_t c = 0;
#if defined(LEXIVO_TURNED_AVX2)
    if (useAvx2()) c = filterRowsAvx2(picture, rowBytes, weights, count, channels, out);
#endif
#if defined(__SSE2__)
    // Sixteen channels at a time, summed over all the rows in registers.
    const __m128i zero = _mm_setzero_si128();
    for (; kernelLimit != Kernels::Portable && c + 16 <= channels; c += 16) {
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
#if defined(LEXIVO_TURNED_AVX2)
    if (useAvx2()) {
        const int done = write == Write::Over
                             ? resampleRowAvx2<Write::Over>(row, position, advance, count, shade255, out, step)
                             : resampleRowAvx2<Write::Store>(row, position, advance, count, shade255, out, step);
        position += done * advance;
        count -= done;
        out += done * step;
    }
#endif
#if defined(__SSE2__)
    if (kernelLimit != Kernels::Portable) {
        if (write == Write::Over) resampleRowSse2<Write::Over>(row, position, advance, count, shade255, out, step);
        else resampleRowSse2<Write::Store>(row, position, advance, count, shade255, out, step);
        return;
    }
#endif
    resampleRowScalar(row, position, advance, count, shade255, out, step, write);
}

void samplePixel(const std::uint16_t* row, std::int64_t position, unsigned coverage256, unsigned shade255,
                 std::uint32_t& out, Write write) {
    std::uint64_t lanes = sampled(row, position);
    if (coverage256 < 256) lanes = scaled(lanes, coverage256);
    if (shade255 > 0) lanes = shaded(lanes, shade255);
    out = packed(write == Write::Over ? over(lanes, out) : lanes);
}

int runEnd(const std::uint32_t* pixels, int from, int count) {
    const std::uint32_t colour = pixels[from];
    int x = from + 1;
#if defined(__SSE2__)
    if (kernelLimit != Kernels::Portable) {
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(colour));
        for (; x + 4 <= count; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
            const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted)));
            if (same != 0xffff) return x + std::countr_one(same) / 4;
        }
    }
#endif
    while (x < count && pixels[x] == colour) ++x;
    return x;
}

Kernels widestKernels() {
#if defined(LEXIVO_TURNED_AVX2)
    if (hasAvx2()) return Kernels::Avx2;
#endif
#if defined(__SSE2__)
    return Kernels::Sse2;
#else
    return Kernels::Portable;
#endif
}

void limitKernels(Kernels widest) { kernelLimit = widest; }

}  // namespace lexivo::render::turned
