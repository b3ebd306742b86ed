// The labels of the favourite and pressure boxes: each made with its frame, font, colour,
// alignment and start-up text on a clear background, tagged, and added to its box in turn.
#pragma once

#include <memory>

#include "platform/Label.h"

inline std::shared_ptr<platform::Label> addBoxLabel(platform::View& box, int tag,
                                                    platform::Rect frame, platform::Font font,
                                                    platform::Color colour,
                                                    platform::TextAlignment alignment,
                                                    platform::Text text) {
    auto label = platform::Label::make(frame);
    label->setBackgroundColor(platform::Color::clearColor());
    label->setFont(std::move(font));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    label->setText(std::move(text));
    label->setTag(tag);
    box.addSubview(label);
    return label;
}
