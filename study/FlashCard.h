#pragma once
// The rules of one flash card, apart from its views: which word pair it carries, which side is
// up, what a flip and a new card do. The word is drawn among every letter group but the last
// (Z never comes up); the same word may come up again, also twice in a row.
//
//     FlashCard card(random);
//     card.draw();                  // a random word, English side up
//     card.flip();                  // Spanish side up
//     card.shownWord();             // the Spanish word

#include "study/WordDraw.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace lexivo {

class FlashCard {
public:
    explicit FlashCard(RandomDraw random) : random_(std::move(random)) {}

    // How many of the catalogue's letter groups a word is drawn from: all but the last.
    static std::size_t drawnGroupCount();

    // Draws a new word (two random numbers: group, then word) and turns its English side up.
    void draw();
    // Turns the card over.
    void flip() { spanishUp_ = !spanishUp_; }

    // The letter group and the index within it of the card's word; (0, 0) before the first draw.
    std::int64_t szam1() const { return word_.group; }
    std::int64_t szam2() const { return word_.word; }
    const WordPosition& word() const { return word_; }
    // Whether the Spanish side is up.
    bool spanishUp() const { return spanishUp_; }

    std::string_view english() const { return word_.english(); }
    std::string_view spanish() const { return word_.spanish(); }
    // The word on the side that is up.
    std::string_view shownWord() const { return spanishUp_ ? spanish() : english(); }

private:
    RandomDraw random_;
    WordPosition word_;
    bool spanishUp_ = false;
};

}  // namespace lexivo
