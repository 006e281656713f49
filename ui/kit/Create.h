#pragma once
// The one way objects of the toolkit come into being, as alloc + init on the platform:
//
//     auto panel = create<Learn>(CGRectMake(0, 0, W, H));      // initWithFrame
//     auto cell  = create<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
//     auto table = create<UITableView>();                       // init
//
// The default constructor gives the fields their initial values; then the object is owned by
// a shared_ptr, and only then does its initialiser (a virtual such as initWithFrame) run, so
// it may register itself as a target or hand out weak references to itself.

#include <memory>
#include <utility>

namespace lexivo {

template <class T, class... Args>
std::shared_ptr<T> create(Args&&... args) {
    auto object = std::make_shared<T>();
    object->init(std::forward<Args>(args)...);
    return object;
}

}  // namespace lexivo
