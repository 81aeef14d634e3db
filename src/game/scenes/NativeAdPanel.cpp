/*
 * Builds the native ad panel as a tree of empty, hidden parts and gives NativeAdUICanvas a
 * reference to each part that is to be filled. A second function prepares a dialog for such ads:
 * it adds the manager, creates a placeholder rectangle and passes the panel builder on as a
 * factory. The panel is thus made when the manager calls that factory, not while the dialog is
 * being built.
 */
#include "game/scenes/NativeAdPanel.hpp"

#include "engine/UI.hpp"
#include "game/ads/NativeAdManager.hpp"
#include "game/ads/NativeAdMultiResolution.hpp"
#include "game/ads/NativeAdUICanvas.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"

namespace scenes {

using engine::GameObject;

GameObject* MakeNativeAdPanel() {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* root = GameObject::Create("NativeAdPanel");
    root->AddComponent<engine::RectTransform>()->sizeDelta = {440, 140};
    auto* panel = root->AddComponent<game::NativeAdUICanvas>();
    root->AddComponent<game::NativeAdMultiResolution>();

    auto* back = GameObject::Create("Background", root);
    back->AddComponent<engine::RectTransform>()->Stretch();
    ui::AddImage(back, bank.panel, engine::Color::Hex(0xFFFFFF, 0.96f));
    // The tag is a child of the background, so it is hidden and shown together with it and needs
    // no reference in the panel.
    auto* tag = ui::MakeBox("AdTag", back, {0, 1}, {23, -18}, {30, 20});
    ui::AddImage(tag, bank.button, engine::Color::Hex(0xFFC83D));
    auto* tagText = ui::MakeLabel("Ad", tag, {0.5f, 0.5f}, {0, 0}, {30, 20}, "Ad", 13,
                                  engine::Color::Hex(0x3A2A00));
    tagText->outline = 0;
    back->SetActive(false);
    panel->background = back;

    // Horizontal layout from the panel's left edge, with boxes placed by their centres: the image
    // spans 41 to 191, the icon 202 to 242 and the headline 250 to 430, inside the width of 440.
    // Widening one of them means moving its neighbours.
    auto* image = ui::MakeBox("LargeImage", root, {0, 0.5f}, {116, 0}, {150, 112});
    // The Image component is created now with an empty sprite, so the reference is valid before an
    // ad has supplied a picture.
    panel->largeImage = ui::AddImage(image, {});
    image->SetActive(false);
    auto* icon = ui::MakeBox("Icon", root, {0, 1}, {222, -32}, {40, 40});
    panel->iconImage = ui::AddImage(icon, {});
    icon->SetActive(false);
    auto* headline = ui::MakeLabel("Headline", root, {0, 1}, {340, -32}, {180, 30}, "", 20,
                                   engine::Color::Hex(0xFFE9A8));
    headline->halign = engine::HAlign::Left;
    headline->gameObject().SetActive(false);
    panel->headlineText = headline;
    auto* body = ui::MakeLabel("Body", root, {0, 0.5f}, {320, -2}, {228, 40}, "", 14,
                               engine::Color::Hex(0xD8D0FF), false);
    body->halign = engine::HAlign::Left;
    body->gameObject().SetActive(false);
    panel->bodyText = body;
    auto* logo = ui::MakeBox("AdChoices", root, {1, 1}, {-16, -16}, {20, 20});
    panel->adChoiceLogo = ui::AddImage(logo, {});
    logo->SetActive(false);
    // The click handler is left empty here; the button is reachable afterwards through
    // panel->callToAction.
    auto* cta = ui::MakeButton("CallToAction", root, {1, 0}, {-78, 28}, {132, 38}, bank.button, {});
    auto* ctaText =
        ui::MakeLabel("Text", &cta->gameObject(), {0.5f, 0.5f}, {0, 0}, {132, 38}, "", 18);
    ctaText->outline = 1.5f;
    cta->gameObject().SetActive(false);
    panel->callToAction = cta;
    // The panel follows the screen's width; the advertiser's pictures keep their shape.
    for (engine::Image* picture :
         {panel->largeImage.get(), panel->iconImage.get(), panel->adChoiceLogo.get()})
        if (picture) picture->preserveAspect = true;
    return root;
}

// The manager component goes on `holder` while the placeholder and the panels belong to `parent`,
// so the two may be different objects. Only the placeholder's RectTransform is handed over, as the
// model for where a panel goes.
game::NativeAdManager* AddNativeAdManager(GameObject* holder, GameObject* parent,
                                          engine::Vec2 anchor, engine::Vec2 position,
                                          engine::Vec2 size) {
    auto* manager = holder->AddComponent<game::NativeAdManager>();
    auto* placeholder = ui::MakeBox("NativeAdBluePrint", parent, anchor, position, size);
    manager->bluePrint = placeholder->GetComponent<engine::RectTransform>();
    manager->m_ParentTransformUI = parent;
    manager->panelTemplate = MakeNativeAdPanel;
    return manager;
}

} // namespace scenes
