#pragma once

#include "CampaignCurve.hpp"
#include "CampaignTuning.hpp"
#include "LevelBoard.hpp"
#include "LevelRandom.hpp"
#include "LevelText.hpp"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace levelgen {

// One designed level: its board and, on boss levels, the boss data.
struct LevelDesign {
    LevelBoard board;
    std::optional<BossData> boss;
};

// Designs the campaign: every level from its own fixed seed, so each file is the same on every
// run and a change to one level's rules leaves the others alone.
class LevelDesigner {
public:
    // Campaign level 1..720; the result always passes LevelChecker::CheckBoard and fills
    // reliably.
    static LevelDesign Design(int levelNumber);
    // The same level drawn at chosen knobs (the tuner's candidates).
    static LevelDesign Design(int levelNumber, const LevelKnobs& knobs);
    // The full 7 × 9 board of plain cells.
    static LevelDesign Classic();
    // The file text for "1".."720" or "classic".
    static std::string FileText(const std::string& fileName);
    // Writes every file into directory (created if needed); on a failed write logs one line to
    // log and returns false.
    static bool WriteAll(const std::filesystem::path& directory, std::ostream& log);

private:
    static LevelBoard Candidate(const LevelPlan& plan, LevelRandom& random);
    // The spires of the plan over the top rows, standing on two full rows of the body.
    static void RaiseSpires(LevelBoard& board, const LevelPlan& plan);
    static bool IsSpire(const LevelPlan& plan, int x, int y);
    // The board with the plan's tall spires reaching down into the body; the board itself when
    // the plan has none or no deepening leaves a sound board.
    static LevelBoard DeepenSpires(const LevelBoard& board, const LevelPlan& plan);
    static void PaintLayers(LevelBoard& board, const LevelPlan& plan, bool mirrored,
                            LevelRandom& random);
    // Ice and locks go on cells up to `deepest` layers.
    static void PlaceIce(LevelBoard& board, int count, int deepest, bool mirrored,
                         LevelRandom& random);
    static void PlaceLocks(LevelBoard& board, int count, int deepest, bool mirrored,
                           LevelRandom& random);
    static bool EffectsBreakable(const LevelBoard& board);
    // Puts `effect` on (x, y) (and its mirror square); returns the squares placed, 0 when the
    // board would then hold an effect no clear can break.
    static int TryEffect(LevelBoard& board, int x, int y, int effect, bool mirrored);
    // At most maxRefilled of the reliability seeds may need a second fill, none more than
    // maxFills.
    static bool FillsReliably(const LevelBoard& board, int maxRefilled, int maxFills);
};

} // namespace levelgen
