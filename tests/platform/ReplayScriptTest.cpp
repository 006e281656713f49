/*
 * Turns replay text into commands and checks each one's kind, values and line number, then checks
 * that faulty text is refused with an error of one line. The tests hand their text straight to
 * ReplayScript::parse, except the last, which goes through ReplayScript::load with paths on disk.
 * No command is played, so neither an application nor a run loop is needed. Errors arrive as
 * ReplayError, whose line() gives the place in the script, or 0 when the file as a whole is
 * refused for its size.
 */
#include "ui/platform/ReplayScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using lexivo::platform::ReplayCommand;
using lexivo::platform::ReplayError;
using lexivo::platform::ReplayScript;
using Kind = ReplayCommand::Kind;

TEST(ReplayScript, ReadsEveryCommandWithItsLine) {
    const auto script = ReplayScript::parse(
        "# open the letter index\n"
        "tap 187 263\n"
        "\n"
        "drag 10 600 10.5 200 0.25   # scroll up\n"
        "type Seach más #1\n"
        "key backspace\n"
        "paste hola\r\n"
        "wait 0.3\n"
        "screenshot out dir/shot 1.png\n");
    const auto& c = script.commands();
    // Stops the test on a wrong count, since the checks below index up to c[6].
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[0].x1, 187);
    EXPECT_DOUBLE_EQ(c[0].y1, 263);
    EXPECT_EQ(c[1].kind, Kind::Drag);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_DOUBLE_EQ(c[1].x2, 10.5);
    EXPECT_DOUBLE_EQ(c[1].y2, 200);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.25);
    EXPECT_EQ(c[2].kind, Kind::Type);
    // A # starts a comment after a drag but is ordinary text here, so typed words may contain it.
    EXPECT_EQ(c[2].text, "Seach más #1");  // the text runs to the end of the line
    EXPECT_EQ(c[3].kind, Kind::Key);
    EXPECT_EQ(c[3].key, lexivo::Key::Backspace);
    EXPECT_EQ(c[4].kind, Kind::Paste);
    EXPECT_EQ(c[4].text, "hola");  // a Windows line ending is not part of it
    EXPECT_EQ(c[5].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[5].seconds, 0.3);
    EXPECT_EQ(c[6].kind, Kind::Screenshot);
    // A path also runs to the end of its line, so blanks in it need no quotes.
    EXPECT_EQ(c[6].text, "out dir/shot 1.png");
}

TEST(ReplayScript, TypeKeepsBlanksAfterTheSeparator) {
    const auto script = ReplayScript::parse("type  two words \n");
    // The first blank separates the command from its text. The second one and the one at the end
    // belong to the text.
    EXPECT_EQ(script.commands().at(0).text, " two words ");
}

TEST(ReplayScript, KeysAreNamedAsTheDesktopKeyboardHasThem) {
    using lexivo::Key;
    const std::pair<const char*, Key> cases[] = {
        {"escape", Key::Escape}, {"up", Key::Up},       {"pagedown", Key::PageDown}, {"home", Key::Home},
        {"space", Key::Space},   {"tab", Key::Tab},     {"delete", Key::Delete},     {"n", Key::N},
        {"a", Key::A},           {"z", Key::Z},         {"0", Key::Digit0},          {"3", Key::Digit3},
        {"9", Key::Digit9},      {"slash", Key::Slash}, {"asterisk", Key::Asterisk},
    };
    for (const auto& [name, key] : cases) {
        SCOPED_TRACE(name);
        // The trailing comment is there on purpose: unlike type, a key line drops it before the
        // name is looked up.
        EXPECT_EQ(ReplayScript::parse(std::string("key ") + name + "  # a comment\n").commands().at(0).key, key);
    }
}

TEST(ReplayScript, EmptyAndCommentOnlyScriptsHaveNoCommands) {
    EXPECT_TRUE(ReplayScript::parse("").commands().empty());
    EXPECT_TRUE(ReplayScript::parse("  # nothing\n\n\t\n").commands().empty());
}

TEST(ReplayScript, BadLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        int line;
        // A part of the expected message, not the whole of it.
        const char* says;
    };
    const Case cases[] = {
        {"tap 1 2\ntapp 1 2\n", 2, "unknown command \"tapp\""},
        {"\x1b[2J\a 1 2\n", 1, "unknown command \"\x1b[2J\a\""},  // escaped where it is written
        {"tap 1\n", 1, "tap takes X Y"},
        {"tap 1 2 3\n", 1, "tap takes X Y"},
        {"tap one 2\n", 1, "\"one\" is not a number"},
        {"tap 1 2px\n", 1, "\"2px\" is not a number"},
        {"tap nan 2\n", 1, "\"nan\" is not a number"},
        {"\n\ndrag 1 2 3 4\n", 3, "drag takes X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 2 3 4 -1\n", 1, "negative"},
        {"wait\n", 1, "wait takes SECONDS"},
        {"wait -0.5\n", 1, "negative"},
        // The script as a whole: its waits and drags add up to more than an hour.
        {"wait 1800\ndrag 1 2 3 4 1800\nwait 0.1\n", 3, "more than an hour"},
        {"wait 3600\ntap 1 2\nwait 86400\n", 3, "more than an hour"},
        {"key enter\n", 1, "key takes one of"},
        {"key\n", 1, "key takes one of"},
        {"key N\n", 1, "key takes one of"},
        {"key nn\n", 1, "key takes one of"},
        {"key 12\n", 1, "key takes one of"},
        {"key /\n", 1, "key takes one of"},
        {"type\n", 1, "type needs TEXT"},
        {"paste \n", 1, "paste needs TEXT"},
        {"type \xff\xfe\n", 1, "not valid UTF-8"},
        {"screenshot   \n", 1, "screenshot needs a FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            ReplayScript::parse(c.script);
            // Reached only when parse accepted the script; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.line(), c.line);
            const std::string message = e.what();
            // The number has to be in the text as well as in line(), for a reader who sees just
            // the message.
            EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(ReplayScript, AScriptOfExactlyAnHourRuns) {
    // 1800 + 1799.5 + 0.5 is 3600 seconds, so the limit itself is still allowed.
    EXPECT_EQ(ReplayScript::parse("wait 1800\ndrag 1 2 3 4 1799.5\nwait 0.5\n").commands().size(), 3u);
}

TEST(ReplayScript, UnreadableFilesAreReported) {
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_THROW(ReplayScript::load(dir / "lexivo-no-such-script.txt"), ReplayError);
    // A directory exists but has no text to read, so a check for existence alone would not be
    // enough.
    EXPECT_THROW(ReplayScript::load(dir), ReplayError);

    const auto file = dir / "lexivo-replay-test.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(file) << "tap 5 6\nwait 1\n";
    EXPECT_EQ(ReplayScript::load(file).commands().size(), 2u);

    // A script without end, or far longer than any script, is refused before it fills memory.
    std::filesystem::resize_file(file, ReplayScript::kMaxFileBytes + 1);
    // /dev/zero never ends and has no length to ask for, so its refusal must come from the amount
    // read. The regular file is a single byte over the limit.
    for (const std::filesystem::path& endless : {std::filesystem::path("/dev/zero"), file}) {
        try {
            ReplayScript::load(endless);
            ADD_FAILURE() << endless << " was read";
        } catch (const ReplayError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "replay: " + endless.string() + " is larger than 8 MiB, too long for a script");
            // No line of the script is to blame, so the number is 0.
            EXPECT_EQ(e.line(), 0);
        }
    }
    std::filesystem::remove(file);
}
