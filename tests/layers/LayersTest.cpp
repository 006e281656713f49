// The code's includes go along the layers docs/layers.dot draws; and the check itself finds a
// wrong one, on a small graph of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/layers/LayerRules.h"

namespace lexivo::layers {
namespace {

const std::filesystem::path kRoot = LEXIVO_SOURCE_DIR;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Layers, EveryIncludeOfTheCodeGoesAlongAnArrow) {
    const auto graph = LayerGraph::parse(readFile(kRoot / "docs/layers.dot"));
    ASSERT_TRUE(graph) << "docs/layers.dot has no boxes";
    // Every box names a folder that is there: a renamed folder would make the check pass on nothing.
    for (const auto& [name, folder] : graph->folders())
        EXPECT_TRUE(std::filesystem::is_directory(kRoot / folder)) << name << ": no folder " << folder;
    for (const auto& wrong : wrongIncludesUnder(*graph, kRoot)) ADD_FAILURE() << describe(wrong);
}

TEST(Layers, EveryLinkOfALibraryGoesAlongAnArrow) {
    const auto graph = LayerGraph::parse(readFile(kRoot / "docs/layers.dot"));
    ASSERT_TRUE(graph);
    const std::string links = readFile(LEXIVO_LIBRARY_LINKS);
    ASSERT_NE(links.find("lexivo_support\tsupport\t"), std::string::npos) << "no list of the libraries' links";
    for (const auto& wrong : wrongLinks(*graph, links)) ADD_FAILURE() << wrong;
}

// A small graph: top -> middle -> bottom, and a nested folder with its own box.
constexpr const char* kGraph = R"(digraph g {
  bottom [label="base/\nthe lowest"];
  middle [label="mid/\nin between"];
  top [label="top/"];
  nested [label="mid/inner/\nnested in mid"];
  middle -> bottom;
  top -> middle;
  nested -> middle;
})";

TEST(Layers, TheCheckFollowsTheArrowsAndTheirEnds) {
    const auto graph = LayerGraph::parse(kGraph);
    ASSERT_TRUE(graph);
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"top/A.cpp", "mid/B.h", true},         // along an arrow
        {"top/A.cpp", "base/C.h", true},        // through one
        {"top/A.cpp", "top/D.h", true},         // its own box
        {"mid/B.cpp", "top/A.h", false},        // against the arrow
        {"base/C.cpp", "mid/B.h", false},       // against it, two boxes up
        {"mid/B.cpp", "mid/inner/E.h", false},  // the nested box is its own layer, above mid
        {"mid/inner/E.cpp", "mid/B.h", true},   // and uses mid
        {"mid/inner/E.cpp", "top/A.h", false},  // with no way to top
        {"top/A.cpp", "gtest/gtest.h", true},   // outside every box: not checked
        {"tools/T.cpp", "top/A.h", true},       // a file outside every box: not checked
        {"midway/F.cpp", "top/A.h", true},      // a folder that only begins like a box's
    };
    for (const auto& c : cases) {
        const std::string source = std::string("#include <vector>\n  #include \"") + c.include + "\"\n";
        const auto wrong = wrongIncludes(*graph, c.file, source);
        EXPECT_EQ(wrong.empty(), c.allowed) << c.file << " including " << c.include;
        if (!wrong.empty()) {
            EXPECT_EQ(wrong.front().line, 2);
        }
    }
}

TEST(Layers, TheLinkCheckFollowsTheArrows) {
    const auto graph = LayerGraph::parse(kGraph);
    ASSERT_TRUE(graph);
    const std::string links =
        "lib_base\tbase\tICU::uc\n"
        "lib_mid\tmid\tlib_base;SQLite::SQLite3\n"
        "lib_top\ttop\tlib_mid;lib_base\n"
        "lib_wrong\tbase\tlib_top\n"
        "lib_tool\ttools/gen\tlib_top\n"
        "lib_uses_tool\tmid/inner\tlib_tool;lib_mid\n";
    const auto wrong = wrongLinks(*graph, links);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0], "lib_uses_tool (nested) links lib_tool, which lies in no layer");
    EXPECT_EQ(wrong[1], "lib_wrong (bottom) links lib_top (top): docs/layers.dot has no way there");
}

TEST(Layers, AGraphWithoutBoxesIsRefused) {
    EXPECT_FALSE(LayerGraph::parse("digraph g { a -> b; }"));
    EXPECT_FALSE(LayerGraph::parse(""));
}

}  // namespace
}  // namespace lexivo::layers
