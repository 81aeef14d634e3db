#include "game/scenes/play/PlayParts.hpp"
#include "game/sound/SoundController.hpp"

#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"

#include <algorithm>
#include <cmath>

namespace scenes::play {

using engine::GameObject;
using engine::Vec2;

namespace {

void ClickSound() {
    if (game::SoundController::Sound) game::SoundController::Sound->Click();
}

// The corner badge of an extra's button: "1" while one is available, else the video badge
// that says a video earns one. The extra-time button always wears the video badge.
class BoosterBadge : public engine::Component {
public:
    enum class Kind { MultiColor, Raw, ExtraTime };
    Kind kind = Kind::ExtraTime;
    engine::Ref<GameObject> video;
    engine::Ref<GameObject> count;
    engine::Ref<GameObject> holder;

    void Update() override {
        FitHolder();
        game::GameController* gc = game::GameController::action;
        bool available = gc && ((kind == Kind::MultiColor && gc->isMultiColorAvailable) ||
                                (kind == Kind::Raw && gc->isRawAvailable));
        const bool armed = Armed();
        if (video && video->activeSelf() != (!available && !armed))
            video->SetActive(!available && !armed);
        if (count && count->activeSelf() != available) count->SetActive(available);
        // An armed booster glows gently until it is spent.
        float s = armed ? 1.0f + 0.06f * std::sin(float(engine::Time::unscaledTime) * 6.0f) : 1.0f;
        transform().localScale = {s, s, 1};
    }
    // Only the armed glow moves by itself.
    double UpdateDueIn() const override { return Armed() ? 0 : Component::UpdateDueIn(); }

private:
    float fittedSquash_ = 1;

    bool Armed() const {
        const game::GameController* gc = game::GameController::action;
        return gc && ((kind == Kind::MultiColor &&
                       gc->currentBooster == game::GameController::BoosterType::MultiColor) ||
                      (kind == Kind::Raw &&
                       gc->currentBooster == game::GameController::BoosterType::Raw));
    }

    // A row squeezed sideways on a narrow screen draws the icon as a smaller square in the
    // middle of its box; the badge follows the icon's corner and stays round.
    void FitHolder() {
        if (!holder) return;
        engine::Vec2 ls = transform().lossyScale();
        float k = ls.y > 0 ? std::min(ls.x / ls.y, 1.0f) : 1.0f;
        if (k == fittedSquash_) return;
        fittedSquash_ = k;
        auto* rt = holder->GetComponent<engine::RectTransform>();
        auto* box = gameObject().GetComponent<engine::RectTransform>();
        if (rt && box) {
            // The icon's bottom edge rises from -half to -half * k in the box's units.
            float half = box->sizeDelta.y / 2;
            rt->SetAnchoredPosition({-BADGE_INSET, half - (half - BADGE_INSET) * k});
        }
        holder->transform().localScale = {1, k, 1};
    }

public:
    static constexpr float BADGE_INSET = 8;
};

// The armed booster's hint sits in the booster row, on a plate over the best score and the
// energy bar, between the multi-colour button and the extra-time button: next to the button
// just tapped, clear of the board's jewels and of the character at every screen shape.
class HintInBoosterRow : public engine::Component {
public:
    // Canvas units kept clear of the buttons on either side.
    static constexpr float GAP = 4;
    engine::Ref<GameObject> overlay; // stretched over the canvas: gives pixels per unit
    engine::Ref<GameObject> left;    // the buttons the plate lies between
    engine::Ref<GameObject> right;

    void Update() override {
        auto* rt = GetComponent<engine::RectTransform>();
        auto* full = overlay ? overlay->GetComponent<engine::RectTransform>() : nullptr;
        auto* from = left ? left->GetComponent<engine::RectTransform>() : nullptr;
        auto* to = right ? right->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt || !full || !from || !to) return;
        engine::Rect px = full->ScreenRect(), units = full->CanvasRect();
        engine::Rect a = IconOf(from->ScreenRect()), b = IconOf(to->ScreenRect());
        if (px.h <= 0 || units.h <= 0 || a.w <= 0 || b.w <= 0) return;
        float perUnit = px.h / units.h;
        // The row's full height, so the best score and the bar under the plate are covered.
        const engine::Transform* rowT = left->transform().parent();
        auto* rowRt = rowT ? rowT->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        engine::Rect row = rowRt ? rowRt->ScreenRect() : a;
        float x0 = a.x + a.w, x1 = b.x;
        float top = row.y, bottom = row.y + row.h;
        engine::Vec2 size{std::max(0.0f, (x1 - x0) / perUnit - 2 * GAP), (bottom - top) / perUnit};
        engine::Vec2 at{((x0 + x1) / 2 - (px.x + px.w / 2)) / perUnit,
                        (px.y + px.h / 2 - (top + bottom) / 2) / perUnit};
        if (size.x != rt->sizeDelta.x || size.y != rt->sizeDelta.y) rt->sizeDelta = size;
        if (at.x != rt->anchoredPosition().x || at.y != rt->anchoredPosition().y)
            rt->SetAnchoredPosition(at);
    }

private:
    // The square a button's picture is drawn in: the row keeps its pictures' shape.
    static engine::Rect IconOf(const engine::Rect& r) {
        float side = std::min(r.w, r.h);
        return {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
    }
};

// The arrow over a button bobs up and down while it is shown.
class ArrowBob : public engine::Component {
public:
    float baseY = 0;
    double UpdateDueIn() const override { return 0; }
    void Update() override {
        float t = float(engine::Time::unscaledTime);
        engine::Vec3 p = transform().localPosition;
        transform().localPosition = {p.x, baseY + 8.0f * std::fabs(std::sin(t * 3.2f)), p.z};
    }
};

// One button of the row. Children: 0 the badge holder, 1 the arrow hint (shown by the
// tutorial and by a booster reward).
GameObject* ExtraButton(GameObject* row, const char* name, float x, float size,
                        const engine::Sprite& face, BoosterBadge::Kind kind,
                        std::function<void()> onClick) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* b =
        ui::MakeButton(name, row, {0.5f, 0.5f}, {x, 0}, {size, size}, face, std::move(onClick));
    GameObject* obj = &b->gameObject();
    // The row follows the screen's width; its pictures keep their shape.
    b->GetComponent<engine::Image>()->preserveAspect = true;
    auto* badgeHolder = ui::MakeBox(
        "Badge", obj, {1, 0}, {-BoosterBadge::BADGE_INSET, BoosterBadge::BADGE_INSET}, {30, 30});
    auto* video = ui::MakeBox("Video", badgeHolder, {0.5f, 0.5f}, {0, 0}, {30, 30});
    auto* videoImage = ui::AddImage(video, bank.videoBadge);
    videoImage->raycastTarget = false;
    videoImage->preserveAspect = true;
    auto* count = ui::MakeBox("Count", badgeHolder, {0.5f, 0.5f}, {0, 0}, {30, 30});
    ui::AddImage(count, bank.button, engine::Color::Hex(0x5BE37D))->raycastTarget = false;
    ui::MakeLabel("One", count, {0.5f, 0.5f}, {0, 0}, {30, 30}, "1", 18);
    count->SetActive(false);
    auto* badge = obj->AddComponent<BoosterBadge>();
    badge->kind = kind;
    badge->video = video;
    badge->count = count;
    badge->holder = badgeHolder;

    auto* arrow = ui::MakeBox("Arrow", obj, {0.5f, 1}, {0, 34}, {48, 48});
    auto* arrowImage = ui::AddImage(arrow, bank.arrow);
    arrowImage->raycastTarget = false;
    arrowImage->preserveAspect = true;
    arrow->AddComponent<ArrowBob>()->baseY = 34;
    arrow->SetActive(false);
    return obj;
}

} // namespace

void BuildBoosterRow(game::Timer* timer, game::GameController* gc) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    GameObject* row = timer->TopUIParent ? timer->TopUIParent->FindChild("BoosterRow") : nullptr;
    if (!row) return;
    engine::Ref<game::GameController> ctl = gc;
    auto* multi = ExtraButton(row, "MultiColorBooster", -168, 76, bank.iconMulti,
                              BoosterBadge::Kind::MultiColor, [ctl] {
                                  ClickSound();
                                  if (ctl) ctl->EnableMultiColor();
                              });
    auto* raw =
        ExtraButton(row, "RowBooster", 168, 76, bank.iconRow, BoosterBadge::Kind::Raw, [ctl] {
            ClickSound();
            if (ctl) ctl->EnableRawBooster();
        });
    auto* extraTime = ExtraButton(row, "ExtraTimeBooster", 86, 66, bank.offerTime,
                                  BoosterBadge::Kind::ExtraTime, [ctl] {
                                      ClickSound();
                                      if (ctl) ctl->EnableExtraTimeBooster();
                                  });

    // The hint shown while a booster is armed: a pulsing hand over the board, and the line
    // that says what to do in the booster row.
    auto* canvas = ui::MakeCanvas("BoosterHintUI", 2);
    auto* overlay = GameObject::Create("BoosterInstruction", canvas);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    auto* hand = ui::MakeBox("Hand", overlay, {0.5f, 0.5f}, {40, -10}, {110, 110});
    ui::AddImage(hand, bank.hand)->raycastTarget = false;
    auto* plate = ui::MakeBox("HintPlate", overlay, {0.5f, 0.5f}, {0, 0}, {180, 76});
    ui::AddImage(plate, bank.panel)->raycastTarget = false;
    auto* place = plate->AddComponent<HintInBoosterRow>();
    place->overlay = overlay;
    place->left = multi;
    place->right = extraTime;
    auto* text = ui::MakeLabel("InstructionText", plate, {0.5f, 0.5f}, {0, 0}, {0, 0},
                               "Tap a jewel to use the booster", 20, engine::Color::Hex(0xFFF4C2));
    text->gameObject().GetComponent<engine::RectTransform>()->Stretch(8, 6, 8, 6);
    text->outline = 1.5f;
    auto* hints = overlay->AddComponent<game::BoosterInstruction>();
    hints->handImage = hand->GetComponent<engine::Image>();
    hints->instructionText = text;
    hints->MultiColorBooster = multi;
    hints->RawBooster = raw;
    overlay->SetActive(false);
    gc->boosterInstruction = hints;
}

} // namespace scenes::play
