#pragma once
// Runs the real lexivo binary for the end-to-end tests: no display, a folder of its own per
// test, stopped after a minute should it ever wait for input that cannot come.
#include "ui/render/Canvas.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lexivo::e2e {

namespace fs = std::filesystem;

struct ProcessResult {
    int status = -1;
    std::string out, err;
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A test with a fresh folder of its own, in which lexivo runs.
class LexivoProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lexivo-e2e-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs lexivo in the test's folder with the settings of the environment cleared; `env`
    // (assignments such as LEXIVO_DATA_DIR='...') is put before the command.
    ProcessResult runLexivo(const std::vector<std::string>& args, const std::string& env = "") const {
        std::string command = "cd '" + dir.string() +
                              "' && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                              "-u LEXIVO_DATA_DIR -u LEXIVO_BANNER_AD_UNIT -u LEXIVO_INTERSTITIAL_AD_UNIT " +
                              env + " '" LEXIVO_BINARY "'";
        for (const auto& arg : args) command += " '" + arg + "'";
        command += " >out 2>err";
        ProcessResult run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = readFile(dir / "out");
        run.err = readFile(dir / "err");
        return run;
    }

    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }

    render::Canvas png(const std::string& name) const {
        const std::string bytes = readFile(dir / name);
        auto canvas = render::Canvas::fromPng(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(canvas) << name << " is no PNG";
        if (!canvas) return render::Canvas(1, 1, 1);
        return std::move(*canvas);
    }

    fs::path dir;
};

}  // namespace lexivo::e2e
