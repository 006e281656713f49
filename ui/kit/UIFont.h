#pragma once
// A font asked for by name and point size. Nothing is looked up here: the renderer maps the
// name to an installed face and falls back to its default sans for names it does not know.

#include <string>

namespace lexivo {

class UIFont {
public:
    // The toolkit's default font at 17 points.
    UIFont() = default;

    static UIFont fontWithName(std::string name, double size) { return UIFont(std::move(name), size, false); }
    static UIFont systemFontOfSize(double size) { return UIFont("System", size, true); }
    // The label and text-field default (17 points); buttons use 15.
    static UIFont systemFont() { return systemFontOfSize(17); }

    const std::string& fontName() const { return name_; }
    double pointSize() const { return size_; }
    bool isSystemFont() const { return system_; }

    UIFont fontWithSize(double size) const { return UIFont(name_, size, system_); }

    friend bool operator==(const UIFont&, const UIFont&) = default;

private:
    UIFont(std::string name, double size, bool system) : name_(std::move(name)), size_(size), system_(system) {}

    std::string name_ = "System";
    double size_ = 17;
    bool system_ = true;
};

}  // namespace lexivo
