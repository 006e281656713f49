/*
 * Reads a layer graph from Graphviz text and reports the includes and library links that its
 * arrows do not permit. Both checks work alike: layerOf turns each end into a box name, and allows
 * searches the arrows from one box to the other. Source files are checked line by line, and a walk
 * over the boxes' folders gathers the results for a whole tree. The graph is only read once parse
 * has built it, so one graph can serve every check.
 */
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace lexivo::layers {
namespace {

// The slash after the folder must be there, so "midway/F.cpp" does not count as lying in "mid".
// The folder's own name without a slash does not match either.
bool startsWithFolder(std::string_view path, const std::string& folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

}  // namespace

std::optional<LayerGraph> LayerGraph::parse(std::string_view dot) {
    LayerGraph graph;
    const std::string text(dot);
    // A box: name [label="folder/\n..."...]
    static const std::regex box(R"re(^\s*(\w+)\s*\[\s*label="([^"\\]+)/(?:\\n|")[^\n]*)re", std::regex::multiline);
    // The folder is stored without its last slash, the form startsWithFolder expects: a label
    // starting "mid/inner/" gives "mid/inner". A box whose first label line does not end in a
    // slash gets no entry.
    for (std::sregex_iterator it(text.begin(), text.end(), box), end; it != end; ++it)
        graph.folders_[(*it)[1]] = (*it)[2];
    static const std::regex arrow(R"re(^\s*(\w+)\s*->\s*(\w+)\s*;)re", std::regex::multiline);
    for (std::sregex_iterator it(text.begin(), text.end(), arrow), end; it != end; ++it)
        graph.arrows_[(*it)[1]].insert((*it)[2]);
    if (graph.folders_.empty()) return std::nullopt;
    return graph;
}

std::optional<std::string> LayerGraph::layerOf(std::string_view path) const {
    std::optional<std::string> best;
    std::size_t bestLength = 0;
    // Nested folders match together, and the longest wins whatever the order of the map:
    // "mid/inner/E.h" fits both "mid" (3 characters) and "mid/inner" (9), and belongs to the
    // latter's box.
    for (const auto& [name, folder] : folders_)
        if (startsWithFolder(path, folder) && folder.size() > bestLength) {
            best = name;
            bestLength = folder.size();
        }
    return best;
}

bool LayerGraph::allows(const std::string& from, const std::string& to) const {
    // Remembering the boxes already met lets the search end even when arrows form a circle. The
    // start is in the list too, which is why a box may always use itself.
    std::set<std::string> seen{from};
    std::vector<std::string> next{from};
    while (!next.empty()) {
        const std::string layer = next.back();
        next.pop_back();
        if (layer == to) return true;
        const auto it = arrows_.find(layer);
        if (it == arrows_.end()) continue;
        for (const auto& below : it->second)
            if (seen.insert(below).second) next.push_back(below);
    }
    return false;
}

std::vector<WrongInclude> wrongIncludes(const LayerGraph& graph, const std::string& file, std::string_view source) {
    std::vector<WrongInclude> wrong;
    const auto from = graph.layerOf(file);
    if (!from) return wrong;
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::istringstream lines{std::string(source)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before the test for an include, so that every line counts and the first is
        // number 1.
        ++number;
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string included = match[1];
        const auto to = graph.layerOf(included);
        if (to && !graph.allows(*from, *to)) wrong.push_back({file, number, included, *from, *to});
    }
    return wrong;
}

std::vector<WrongInclude> wrongIncludesUnder(const LayerGraph& graph, const std::filesystem::path& root) {
    std::vector<WrongInclude> wrong;
    for (const auto& [name, folder] : graph.folders()) {
        const auto dir = root / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            // Folders in the graph are relative to the root and use forward slashes, so the path
            // is brought to that form before it is looked up.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            // A file in a folder nested in this one is checked as the nested box's.
            if (graph.layerOf(file) != name) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (auto& w : wrongIncludes(graph, file, text.str())) wrong.push_back(std::move(w));
        }
    }
    // Boxes are visited by name and directories in no fixed order; sorting by file and line makes
    // the report the same on every run.
    std::sort(wrong.begin(), wrong.end(), [](const WrongInclude& a, const WrongInclude& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return wrong;
}

std::string describe(const WrongInclude& wrong) {
    return wrong.file + ":" + std::to_string(wrong.line) + ": includes \"" + wrong.included + "\": " + wrong.fromLayer +
           " may not use " + wrong.toLayer + " (docs/layers.dot has no way from one to the other)";
}

std::vector<std::string> wrongLinks(const LayerGraph& graph, std::string_view links) {
    struct Library {
        std::string folder;
        std::vector<std::string> deps;
    };
    std::map<std::string, Library> libraries;
    std::istringstream lines{std::string(links)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, folder, deps;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, folder, '\t')) continue;
        std::getline(fields, deps);
        // All lines are read before any link is judged, so a library may name one that is listed
        // further down.
        Library& library = libraries[name];
        library.folder = folder;
        std::istringstream each(deps);
        for (std::string dep; std::getline(each, dep, ';');)
            if (!dep.empty()) library.deps.push_back(dep);
    }
    std::vector<std::string> wrong;
    for (const auto& [name, library] : libraries) {
        // The folder stands alone in the list, and layerOf needs a slash after it: "base/" is
        // found in the box of "base", while "base" would not be.
        const auto from = graph.layerOf(library.folder + "/");
        if (!from) continue;
        for (const auto& dep : library.deps) {
            const auto it = libraries.find(dep);
            if (it == libraries.end()) continue;
            const auto to = graph.layerOf(it->second.folder + "/");
            if (!to) wrong.push_back(name + " (" + *from + ") links " + dep + ", which lies in no layer");
            else if (!graph.allows(*from, *to))
                wrong.push_back(name + " (" + *from + ") links " + dep + " (" + *to +
                                "): docs/layers.dot has no way there");
        }
    }
    return wrong;
}

}  // namespace lexivo::layers
