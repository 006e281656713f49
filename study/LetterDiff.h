#pragma once
// What was typed held against the right answer, letter by letter (a letter is a user-perceived
// character, so "ñ" is one whether typed as one code point or as n and a combining tilde): the
// fewest letters to change, insert or delete to turn the typed text into the answer, as runs
// of letters that agree, letters typed wrong, letters missing and letters typed in excess.
//
//     LetterDiff::between("nino", "niño")
//     // {Same "ni"}, {Wrong "n" (answer "ñ")}, {Same "o"}

#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

class LetterDiff {
public:
    enum class Kind { Same, Wrong, Missing, Extra };

    struct Piece {
        Kind kind = Kind::Same;
        std::string typed;   // the letters as typed (empty for Missing)
        std::string answer;  // the answer's letters here (empty for Extra)
        bool operator==(const Piece&) const = default;
    };

    // Letters agree when they are equal after NFC and lower-casing. Both texts must be valid
    // UTF-8; the caller bounds their length (the work grows with the product of the two).
    static std::vector<Piece> between(std::string_view typed, std::string_view answer);
};

}  // namespace lexivo
