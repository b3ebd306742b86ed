// The table view: rows of a list shown one under another. So far it only takes the order to
// show its list again; rows, cells, its data source and delegate come with the result table.
#pragma once

#include <memory>

#include "platform/View.h"

namespace platform {

class TableView : public View {
  public:
    using View::View;
    static std::shared_ptr<TableView> make(Rect frame) {
        return std::make_shared<TableView>(frame);
    }

    // Asks for the rows again and redraws them.
    void reloadData() { setNeedsDisplay(); }
};

}  // namespace platform
