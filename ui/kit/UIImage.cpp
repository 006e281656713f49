/*
 * Loads image records by name or path, asking the installed provider for their size. Lookups by
 * name go through a cache shared by the whole process, which remembers misses too.
 */
#include "ui/kit/UIImage.h"

#include "support/Resources.h"

#include <map>
#include <system_error>

namespace lexivo {

namespace {

UIImage::SizeProvider& provider() {
    static UIImage::SizeProvider instance;
    return instance;
}

// Images by name; a name that found nothing is remembered as nullptr.
std::map<std::string, std::shared_ptr<UIImage>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<UIImage>, std::less<>> instance;
    return instance;
}

std::shared_ptr<UIImage> load(std::string name, const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload makes a failed file check count as no file instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    CGSize size{};
    if (const auto& sizeOf = provider()) {
        auto measured = sizeOf(path);
        if (!measured) return nullptr;
        size = *measured;
    }
    return std::make_shared<UIImage>(std::move(name), path, size);
}

}  // namespace

std::shared_ptr<UIImage> UIImage::imageNamed(std::string_view name) {
    auto& images = cache();
    // A hit may be a remembered nullptr, so a file added later is found only after clearCache().
    if (auto found = images.find(name); found != images.end()) return found->second;
    std::shared_ptr<UIImage> image;
    if (auto path = resourcePath(name)) image = load(std::string(name), *path);
    images.emplace(std::string(name), image);
    return image;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    // This path skips the cache, so each successful call makes a new object.
    return load(path.filename().string(), path);
}

UIImage::SizeProvider UIImage::setSizeProvider(SizeProvider newProvider) {
    auto previous = std::move(provider());
    provider() = std::move(newProvider);
    // Cached sizes and misses came from the previous provider. Images already handed out keep
    // their old size.
    clearCache();
    return previous;
}

void UIImage::clearCache() { cache().clear(); }

}  // namespace lexivo
