#pragma once
// Ids of what travels between machines: a device id, made once per progress store, and an id
// for every event and mark, made when it is recorded. 32 lowercase hexadecimal digits: 64 bits
// of when it was made (milliseconds, then a count that keeps the ids of one program rising), then
// 64 random bits, so that two machines never make the same one. Rising ids keep the events of
// one second in the order they were made wherever they are ordered by time and id, and put a
// new id at the end of an index by id, where inserting it costs least.

#include <string>

namespace lexivo {

std::string newSyncId();

}  // namespace lexivo
