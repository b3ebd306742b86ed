/*
 * Restricts the screen to the two landscape orientations, and passes loading and memory warnings
 * on to the base class; unloading the view does nothing here.
 */
#include "screen/tovoViewController.h"

#include "platform/Log.h"

void tovoViewController::viewDidLoad() {
    platform::NSLog("VDDDLLLL");
    platform::ViewController::viewDidLoad();
}

bool tovoViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    return orientation == static_cast<int>(platform::InterfaceOrientation::LandscapeRight) ||
           orientation == static_cast<int>(platform::InterfaceOrientation::LandscapeLeft);
}

void tovoViewController::didReceiveMemoryWarning() {
    platform::ViewController::didReceiveMemoryWarning();
}

void tovoViewController::viewDidUnload() {}
