#pragma once
// Lets the toolkit's TextMeasure measure text as the renderer will draw it: the same fonts,
// the same Pango layout of one line.

namespace lexivo::render {

class TextMeasurer {
public:
    // Installs the measurer for the running program (fonts from FontLibrary::shared()).
    static void install();
};

}  // namespace lexivo::render
