#pragma once
// Ref<T>: a handle to a game object or component that reads as empty once the
// thing it names has been destroyed ("if it still exists"). Copy freely; it
// never keeps the object alive.
//
//     if (auto* egg = eggRef.get()) egg->GetDizzy(1);

#include <memory>

namespace kav {

/// Shared by an object and every handle to it; `alive` drops to false when
/// the object is destroyed at the end of a frame.
struct LifeToken {
    bool alive = true;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), token_(object ? object->GetLifeToken() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_ = nullptr; token_.reset(); }

private:
    template <typename U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace kav
