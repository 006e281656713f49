/*
 * Turns grades into their stored names, and numbers back into grades, refusing those outside 1 to
 * 4.
 */
#include "study/Grade.h"

#include <ostream>

namespace lexivo {

std::string_view gradeName(Grade grade) {
    switch (grade) {
        case Grade::Again: return "again";
        case Grade::Hard: return "hard";
        case Grade::Good: return "good";
        case Grade::Easy: return "easy";
    }
    // Reached only by a Grade value that has no enumerator.
    return "again";
}

std::optional<Grade> gradeFromValue(long value) {
    if (value < 1 || value > 4) return std::nullopt;
    return static_cast<Grade>(value);
}

void PrintTo(const WordGrade& grade, std::ostream* out) { *out << grade.english << ": " << gradeName(grade.grade); }

}  // namespace lexivo
