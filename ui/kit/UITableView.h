#pragma once
// A one-section table of rows of equal height that scrolls vertically. It asks its data source
// for a row only when the row comes into view and keeps the cell while it stays visible.
// Scrolling: by dragging (with momentum after a flick and a bounce at the edges), by the wheel,
// and by setContentOffset. A tap on a row selects it (it stays shown as selected) and tells
// the delegate.
//
// The content offset is the bounds origin: the visible cells are subviews placed at their row
// rectangles in content coordinates, so the renderer draws the table as any clipped view.

#include "ui/kit/NSIndexPath.h"
#include "ui/kit/UITableViewCell.h"
#include "ui/kit/UITableViewDataSource.h"
#include "ui/kit/UITableViewDelegate.h"
#include "ui/kit/UIView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lexivo {

enum class UITableViewStyle { Plain, Grouped };

class UITableView : public UIView {
public:
    static constexpr double defaultRowHeight = 44;
    // Seconds an animated setContentOffset takes.
    static constexpr double scrollAnimationDuration = 0.3;

    UITableView();
    ~UITableView() override;

    void initWithFrame(CGRect frame) override;

    template <class T>
    void setDataSource(T* dataSource) {
        setDataSourceRef(weakProtocol<UITableViewDataSource>(dataSource));
    }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) { setDataSourceRef(dataSource); }
    template <class T>
    void setDelegate(T* delegate) {
        delegate_ = weakProtocol<UITableViewDelegate>(delegate);
    }
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }

    // Cell classes by reuse identifier, for dequeueReusableCellWithIdentifier.
    template <class Cell>
    void registerClass(const std::string& reuseIdentifier) {
        factories_[reuseIdentifier] = [reuseIdentifier] {
            return std::static_pointer_cast<UITableViewCell>(
                create<Cell>(UITableViewCellStyle::Default, std::optional<std::string>(reuseIdentifier)));
        };
    }
    // A cell that left the view earlier, or a new one of the registered class; nullptr when
    // the identifier was never registered and no such cell waits.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);

    // Forgets every row; the rows are asked for again at the next layout.
    void reloadData();
    NSInteger numberOfRows() const;

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    bool separatorsShown() const { return separatorsShown_; }
    void setSeparatorsShown(bool shown);

    CGPoint contentOffset() const { return bounds().origin(); }
    // Animated: eases to the offset over scrollAnimationDuration. Not clamped, as on the platform.
    void setContentOffset(CGPoint offset, bool animated);
    CGSize contentSize() const;
    // The largest content offset y at rest (0 when the rows fit).
    double maxContentOffsetY() const;
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const;

    // Keyboard scrolling. Each lands on a row boundary inside [0, maxContentOffsetY()] and
    // counts from where a running animated scroll is heading, so quick presses add up.
    // rows > 0 moves towards later rows; a screen is the whole rows the table shows at once.
    void scrollByRows(NSInteger rows, bool animated);
    void scrollByScreens(NSInteger screens, bool animated);
    void scrollToTop(bool animated);
    void scrollToBottom(bool animated);
    // Whole rows that fit in the table's height (at least 1).
    NSInteger rowsPerScreen() const;

    // Row geometry in content coordinates.
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint contentPoint) const;
    // The loaded cells, by row, after laying out.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);

    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated);
    void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

    // A scrolling table always clips its rows, as the platform's scroll views do.
    bool clipsSubviews() const override { return true; }
    bool handlesTouches() const override { return true; }
    void touchesBegan(const UITouch& touch) override;
    void touchesMoved(const UITouch& touch) override;
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;
    bool scrollWheel(double dx, double dy) override;
    void layoutSubviews() override;

private:
    struct Scroller;
    void setDataSourceRef(std::weak_ptr<UITableViewDataSource> dataSource);
    void setOffsetY(double y);
    // Where the content comes to rest: the end of a running animated scroll, else now.
    double restingOffsetY() const;
    void scrollToOffsetY(double y, bool animated);
    void loadVisibleRows();
    void dropAllCells();
    void stopScrolling();
    void startMomentum(double velocity);
    void runScroller(std::shared_ptr<Scroller> scroller);
    bool stepScroll(double now);
    std::optional<NSInteger> rowAtWindowPoint(CGPoint windowPoint) const;

    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> delegate_;
    std::map<std::string, std::function<std::shared_ptr<UITableViewCell>()>> factories_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusable_;
    std::map<NSInteger, std::shared_ptr<UITableViewCell>> cells_;
    std::optional<NSInteger> rowCount_;  // nothing until asked after a reload
    double rowHeight_ = defaultRowHeight;
    bool separatorsShown_ = true;
    std::optional<NSIndexPath> selected_;

    // Touch and scrolling state.
    bool touching_ = false;
    bool dragging_ = false;
    double touchStartY_ = 0;
    double offsetAtTouchStart_ = 0;
    std::vector<std::pair<double, double>> recentMoves_;  // (time, window y)
    std::shared_ptr<Scroller> scroller_;
    bool touchStoppedScrolling_ = false;
};

}  // namespace lexivo
