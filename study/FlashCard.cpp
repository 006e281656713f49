/*
 * Draws a card's next word and turns English up, even after a flip to Spanish.
 */
#include "study/FlashCard.h"

#include "vocabulary/WordCatalogue.h"

namespace lexivo {

std::size_t FlashCard::drawnGroupCount() { return WordCatalogue::groupCount() - 1; }

void FlashCard::draw() {
    word_ = drawWordPosition(drawnGroupCount(), random_);
    spanishUp_ = false;
}

}  // namespace lexivo
