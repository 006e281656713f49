/*
 * Reads the layer graph out of dot text and holds the program to it in three ways: what source
 * files include, what libraries link, and which PUBLIC links no header needs. Each check first
 * turns a path into a box through layerOf, and the include and link checks then ask allows whether
 * arrows lead from one box to the other. Headers of outside libraries are judged by fixed prefix
 * tables instead of arrows. The checks return what they found as lists, and an empty list means
 * nothing was found.
 */
#include "tests/layers/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace lexivo::layers {
namespace {

// The slash after the folder has to be there, so "ui/kit" holds "ui/kit/UIView.h" but neither
// "ui/kitchen/A.h" nor the bare path "ui/kit". The length test comes first because it keeps the
// index of that slash inside the path.
bool startsWithFolder(std::string_view path, const std::string& folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

// Where a confined library's header may go, in words.
std::string allowedFolders(const ConfinedHeader& rule) {
    if (rule.folders.empty()) return "no folder of the program";
    std::string text;
    // For two folders, ui/platform and speech, this gives "ui/platform/ and speech/".
    for (const auto folder : rule.folders) text += (text.empty() ? "" : " and ") + std::string(folder) + "/";
    return text;
}

// What a wrong <...> include is, if it is one: `folder` the including file's box's folder.
std::optional<std::string> confinedElsewhere(const std::string& folder, std::string_view included) {
    // The folder is compared whole with the rule's folders, not as a prefix. With <sqlite3.h>
    // included from the box of ui/render, the first rule matches, its only folder is storage, and
    // the answer is "SQLite only in storage/".
    for (const auto& rule : confinedHeaders()) {
        if (!included.starts_with(rule.prefix)) continue;
        const bool allowed = std::find(rule.folders.begin(), rule.folders.end(), folder) != rule.folders.end();
        if (!allowed) return std::string(rule.library) + " only in " + allowedFolders(rule);
    }
    return std::nullopt;
}

// The headers of libraries not ours that a PUBLIC link of them stands for; empty: a library
// with no headers of its own, never needed PUBLIC.
const std::map<std::string, std::vector<std::string_view>, std::less<>>& publicHeaderPrefixes() {
    // Keys are link names as the build spells them, values the beginnings of <...> paths. An empty
    // list can match no include, so a PUBLIC link of such a library is always reported by
    // needlessPublicLinks.
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> prefixes = {
        {"SQLite::SQLite3", {"sqlite3.h"}},
        {"nlohmann_json::nlohmann_json", {"nlohmann/"}},
        {"ICU::uc", {"unicode/"}},
        {"tl::expected", {"tl/"}},
        {"CLI11::CLI11", {"CLI/"}},
        {"ZLIB::ZLIB", {"zlib.h"}},
        {"JPEG::JPEG", {"jpeglib.h"}},
        {"PkgConfig::LEXIVO_RENDER_DEPS", {"cairo", "pango/", "fontconfig/", "glib"}},
        {"PkgConfig::LEXIVO_PLATFORM_GLIB", {"glib"}},
        {"Threads::Threads", {}},
        {"dl", {}},
    };
    return prefixes;
}

// One line of the links text. The folder has no slash at its end, so callers add one before asking
// layerOf.
struct Library {
    std::string folder;
    std::vector<std::string> deps;
    std::vector<std::string> publicDeps;
};

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream each(list);
    // CMake wraps a static library's private links in $<LINK_ONLY:...> when it lists its
    // interface, so those entries are not PUBLIC links and are dropped. "a;;$<LINK_ONLY:b>;c"
    // yields a and c.
    for (std::string item; std::getline(each, item, ';');)
        if (!item.empty() && !item.starts_with("$<LINK_ONLY:")) items.push_back(item);
    return items;
}

// NAME<TAB>FOLDER<TAB>LINKS[<TAB>PUBLIC LINKS], one library a line.
std::map<std::string, Library> readLibraries(std::string_view links) {
    std::map<std::string, Library> libraries;
    std::istringstream lines{std::string(links)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, folder, deps, publicDeps;
        // A line without both a name and a folder is skipped, blank lines among them. The two link
        // fields may be missing and then stay empty. If a name comes twice, the later line
        // replaces the earlier.
        if (!std::getline(fields, name, '\t') || !std::getline(fields, folder, '\t')) continue;
        std::getline(fields, deps, '\t');
        std::getline(fields, publicDeps);
        libraries[name] = {folder, splitList(deps), splitList(publicDeps)};
    }
    return libraries;
}

// The quoted and the <...> includes of a text.
std::vector<std::pair<std::string, bool>> includesOf(const std::string& text) {
    // With multiline, ^ matches at the start of each line, so one pass covers the whole text.
    // Group 1 is a quoted path and group 2 a <...> path; the flag stored with each path is true
    // for the second kind.
    static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re", std::regex::multiline);
    std::vector<std::pair<std::string, bool>> found;
    for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
        found.emplace_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), !(*it)[1].matched);
    return found;
}

}  // namespace

const std::vector<ConfinedHeader>& confinedHeaders() {
    // The prefix is compared with the start of the <...> path, case included: "cairo" covers both
    // <cairo.h> and <cairo/cairo.h>. An empty folder list bans the library from every box.
    static const std::vector<ConfinedHeader> rules = {
        {"SQLite", "sqlite3", {"storage"}}, {"SDL", "SDL", {"ui/platform", "speech"}},
        {"Cairo", "cairo", {"ui/render"}},  {"Pango", "pango", {"ui/render"}},
        {"lttoolbox", "lttoolbox", {}},     {"Apertium", "apertium", {}},
    };
    return rules;
}

std::optional<LayerGraph> LayerGraph::parse(std::string_view dot) {
    LayerGraph graph;
    // The regex iterators point into this string, so the copy must live as long as both loops.
    const std::string text(dot);
    // A box: name [label="folder/\n..."...]
    static const std::regex box(R"re(^\s*(\w+)\s*\[\s*label="([^"\\]+)/(?:\\n|")[^\n]*)re", std::regex::multiline);
    // The slash that ends the folder must be followed by a written \n or the closing quote, so
    // label="ui/kit/\nViews" gives the folder ui/kit, not ui.
    for (std::sregex_iterator it(text.begin(), text.end(), box), end; it != end; ++it)
        graph.folders_[(*it)[1]] = (*it)[2];
    // An arrow counts only when written as `a -> b;` at the start of its line.
    static const std::regex arrow(R"re(^\s*(\w+)\s*->\s*(\w+)\s*;)re", std::regex::multiline);
    for (std::sregex_iterator it(text.begin(), text.end(), arrow), end; it != end; ++it)
        graph.arrows_[(*it)[1]].insert((*it)[2]);
    // Text without a single box is refused. Boxes without arrows are accepted, and then each layer
    // may use only itself.
    if (graph.folders_.empty()) return std::nullopt;
    return graph;
}

// The longest matching folder wins, so with boxes for ui and ui/kit the path "ui/kit/UIView.h"
// belongs to the second, whatever order the map has them in. A path under no box gives nothing.
std::optional<std::string> LayerGraph::layerOf(std::string_view path) const {
    std::optional<std::string> best;
    std::size_t bestLength = 0;
    for (const auto& [name, folder] : folders_)
        if (startsWithFolder(path, folder) && folder.size() > bestLength) {
            best = name;
            bestLength = folder.size();
        }
    return best;
}

// Walks the arrows from one layer until it meets the other, so permission passes along: with a ->
// b and b -> c, a may use c but c may not use a. A layer may always use itself. The seen set lets
// the walk end even if the arrows form a circle.
bool LayerGraph::allows(const std::string& from, const std::string& to) const {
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
    // Matched against one line at a time, which lets the loop count line numbers for the report.
    static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    const std::string& folder = graph.folders().at(*from);
    std::istringstream lines{std::string(source)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        // Outside headers have no box, so only the confinement rules apply. The rule's wording
        // goes where the target layer would, and the final true tells describe to print it that
        // way.
        if (match[2].matched) {
            const std::string included = match[2];
            if (const auto rule = confinedElsewhere(folder, included))
                wrong.push_back({file, number, included, *from, *rule, true});
            continue;
        }
        // Quoted paths are looked up as paths from the root. One that falls in no box, such as a
        // bare "KitFixture.h", is not judged.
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
        // A box may name a folder that does not exist under this root; the iterator below would
        // throw on it.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            // Boxes are written relative to the root with forward slashes, so the path is brought
            // to that form on every platform.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            // A file in a folder nested in this one is checked as the nested box's.
            if (graph.layerOf(file) != name) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (auto& w : wrongIncludes(graph, file, text.str())) wrong.push_back(std::move(w));
        }
    }
    // Directory iteration has no fixed order; sorting by file and line keeps the report the same
    // from run to run.
    std::sort(wrong.begin(), wrong.end(), [](const WrongInclude& a, const WrongInclude& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return wrong;
}

std::string describe(const WrongInclude& wrong) {
    if (wrong.libraryHeader)
        return wrong.file + ":" + std::to_string(wrong.line) + ": includes <" + wrong.included + ">: " + wrong.toLayer;
    return wrong.file + ":" + std::to_string(wrong.line) + ": includes \"" + wrong.included + "\": " + wrong.fromLayer +
           " may not use " + wrong.toLayer + " (docs/layers.dot has no way from one to the other)";
}

std::vector<std::string> wrongLinks(const LayerGraph& graph, std::string_view links) {
    const std::map<std::string, Library> libraries = readLibraries(links);
    std::vector<std::string> wrong;
    for (const auto& [name, library] : libraries) {
        const auto from = graph.layerOf(library.folder + "/");
        // A library outside the layers may link anything, whereas a layered library that links one
        // outside them is reported below.
        if (!from) continue;
        for (const auto& dep : library.deps) {
            const auto it = libraries.find(dep);
            // A dependency that is not in the list is an outside library, and the arrows say
            // nothing about it.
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

HeadersOf headersUnder(const std::filesystem::path& root) {
    // The root is captured by copy, so the returned function may outlive the argument. Files are
    // read anew at each call.
    return [root](const std::string& folder) {
        std::vector<std::string> texts;
        std::error_code error;
        // Only headers directly in the folder are read, not those in subfolders. With the error
        // code, a folder that cannot be opened yields an empty list instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(root / folder, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            texts.push_back(text.str());
        }
        return texts;
    };
}

std::vector<std::string> needlessPublicLinks(const LayerGraph& graph, std::string_view links,
                                             const HeadersOf& headers) {
    const std::map<std::string, Library> libraries = readLibraries(links);
    std::vector<std::string> wrong;
    for (const auto& [name, library] : libraries) {
        const auto from = graph.layerOf(library.folder + "/");
        if (!from || library.publicDeps.empty()) continue;
        std::vector<std::pair<std::string, bool>> included;
        for (const auto& text : headers(library.folder))
            for (auto& include : includesOf(text)) included.push_back(std::move(include));
        // The kind of include must agree as well as the path: our own libraries are looked for
        // among quoted includes, outside ones among <...> includes.
        const auto includes = [&](bool libraryHeader, const std::function<bool(const std::string&)>& matches) {
            return std::any_of(included.begin(), included.end(), [&](const auto& include) {
                return include.second == libraryHeader && matches(include.first);
            });
        };
        for (const auto& dep : library.publicDeps) {
            // A dependency found neither among the libraries nor in the prefix table stays needed,
            // so unknown names are never reported.
            bool needed = true;
            if (const auto ours = libraries.find(dep); ours != libraries.end()) {
                const std::string& folder = ours->second.folder;
                // Two libraries sharing a folder count as needing each other, since a path cannot
                // tell whose header is included.
                needed = folder == library.folder ||
                         includes(false, [&](const std::string& path) { return startsWithFolder(path, folder); });
            } else if (const auto theirs = publicHeaderPrefixes().find(dep); theirs != publicHeaderPrefixes().end()) {
                needed = includes(true, [&](const std::string& path) {
                    return std::any_of(theirs->second.begin(), theirs->second.end(),
                                       [&](std::string_view prefix) { return path.starts_with(prefix); });
                });
            }
            if (!needed)
                wrong.push_back(name + " links " + dep + " PUBLIC, but no header of " + library.folder +
                                "/ includes it: link it PRIVATE (PRIVATE_DEPS)");
        }
    }
    return wrong;
}

}  // namespace lexivo::layers
