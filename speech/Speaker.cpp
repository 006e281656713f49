/*
 * Keeps the program's one speaker in a static slot behind a mutex. A read fills an empty slot with
 * a speech service. Stopping leaves a silent speaker there rather than an empty slot, so a later
 * read finds it occupied and builds nothing.
 */
#include "speech/Speaker.h"

#include "speech/EspeakSynthesizer.h"
#include "speech/SdlAudioOutput.h"
#include "speech/SpeechService.h"

#include <mutex>

namespace lexivo::speech {
namespace {

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Speaker>& slot() {
    static std::shared_ptr<Speaker> installed;
    return installed;
}

// The speaker once the program's has stopped.
class SilentSpeaker : public Speaker {
public:
    void speak(std::string_view, Voice) override {}
};

}  // namespace

Speaker& speaker() {
    std::lock_guard lock(slotMutex());
    auto& installed = slot();
    if (!installed)
        installed =
            std::make_shared<SpeechService>(std::make_unique<EspeakSynthesizer>(), std::make_unique<SdlAudioOutput>());
    // The lock ends with this call, so the reference stays good only while the slot, or another
    // owner, holds the object.
    return *installed;
}

void setSpeaker(std::shared_ptr<Speaker> replacement) {
    std::lock_guard lock(slotMutex());
    slot() = std::move(replacement);
}

void stopSpeaker() {
    std::shared_ptr<Speaker> stopping;
    {
        std::lock_guard lock(slotMutex());
        stopping = std::move(slot());
        slot() = std::make_shared<SilentSpeaker>();
    }
    // Outside the lock: the worker is joined and the device closed here.
    stopping.reset();
}

}  // namespace lexivo::speech
