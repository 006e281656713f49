#include "ui/render/PicturePool.h"

#include <algorithm>

namespace lexivo::render {

std::vector<std::uint32_t> PicturePool::take(std::size_t count) {
    // The smallest that is large enough, else the largest (it grows, keeping what it has).
    const auto byCapacity = [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); };
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it)
        if (it->capacity() >= count && (best == spare_.end() || byCapacity(*it, *best))) best = it;
    if (best == spare_.end()) best = std::max_element(spare_.begin(), spare_.end(), byCapacity);
    std::vector<std::uint32_t> picture;
    if (best != spare_.end()) {
        picture = std::move(*best);
        spare_.erase(best);
    }
    // Only the pixels the picture uses are cleared; memory in use takes no page faults.
    picture.assign(count, 0);
    return picture;
}

void PicturePool::give(std::vector<std::uint32_t> picture) {
    if (picture.capacity() == 0) return;
    if (spare_.size() < kSpares) {
        spare_.push_back(std::move(picture));
        return;
    }
    // Full: the smallest goes.
    auto smallest = std::min_element(spare_.begin(), spare_.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < picture.capacity()) *smallest = std::move(picture);
}

void PicturePool::prepare(std::size_t count) {
    if (std::any_of(spare_.begin(), spare_.end(), [&](const auto& p) { return p.capacity() >= count; })) return;
    give(std::vector<std::uint32_t>(count, 0));  // zeroed, so every page is touched
}

}  // namespace lexivo::render
