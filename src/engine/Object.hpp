#pragma once
// Base of everything that lives in a scene, and the weak handle game code keeps to it.
//
// Game code never keeps a raw pointer to an object across frames: it keeps a Ref, which reads
// as empty once the object has been destroyed (at the end of the frame of its Destroy call).

#include <cassert>
#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the engine has carried out a Destroy of this object.
    bool Alive() const { return life_->alive; }

    struct Life {
        bool alive = true;
    };
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

// Weak handle to an Object (a GameObject or a Component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->LifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(ptr_ ? ptr_->LifeToken() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref is empty: the object was destroyed. Test the Ref before using it.");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Object::Life> life_;
};

} // namespace engine
