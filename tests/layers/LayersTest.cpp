// The code's includes and the libraries' links go along the layers docs/layers.dot draws, the
// headers of SQLite, SDL, Cairo and Pango stay in their layers and no PUBLIC link is needless;
// and the checks themselves find a wrong one, on a small graph of their own and on files planted
// in the real graph (never written to the tree).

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
    ASSERT_NE(links.find("lexivo_storage\tstorage\t"), std::string::npos);
    for (const auto& wrong : needlessPublicLinks(*graph, links, headersUnder(kRoot))) ADD_FAILURE() << wrong;
}

// What a slip in the real tree would look like: the real graph and headers, one planted line.
TEST(Layers, APlantedLibraryHeaderOrPublicLinkInAPanelIsFound) {
    const auto graph = LayerGraph::parse(readFile(kRoot / "docs/layers.dot"));
    ASSERT_TRUE(graph);
    const auto sqlite =
        wrongIncludes(*graph, "ui/panels/Review.cpp", "#include \"ui/panels/Review.h\"\n#include <sqlite3.h>\n");
    ASSERT_EQ(sqlite.size(), 1u);
    EXPECT_EQ(describe(sqlite[0]), "ui/panels/Review.cpp:2: includes <sqlite3.h>: SQLite only in storage/");
    EXPECT_TRUE(wrongIncludes(*graph, "storage/ProgressStore.cpp", "#include <sqlite3.h>\n").empty());

    const std::string planted =
        "lexivo_panels\tui/panels\tlexivo_storage;SQLite::SQLite3\tlexivo_storage;SQLite::SQLite3\n"
        "lexivo_storage\tstorage\tSQLite::SQLite3\t$<LINK_ONLY:SQLite::SQLite3>\n";
    const auto links = needlessPublicLinks(*graph, planted, headersUnder(kRoot));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0],
              "lexivo_panels links SQLite::SQLite3 PUBLIC, but no header of ui/panels/ includes it: link it PRIVATE "
              "(PRIVATE_DEPS)");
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

TEST(Layers, ALibrarysHeadersStayInTheFoldersThatMayIncludeThem) {
    const auto graph = LayerGraph::parse(R"(digraph g {
  storage [label="storage/"];
  render [label="ui/render/"];
  platform [label="ui/platform/"];
  speech [label="speech/"];
  panels [label="ui/panels/"];
  panels -> storage;
})");
    ASSERT_TRUE(graph);
    const struct {
        const char* file;
        const char* include;
        bool allowed;
    } cases[] = {
        {"storage/Store.cpp", "sqlite3.h", true},
        {"ui/panels/Review.cpp", "sqlite3.h", false},  // though panels may use storage
        {"ui/platform/Window.cpp", "SDL2/SDL.h", true},
        {"speech/Audio.cpp", "SDL2/SDL.h", true},
        {"ui/render/Canvas.h", "SDL2/SDL.h", false},
        {"ui/render/Canvas.h", "cairo.h", true},
        {"ui/render/Text.cpp", "pango/pangocairo.h", true},
        {"ui/platform/Window.cpp", "cairo-xlib.h", false},
        {"speech/Say.cpp", "lttoolbox/fst.h", false},  // nowhere in the program
        {"storage/Store.cpp", "apertium/tagger.h", false},
        {"ui/panels/Review.cpp", "unicode/unistr.h", true},   // not confined
        {"tools/lexicon/main.cpp", "lttoolbox/fst.h", true},  // outside every box
    };
    for (const auto& c : cases) {
        const auto wrong = wrongIncludes(*graph, c.file, std::string("#include <") + c.include + ">\n");
        EXPECT_EQ(wrong.empty(), c.allowed) << c.file << " including <" << c.include << ">";
    }
}

TEST(Layers, APublicLinkIsNeededOnlyWhereAHeaderIncludesWhatItLinks) {
    const auto graph = LayerGraph::parse(kGraph);
    ASSERT_TRUE(graph);
    const std::map<std::string, std::vector<std::string>> headers = {
        {"mid", {"#include \"base/C.h\"\n", "#include <sqlite3.h>\n"}},
        {"top", {"#include <vector>\n#include \"top/Own.h\"\n"}},
    };
    const HeadersOf headersOf = [&](const std::string& folder) {
        const auto it = headers.find(folder);
        return it == headers.end() ? std::vector<std::string>{} : it->second;
    };
    const std::string links =
        "lib_base\tbase\t\t\n"
        "lib_mid\tmid\tlib_base;SQLite::SQLite3;ZLIB::ZLIB\tlib_base;SQLite::SQLite3;$<LINK_ONLY:ZLIB::ZLIB>\n"
        "lib_top\ttop\tlib_mid;Threads::Threads;Unknown::Lib\tlib_mid;Threads::Threads;Unknown::Lib\n";
    const auto wrong = needlessPublicLinks(*graph, links, headersOf);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0],
              "lib_top links lib_mid PUBLIC, but no header of top/ includes it: link it PRIVATE (PRIVATE_DEPS)");
    EXPECT_EQ(
        wrong[1],
        "lib_top links Threads::Threads PUBLIC, but no header of top/ includes it: link it PRIVATE (PRIVATE_DEPS)");
}

TEST(Layers, AGraphWithoutBoxesIsRefused) {
    EXPECT_FALSE(LayerGraph::parse("digraph g { a -> b; }"));
    EXPECT_FALSE(LayerGraph::parse(""));
}

}  // namespace
}  // namespace lexivo::layers
