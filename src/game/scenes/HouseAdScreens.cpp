#include "game/scenes/HouseAdScreens.hpp"

#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/art/HouseAds.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/Resolution.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

using engine::GameObject;
using engine::Vec2;

namespace {

constinit std::vector<game::HouseAdCard>* g_cards = nullptr;

// A card picture while something shows it: the pixels are held by the copies handed out only,
// so a closed full-screen card or a destroyed native ad takes its picture with it.
struct HeldPicture {
    engine::Sprite form; // id, scale and pivot, without the pixels
    std::weak_ptr<const engine::Bitmap> pixels;
};
constinit std::vector<std::array<HeldPicture, 2>>* g_pictures = nullptr;

struct CardText {
    const char* headline;
    const char* body;
    const char* callToAction;
};

// One card per theme of art::HouseAdPicture.
constexpr CardText CARD_TEXTS[art::HOUSE_AD_THEMES] = {
    {"Classic mode", "Endless stages on one board.\nHow far can you go?", "Play now"},
    {"Boss fights", "Every cleared jewel hits the boss.\nFill its bar to win!", "Fight"},
    {"720 levels", "Clear the glowing cells and\nbring the star home.", "Open map"},
    {"Boosters", "Turn a jewel multi-colour or\nsweep a whole row at once.", "Try it"},
    {"Play with friends", "Share Glimmerfizz and\nplay together.", "Invite"},
};

// The rewarded card's countdown: pays out once the seconds have run, in real time (the
// game's clock may be frozen behind it).
class RewardCountdown : public engine::Component {
public:
    float left = 5;
    bool paid = false;
    std::function<void()> onRewarded;
    engine::Ref<engine::Text> label;
    engine::Ref<GameObject> closeButton;

    // It counts the reward's seconds down.
    double UpdateDueIn() const override { return 0; }
    void Update() override {
        if (paid) {
            float s = 1.0f + 0.08f * std::sin(engine::Time::unscaledTime * 6.0f);
            if (closeButton) closeButton->transform().localScale = {s, s, 1};
            return;
        }
        left -= engine::Time::unscaledDeltaTime;
        if (left > 0) {
            if (label) label->text = "Reward in " + std::to_string(int(std::ceil(left)));
            return;
        }
        paid = true;
        if (label) label->text = "Reward earned!";
        if (onRewarded) onRewarded();
    }
};

// A full-screen card: the dimmed screen, the card with picture, texts and close button.
GameObject* FullScreenCard(GameObject* overlay, const char* name, const game::HouseAdCard& card,
                           std::function<void()> onClose) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* root = GameObject::Create(name, overlay);
    root->AddComponent<engine::RectTransform>()->Stretch();
    ui::MakeDimmer("Dim", root, 0.8f);
    auto* box = ui::MakeBox("Card", root, {0.5f, 0.5f}, {0, 10}, {420, 560});
    box->AddComponent<game::Resolution>();
    ui::AddImage(box, bank.panel);
    ui::AddImage(ui::MakeBox("Picture", box, {0.5f, 1}, {0, -150}, {380, 238}), card.image);
    ui::AddImage(ui::MakeBox("Icon", box, {0, 0.5f}, {52, -20}, {56, 56}), card.icon);
    auto* head = ui::MakeLabel("Headline", box, {0, 0.5f}, {232, -20}, {300, 40}, card.headline, 30,
                               engine::Color::Hex(0xFFE9A8));
    head->halign = engine::HAlign::Left;
    ui::MakeLabel("Body", box, {0.5f, 0.5f}, {0, -92}, {380, 60}, card.body, 19,
                  engine::Color::Hex(0xD8D0FF), false);
    auto* tag = ui::MakeBox("AdTag", box, {0, 1}, {34, -20}, {44, 24});
    ui::AddImage(tag, bank.button, engine::Color::Hex(0xFFC83D));
    ui::MakeLabel("Ad", tag, {0.5f, 0.5f}, {0, 0}, {44, 24}, "Ad", 15, engine::Color::Hex(0x3A2A00))
        ->outline = 0;
    engine::Ref<GameObject> self(root);
    auto closed = std::make_shared<bool>(false);
    auto* close = ui::MakeButton("Close", box, {1, 1}, {-28, -28}, {48, 48}, bank.iconClose,
                                 [self, closed, onClose] {
                                     if (*closed) return;
                                     *closed = true;
                                     if (self) engine::Destroy(self.get());
                                     if (onClose) onClose();
                                 });
    // The back key closes the card, as it does on a phone; the game behind never sees it.
    engine::Ref<engine::Button> closeRef = close;
    root->AddComponent<engine::BackKeyTarget>()->onBack = [closeRef] {
        if (closeRef && closeRef->onClick) {
            auto fn = closeRef->onClick; // it destroys the card
            fn();
        }
    };
    return root;
}

} // namespace

namespace {

// Kept for the process's life, like the sprite bank: the backend caches textures on these
// sprites. Each card's canvases are freed as soon as its bitmaps are made.
std::vector<game::HouseAdCard>& Cards() {
    if (!g_cards) {
        g_cards = new std::vector<game::HouseAdCard>(size_t(art::HOUSE_AD_THEMES));
        for (int t = 0; t < art::HOUSE_AD_THEMES; ++t) {
            game::HouseAdCard& c = (*g_cards)[size_t(t)];
            c.headline = CARD_TEXTS[t].headline;
            c.body = CARD_TEXTS[t].body;
            c.callToAction = CARD_TEXTS[t].callToAction;
        }
    }
    return *g_cards;
}

game::HouseAdCard& CardAt(int index) {
    auto& cards = Cards();
    return cards[size_t(((index % int(cards.size())) + int(cards.size())) % int(cards.size()))];
}

} // namespace

const game::HouseAdCard& HouseAdScreens::BannerParts(int index) {
    game::HouseAdCard& c = CardAt(index);
    if (!c.strip) {
        // One strip for every card, drawn at the size the banner shows it.
        static const engine::Sprite strip = engine::Sprite::Make(art::HouseAdStrip(480, 40), 1.0f);
        static const engine::Sprite mark = engine::Sprite::Make(art::AdChoicesMark(40), 2.0f);
        c.strip = strip;
        c.adChoices = mark;
    }
    if (!c.icon)
        c.icon = engine::Sprite::Make(art::HouseAdIcon(int(&c - Cards().data()), 96), 2.0f);
    return c;
}

game::HouseAdCard HouseAdScreens::DrawnCard(int index, bool panel) {
    game::HouseAdCard c = BannerParts(index);
    const int theme = int(&CardAt(index) - Cards().data());
    if (!g_pictures) g_pictures = new std::vector<std::array<HeldPicture, 2>>(Cards().size());
    HeldPicture& held = (*g_pictures)[size_t(theme)][panel ? 1 : 0];
    if (auto pixels = held.pixels.lock()) {
        c.image = held.form;
        c.image.bitmap = std::move(pixels);
        return c;
    }
    // 240 x 150 canvas units, shown at most 380 x 238 on the full-screen card and 150 x 112 on
    // a native panel: drawn with about one pixel per screen pixel there, as the window's
    // detail says.
    const float shown = panel ? 150.0f : 380.0f;
    const float px = shown / 240 * 2 * art::SpriteBank::Detail().ui;
    c.image = engine::Sprite::Make(
        art::HouseAdPicture(theme, int(std::lround(240 * px)), int(std::lround(150 * px))), px);
    held.form = c.image;
    held.form.bitmap.reset();
    held.pixels = c.image.bitmap;
    return c;
}

int HouseAdScreens::CardCount() const {
    return art::HOUSE_AD_THEMES;
}

game::HouseAdCard HouseAdScreens::Card(int index) const {
    return DrawnCard(index);
}

game::HouseAdCard HouseAdScreens::PanelCard(int index) const {
    return DrawnCard(index, true);
}

game::HouseAdCard HouseAdScreens::BannerCard(int index) const {
    return BannerParts(index);
}

GameObject* HouseAdScreens::Overlay() {
    if (!overlay_) {
        auto* canvas = ui::MakeCanvas("HouseAds", ORDER);
        engine::DontDestroyOnLoad(canvas);
        // A full-screen ad freezes the game behind it; its cards go on counting and take
        // their presses and keys.
        engine::KeepRunningInBackground(canvas);
        overlay_ = canvas;
    }
    return overlay_.get();
}

void HouseAdScreens::ShowBanner(const game::HouseAdCard& card, std::function<void()> onClick) {
    HideBanner();
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* strip = ui::MakeButton("HouseBanner", Overlay(), {0.5f, 0}, {0, 20}, {480, 40},
                                 card.strip, std::move(onClick));
    GameObject* b = &strip->gameObject();
    // A smart banner spans the screen's width: the strip's frame is anchored to both sides, so
    // its icon, headline and button keep their sizes and their places at the ends.
    auto* frame = b->GetComponent<engine::RectTransform>();
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 0};
    frame->sizeDelta = {0, 40};
    frame->SetAnchoredPosition({0, 20});
    auto* icon = ui::AddImage(ui::MakeBox("Icon", b, {0, 0.5f}, {24, 0}, {30, 30}), card.icon);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    auto* head = ui::MakeLabel("Headline", b, {0, 0.5f}, {160, 0}, {220, 30}, card.headline, 18,
                               engine::Color::Hex(0xFFE9A8));
    head->halign = engine::HAlign::Left;
    head->outline = 0;
    auto* action = ui::MakeBox("Action", b, {1, 0.5f}, {-70, 0}, {110, 30});
    ui::AddImage(action, bank.button)->raycastTarget = false;
    ui::MakeLabel("Text", action, {0.5f, 0.5f}, {0, 0}, {110, 30}, card.callToAction, 15);
    auto* tag = ui::MakeBox("AdTag", b, {1, 1}, {-10, -8}, {18, 14});
    ui::AddImage(tag, bank.button, engine::Color::Hex(0xFFC83D))->raycastTarget = false;
    ui::MakeLabel("Ad", tag, {0.5f, 0.5f}, {0, 0}, {18, 14}, "Ad", 9, engine::Color::Hex(0x3A2A00))
        ->outline = 0;
    banner_ = b;
}

void HouseAdScreens::HideBanner() {
    if (banner_) engine::Destroy(banner_.get());
    banner_ = nullptr;
}

void HouseAdScreens::ShowInterstitial(const game::HouseAdCard& card, std::function<void()> onAction,
                                      std::function<void()> onClose) {
    GameObject* root = FullScreenCard(Overlay(), "HouseInterstitial", card, std::move(onClose));
    GameObject* box = root->FindChild("Card");
    ui::LabelledButton(box, "Action", {0, -200}, card.callToAction, std::move(onAction), 220);
}

void HouseAdScreens::ShowRewarded(const game::HouseAdCard& card, float seconds,
                                  std::function<void()> onRewarded, std::function<void()> onAction,
                                  std::function<void()> onClose) {
    GameObject* root = FullScreenCard(Overlay(), "HouseRewarded", card, std::move(onClose));
    GameObject* box = root->FindChild("Card");
    ui::LabelledButton(box, "Action", {0, -160}, card.callToAction, std::move(onAction), 220);
    auto* countdown = root->AddComponent<RewardCountdown>();
    countdown->left = seconds;
    countdown->onRewarded = std::move(onRewarded);
    countdown->label = ui::MakeLabel("Countdown", box, {0.5f, 0}, {0, 56}, {360, 44},
                                     "Reward in " + std::to_string(int(std::ceil(seconds))), 28,
                                     engine::Color::Hex(0x7CF28F));
    countdown->closeButton = box->FindChild("Close");
}

} // namespace scenes
