#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeName.h"

namespace cd {

// A weak handle to a scene object or component. It reads as empty once its target is destroyed,
// even while the target's memory is still held. Reaching through an empty handle throws
// MissingReferenceError naming the type and, when the handle was declared with one, the field.
template <class T>
class Ref {
  public:
    Ref() = default;
    explicit Ref(const char* field) : field_(field) {}
    Ref(std::nullptr_t) {}
    Ref(T& target) : weak_(std::static_pointer_cast<Object>(target.shared_from_this())), raw_(&target) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    Ref(const std::shared_ptr<T>& target) : weak_(target), raw_(target.get()) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : weak_(other.weak_), raw_(other.raw_), field_(other.field_) {}

    // Assigning a target keeps this handle's field name, so errors still say which field was empty.
    Ref& operator=(const Ref& other) {
        weak_ = other.weak_;
        raw_ = other.raw_;
        if (!field_) field_ = other.field_;
        return *this;
    }
    Ref(const Ref&) = default;

    bool alive() const { return raw_ && !weak_.expired() && !raw_->IsDestroyed(); }
    explicit operator bool() const { return alive(); }

    T* get() const { return alive() ? raw_ : nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    std::shared_ptr<T> lock() const {
        if (!alive()) return nullptr;
        return std::static_pointer_cast<T>(weak_.lock());
    }

    // Another view of the same target; empty when the target is not a U.
    template <class U>
    Ref<U> As() const {
        if (auto* cast = dynamic_cast<U*>(get())) return Ref<U>(*cast);
        return Ref<U>();
    }

    const char* field() const { return field_ ? field_ : ""; }
    void SetField(const char* field) { field_ = field; }
    void Reset() {
        weak_.reset();
        raw_ = nullptr;
    }

    // Identity, as the engine compares objects: two empty handles are equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* other) const { return get() == other; }

  private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        if (!alive()) throw MissingReferenceError(TypeName<T>(), field(), raw_ != nullptr);
        return *raw_;
    }

    std::weak_ptr<Object> weak_;
    T* raw_ = nullptr;
    const char* field_ = nullptr;
};

}  // namespace cd
