#pragma once
// The text measures the views need, done with ICU: grapheme cluster boundaries and counts,
// UTF-16 lengths of UTF-8 text, and cleaning input that is not valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace lexivo {

class TextClusters {
public:
    // Text with every invalid UTF-8 sequence replaced by U+FFFD.
    static std::string sanitize(std::string_view utf8);
    // Number of UTF-16 code units of (valid) UTF-8 text.
    static std::size_t utf16Length(std::string_view utf8);
    // The byte offset of the cluster boundary before / after `offset` (offset itself if at an end).
    static std::size_t previousCluster(std::string_view utf8, std::size_t offset);
    static std::size_t nextCluster(std::string_view utf8, std::size_t offset);
    // Whether `offset` lies on a cluster boundary.
    static bool isClusterBoundary(std::string_view utf8, std::size_t offset);
    // The number of user-perceived characters.
    static std::size_t clusterCount(std::string_view utf8);
};

}  // namespace lexivo
