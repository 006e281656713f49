#pragma once
// The interface description: a small JSON file in the resource folder that names the first
// screen's controller and describes the views it places on that screen before the controller's
// own code runs, connecting some of them to the controller's outlets. Format:
//
//   { "initialViewController": "ViewController",
//     "views": [
//       { "class": "UIButton", "outlet": "doneButton", "title": "Done", "hidden": true,
//         "action": "flashexit:",
//         "layout": { "left": 15, "right": 15, "bottom": 10, "height": 50 } },
//       { "class": "BannerView", "outlet": "bannerView",
//         "layout": { "width": 320, "height": 50, "centerX": 0, "bottom": 0 } } ] }
//
// Views are placed in list order, the first lowest. A layout fixes each axis with exactly two
// of its three terms (left, width, right / top, height, bottom), or with a size and a centre
// offset (width + centerX / height + centerY), so the frame follows the screen size.
//
// Anything wrong with the file is a configuration fault: parse() throws InterfaceError with a
// one-line message that names the faulty view, key or outlet.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

class InterfaceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InterfaceDescription {
public:
    static constexpr const char* kFileName = "main-interface.json";

    struct Frame {
        double x, y, width, height;
    };

    // One axis of a layout: which two of the terms are given.
    struct Axis {
        std::optional<double> leading, length, trailing, centre;
        struct Span {
            double start, length;
        };
        Span resolve(double extent) const;  // x and width (or y and height) within extent
    };

    struct View {
        std::string className;  // "UIButton" or "BannerView"
        std::string outlet;     // empty when the view is connected to nothing
        std::string title;      // buttons only
        std::string action;     // buttons only: a selector of the controller
        bool hidden = false;
        Axis horizontal, vertical;

        Frame frameIn(double screenWidth, double screenHeight) const;
    };

    // Reads the description from the resource folder (or from file).
    static InterfaceDescription load();
    static InterfaceDescription fromFile(const std::filesystem::path& file);
    static InterfaceDescription parse(std::string_view json);

    const std::string& initialViewController() const { return initialViewController_; }
    const std::vector<View>& views() const { return views_; }

    // The view connected to this outlet, or nullptr.
    const View* outlet(std::string_view name) const;

    // Throws InterfaceError when an outlet the controller relies on is not connected.
    void requireOutlets(const std::vector<std::string>& names) const;

private:
    std::string initialViewController_;
    std::vector<View> views_;
};

}  // namespace lexivo
