#pragma once
// A named object in the scene: active flag, Transform, components, children.
//
// Objects are created with GameObject::Create or by instantiating a template (a factory function
// that builds an object tree). Destroy is deferred to the end of the frame.

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Transform.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject final : public Object {
public:
    std::string name;

    // A new active object, child of parent when given (local placement kept at the origin).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // First active object with this name, or null.
    static GameObject* Find(std::string_view name);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Awake and OnEnable run at once, or when the template or scene being built is finished.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    // This object first, then its children depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children_)
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        for (Transform* child : transform_.children_)
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Shorthand for transform().GetChild(index)->gameObject(); null when out of range.
    GameObject* Child(int index) const;
    GameObject* FindChild(std::string_view childName) const;

    bool destroyQueued() const { return destroyQueued_; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    // Whether this object's root keeps running while the app is in the background.
    bool runsInBackground() const;

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend void KeepRunningInBackground(GameObject* object);
    explicit GameObject(std::string objectName);
    void Attach(std::unique_ptr<Component> component);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // activeInHierarchy is asked for every component several times a frame: its answer is kept
    // until some object's active flag or parent changes anywhere.
    static inline constinit uint64_t activityGeneration_ = 1;
    static void ActivityChanged() { ++activityGeneration_; }
    mutable uint64_t activeGeneration_ = 0;
    mutable bool activeCached_ = false;
    bool destroyQueued_ = false;
    bool dontDestroyOnLoad_ = false;
    bool runsInBackground_ = false;
    uint64_t order_ = 0;
};

// A template: a factory function that builds an object tree and returns its root.
using Template = std::function<GameObject*()>;

// Builds the template; Awake/OnEnable of the new tree run once it is complete.
GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Vec3 position, GameObject* parent = nullptr);

// Deferred: the object goes at the end of this frame, or once delay seconds of scaled time
// have passed. Safe to call twice and on null.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
// The object (a root) survives scene loads.
void DontDestroyOnLoad(GameObject* object);
// The object (a root) keeps running while the app is in the background, when the rest of the
// game stands frozen: what the platform shows in front of the game (a full-screen ad) lives
// in such an object.
void KeepRunningInBackground(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace engine
