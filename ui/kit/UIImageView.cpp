/*
 * Places an image in the view by its content mode. draw() and drawingBounds() both rely on
 * imageRect(), so the reported area covers what is painted.
 */
#include "ui/kit/UIImageView.h"

#include "ui/kit/Painter.h"

#include <algorithm>

namespace lexivo {

UIImageView::UIImageView() { setUserInteractionEnabled(false); }

void UIImageView::initWithImage(std::shared_ptr<UIImage> image) {
    const CGSize size = image ? image->size() : CGSize{};
    initWithFrame({0, 0, size.width, size.height});
    setImage(std::move(image));
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    // The frame stays as it is; only initWithImage() sizes the view to the image.
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

CGRect UIImageView::imageRect() const {
    const CGRect b{0, 0, frame().width, frame().height};
    if (!image_) return CGRectZero;
    const CGSize s = image_->size();
    // An unknown size would divide by zero below, and only ScaleToFill can do without one.
    if (s.width <= 0 || s.height <= 0) return contentMode_ == UIViewContentMode::ScaleToFill ? b : CGRectZero;
    double w = b.width, h = b.height;
    switch (contentMode_) {
        case UIViewContentMode::ScaleToFill: return b;
        case UIViewContentMode::ScaleAspectFit: {
            // The smaller ratio keeps the whole image visible: 200 by 100 in a 100 by 100 view
            // scales by 0.5 to 100 by 50, placed at y 25.
            const double scale = std::min(b.width / s.width, b.height / s.height);
            w = s.width * scale;
            h = s.height * scale;
            break;
        }
        case UIViewContentMode::ScaleAspectFill: {
            // The larger ratio covers the view: the same image keeps scale 1 and starts at x -50,
            // past both sides.
            const double scale = std::max(b.width / s.width, b.height / s.height);
            w = s.width * scale;
            h = s.height * scale;
            break;
        }
        case UIViewContentMode::Center:
            w = s.width;
            h = s.height;
            break;
    }
    return {(b.width - w) / 2, (b.height - h) / 2, w, h};
}

void UIImageView::draw(Painter& painter, CGRect) const {
    if (image_) painter.drawImage(*image_, imageRect());
}

CGRect UIImageView::drawingBounds(CGRect rect) const { return CGRectUnion(rect, imageRect()); }

}  // namespace lexivo
