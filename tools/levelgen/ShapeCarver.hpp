#pragma once

#include "CampaignCurve.hpp"
#include "LevelBoard.hpp"
#include "LevelRandom.hpp"

namespace levelgen {

// Makes the outline of a level board (plain cells only): a full rectangle or one of a few
// picture shapes, then corners, notches, holes and side columns carved away, mostly mirrored left
// to right, keeping every step sensible.
class ShapeCarver {
public:
    // A sensible shape with at least plan.minCells cells and up to plan.carves carving steps.
    static LevelBoard Make(const LevelPlan& plan, LevelRandom& random);
    // One connected shape, a cell in the top row, and every cell in a row or column run of three
    // (a cell outside any run could never join a line).
    static bool IsSensible(const LevelBoard& board);

private:
    static LevelBoard Picture(int index);
    static void Carve(LevelBoard& board, const LevelPlan& plan, bool mirrored, LevelRandom& random);
};

} // namespace levelgen
