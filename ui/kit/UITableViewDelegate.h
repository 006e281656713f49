#pragma once
// What a table tells its delegate.

#include "ui/kit/NSIndexPath.h"

namespace lexivo {

class UITableView;

class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;
    virtual void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
};

}  // namespace lexivo
