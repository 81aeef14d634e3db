// Scene loads: survivors keep their state; a second single instance in a reloaded scene goes.

#include "engine/GameObject.hpp"
#include "engine/SceneManager.hpp"
#include "engine/World.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Shaped like the game's surviving controllers: the first keeps the handle.
class Singleton : public Component {
public:
    // Static, so it outlives any one scene. It holds a raw pointer, which OnDestroy has to clear.
    static inline constinit Singleton* instance = nullptr;
    int loads = 0;
    void Awake() override {
        // A later copy returns before touching instance or marking itself as a survivor, so it
        // goes away and the first stays registered.
        if (instance && instance != this) {
            Destroy(&gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void OnDestroy() override {
        // The copy's OnDestroy runs too; without this comparison it would clear the handle that
        // belongs to the first.
        if (instance == this) instance = nullptr;
    }
};
} // namespace

TEST(Scene, SecondCopyOfASingleInstanceDestroysItselfAndTheFirstKeepsItsHandle) {
    test::Harness h;
    // The builder runs on each load, so loading "Menu" again creates a second Controller beside
    // the surviving one.
    h.Register("Menu", [] {
        GameObject::Create("Controller")->AddComponent<Singleton>();
        GameObject::Create("MenuOnly");
    });
    h.Load("Menu");
    Singleton* first = Singleton::instance;
    ASSERT_NE(first, nullptr);
    // A mark that a newly made component, starting at 0, would not carry.
    first->loads = 7;
    Ref<GameObject> menuOnly = GameObject::Find("MenuOnly");
    SceneManager::LoadScene("Menu");
    h.Frame();
    EXPECT_FALSE(menuOnly) << "an ordinary object dies with its scene";
    // Gives the copy's own Destroy a further frame to take effect before the objects are counted.
    h.Frame();
    EXPECT_EQ(Singleton::instance, first);
    EXPECT_EQ(first->loads, 7);
    int controllers = 0;
    for (auto& obj : h.engine().GetWorld().Objects())
        if (obj->name == "Controller") ++controllers;
    EXPECT_EQ(controllers, 1);
}

TEST(Scene, InstantiatedTemplateWakesOnlyWhenComplete) {
    test::Harness h;
    // Records in Awake whether the child is there. The template adds this component before it
    // creates "Visual", so an Awake run straight from AddComponent would see no child.
    struct Needy : Component {
        bool sawChild = false;
        void Awake() override { sawChild = gameObject().Child(0) != nullptr; }
    };
    Template tmpl = [] {
        auto* root = GameObject::Create("Root");
        root->AddComponent<Needy>();
        GameObject::Create("Visual", root);
        return root;
    };
    GameObject* a = Instantiate(tmpl);
    EXPECT_TRUE(a->GetComponent<Needy>()->sawChild);
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* b = Instantiate(tmpl, parent);
    EXPECT_FALSE(b->GetComponent<Needy>()->sawChild) << "no Awake under an inactive parent";
    parent->SetActive(true);
    EXPECT_TRUE(b->GetComponent<Needy>()->sawChild);
}
