#pragma once
// Where a table gets its rows: the count, and a cell for a row when it comes into view.

#include "ui/kit/NSIndexPath.h"

#include <memory>

namespace lexivo {

class UITableView;
class UITableViewCell;

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual NSInteger tableViewNumberOfRowsInSection(UITableView& tableView, NSInteger section) = 0;
    virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                            const NSIndexPath& indexPath) = 0;
};

}  // namespace lexivo
