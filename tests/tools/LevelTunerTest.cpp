// The tuner's side of levelgen: the target curve it aims at, the report rows it reads back, and
// boards drawn anywhere in its range of knobs.

#include "LevelTuner.hpp"
#include "CampaignCurve.hpp"
#include "LevelChecker.hpp"
#include "LevelDesigner.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using levelgen::CampaignCurve;

TEST(CampaignTarget, FirstLevelsEasyThenWavesFallingToAboutHalf) {
    for (int level = 1; level <= 10; ++level)
        EXPECT_GE(CampaignCurve::TargetPassRate(level), 950) << level;
    // Each block of ten ends harder than it opened, and the next block opens gentler.
    for (int first = 11; first + 10 <= CampaignCurve::LEVEL_COUNT; first += 10) {
        EXPECT_LT(CampaignCurve::TargetPassRate(first + 9), CampaignCurve::TargetPassRate(first))
            << first;
        EXPECT_GT(CampaignCurve::TargetPassRate(first + 10),
                  CampaignCurve::TargetPassRate(first + 9))
            << first;
    }
    int sum = 0;
    for (int level = 661; level <= 720; ++level)
        sum += CampaignCurve::TargetPassRate(level);
    EXPECT_GE(sum / 60, 350 + CampaignCurve::TARGET_BAND / 2);
    EXPECT_LE(sum / 60, 600 - CampaignCurve::TARGET_BAND / 2);
    for (int level = 1; level <= CampaignCurve::LEVEL_COUNT; ++level)
        EXPECT_GE(CampaignCurve::TargetPassRate(level) - CampaignCurve::TARGET_BAND, 50) << level;
}

TEST(LevelTuner, ReadsPassRatesAndTimeLeftFromTheReport) {
    const std::string csv = "level,plays,wins,pass_rate,median_seconds_left,p10_seconds_left,"
                            "median_moves,reshuffles,boss\n"
                            "12,40,30,0.750,88.5,20.0,61.0,0.20,1\n"
                            "13,40,0,0.000,0.0,0.0,99.0,1.00,0\n"
                            "14,0,0,0.000,0.0,0.0,0.0,0.00,0\n"
                            "15,40,41,1.025,1.0,1.0,1.0,0.00,0\n"
                            "garbage\n";
    const auto rates = levelgen::LevelTuner::ReadPassRates(csv);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates.at(12).pass, 750);
    EXPECT_EQ(rates.at(12).secondsLeft, 88);
    EXPECT_EQ(rates.at(13).pass, 0);
}

TEST(LevelTuner, EveryKnobDrawsAPlayableBoard) {
    for (const int level : {11, 40, 101, 359, 500, 719})
        for (const int difficulty :
             {0, 1000, 2600, 4200, levelgen::CampaignCurve::MAX_DIFFICULTY}) {
            const levelgen::LevelDesign design =
                levelgen::LevelDesigner::Design(level, levelgen::LevelKnobs{difficulty, 50});
            EXPECT_TRUE(levelgen::LevelChecker::CheckBoard(design.board, false).empty())
                << level << " at " << difficulty;
            EXPECT_GT(design.board.LayeredCount(), 0) << level << " at " << difficulty;
        }
}

TEST(LevelTuner, KnobsPastThePlainPlansDeepenOnlyTheSpires) {
    using levelgen::LevelBoard;
    using levelgen::LevelDesigner;
    using levelgen::LevelKnobs;
    // Each step past the hardest plain plan takes cells from the body beside the spires; the
    // spires' tips and the body's three bottom rows stay as the plain board drew them.
    for (const int level : {601, 664, 715}) {
        const LevelBoard plain =
            LevelDesigner::Design(level, LevelKnobs{CampaignCurve::HARDEST_PLAIN, 0}).board;
        LevelBoard hardest = plain;
        for (int step = 1; step <= CampaignCurve::TALL_SPIRE_STEPS; ++step) {
            const int difficulty =
                CampaignCurve::HARDEST_PLAIN + step * CampaignCurve::TALL_SPIRE_STEP;
            const LevelBoard board = LevelDesigner::Design(level, LevelKnobs{difficulty, 0}).board;
            for (int x = 0; x < LevelBoard::COLUMNS; ++x)
                for (const int y : {0, 1, 2, 6, 7, 8})
                    EXPECT_EQ(board.Code(x, y), plain.Code(x, y))
                        << level << " at " << difficulty << ", square " << x << "," << y;
            EXPECT_LE(board.CellCount(), hardest.CellCount()) << level << " at " << difficulty;
            hardest = board;
        }
        // After the last step every spire stands alone from the body's third row up.
        for (int x = 0; x < LevelBoard::COLUMNS; ++x)
            for (int y = 3; y < LevelBoard::ROWS; ++y)
                EXPECT_EQ(hardest.HasCell(x, y),
                          x % 2 == 0 && plain.HasCell(x, LevelBoard::TOP_ROW))
                    << level << ", square " << x << "," << y;
    }
}

} // namespace
