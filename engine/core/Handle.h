#pragma once
#include <memory>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// A weak reference that tests false once its target has been destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target, std::shared_ptr<LifeToken> token) : target_(target), token_(std::move(token)) {}

    T* get() const { return *this ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return target_ && token_ && token_->alive; }
    void reset() {
        target_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
