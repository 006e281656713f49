/*
 * Each draw picks a word outside one catalogue group and turns the Spanish side down.
 */
#include "ui/panels/FlashCard.h"

#include "vocabulary/WordCatalogue.h"

namespace lexivo {

std::size_t FlashCard::drawnGroupCount() { return WordCatalogue::groupCount() - 1; }

void FlashCard::draw() {
    word_ = drawWordPosition(drawnGroupCount());
    spanishUp_ = false;
}

}  // namespace lexivo
