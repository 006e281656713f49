/*
 * Walks UTF-8 text either code point by code point with ICU's U8_NEXT, for cleaning and UTF-16
 * lengths, or cluster by cluster with a character break iterator. Offsets going in and out are
 * byte offsets. The cluster methods build a fresh iterator per call and keep nothing between
 * calls.
 */
#include "ui/kit/TextClusters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>

namespace lexivo {

namespace {

// A character break iterator over UTF-8 text; its positions are byte offsets.
class ClusterIterator {
public:
    explicit ClusterIterator(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // The UText refers to the caller's bytes without copying them, so the text must outlive
        // this object.
        if (U_SUCCESS(status) && iterator_) iterator_->setText(utext_, status);
        ok_ = U_SUCCESS(status) && iterator_;
    }
    ~ClusterIterator() { utext_close(utext_); }
    ClusterIterator(const ClusterIterator&) = delete;
    ClusterIterator& operator=(const ClusterIterator&) = delete;

    bool ok() const { return ok_; }
    icu::BreakIterator& get() { return *iterator_; }

private:
    UText* utext_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
    bool ok_ = false;
};

}  // namespace

std::string TextClusters::sanitize(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c;
        // Moves i past one code point, or past an ill-formed sequence, for which c is negative.
        // The bytes 61 FF 62 thus become 61 EF BF BD 62.
        U8_NEXT(s, i, length, c);
        if (c < 0) out += "\xEF\xBF\xBD";
        else out.append(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
    return out;
}

std::size_t TextClusters::utf16Length(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    std::size_t units = 0;
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // Code points from U+10000 up take a surrogate pair: U+1F600 counts 2, U+00E9 counts 1. An
        // ill-formed sequence counts 1, the same as the U+FFFD that sanitize() puts in its place.
        units += (c >= 0x10000) ? 2 : 1;
    }
    return units;
}

std::size_t TextClusters::previousCluster(std::string_view utf8, std::size_t offset) {
    if (offset == 0) return 0;
    if (offset > utf8.size()) offset = utf8.size();
    ClusterIterator it(utf8);
    if (!it.ok()) return offset - 1;
    // For "e" followed by U+0301, three bytes forming one cluster, offset 3 gives 0, so the accent
    // is not split from its letter.
    const int32_t p = it.get().preceding(static_cast<int32_t>(offset));
    return p == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(p);
}

std::size_t TextClusters::nextCluster(std::string_view utf8, std::size_t offset) {
    if (offset >= utf8.size()) return utf8.size();
    ClusterIterator it(utf8);
    if (!it.ok()) return offset + 1;
    const int32_t p = it.get().following(static_cast<int32_t>(offset));
    return p == icu::BreakIterator::DONE ? utf8.size() : static_cast<std::size_t>(p);
}

bool TextClusters::isClusterBoundary(std::string_view utf8, std::size_t offset) {
    // Both ends count as boundaries, also in empty text; an offset past the end does not. With
    // three bytes, 3 is a boundary and 4 is not.
    if (offset == 0 || offset >= utf8.size()) return offset <= utf8.size();
    ClusterIterator it(utf8);
    return it.ok() && it.get().isBoundary(static_cast<int32_t>(offset));
}

std::size_t TextClusters::clusterCount(std::string_view utf8) {
    ClusterIterator it(utf8);
    if (!it.ok()) return utf8.size();
    std::size_t count = 0;
    // Each next() that succeeds ends one cluster, so the start itself is not counted and empty
    // text gives 0.
    for (int32_t p = it.get().first(); (p = it.get().next()) != icu::BreakIterator::DONE;) ++count;
    return count;
}

}  // namespace lexivo
