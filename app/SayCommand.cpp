/*
 * Joins the arguments into one text, has it prepared for speech, and then plays it or writes it to
 * a WAV file. Playing goes through a speech service and waits for the sound to end, while writing
 * calls a synthesizer directly and needs no audio output. Both paths return the exit status, which
 * run() passes on unchanged.
 */
#include "app/SayCommand.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <ostream>
#include <thread>

#include "speech/EspeakSynthesizer.h"
#include "speech/SdlAudioOutput.h"
#include "speech/SpeechService.h"
#include "speech/WavFile.h"
#include "support/AtomicFile.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// After the last sample has left the queue, the device still plays its own buffer.
constexpr auto kDeviceDrain = std::chrono::milliseconds(150);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// The target of --wav is looked at before anything is said: an empty name, a folder, a device
// or a FIFO is a bad argument.
std::string outputFileCheck(const std::string& file) { return outputFileProblem(file).value_or(""); }

int play(const speech::Utterance& utterance, std::ostream& err) {
    // The service is local to this call, so the function must not return before the sound has
    // ended; the waits below see to that.
    speech::SpeechService service(std::make_unique<speech::EspeakSynthesizer>(),
                                  std::make_unique<speech::SdlAudioOutput>());
    service.speak(utterance.text, utterance.voice);
    service.waitUntilIdle();
    // Asked only after the wait, so that a fault that comes up while the utterance is being worked
    // on is seen too.
    if (auto problem = service.problem()) {
        err << "lexivo say: " << escapeControls(*problem) << '\n';
        return 1;
    }
    // Bounded: an utterance is at most kMaximumSeconds long, whatever the device does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(speech::kMaximumSeconds + 1);
    // Running into the deadline is not treated as a failure: the loop just ends and the status is
    // still 0. The steady clock keeps a change of the system time from stretching or cutting the
    // wait.
    while (service.isPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollInterval);
    std::this_thread::sleep_for(kDeviceDrain);
    return 0;
}

int writeFile(const speech::Utterance& utterance, const std::string& file, std::ostream& err) {
    speech::EspeakSynthesizer synthesizer;
    const Expected<speech::AudioClip> clip = speech::synthesizeClip(synthesizer, utterance);
    if (!clip) {
        err << "lexivo say: " << escapeControls(clip.error().message) << '\n';
        return 1;
    }
    if (const Expected<> written = speech::writeWav(*clip, file); !written) {
        err << "lexivo say: " << escapeControls(written.error().message) << '\n';
        // The target is checked again because it may have changed since the command line was
        // parsed. A target refused now gives 2, any other failed write 1.
        return outputFileProblem(file) ? 2 : 1;  // a refused target is a bad argument
    }
    return 0;
}

}  // namespace

SayCommand::SayCommand(CLI::App& app)
    : command_(app.add_subcommand("say", "Say a word or phrase with eSpeak NG, or write it to a WAV file")) {
    command_->add_option("TEXT", words_, "The text to say (several arguments are joined by spaces)")->required();
    command_->add_option("--voice", voice_, "The voice: es (Spain, the default), es-419 (Latin America) or en-us")
        ->check(CLI::IsMember({"es", "es-419", "en-us"}));
    // CLI11 takes an empty string from a check as a pass and any other string as the error to
    // show, which is why outputFileCheck turns "no problem" into "".
    command_->add_option("--wav", wavFile_, "Write the utterance to FILE as a 16-bit mono WAV instead of playing it")
        ->type_name("FILE")
        ->check(outputFileCheck);
}

bool SayCommand::selected() const { return command_->parsed(); }

int SayCommand::run(std::ostream& err) const {
    std::string text;
    // The space goes in only once there is text before it: "buenos" and "días" give "buenos días",
    // and an empty first argument adds no leading space.
    for (const auto& word : words_) text += (text.empty() ? "" : " ") + word;
    const auto voice = speech::voiceNamed(voice_);
    if (!voice) {  // the parser checks it too
        err << "lexivo say: unknown voice \"" << escapeControls(voice_) << "\" (use " << speech::voiceNames() << ")\n";
        return 2;
    }
    Expected<std::string> prepared = speech::speakableText(text);
    if (!prepared) {
        err << "lexivo say: " << prepared.error().message << '\n';
        return 2;
    }
    speech::Utterance utterance{std::move(*prepared), *voice};
    // The note needs both conditions: a text within the limit that merely came back shorter from
    // the preparation is not reported as cut.
    if (utterance.text.size() < text.size() && text.size() > speech::kMaximumTextBytes)
        err << "lexivo say: the text is cut to its first " << utterance.text.size() << " bytes\n";
    return wavFile_ ? writeFile(utterance, *wavFile_, err) : play(utterance, err);
}

}  // namespace lexivo
