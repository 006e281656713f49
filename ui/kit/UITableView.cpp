/*
 * Turns a vertical offset, stored as the bounds origin, into a small set of live cells. Touches,
 * the wheel, keyboard steps and timed scrolls all move the bounds and ask for layout; layout then
 * recycles the cells of rows that left and asks the data source for those that arrived. Motion
 * over time lives in a single Scroller that a frame callback steps, and dropping or replacing that
 * object is what ends the motion.
 */
#include "ui/kit/UITableView.h"

#include "ui/kit/UIScreen.h"

#include "ui/kit/RunLoop.h"
#include "ui/kit/UIViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace lexivo {

namespace {

// A drag starts once the finger has moved this far.
constexpr double kDragSlop = 10;
// Momentum: the platform's normal deceleration, velocity kept per millisecond.
constexpr double kDecelerationRate = 0.998;
// Below this speed (points per second) scrolling stops.
constexpr double kStopSpeed = 2;
// Releasing faster than this starts momentum.
constexpr double kFlickSpeed = 20;
// No finger moves faster than this (points per second); a faster release is taken as this.
constexpr double kMaxFlickSpeed = 20000;
// The edge bounce: a critically damped spring of this angular frequency (settles in ~0.4 s).
constexpr double kSpringOmega = 12;
// Physics steps are fixed, so a replay gives the same offsets whatever the frame rate.
constexpr double kStep = 1.0 / 120;
// Cells kept per reuse identifier for dequeueing.
constexpr std::size_t kReusePoolSize = 16;
// The finger positions that make up the release velocity.
constexpr double kVelocityWindow = 0.1;

// Pulling past an edge moves the content less and less (the platform's rubber band).
double rubberBand(double excess, double dimension) {
    // The result approaches the dimension but stays below it, and keeps the sign of the excess.
    // With a dimension of 500, a pull of 100 gives (1 - 1 / 1.11) * 500, about 49.5.
    if (dimension <= 0) return 0;
    const double sign = excess < 0 ? -1 : 1;
    const double x = std::abs(excess);
    return sign * (1 - 1 / (x * 0.55 / dimension + 1)) * dimension;
}

}  // namespace

// State of one running scroll; the mode decides which group of fields counts. While decelerating,
// y is kept here unrounded, because setOffsetY rounds the bounds to pixels and slow motion would
// otherwise be lost in that rounding.
struct UITableView::Scroller {
    enum class Mode { Animating, Decelerating } mode = Mode::Decelerating;
    // Animating.
    double fromY = 0, toY = 0, start = 0, duration = 0;
    // Decelerating.
    double y = 0, velocity = 0, simulated = 0;  // simulated: the time the physics has reached
};

UITableView::UITableView() = default;
UITableView::~UITableView() = default;

void UITableView::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    setClipsToBounds(true);
    setBackgroundColor(UIColor::whiteColor());
}

void UITableView::setDataSourceRef(std::weak_ptr<UITableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

// Takes the cell out of the pool before handing it over, so one cell cannot serve two rows. Only
// recycled cells get prepareForReuse; fresh ones come straight from the factory.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier) {
    if (auto pool = reusable_.find(reuseIdentifier); pool != reusable_.end() && !pool->second.empty()) {
        auto cell = pool->second.back();
        pool->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    if (auto factory = factories_.find(reuseIdentifier); factory != factories_.end()) return factory->second();
    return nullptr;
}

// The offset and the reuse pool stay as they are; only the loaded cells, the cached count and the
// selection go.
void UITableView::reloadData() {
    dropAllCells();
    rowCount_.reset();
    selected_.reset();
    setNeedsLayout();
}

// Asks the data source once and caches the answer until the next reload, since layout and every
// offset limit depend on it. A negative count becomes 0. Without a data source the result is 0 and
// is not cached.
NSInteger UITableView::numberOfRows() const {
    if (rowCount_) return *rowCount_;
    auto source = dataSource_.lock();
    if (!source) return 0;
    const NSInteger rows =
        std::max<NSInteger>(0, source->tableViewNumberOfRowsInSection(const_cast<UITableView&>(*this), 0));
    const_cast<UITableView*>(this)->rowCount_ = rows;
    return rows;
}

void UITableView::setRowHeight(double height) {
    // Written this way round so that NaN is refused too; other methods divide by the row height
    // and rely on it being positive.
    if (!(height > 0)) return;
    rowHeight_ = height;
    dropAllCells();
    setNeedsLayout();
}

void UITableView::setSeparatorsShown(bool shown) {
    separatorsShown_ = shown;
    // Rows loaded later pick the flag up in loadVisibleRows.
    for (auto& [row, cell] : cells_) cell->setSeparatorHidden(!shown);
    setNeedsDisplay();
}

CGSize UITableView::contentSize() const { return {frame().width, static_cast<double>(numberOfRows()) * rowHeight_}; }

// Twenty rows of 44 in a table 667 high give 880 - 667 = 213; content shorter than the table gives
// 0.
double UITableView::maxContentOffsetY() const { return std::max(0.0, contentSize().height - frame().height); }

bool UITableView::isDecelerating() const { return scroller_ && scroller_->mode == Scroller::Mode::Decelerating; }

// Offsets at or past an edge are taken unrounded, which lets a bounce show. Inside the range, at
// scale 2, 10.3 becomes round(20.6) / 2 = 10.5, and the min keeps rounding from stepping over the
// end.
void UITableView::setOffsetY(double y) {
    // On whole pixels, so that the window can move what stays in sight instead of drawing it.
    if (const double scale = UIScreen::mainScreen().scale(); scale > 0 && y > 0 && y < maxContentOffsetY())
        y = std::min(std::round(y * scale) / scale, maxContentOffsetY());
    if (y == bounds().y) return;
    setBounds({bounds().x, y, frame().width, frame().height});
    setNeedsLayout();
}

void UITableView::setContentOffset(CGPoint offset, bool animated) {
    // Whatever was moving the content must end first, or its next step would overwrite the new
    // offset.
    stopScrolling();
    if (!animated) {
        setBounds({offset.x, offset.y, frame().width, frame().height});
        setNeedsLayout();
        return;
    }
    auto scroller = std::make_shared<Scroller>();
    scroller->mode = Scroller::Mode::Animating;
    scroller->fromY = bounds().y;
    scroller->toY = offset.y;
    scroller->start = RunLoop::main().now();
    scroller->duration = scrollAnimationDuration;
    runScroller(std::move(scroller));
}

// scroller_ is the owning reference, so the frame callback finds its weak one expired and returns
// false.
void UITableView::stopScrolling() { scroller_.reset(); }

double UITableView::restingOffsetY() const {
    if (scroller_ && scroller_->mode == Scroller::Mode::Animating) return scroller_->toY;
    return bounds().y;
}

void UITableView::scrollToOffsetY(double y, bool animated) {
    setContentOffset({bounds().x, std::clamp(y, 0.0, maxContentOffsetY())}, animated);
}

NSInteger UITableView::rowsPerScreen() const {
    // A height of 667 with rows of 44 gives floor(15.16) = 15.
    return std::max<NSInteger>(1, static_cast<NSInteger>(std::floor(frame().height / rowHeight_)));
}

void UITableView::scrollByRows(NSInteger rows, bool animated) {
    if (rows == 0) return;
    // From a bounce past an edge, count from the edge; from between two rows, the first step
    // only completes the row that is partly shown.
    const double from = std::clamp(restingOffsetY(), 0.0, maxContentOffsetY()) / rowHeight_;
    // With rows of 44 and an offset of 100, from is 2.27: one row down goes from 2 to 3 (offset
    // 132), one row up from 3 to 2 (offset 88). The 1e-6 absorbs division error, so 2.9999999
    // counts as row 3 when moving down.
    const double row = rows > 0 ? std::floor(from + 1e-6) : std::ceil(from - 1e-6);
    scrollToOffsetY((row + static_cast<double>(rows)) * rowHeight_, animated);
}

void UITableView::scrollByScreens(NSInteger screens, bool animated) {
    scrollByRows(screens * rowsPerScreen(), animated);
}

void UITableView::scrollToTop(bool animated) { scrollToOffsetY(0, animated); }

void UITableView::scrollToBottom(bool animated) { scrollToOffsetY(maxContentOffsetY(), animated); }

// Steps the scroller every frame until it ends or another one replaces it.
void UITableView::runScroller(std::shared_ptr<Scroller> scroller) {
    std::weak_ptr<Scroller> weakScroller = scroller;
    scroller_ = std::move(scroller);
    // Weak references keep the callback from prolonging the life of the table or the scroller. The
    // table must be owned by a shared_ptr; otherwise this is empty and the callback ends at its
    // first run.
    std::weak_ptr<UITableView> weak = sharedThis<UITableView>();
    RunLoop::main().addFrameCallback([weak, weakScroller](double now) {
        auto table = weak.lock();
        auto s = weakScroller.lock();
        if (!table || !s || table->scroller_ != s) return false;
        return table->stepScroll(now);
    });
}

// Velocity is in points per second, positive towards later rows. Zero is useful past an edge,
// where the spring alone brings the content back.
void UITableView::startMomentum(double velocity) {
    auto scroller = std::make_shared<Scroller>();
    scroller->mode = Scroller::Mode::Decelerating;
    scroller->y = bounds().y;
    scroller->velocity = velocity;
    scroller->simulated = RunLoop::main().now();
    runScroller(std::move(scroller));
}

// Advances the current scroll to the given time and returns whether it needs more frames.
// scroller_ must be set; the callback in runScroller checks that and holds its own reference, so s
// stays valid even after the resets below.
bool UITableView::stepScroll(double now) {
    Scroller& s = *scroller_;
    if (s.mode == Scroller::Mode::Animating) {
        const bool ended = now >= s.start + s.duration - RunLoop::epsilon;
        const double t = ended ? 1.0 : std::clamp((now - s.start) / s.duration, 0.0, 1.0);
        setOffsetY(s.fromY + (s.toY - s.fromY) * easeInOut(t));
        if (t >= 1) {
            setOffsetY(s.toY);
            scroller_.reset();
            return false;
        }
        return true;
    }
    const double maxY = maxContentOffsetY();
    bool settled = false;
    // Runs as many whole steps as fit up to now and leaves the remainder for the next frame. At 60
    // frames per second that is two steps a frame; a late frame catches up with more.
    while (s.simulated + kStep <= now + RunLoop::epsilon && !settled) {
        s.simulated += kStep;
        // The nearest resting position, equal to y itself while the content is in range.
        const double edge = s.y < 0 ? 0.0 : (s.y > maxY ? maxY : s.y);
        if (edge != s.y) {
            // Past an edge: the spring pulls the content back.
            const double a = -kSpringOmega * kSpringOmega * (s.y - edge) - 2 * kSpringOmega * s.velocity;
            // Velocity is updated before position, and the new velocity moves the content. At y =
            // -50 and at rest, the pull is 144 * 50 = 7200, so one step gives a velocity of 60 and
            // y = -49.5.
            s.velocity += a * kStep;
            s.y += s.velocity * kStep;
            // Both tests are needed: content may cross the edge at speed, or pause far from it.
            // Snapping to the edge then removes the last fraction.
            if (std::abs(s.y - edge) < 0.5 && std::abs(s.velocity) < 20) {
                s.y = edge;
                settled = true;
            }
        } else {
            // The rate is per millisecond and a step lasts about 8.3 of them, so 1000 points per
            // second drops to about 983.
            s.velocity *= std::pow(kDecelerationRate, kStep * 1000);
            s.y += s.velocity * kStep;
            // If this step carried y over an edge, the scroll goes on so that the spring can bring
            // it back.
            if (std::abs(s.velocity) < kStopSpeed && s.y >= 0 && s.y <= maxY) settled = true;
        }
    }
    setOffsetY(s.y);
    if (settled) {
        scroller_.reset();
        return false;
    }
    return true;
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) const {
    // Plain arithmetic, with no check that the row exists: row 3 at height 44 starts at 132.
    return {0, static_cast<double>(indexPath.row) * rowHeight_, frame().width, rowHeight_};
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint contentPoint) const {
    if (contentPoint.y < 0 || contentPoint.x < 0 || contentPoint.x >= frame().width) return std::nullopt;
    // A point exactly on a boundary belongs to the later row: y = 44 with rows of 44 is row 1.
    const auto row = static_cast<NSInteger>(std::floor(contentPoint.y / rowHeight_));
    if (row >= numberOfRows()) return std::nullopt;
    return NSIndexPath::indexPathForRow(row, 0);
}

void UITableView::dropAllCells() {
    // These cells are released rather than put in the reuse pool.
    for (auto& [row, cell] : cells_) cell->removeFromSuperview();
    cells_.clear();
}

// Brings cells_ in line with the current offset. Departing rows are handled first, so that the
// data source can dequeue their cells for the arriving ones in the same pass.
void UITableView::loadVisibleRows() {
    auto source = dataSource_.lock();
    const NSInteger rows = numberOfRows();
    if (!source || rows == 0 || frame().height <= 0) {
        dropAllCells();
        return;
    }
    // Row numbers are worked out in doubles and clamped to the rows that exist before they
    // become integers, so that no offset, however far out, overflows the conversion.
    const double top = bounds().y;
    const double lastRow = static_cast<double>(rows - 1);
    // Offset 100, height 667 and rows of 44 give first = floor(2.27) = 2 and last = ceil(17.43) -
    // 1 = 17. A row that only touches the bottom edge is left out. Far past either end, first
    // exceeds last, so the table holds no cells.
    const auto first = static_cast<NSInteger>(std::clamp(std::floor(top / rowHeight_), 0.0, lastRow + 1));
    const auto last =
        static_cast<NSInteger>(std::clamp(std::ceil((top + frame().height) / rowHeight_) - 1, -1.0, lastRow));

    // Rows that left the view give up their cells.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->first >= first && it->first <= last) {
            ++it;
            continue;
        }
        // This copy keeps the cell alive once its map entry is erased.
        auto cell = it->second;
        it = cells_.erase(it);
        cell->removeFromSuperview();
        // A cell without an identifier could not be looked up again, so it is not pooled; neither
        // is one that finds its pool full.
        if (cell->reuseIdentifier()) {
            auto& pool = reusable_[*cell->reuseIdentifier()];
            if (pool.size() < kReusePoolSize) pool.push_back(cell);
        }
    }
    // Rows that came into view are asked for, once each while they stay visible.
    for (NSInteger row = first; row <= last; ++row) {
        if (cells_.count(row)) continue;
        auto cell = source->tableViewCellForRowAtIndexPath(*this, NSIndexPath::indexPathForRow(row, 0));
        // Nothing is recorded for such a row, so the next layout asks for it again.
        if (!cell) continue;  // a data source without a cell leaves the row empty
        cell->setFrame(rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        // A recycled cell may still carry the look of its former row, so selection and separator
        // are set each time.
        cell->setSelected(selected_ && selected_->row == row, false);
        cell->setSeparatorHidden(!separatorsShown_);
        insertSubviewAtIndex(cell, 0);
        cells_[row] = cell;
    }
}

void UITableView::layoutSubviews() { loadVisibleRows(); }

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    // Pending layout runs first, so the result matches the latest offset; the map yields the cells
    // in row order.
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (auto& [row, cell] : cells_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<NSIndexPath> paths;
    for (auto& [row, cell] : cells_) paths.push_back(NSIndexPath::indexPathForRow(row, 0));
    return paths;
}

// Gives nullptr for a row that is out of view or has no cell.
std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) {
    layoutIfNeeded();
    auto found = cells_.find(indexPath.row);
    return found == cells_.end() ? nullptr : found->second;
}

// The old row is cleared before the new one is marked, so selecting the same row again leaves it
// selected. A row out of view is only remembered, and loadVisibleRows marks its cell when it
// appears. The delegate is not told here, only after a tap.
void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated) {
    if (selected_)
        if (auto cell = cells_.find(selected_->row); cell != cells_.end()) cell->second->setSelected(false, animated);
    selected_ = indexPath;
    if (selected_)
        if (auto cell = cells_.find(selected_->row); cell != cells_.end()) cell->second->setSelected(true, animated);
    setNeedsDisplay();
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated) {
    if (selected_ && *selected_ == indexPath) selectRowAtIndexPath(std::nullopt, animated);
}

std::optional<NSInteger> UITableView::rowAtWindowPoint(CGPoint windowPoint) const {
    const CGPoint p = convertPointFromView(windowPoint, nullptr);
    // The finger may lift outside the table at a point that still matches a row scrolled out of
    // sight, so the visible area is checked first.
    if (!CGRectContainsPoint(bounds(), p)) return std::nullopt;
    auto path = indexPathForRowAtPoint(p);
    if (!path) return std::nullopt;
    return path->row;
}

void UITableView::touchesBegan(const UITouch& touch) {
    // A touch on moving content only stops it.
    touchStoppedScrolling_ = isDecelerating();
    // Has to come after the isDecelerating() test, which reads the scroller dropped here. An
    // animated scroll is stopped too, but does not keep the touch from selecting a row.
    stopScrolling();
    touching_ = true;
    dragging_ = false;
    touchStartY_ = touch.locationInWindow.y;
    offsetAtTouchStart_ = bounds().y;
    recentMoves_.assign(1, {touch.timestamp, touch.locationInWindow.y});
}

void UITableView::touchesMoved(const UITouch& touch) {
    if (!touching_) return;
    // Positive when the finger moves up, which takes the content towards later rows.
    const double dy = touchStartY_ - touch.locationInWindow.y;
    if (!dragging_ && std::abs(dy) < kDragSlop) return;
    if (!dragging_) {
        dragging_ = true;
        // Start from where the finger is now, so the content does not jump by the slop.
        touchStartY_ = touch.locationInWindow.y;
        // With a touch at 300 that reaches 288, the drag starts there; moving on to 280 then
        // shifts the content by 8, not 20.
        recentMoves_.assign(1, {touch.timestamp, touch.locationInWindow.y});
        return;
    }
    recentMoves_.emplace_back(touch.timestamp, touch.locationInWindow.y);
    // Old positions go, so a finger that pauses before lifting does not release with its earlier
    // speed.
    std::erase_if(recentMoves_, [&touch](const auto& m) { return m.first < touch.timestamp - kVelocityWindow; });
    // Worked out from the start of the drag and not from the current offset; otherwise the rubber
    // band would be applied again to an already shortened pull.
    double y = offsetAtTouchStart_ + dy;
    const double maxY = maxContentOffsetY();
    if (y < 0) y = rubberBand(y, frame().height);
    else if (y > maxY) y = maxY + rubberBand(y - maxY, frame().height);
    setOffsetY(y);
}

void UITableView::touchesEnded(const UITouch& touch) {
    if (!touching_) return;
    touching_ = false;
    // The delegate may release the last outside owner of the table, so this reference holds it
    // until the method returns.
    auto keep = weak_from_this().lock();
    if (dragging_) {
        dragging_ = false;
        double velocity = 0;
        if (recentMoves_.size() >= 2) {
            // Speed runs from the oldest kept position to the release, negated because the content
            // moves against the window y. From 288 to 268 in 0.05 s gives 400 points per second.
            const auto& [t0, y0] = recentMoves_.front();
            const double dt = touch.timestamp - t0;
            if (dt > 0) velocity = std::clamp(-(touch.locationInWindow.y - y0) / dt, -kMaxFlickSpeed, kMaxFlickSpeed);
        }
        const double y = bounds().y;
        // A slow release inside the range leaves the content where it is; past an edge, momentum
        // starts at any speed so that the spring can act.
        if (std::abs(velocity) >= kFlickSpeed || y < 0 || y > maxContentOffsetY()) startMomentum(velocity);
        return;
    }
    if (touchStoppedScrolling_) return;
    auto row = rowAtWindowPoint(touch.locationInWindow);
    if (!row) return;
    const auto path = NSIndexPath::indexPathForRow(*row, 0);
    // The selection is in place before the delegate hears of it, so the delegate can read it or
    // clear it.
    selectRowAtIndexPath(path, false);
    if (auto d = delegate_.lock()) d->tableViewDidSelectRowAtIndexPath(*this, path);
}

void UITableView::touchesCancelled(const UITouch&) {
    touching_ = false;
    if (dragging_) {
        dragging_ = false;
        const double y = bounds().y;
        // A cancelled drag gets no momentum of its own, only the return from beyond an edge.
        if (y < 0 || y > maxContentOffsetY()) startMomentum(0);
    }
}

bool UITableView::scrollWheel(double, double dy) {
    if (numberOfRows() == 0) return false;
    stopScrolling();
    // The wheel stops dead at the edges, without a bounce. The event still counts as handled
    // there; only an empty table declines it.
    setOffsetY(std::clamp(bounds().y + dy, 0.0, maxContentOffsetY()));
    return true;
}

}  // namespace lexivo
