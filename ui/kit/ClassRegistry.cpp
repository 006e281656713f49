/*
 * Keeps one map, shared by the whole program, from a base type and a name to a type-erased
 * factory; the header's templates put the type back.
 */
#include "ui/kit/ClassRegistry.h"

#include <map>
#include <utility>

namespace lexivo {

namespace {
using Key = std::pair<std::type_index, std::string>;
std::map<Key, std::function<std::shared_ptr<void>()>>& registry() {
    static std::map<Key, std::function<std::shared_ptr<void>()>> instance;
    return instance;
}
}  // namespace

void ClassRegistry::put(std::type_index base, const std::string& name, std::function<std::shared_ptr<void>()> factory) {
    // A second registration under the same base and name replaces the first.
    registry()[{base, name}] = std::move(factory);
}

std::shared_ptr<void> ClassRegistry::makeAny(std::type_index base, const std::string& name) {
    auto found = registry().find({base, name});
    if (found == registry().end()) return nullptr;
    return found->second();
}

bool ClassRegistry::has(std::type_index base, const std::string& name) { return registry().count({base, name}) > 0; }

// The map orders its keys by base, then name, so the names come out sorted.
std::vector<std::string> ClassRegistry::namesOf(std::type_index base) {
    std::vector<std::string> names;
    for (const auto& [key, factory] : registry())
        if (key.first == base) names.push_back(key.second);
    return names;
}

}  // namespace lexivo
