// A delegate's proof of life: objects that call a delegate they do not own check it before
// each call, so a delegate destroyed first is simply no longer called.
#pragma once

#include <memory>

namespace platform {

// Carried by a delegate base class. A copy is a new delegate with a life of its own.
class DelegateLifetime {
  public:
    DelegateLifetime() = default;
    DelegateLifetime(const DelegateLifetime& /*other*/) : DelegateLifetime() {}
    // Keeps its own token: assigning does not make this the other delegate.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    DelegateLifetime& operator=(const DelegateLifetime& /*other*/) { return *this; }
    ~DelegateLifetime() = default;

    std::weak_ptr<const int> token() const { return alive_; }

  private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// A non-owning delegate pointer that reads as null once the delegate has been destroyed.
template <class Delegate>
class DelegateRef {
  public:
    DelegateRef() = default;
    explicit DelegateRef(Delegate* delegate)
        : delegate_(delegate),
          token_(delegate ? delegate->lifetime_.token() : std::weak_ptr<const int>()) {}

    Delegate* get() const { return token_.expired() ? nullptr : delegate_; }

  private:
    Delegate* delegate_ = nullptr;
    std::weak_ptr<const int> token_;
};

}  // namespace platform
