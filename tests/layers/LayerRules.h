#pragma once
// The layers of the program as docs/layers.dot draws them, and the check that every
// #include "folder/File.h" of the code goes along them; that the headers of the libraries kept
// to one layer (SQLite, SDL, Cairo and Pango) are included there only, and those of the
// build-time lexicon tools nowhere in the program; and that the libraries' links follow the
// arrows, a PUBLIC one only where a header of the library includes what it links.
//
// A box's folder is the first line of its label ("ui/render/\n..."); a file belongs to the
// box of the longest folder that holds it. An arrow A -> B lets A use B and whatever B may use:
// a layer sees every layer below it. Files outside every box (tests, tools, benches) are not
// checked, nor are includes of headers outside every box (system and library headers).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo::layers {

class LayerGraph {
public:
    // Reads the boxes and arrows of a Graphviz file; nothing when it has no box with a folder.
    static std::optional<LayerGraph> parse(std::string_view dot);

    // The box of a path relative to the repository root ("ui/kit/UIView.h"), if any.
    std::optional<std::string> layerOf(std::string_view path) const;
    // Whether `from` may include from `to`: the same box, or one its arrows reach.
    bool allows(const std::string& from, const std::string& to) const;
    const std::map<std::string, std::string>& folders() const { return folders_; }

private:
    std::map<std::string, std::string> folders_;  // box name -> folder
    std::map<std::string, std::set<std::string>> arrows_;
};

struct WrongInclude {
    std::string file;  // relative to the root
    int line = 0;
    std::string included;
    std::string fromLayer;
    std::string toLayer;         // for a library's header: where it may be included instead
    bool libraryHeader = false;  // #include <...>
};

// A library's headers that only some folders may include: the start of the included path and
// the folders (none: no folder of the program; a build-time tool outside the boxes may).
struct ConfinedHeader {
    std::string_view library;
    std::string_view prefix;
    std::vector<std::string_view> folders;
};
const std::vector<ConfinedHeader>& confinedHeaders();

// The includes of `source` (a file's text) that go against the layers, the file being `file`.
std::vector<WrongInclude> wrongIncludes(const LayerGraph& graph, const std::string& file, std::string_view source);

// Every wrong include of the C++ files under `root` that lie in a box.
std::vector<WrongInclude> wrongIncludesUnder(const LayerGraph& graph, const std::filesystem::path& root);

std::string describe(const WrongInclude& wrong);

// The links that go against the layers, one message each, from the libraries' links written
// one a line as NAME<TAB>FOLDER<TAB>LIBRARY;LIBRARY... (tests/layers/CMakeLists.txt). A library in
// a box may link the libraries of its box and of boxes it reaches, and no library of ours that
// lies outside every box (a tool's); other libraries (ICU, SQLite...) are not checked.
std::vector<std::string> wrongLinks(const LayerGraph& graph, std::string_view links);

// The text of every header directly in a folder (relative to the root).
using HeadersOf = std::function<std::vector<std::string>(const std::string& folder)>;
HeadersOf headersUnder(const std::filesystem::path& root);

// The PUBLIC links that no header of the library needs, from the same list with a fourth
// field, the PUBLIC links: a library of ours is needed when a header of the library's folder
// includes one of its folder's; another library when a header includes one of its headers
// (publicHeaderPrefixes); one that has no headers of its own (threads, dl) never is.
std::vector<std::string> needlessPublicLinks(const LayerGraph& graph, std::string_view links, const HeadersOf& headers);

}  // namespace lexivo::layers
