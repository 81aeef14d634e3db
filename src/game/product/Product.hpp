#pragma once
// Glimmerfizz as a product: its name, package identifier, version and per-user folders, and the
// settings it leaves to whoever ships it (store address, privacy page, ad units, house ads).
// Install gives them to the engine; the game reads them back through engine::Application.

#include "engine/Application.hpp"

#include <span>
#include <string>
#include <string_view>

namespace game {

class Product {
public:
    // The identity the engine reports. Name, identifier and version are set in CMakeLists.txt,
    // where the menu entry and the AppStream data take them too.
    static const engine::AppIdentity& Identity();
    // Every setting of the settings file (assets/settings.cfg) with its built-in default.
    static std::span<const engine::SettingDefault> Settings();
    // Gives the identity, the settings table and the store link's stand-in to the engine. The
    // first thing a run of the game does, and what every test starts from.
    static void Install();

    // The store's page for this app: store_host + "/store/apps/details?id=" + identifier.
    static std::string StoreAppPage();
    // For the store app's own address for this game, "market://details?id=" + identifier,
    // which no store app opens here: its web page (StoreAppPage), logged; "" for any other.
    static std::string StoreLinkStandIn(std::string_view url);
};

} // namespace game
