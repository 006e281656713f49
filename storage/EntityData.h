#pragma once
// One record of the store: the matching game's best time ("minTime", in seconds). A record
// not yet saved has no identity; a stored record may hold no value.

#include <cstdint>
#include <optional>

namespace lexivo {

struct EntityData {
    std::optional<std::int64_t> id;  // the row in the store file
    std::optional<double> minTime;
};

}  // namespace lexivo
