#include "vocabulary/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/normlzr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace lexivo {
namespace {

thread_local bool tFailingForTest = false;

void check(UErrorCode status, const char* what) {
    if (tFailingForTest) status = U_MEMORY_ALLOCATION_ERROR;
    if (U_FAILURE(status)) throw UnicodeText::Failure(std::string("ICU ") + what + " failed: " + u_errorName(status));
}

// Creating a break iterator loads rules and costs far more than using one, and an iterator
// must not be shared between threads: keep one per thread.
icu::BreakIterator& characterBreaks() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // Throwing here leaves the thread_local uninitialised, so the thread's next call tries to
        // create the iterator again.
        check(status, "character break iterator");
        return created;
    }();
    return *iterator;
}

// ICU owns the instance and it must not be deleted, hence a plain reference and no smart pointer.
const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    check(status, "NFC normalizer");
    return *normalizer;
}

}  // namespace

UnicodeText::FailingForTest::FailingForTest() : before_(tFailingForTest) { tFailingForTest = true; }
UnicodeText::FailingForTest::~FailingForTest() { tFailingForTest = before_; }

std::optional<icu::UnicodeString> UnicodeText::fromUtf8(std::string_view utf8) {
    if (utf8.empty()) return icu::UnicodeString();
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2))
        throw Failure("text too long for ICU");
    // u_strFromUTF8 refuses ill-formed input (bad bytes, overlongs, surrogates) with
    // U_INVALID_CHAR_FOUND instead of substituting, which is what we want here.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf8.size());
    icu::UnicodeString text;
    UChar* buffer = text.getBuffer(size);  // UTF-16 never needs more units than UTF-8 bytes
    if (buffer == nullptr) throw Failure("out of memory decoding UTF-8");
    u_strFromUTF8(buffer, size, &length, utf8.data(), size, &status);
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    if (status == U_INVALID_CHAR_FOUND) return std::nullopt;
    check(status, "UTF-8 decoding");
    return text;
}

bool UnicodeText::isValidUtf8(std::string_view utf8) { return fromUtf8(utf8).has_value(); }

std::string UnicodeText::toUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string UnicodeText::repairedUtf8(std::string_view utf8) {
    return toUtf8(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
}

std::size_t UnicodeText::characterCount(const icu::UnicodeString& text) {
    if (text.isEmpty()) return 0;
    check(U_ZERO_ERROR, "character breaks");
    icu::BreakIterator& breaks = characterBreaks();
    breaks.setText(text);
    std::size_t count = 0;
    breaks.first();
    while (breaks.next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::optional<icu::UnicodeString> UnicodeText::firstCharacters(const icu::UnicodeString& text, std::size_t count) {
    if (count == 0) return icu::UnicodeString();
    check(U_ZERO_ERROR, "character breaks");
    icu::BreakIterator& breaks = characterBreaks();
    breaks.setText(text);
    int32_t end = breaks.first();
    for (std::size_t i = 0; i < count; ++i) {
        end = breaks.next();
        if (end == icu::BreakIterator::DONE) return std::nullopt;
    }
    return icu::UnicodeString(text, 0, end);
}

std::size_t UnicodeText::boundaryAtOrBefore(std::string_view utf8, std::size_t offset) {
    if (offset >= utf8.size()) return utf8.size();
    // ICU moves an offset inside a character's bytes to that character's start, and a
    // boundary search from there would skip the start itself.
    while (offset > 0 && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80) --offset;
    if (offset == 0) return 0;
    const std::size_t codePoint = offset;
    try {
        check(U_ZERO_ERROR, "character breaks");  // before the UText is opened, which must be closed
        icu::BreakIterator& breaks = characterBreaks();
        UErrorCode status = U_ZERO_ERROR;
        UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
        if (U_FAILURE(status)) return codePoint;
        breaks.setText(text, status);
        const auto at = static_cast<int32_t>(offset);
        const int32_t boundary = U_FAILURE(status) ? at : breaks.isBoundary(at) ? at : breaks.preceding(at);
        breaks.setText(icu::UnicodeString());  // the iterator must not keep the UText closed below
        utext_close(text);
        if (U_FAILURE(status)) return codePoint;
        return boundary == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(boundary);
    } catch (const Failure&) {
        // Cutting at a code point may split an accent from its letter; the text stays UTF-8.
        return codePoint;
    }
}

icu::UnicodeString UnicodeText::lowered(const icu::UnicodeString& text) {
    icu::UnicodeString copy(text);
    copy.toLower(icu::Locale::getRoot());
    if (copy.isBogus() || tFailingForTest) throw Failure("ICU lower-case mapping failed");
    return copy;
}

icu::UnicodeString UnicodeText::nfc(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString normalized = nfcNormalizer().normalize(text, status);
    check(status, "NFC normalisation");
    return normalized;
}

bool UnicodeText::isNfc(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = nfcNormalizer().isNormalized(text, status);
    check(status, "NFC check");
    return normalized;
}

bool UnicodeText::canonicallyEqual(const icu::UnicodeString& a, const icu::UnicodeString& b) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t order = icu::Normalizer::compare(a, b, 0, status);  // 0: canonical, case-sensitive
    check(status, "canonical comparison");
    return order == 0;
}

std::string UnicodeText::folded(std::string_view utf8) {
    const auto unicode = fromUtf8(utf8);
    return unicode ? toUtf8(nfc(lowered(*unicode))) : std::string(utf8);
}

}  // namespace lexivo
