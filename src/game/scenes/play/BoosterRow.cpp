#include "game/audio/SoundController.hpp"
#include "game/scenes/play/PlayParts.hpp"

#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/flow/BoosterInstruction.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"
#include "game/scenes/UiKit.hpp"
#include "game/screen/ScreenLayout.hpp"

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
        bool armed =
            gc &&
            ((kind == Kind::MultiColor &&
              gc->currentBooster == game::GameController::BoosterType::MultiColor) ||
             (kind == Kind::Raw && gc->currentBooster == game::GameController::BoosterType::Raw));
        if (video && video->activeSelf() != (!available && !armed))
            video->SetActive(!available && !armed);
        if (count && count->activeSelf() != available) count->SetActive(available);
        // An armed booster glows gently until it is spent.
        float s = armed ? 1.0f + 0.06f * std::sin(float(engine::Time::unscaledTime) * 6.0f) : 1.0f;
        transform().localScale = {s, s, 1};
    }

private:
    float fittedSquash_ = 1;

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

// The armed booster's hint line sits just inside the board's bottom edge, where it is clear
// of the character under the board and of the booster row at every screen shape.
class HintOverBoardEdge : public engine::Component {
public:
    static constexpr float MARGIN = 6;
    static constexpr float WIDEST = 440;
    engine::Ref<GameObject> overlay; // stretched over the canvas: gives pixels per unit

    void Update() override {
        auto* rt = GetComponent<engine::RectTransform>();
        auto* full = overlay ? overlay->GetComponent<engine::RectTransform>() : nullptr;
        engine::Rect board = game::ScreenLayout::BoardRect();
        if (!rt || !full || board.h <= 0) return;
        engine::Rect px = full->ScreenRect(), units = full->CanvasRect();
        if (px.h <= 0 || units.h <= 0) return;
        float perUnit = px.h / units.h;
        float bottom = (px.y + px.h - (board.y + board.h)) / perUnit;
        float centre = (board.x + board.w / 2 - (px.x + px.w / 2)) / perUnit;
        // No wider than the board, so it never reaches past a narrow screen's sides.
        rt->sizeDelta.x = std::min(WIDEST, board.w / perUnit);
        engine::Vec2 at{centre, bottom + MARGIN + rt->sizeDelta.y / 2};
        if (at.x != rt->anchoredPosition().x || at.y != rt->anchoredPosition().y)
            rt->SetAnchoredPosition(at);
    }
};

// The arrow over a button bobs up and down while it is shown.
class ArrowBob : public engine::Component {
public:
    float baseY = 0;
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
    const SpriteBank& bank = SpriteBank::Get();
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
    const SpriteBank& bank = SpriteBank::Get();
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
    ExtraButton(row, "ExtraTimeBooster", 86, 66, bank.offerTime, BoosterBadge::Kind::ExtraTime,
                [ctl] {
                    ClickSound();
                    if (ctl) ctl->EnableExtraTimeBooster();
                });

    // The hint shown while a booster is armed: a pulsing hand over the board.
    auto* canvas = ui::MakeCanvas("BoosterHintUI", 2);
    auto* overlay = GameObject::Create("BoosterInstruction", canvas);
    overlay->AddComponent<engine::RectTransform>()->Stretch();
    auto* hand = ui::MakeBox("Hand", overlay, {0.5f, 0.5f}, {40, -10}, {110, 110});
    ui::AddImage(hand, bank.hand)->raycastTarget = false;
    auto* text = ui::MakeLabel("InstructionText", overlay, {0.5f, 0}, {0, 150},
                               {HintOverBoardEdge::WIDEST, 34}, "Tap a jewel to use the booster",
                               22, engine::Color::Hex(0xFFF4C2));
    text->outline = 2;
    text->gameObject().AddComponent<HintOverBoardEdge>()->overlay = overlay;
    auto* hints = overlay->AddComponent<game::BoosterInstruction>();
    hints->handImage = hand->GetComponent<engine::Image>();
    hints->instructionText = text;
    hints->MultiColorBooster = multi;
    hints->RawBooster = raw;
    overlay->SetActive(false);
    gc->boosterInstruction = hints;
}

} // namespace scenes::play
