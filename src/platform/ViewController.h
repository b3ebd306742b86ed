// A view controller: owns the view it manages (made on first use), hears when it loads,
// and answers which interface orientations it allows.
#pragma once

#include <memory>

#include "platform/Object.h"
#include "platform/View.h"

namespace platform {

enum class InterfaceOrientation : int {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

class ViewController : public Object {
  public:
    ViewController() = default;

    // The managed view, made by loadView and announced by viewDidLoad on first use.
    ViewPtr view();
    bool isViewLoaded() const { return view_ != nullptr; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewDidUnload() {}
    virtual void didReceiveMemoryWarning() {}
    // The platform asks this before turning the interface; the default allows portrait only.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) {
        return orientation == static_cast<int>(InterfaceOrientation::Portrait);
    }

  protected:
    void setView(ViewPtr view) { view_ = std::move(view); }

  private:
    ViewPtr view_;
};

}  // namespace platform
