#pragma once
// An image resource found by file name. The toolkit does not decode pictures: it keeps the
// file's path, and the render layer, which decodes and caches the pixels, installs a size
// provider so that image views know the picture's size in points.

#include "ui/kit/CGGeometry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

class UIImage {
public:
    // Reads a picture's size in points, or nothing when the file is not a picture it can read.
    using SizeProvider = std::function<std::optional<CGSize>(const std::filesystem::path&)>;

    // The image of that name in the resource folder, or nullptr when there is none (or the
    // installed size provider cannot read it). Images are cached by name, as the platform does.
    static std::shared_ptr<UIImage> imageNamed(std::string_view name);

    // An image for a file anywhere (used by tools and tests); nullptr when it cannot be read.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);

    // Installs the decoder hook; returns the previous one. Clears the name cache.
    static SizeProvider setSizeProvider(SizeProvider provider);
    static void clearCache();

    UIImage(std::string name, std::filesystem::path path, CGSize size)
        : name_(std::move(name)), path_(std::move(path)), size_(size) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }
    // Zero when no size provider is installed.
    CGSize size() const { return size_; }

private:
    std::string name_;
    std::filesystem::path path_;
    CGSize size_;
};

}  // namespace lexivo
