#pragma once
// Shows an image, scaled into its bounds by its content mode. Image views take no touches.

#include "ui/kit/UIImage.h"
#include "ui/kit/UIView.h"

#include <memory>

namespace lexivo {

enum class UIViewContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class UIImageView : public UIView {
public:
    UIImageView();

    using UIView::init;
    // create<UIImageView>(image): the frame takes the image's size.
    void init(std::shared_ptr<UIImage> image) { initWithImage(std::move(image)); }
    virtual void initWithImage(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);

    // Where the image is drawn in the view's bounds under the content mode (empty without an
    // image or without a known image size).
    CGRect imageRect() const;

    void draw(Painter& painter, CGRect rect) const override;
    // An image that fills its view or keeps its own size may stand past the view's edges.
    CGRect drawingBounds(CGRect rect) const override;

private:
    std::shared_ptr<UIImage> image_;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
};

}  // namespace lexivo
