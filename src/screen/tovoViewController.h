// The root view controller: its view is the 1024 × 768 landscape screen that holds every
// view; it allows the two landscape orientations only.
#pragma once

#include "platform/ViewController.h"

class tovoViewController : public platform::ViewController {
  public:
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) override;
    void didReceiveMemoryWarning() override;
    void viewDidUnload() override;
};
