#pragma once
// Ids of what travels between machines: a device id, made once per progress store, and an id
// for every event and star mark, made when it is recorded. Both are 128 random bits written as
// 32 lowercase hexadecimal digits, so that two machines never make the same one.

#include <string>

namespace lexivo {

std::string newSyncId();

}  // namespace lexivo
