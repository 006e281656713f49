#pragma once
// Points, sizes and rectangles in points (origin top left), with the small helpers the view
// code uses. Plain aggregates: {x, y, width, height}.

#include <algorithm>
#include <cmath>

namespace lexivo {

using CGFloat = double;
using NSInteger = long;

struct CGPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0;
    CGFloat height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

struct CGRect {
    CGFloat x = 0;
    CGFloat y = 0;
    CGFloat width = 0;
    CGFloat height = 0;

    CGPoint origin() const { return {x, y}; }
    CGSize size() const { return {width, height}; }
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

inline constexpr CGRect CGRectZero{};
inline constexpr CGPoint CGPointZero{};

inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
inline CGSize CGSizeMake(CGFloat width, CGFloat height) { return {width, height}; }
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return {x, y, width, height}; }

inline CGFloat CGRectGetMinX(const CGRect& r) { return r.x; }
inline CGFloat CGRectGetMinY(const CGRect& r) { return r.y; }
inline CGFloat CGRectGetMaxX(const CGRect& r) { return r.x + r.width; }
inline CGFloat CGRectGetMaxY(const CGRect& r) { return r.y + r.height; }
inline CGFloat CGRectGetMidX(const CGRect& r) { return r.x + r.width / 2; }
inline CGFloat CGRectGetMidY(const CGRect& r) { return r.y + r.height / 2; }
inline CGFloat CGRectGetWidth(const CGRect& r) { return r.width; }
inline CGFloat CGRectGetHeight(const CGRect& r) { return r.height; }

// Half-open on the far edges, as the platform does: (0,0,10,10) holds (0,0) but not (10,5).
inline bool CGRectContainsPoint(const CGRect& r, const CGPoint& p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

inline CGRect CGRectInset(const CGRect& r, CGFloat dx, CGFloat dy) {
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

inline CGRect CGRectOffset(const CGRect& r, CGFloat dx, CGFloat dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

inline bool CGRectIsEmpty(const CGRect& r) { return r.width <= 0 || r.height <= 0; }

// The common part of two rectangles; an empty rectangle at the origin when they do not meet.
inline CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
    const CGFloat x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const CGFloat x2 = std::min(a.x + a.width, b.x + b.width);
    const CGFloat y2 = std::min(a.y + a.height, b.y + b.height);
    if (x2 <= x1 || y2 <= y1) return CGRectZero;
    return {x1, y1, x2 - x1, y2 - y1};
}

inline bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) { return !CGRectIsEmpty(CGRectIntersection(a, b)); }

// The smallest rectangle holding both; an empty one counts for nothing.
inline CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
    if (CGRectIsEmpty(a)) return b;
    if (CGRectIsEmpty(b)) return a;
    const CGFloat x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

}  // namespace lexivo
