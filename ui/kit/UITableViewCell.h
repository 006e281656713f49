#pragma once
// A table row: a content view for the row's own subviews, a selected background shown while
// the row is selected, and a thin separator line along its bottom edge. All three are real
// subviews, so a cell draws like any view.

#include "ui/kit/UIView.h"

#include <optional>
#include <string>

namespace lexivo {

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None, Default };

class UITableViewCell : public UIView {
public:
    static constexpr double separatorInsetLeft = 15;

    using UIView::init;
    // create<UITableViewCell>(UITableViewCellStyle::Default, "MyCell")
    void init(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
        initWithStyle(style, std::move(reuseIdentifier));
    }
    virtual void initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    // The frame initialiser builds a default-style cell without reuse identifier.
    void initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    const std::shared_ptr<UIView>& separatorView() const { return separatorView_; }
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    UITableViewCellStyle style() const { return style_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(UITableViewCellSelectionStyle style);
    void setSeparatorHidden(bool hidden);

    // Called before a dequeued cell is handed out again.
    virtual void prepareForReuse() {}

protected:
    void boundsSizeDidChange() override;
    // The separator is one device pixel high: a row placed before the screen's scale changed
    // places it again when laid out or taken back into a table.
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void placeSubviews();

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    std::shared_ptr<UIView> separatorView_;
    std::optional<std::string> reuseIdentifier_;
    UITableViewCellStyle style_ = UITableViewCellStyle::Default;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool initialised_ = false;
    double placedAtScale_ = 0;
};

}  // namespace lexivo
