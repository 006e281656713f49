#pragma once
// The catalogue seen by its English words, the key of every study record.

#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

// Every English word of the catalogue once, in byte order.
std::vector<std::string> catalogueEnglishWords();
// The Spanish translation of a catalogue word; empty for a word not in the catalogue.
std::string_view spanishFor(std::string_view english);

}  // namespace lexivo
