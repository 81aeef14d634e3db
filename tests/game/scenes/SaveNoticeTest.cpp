/*
 * Raises the save notice over an empty scene and looks it up by object name, before and after a
 * scene load, until it has gone by itself.
 */
#include "game/scenes/SaveNotice.hpp"

#include "engine/GameObject.hpp"
#include "engine/UI.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

TEST(SaveNotice, ShowsOverEveryScreenForAFewSecondsAndLetsPressesThrough) {
    test::Harness h;
    h.Register("Empty", [] {});
    h.Load("Empty");
    scenes::ShowSaveNotice();
    h.Frame();
    engine::GameObject* notice = engine::GameObject::Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    engine::GameObject* strip = notice->FindChild("Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->GetComponent<engine::Image>()->raycastTarget);
    h.Load("Empty");
    h.Seconds(1.0);
    EXPECT_NE(engine::GameObject::Find("SaveNotice"), nullptr) << "a scene load keeps it";
    // Together with the second above, 6.5 seconds have run since the reload.
    h.Seconds(5.5);
    EXPECT_EQ(engine::GameObject::Find("SaveNotice"), nullptr);
}
