#include "storage/NSUserDefaults.h"

#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "storage/DataPaths.h"
#include "storage/FileAside.h"
#include "support/AtomicFile.h"
#include "support/BoundedFile.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

using nlohmann::json;

// The program keeps flat values; nesting deeper than this is no file it wrote, and writing back
// a deep value would make the file grow with the square of its depth once indented.
constexpr int kMaxDepth = 16;

struct TooDeep {};

// The file's JSON, refusing nesting past kMaxDepth levels as soon as the parser reaches it
// (the parser itself keeps its own stack, so a deep file does not run the program's stack out).
json parseShallow(const std::string& text, std::string& problem) {
    try {
        json parsed = json::parse(
            text,
            [](int depth, json::parse_event_t event, json&) {
                const bool opens =
                    event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
                if (opens && depth >= kMaxDepth) throw TooDeep{};
                return true;
            },
            /*allow_exceptions=*/false);
        if (parsed.is_discarded()) problem = "it is not valid JSON";
        else if (!parsed.is_object()) problem = "it does not hold a JSON object";
        return parsed;
    } catch (const TooDeep&) {
        problem = "it nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return json();
    }
}

// Keeps a file the program cannot use under a new name beside it, so that the next write does
// not destroy what it held.
void moveAside(const std::filesystem::path& file) {
    const auto target = moveFileAside(file, "damaged");
    if (!target)
        diag::systemLog("Could not move the preferences file " + file.string() + " aside: " + target.error().message);
    else diag::systemLog("Kept the unreadable preferences file as " + target->string());
}

}  // namespace

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
    static NSUserDefaults defaults(DataPaths::resolve().preferencesFile);
    return defaults;
}

struct NSUserDefaults::Values {
    json object = json::object();
};

NSUserDefaults::NSUserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

NSUserDefaults::~NSUserDefaults() = default;

NSUserDefaults::Values& NSUserDefaults::values() {
    if (!values_) load();
    return *values_;
}

void NSUserDefaults::load() {
    values_ = std::make_unique<Values>();
    const auto read = readBoundedFile(file_, kSettingsFileLimit);
    if (read.status == BoundedFileRead::Status::Missing) return;
    std::string problem;
    if (!read.ok()) {
        problem = "it " + read.problem;
    } else {
        json parsed = parseShallow(read.text, problem);
        if (problem.empty()) {
            values_->object = std::move(parsed);
            return;
        }
    }
    diag::systemLog("Could not read the preferences file " + file_.string() + " (" + problem +
                    "); starting with empty preferences.");
    moveAside(file_);
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) {
    const json& all = values().object;
    auto found = all.find(key);
    if (found == all.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_boolean()) return found->get<bool>() ? "1" : "0";
    if (found->is_number_integer()) return found->dump();
    if (found->is_number()) return diag::formatDouble(found->get<double>());
    return std::nullopt;
}

bool NSUserDefaults::boolForKey(const std::string& key) {
    auto text = stringForKey(key);
    return text && (*text == "1" || *text == "true" || *text == "yes" || *text == "YES");
}

void NSUserDefaults::setBoolForKey(bool value, const std::string& key) {
    values().object[key] = value;
    write();
}

void NSUserDefaults::setStringForKey(const std::string& value, const std::string& key) {
    values().object[key] = value;
    write();
}

void NSUserDefaults::setIntegerForKey(long long value, const std::string& key) {
    values().object[key] = value;
    write();
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    if (values().object.erase(key) > 0) write();
}

void NSUserDefaults::write() {
    const auto fail = [this](const std::string& why) {
        diag::systemLog("Could not write the preferences file " + file_.string() + ": " + why);
    };
    std::string text;
    try {
        // Compact: the file is what was read plus the program's own keys, never more.
        text = values_->object.dump();
    } catch (const json::exception& e) {  // a value that is not UTF-8
        fail(e.what());
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    if (error) return fail(error.message());
    if (const Expected<> written = replaceFile(file_, text, Durability::Synced); !written)
        fail(written.error().message);
}

}  // namespace lexivo
