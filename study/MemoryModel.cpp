/*
 * Holds the program's one model behind a mutex, writes a model to text and reads it back, and
 * folds a word's events by handing replayInOrder() a scheduler built from the model. The current
 * model goes in and out as a copy, so a change takes effect only through setCurrentMemoryModel().
 */
#include "study/MemoryModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace lexivo {
namespace {

std::mutex& modelMutex() {
    static std::mutex mutex;
    return mutex;
}

MemoryModel& programModel() {
    static MemoryModel model;
    return model;
}

}  // namespace

std::string memoryModelText(const MemoryModel& model) {
    std::string text;
    char number[32];
    for (const double w : model.weights) {
        std::snprintf(number, sizeof number, "%.17g ", w);
        text += number;
    }
    std::snprintf(number, sizeof number, "%.17g", model.retention);
    return text + number;
}

std::optional<MemoryModel> memoryModelFromText(std::string_view text) {
    MemoryModel model;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // from_chars skips no spaces itself, and it accepts "inf" and "nan", which the finite check
    // turns away.
    const auto next = [&](double& value) {
        while (at < end && *at == ' ') ++at;
        const auto [stop, ec] = std::from_chars(at, end, value);
        if (ec != std::errc() || !std::isfinite(value)) return false;
        at = stop;
        return true;
    };
    for (double& w : model.weights)
        if (!next(w)) return std::nullopt;
    if (!next(model.retention)) return std::nullopt;
    while (at < end && *at == ' ') ++at;
    // Anything but spaces after the retention refuses the whole text, for instance a list with one
    // number too many.
    if (at != end) return std::nullopt;
    return model;
}

WordMemory foldHistory(std::vector<SyncedEvent>& events, const MemoryModel& model, std::vector<WordMemory>* afterEach) {
    return replayInOrder(events, model.scheduler(), afterEach);
}

MemoryModel currentMemoryModel() {
    std::lock_guard lock(modelMutex());
    return programModel();
}

void setCurrentMemoryModel(const MemoryModel& model) {
    std::lock_guard lock(modelMutex());
    programModel() = model;
}

}  // namespace lexivo
