// The search bar: a bar background with a search field in front of it, and a delegate told of
// every change of the text by the user. The background is a view of its own class, which the
// platform knows by name, so that an application can find and remove it.
#pragma once

#include <memory>
#include <string>

#include "platform/DelegateLifetime.h"
#include "platform/SearchField.h"
#include "platform/Text.h"
#include "platform/View.h"

namespace platform {

class SearchBar;

// Not owned by the search bar; one destroyed first is no longer called.
class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    // Once after each change of the text by the user, the clear button's included; never
    // after setText.
    virtual void searchBarTextDidChange(SearchBar& searchBar, const std::string& searchText) = 0;

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

// The bar drawn behind the field, across the whole search bar.
class SearchBarBackground : public View {
  public:
    explicit SearchBarBackground(Rect frame = {}) : View(frame) {
        setUserInteractionEnabled(false);
    }
    void draw(DrawContext& ctx) const override;
};

class SearchBar : public View {
    struct Key {
        explicit Key() = default;
    };

  public:
    // The field's margins inside the bar.
    static constexpr double kFieldInsetX = 6;
    static constexpr double kFieldInsetY = 6;

    // The bar with its background and its field, laid out for `frame`.
    static std::shared_ptr<SearchBar> make(Rect frame);
    SearchBar(Key key, Rect frame);

    std::string text() const { return field_->text(); }
    // Replaces the text (null empties it) without telling the delegate.
    void setText(const Text& text) { field_->setText(text.value_or("")); }
    SearchBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SearchBarDelegate* delegate) {
        delegate_ = DelegateRef<SearchBarDelegate>(delegate);
    }
    const std::shared_ptr<SearchField>& searchField() const { return field_; }

    // The keyboard focus is the field's.
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isFirstResponder() const override { return field_->isFirstResponder(); }
    // A touch on the bar around the field puts the focus in the field.
    void touchesBegan(const TouchEvent& e) override;

  private:
    std::shared_ptr<SearchField> field_;
    DelegateRef<SearchBarDelegate> delegate_;
};

}  // namespace platform
