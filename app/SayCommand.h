#pragma once
// `lexivo say [--voice es|es-419|en-us] TEXT... [--wav FILE]`: says the text (its words joined
// by spaces) with eSpeak NG, Spanish of Spain by default. With --wav the utterance is written
// as a 16-bit mono WAV file instead of played. Exit status: 0 when said or written, 2 for text
// that cannot be said (empty, invalid UTF-8), an unknown voice or a --wav target that is no file
// (an empty name, a folder, a link, a device, a FIFO), 1 when eSpeak NG, the audio device or the
// file fails. Text longer than the speech service takes is cut, with a note.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lexivo {

class SayCommand {
public:
    explicit SayCommand(CLI::App& app);

    bool selected() const;
    int run(std::ostream& err) const;

private:
    CLI::App* command_;
    std::vector<std::string> words_;
    std::string voice_ = "es";
    std::optional<std::string> wavFile_;
};

}  // namespace lexivo
