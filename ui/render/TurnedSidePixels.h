#pragma once
// The pixel loops of a turned side's lay-down (see TurnedSide), on premultiplied ARGB32 pixels
// as Cairo keeps them. A row is first filtered from rows of the flat picture into a row of
// 16-bit channels (values 0 to 255, four a pixel, a transparent pixel at each end), which is
// then resampled across, shaded and packed into device pixels.

#include <cstddef>
#include <cstdint>

namespace lexivo::render::turned {

// One source row and its weight in 256ths.
struct RowWeight {
    int row;
    unsigned weight;
};

// out[c] = sum of weight * picture[row][c] / 256, rounded, for the `channels` (4 per pixel)
// channels of a row; the weights add up to at most 256.
void filterRows(const std::uint8_t* picture, std::size_t rowBytes, const RowWeight* weights, int count,
                std::size_t channels, std::uint16_t* out);

// How a pixel is written: in place of what is there, or over it.
enum class Write { Store, Over };

// Writes `count` device pixels to out[0], out[step], ...: pixel n samples `row` between its
// pixels i and i + 1 at position + n * advance (32.32 fixed point, i its whole part), and is
// shaded by `shade255` (see shadedPixel). Every position must lie within the row's pixels.
void resampleRow(const std::uint16_t* row, std::int64_t position, std::int64_t advance, int count, unsigned shade255,
                 std::uint32_t* out, std::ptrdiff_t step, Write write);

// The instruction sets the loops use: the widest this processor and build have, unless limited
// (the tests compare them).
enum class Kernels { Portable, Sse2, Avx2 };
Kernels widestKernels();
void limitKernels(Kernels widest);

// The end of the run of pixels equal to pixels[from] in pixels[from, count).
int runEnd(const std::uint32_t* pixels, int from, int count);

// One pixel as resampleRow writes it, its sample first scaled by `coverage256` (256ths).
void samplePixel(const std::uint16_t* row, std::int64_t position, unsigned coverage256, unsigned shade255,
                 std::uint32_t& out, Write write);

}  // namespace lexivo::render::turned
