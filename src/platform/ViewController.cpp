/*
 * Makes the view on first use and then announces it; a loadView that sets none still yields a 1024
 * by 768 view.
 */
#include "platform/ViewController.h"

namespace platform {

ViewPtr ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) view_ = View::make(RectMake(0, 0, 1024, 768));
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    view_ = View::make(RectMake(0, 0, 1024, 768));
}

}  // namespace platform
