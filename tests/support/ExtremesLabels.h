// The header's six extremes labels as a person reads them: the value and the name of the
// warmest, the wettest and the coldest place, row by row.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/Label.h"
#include "screen/tovoAppDelegate.h"

namespace tovo::test {

using ExtremesRows = std::array<std::string, 6>;

// After a temperature: U+02DA RING ABOVE.
inline const std::string kRing = "\u02DA";

inline const std::array<std::shared_ptr<platform::Label> tovoAppDelegate::*, 6> kExtremesLabels = {
    &tovoAppDelegate::warmestTempTextfield, &tovoAppDelegate::warmestNameTextfield,
    &tovoAppDelegate::wettestTextfield,     &tovoAppDelegate::wettestNameTextfield,
    &tovoAppDelegate::coldestTempTextfield, &tovoAppDelegate::coldestNameTextfield};

// Empty labels in the six fields, for a reader without the rest of the screen.
inline void makeExtremesLabels(tovoAppDelegate& d) {
    for (const auto field : kExtremesLabels) {
        d.*field = platform::Label::make({});
        (d.*field)->setText("");
    }
}

// A missing label reads "(no label)", a label without text "(none)".
inline ExtremesRows extremesRows(const tovoAppDelegate& d) {
    ExtremesRows rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& label = d.*kExtremesLabels[i];
        rows[i] = label ? label->text().value_or("(none)") : "(no label)";
    }
    return rows;
}

inline void setExtremesRows(tovoAppDelegate& d, const ExtremesRows& rows) {
    for (size_t i = 0; i < rows.size(); ++i) (d.*kExtremesLabels[i])->setText(rows[i]);
}

}  // namespace tovo::test
