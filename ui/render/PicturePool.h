#pragma once
// Memory for the pictures of turning sides, kept from one turn to the next. A card's side is a
// picture of about 2 MB on a phone; memory fresh from the system costs more to fault in and
// zero than the side costs to draw, so a picture given back is handed out again, and one can be
// made ready (its pages touched) in an idle moment before a turn needs it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lexivo::render {

class PicturePool {
public:
    // A picture of `count` pixels, all transparent: a kept one when one is large enough.
    std::vector<std::uint32_t> take(std::size_t count);
    // Keeps the picture's memory for a later take (up to kSpares pictures; more are freed).
    void give(std::vector<std::uint32_t> picture);
    // Makes sure a take of `count` pixels finds memory already in use.
    void prepare(std::size_t count);
    // Frees every kept picture.
    void clear() { spare_.clear(); }
    std::size_t spares() const { return spare_.size(); }

    // Both sides of one card, and the side drawn ahead for its next turn.
    static constexpr std::size_t kSpares = 3;

private:
    std::vector<std::vector<std::uint32_t>> spare_;
};

}  // namespace lexivo::render
