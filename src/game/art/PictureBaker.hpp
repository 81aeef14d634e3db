#pragma once
// The one owner of the game's baked pictures and of every bake under way: the sprite bank with
// the groups shown, the first screen's bake begun while the window opens, a sharper redraw for
// a grown window, and the boss art and screen crack drawn ahead of a boss. SpriteBank's static
// operations are its face (their contracts are there); the app ends it with SpriteBank::Reset.

#include "engine/Jobs.hpp"
#include "game/art/SpriteBank.hpp"

#include <memory>
#include <optional>

namespace art {

class PictureBaker {
public:
    // The baker of this process, made on first use.
    static PictureBaker& Current();
    // Waits for every bake under way, lets every picture go and ends the baker.
    static void End();
    // The groups shown, without making a baker.
    static SpriteBank::Groups ShownNow();

    ~PictureBaker();

    SpriteBank& Bank();
    const SpriteBank& Show(SpriteBank::Groups groups);
    void Keep(SpriteBank::Groups groups) { keep_ = groups; }
    void BeginBaking(SpriteBank::Groups groups, bool withBossArt, game::PictureDetail detail);
    game::PictureDetail Detail() const;

    void Rebake(game::PictureDetail detail);
    bool FinishRebake(bool wait);
    bool Rebaking() const { return sharper_ != nullptr; }

    bool BeginBakingSplash(game::PictureDetail detail);
    const SpriteBank& ShowSplash();
    void AfterFrame(double budgetSeconds);
    float Progress() const;
    bool NeedsFrames() const;
    void BakeBetweenFrames(bool between) {
        pace_ = between ? engine::JobBatch::Pace::BetweenFrames
                        : (engine::HAS_THREADS ? engine::JobBatch::Pace::OnThreads
                                               : engine::JobBatch::Pace::BetweenFrames);
    }

    void PrepareBossArt();
    const SpriteBank::BossArt& Boss();
    void PrepareCrackedGlass();
    const engine::Sprite& CrackedGlass();

    // Which pictures of the menus' groups a bake draws: all of them, only those the splash
    // shows (its first frame waits for them), or the others (drawn while its bar fills).
    enum class Part { All, Splash, AfterSplash };

    // Pictures being drawn in the background, and the jobs drawing them; the jobs go first
    // (waiting for any under way) when it is destroyed, then the pictures.
    template <class T>
    struct Pending {
        std::unique_ptr<T> result = std::make_unique<T>();
        std::unique_ptr<engine::JobBatch> jobs;
        std::unique_ptr<T> Take() {
            jobs->Finish();
            return std::move(result);
        }
    };

private:
    // Starts drawing the groups into s; the jobs hold references into s, which must outlive
    // them. withBackdrop: also the backdrop the first screen shows.
    static std::unique_ptr<engine::JobBatch> Draw(SpriteBank& s, SpriteBank::Groups groups,
                                                  game::PictureDetail detail, bool withBackdrop,
                                                  engine::JobBatch::Pace pace,
                                                  Part part = Part::All);
    // Hands the rest of the splash's groups to the bank, drawing or waiting for them first.
    void FinishAfterSplash();
    static void Release(SpriteBank& s, SpriteBank::Groups groups);
    void ReleaseBossArt();

    engine::JobBatch::Pace pace_ = engine::HAS_THREADS ? engine::JobBatch::Pace::OnThreads
                                                       : engine::JobBatch::Pace::BetweenFrames;
    // The bank lives for the whole process (until End); its groups come and go.
    std::unique_ptr<SpriteBank> bank_;
    // The first screen's groups, until the bank takes them.
    std::unique_ptr<Pending<SpriteBank>> first_;
    // The splash is the first screen: it shows a few of its groups' pictures at first.
    bool splashFirst_ = false;
    // Groups of which the splash has its own pictures only, the others being drawn in rest_.
    SpriteBank::Groups afterSplash_ = 0;
    std::unique_ptr<Pending<SpriteBank>> rest_;
    game::PictureDetail splashDetail_{};
    size_t splashJobs_ = 0;
    size_t afterSplashJobs_ = 0;
    // A sharper copy of the shown groups drawn for a larger window.
    std::unique_ptr<Pending<SpriteBank>> sharper_;
    std::unique_ptr<Pending<SpriteBank::BossArt>> bossArtPending_;
    std::unique_ptr<const SpriteBank::BossArt> bossArt_;
    std::unique_ptr<Pending<engine::Sprite>> crackPending_;
    engine::Sprite crack_;
    // The detail new pictures are drawn at, once a window has said what it needs.
    std::optional<game::PictureDetail> detail_;
    // Groups handed out by Show so far: the first scene keeps the first backdrop.
    int shows_ = 0;
    SpriteBank::Groups keep_ = 0;
};

} // namespace art
