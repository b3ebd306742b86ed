/*
 * Assembles a gradient background and a text field into one bar and passes the user's edits on to
 * a delegate. Text and focus stay with the field; its change handler finds the bar, then whichever
 * delegate is set at that moment.
 */
#include "platform/SearchBar.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/DrawContext.h"
#include "platform/qt/QtConversions.h"

namespace platform {

SearchBar::SearchBar(Key /*key*/, Rect frame)
    : View(frame),
      field_(SearchField::make(RectMake(kFieldInsetX, kFieldInsetY,
                                        std::max(0.0, frame.size.width - 2 * kFieldInsetX),
                                        std::max(0.0, frame.size.height - 2 * kFieldInsetY)))) {}

std::shared_ptr<SearchBar> SearchBar::make(Rect frame) {
    auto bar = std::make_shared<SearchBar>(Key{}, frame);
    bar->addSubview(
        std::make_shared<SearchBarBackground>(RectMake(0, 0, frame.size.width, frame.size.height)));
    bar->addSubview(bar->field_);
    // The bar holds the field and the field holds this handler, so a strong pointer here would
    // form a cycle that keeps both alive. The field can also outlive the bar through
    // searchField(), hence the test after lock().
    std::weak_ptr<View> weak = bar;
    bar->field_->setUserChangeHandler([weak] {
        auto self = std::static_pointer_cast<SearchBar>(weak.lock());
        if (!self) return;
        if (SearchBarDelegate* d = self->delegate()) d->searchBarTextDidChange(*self, self->text());
    });
    return bar;
}

void SearchBar::touchesBegan(const TouchEvent& /*e*/) {
    field_->becomeFirstResponder();
}

void SearchBarBackground::draw(DrawContext& ctx) const {
    // A steel-blue bar, lighter at the top, with a dark line along its bottom edge.
    const Rect b = ctx.bounds();
    QLinearGradient gradient(b.origin.x, b.minY(), b.origin.x, b.maxY());
    gradient.setColorAt(0, QColor(0xc4, 0xcd, 0xd8));
    gradient.setColorAt(1, QColor(0x8f, 0x9c, 0xab));
    ctx.painter().fillRect(toQt(b), gradient);
    ctx.fillRect({{b.origin.x, b.maxY() - 1}, {b.size.width, 1}}, Color{0.35, 0.40, 0.46, 1});
}

}  // namespace platform
