#pragma once
// The catalogue seen by its English words, the key of every study record, and by its Spanish
// words, several of which translate more than one English word (sufrir: suffer, undergo).

#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

// Every English word of the catalogue once, in byte order.
std::vector<std::string> catalogueEnglishWords();
// Whether `english` is a catalogue word (the learner's own words are not).
bool inCatalogue(std::string_view english);
// The Spanish translation of a catalogue word, or of one of the learner's own words
// (study/OwnWords); empty for a word that is neither.
std::string_view spanishFor(std::string_view english);
// The Spanish of every pair with this English word, in catalogue order (none when it is not a
// catalogue word); an own word's one Spanish.
std::vector<std::string_view> spanishWordsFor(std::string_view english);
// The English of every pair with exactly this Spanish text, in catalogue order.
std::vector<std::string_view> englishWordsFor(std::string_view spanish);

}  // namespace lexivo
