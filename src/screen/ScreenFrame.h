// The screen frame's one step that works on any view: taking a view of a class known by
// name out of its parent, as the search bar's background is taken out of the search bar.
#pragma once

#include <string>

#include "platform/View.h"

// Removes the first direct subview of `parent` that is of the class named `className` (or of
// a subclass of it); at most one, and deeper views are not looked at. Nothing happens when
// the platform has no class of that name or no direct subview is of it.
void removeFirstSubviewOfClassNamed(platform::View& parent, const std::string& className);
