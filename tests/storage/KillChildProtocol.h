#pragma once
// What the durability test and its child program agree on. The child (store_kill_child DIR START)
// opens the store under the data directory DIR, runs ensureBestTimeRecord and writes "E" to
// descriptor 3, then offers better and better times, offer START+1, START+2, ...; after the save
// of offer k has returned it writes "k". A line "F <text>" reports an operation that printed a
// failure (and ends the child).

namespace lexivo::storetest {

inline constexpr int kProtocolFd = 3;

// The time offered in step k (step 0 is the record's first value, 500).
inline double offeredTime(long k) { return 500.0 - static_cast<double>(k) * 0.0001; }

}  // namespace lexivo::storetest
