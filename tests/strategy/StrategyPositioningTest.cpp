/*
 * Checks how a loaded Strategy turns a ball position into player positions and how it looks up
 * flux values. A strategy is read from files in a temporary directory and given a situation; then
 * either one step, such as interpolation, is called directly, or CallStrategy runs and the stored
 * positions are read back. The formation samples are linear in the ball, so an expected place is
 * the player's base plus half the ball vector, followed by the range and referee limits where they
 * apply. The play mode lives in the WorldState singleton and outlasts a test, so a test that
 * changes it has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "strategy/Situation.h"
#include "strategy/StrategyFixture.h"
#include "utils/Singleton.h"
#include "world/WorldState.h"

namespace {

const float EPS = 1e-4f;

void expectNear(Vector got, Vector want, const std::string& what = "")
{
    EXPECT_NEAR(got.x, want.x, EPS) << what;
    EXPECT_NEAR(got.y, want.y, EPS) << what;
}

class PositioningTest : public StrategyFileFixture {
protected:
    std::unique_ptr<Strategy> s;

    void SetUp() override
    {
        StrategyFileFixture::SetUp();
        s = load();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a null s.
        ASSERT_TRUE(s);
        // The situation has to be in place before SetTactic, which derives SI_Now from it.
        s->StWS.Situation = Situation::ATT;
        s->SetTactic(1);
    }
};

// Corners b1, b2, b3 carry the values p1, p2, p3.
struct InterpCase {
    // Serves as failure message and, with spaces turned into underscores, as the suffix of the
    // test's name.
    const char* name;
    Vector ball, b1, b2, b3, p1, p2, p3, expected;
};

class InterpolationTest : public PositioningTest,
                          public ::testing::WithParamInterface<InterpCase> {};

TEST_P(InterpolationTest, GivesTheExpectedValue)
{
    const InterpCase& c = GetParam();
    const Vector got = s->interpolate_2009(c.ball, c.b1, c.b2, c.b3, c.p1, c.p2, c.p3);
    // A division by zero would show up as NaN or infinity; stopping here reports it by case name
    // instead of as a puzzling difference.
    ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << c.name;
    expectNear(got, c.expected, c.name);
}

// For "inside", ball (1, 1) has the weights 0.5, 0.25 and 0.25, so x is 0.25 * 4 + 0.25 * 8 = 3.
// On the edge the ball is half way between the corners worth 0 and 4, which gives 2. In the flat
// triangle 1.2 lies nearest to the corner at 1, hence (2, 2). Where corners coincide the first of
// them wins: the second corner's (2, 2) rather than (3, 3), and (7, 7) when all three are one
// point.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterpolationTest,
    ::testing::Values(
        // Linear values v = (x + 2y, 3) are reproduced exactly inside.
        InterpCase{"inside", {1, 1}, {0, 0}, {4, 0}, {0, 4}, {0, 3}, {4, 3}, {8, 3}, {3, 3}},
        InterpCase{"on an edge", {2, 0}, {0, 4}, {0, 0}, {4, 0}, {8, 3}, {0, 3}, {4, 3}, {2, 3}},
        InterpCase{"centroid", {1, 1}, {0, 0}, {3, 0}, {0, 3}, {0, 0}, {3, 0}, {0, 3}, {1, 1}},
        // Degenerate corners: the nearest corner's value, never a division by 0.
        InterpCase{"ball on first corner", {0, 0}, {0, 0}, {4, 0}, {0, 4}, {5, 5}, {1, 1}, {2, 2}, {5, 5}},
        InterpCase{"flat triangle", {1.2f, 0}, {0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 2}, {3, 3}, {2, 2}},
        InterpCase{"two equal corners", {1, 0.4f}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {2, 2}, {3, 3}, {2, 2}},
        InterpCase{"one point", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {7, 7}, {8, 8}, {9, 9}, {7, 7}}),
    [](const ::testing::TestParamInfo<InterpCase>& info) {
        // gtest accepts only letters, digits and underscores in a parameterized test name, so "on
        // an edge" becomes "on_an_edge".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(PositioningTest, ABallOnASampleGivesThatSampleUnchanged)
{
    // Sample (15, 10) puts player 11 at (-13 + 22 + 7.5, 3 + 5): beyond the
    // field, which no adjustment corrects on an exact sample.
    for (int p = 1; p <= 11; p++)
        expectNear(s->SBSPDelaunayPosition(1, p, Vector(15, 10), 0), linearBase(p) + Vector(7.5f, 5),
                   "player " + std::to_string(p));
}

TEST_F(PositioningTest, BetweenSamplesThePositionIsInterpolated)
{
    // None of these balls is a sample. Ball (-7.5, 4), for instance, shifts a base position by
    // (-3.75, 2) before the limits.
    for (Vector ball : {Vector(3, 2), Vector(-7.5f, 4), Vector(12, -9), Vector(-1, -1)}) {
        for (int p = 1; p <= 6; p++) {
            // The expected value goes through the strategy's own limits in the order range first,
            // referee distance second. Swapping them could give another result, because the second
            // step may move a player that the first has already clamped.
            Vector want = s->PositionMaxMin(1, p, linearBase(p) + ball * 0.5f);
            want = s->AutomaticRefereeCarefulPosition(want, ball, p);
            expectNear(s->SBSPDelaunayPosition(1, p, ball, 0), want,
                       "player " + std::to_string(p) + " ball " + ball.str());
        }
    }
}

TEST_F(PositioningTest, CallStrategyFillsEveryPlayer)
{
    // CallStrategy takes the ball from BallAdjPos here, so the shift is (1.5, 1), half of (3, 2).
    s->StWS.BallAdjPos = Vector(3, 2);
    s->CallStrategy();
    for (int p = 1; p <= 11; p++) {
        Vector want = s->PositionMaxMin(1, p, linearBase(p) + Vector(1.5f, 1));
        want = s->AutomaticRefereeCarefulPosition(want, Vector(3, 2), p);
        expectNear(s->GetStrategicPos(p), want, "player " + std::to_string(p));
    }
}

TEST_F(PositioningTest, OurKickOffPutsTheKickerOnItsPose)
{
    // The play mode is read from this shared object, not from s. The checks below are non-fatal,
    // so the restoring line at the end is reached even when one of them fails.
    GameState* game = Singleton<WorldState>::getInstance().game;
    const int saved = game->playmode;
    s->StWS.BallAdjPos = Vector(3, 2);
    for (int mode : {QUORVEL_KICKOFF, OPPONENT_GOAL, PLAY_ON, BEFORE_KICKOFF}) {
        game->playmode = mode;
        s->CallStrategy();
        const bool pose = mode == QUORVEL_KICKOFF || mode == OPPONENT_GOAL;
        expectNear(s->GetStrategicPos(11), pose ? Vector(-0.4f, 0.5f) : s->SBSPDelaunayPosition(1, 11, Vector(3, 2), 0),
                   "mode " + std::to_string(mode));
        // Only player 11 gets the pose; player 10 keeps its formation place in all four modes.
        expectNear(s->GetStrategicPos(10), s->SBSPDelaunayPosition(1, 10, Vector(3, 2), 0));
    }
    // With SK.active at 0 even our kick-off leaves player 11 at its formation place.
    s->SK.active = 0;
    game->playmode = QUORVEL_KICKOFF;
    s->CallStrategy();
    expectNear(s->GetStrategicPos(11), s->SBSPDelaunayPosition(1, 11, Vector(3, 2), 0));
    game->playmode = saved;
}

TEST_F(PositioningTest, SituationFormationsFollowTheInterceptionPoint)
{
    // A tactic with a situation line reads the ball's interception point,
    // one without it the adjusted ball.
    s->StWS.BallAdjPos = Vector(3, 2);
    // The two balls lie far apart, so the unlimited places differ by (4.5, 3) and reading the
    // wrong ball would be noticed.
    s->StWS.BallIntPos = Vector(-6, -4);
    s->CallStrategy();
    expectNear(s->GetStrategicPos(2), s->SBSPDelaunayPosition(1, 2, Vector(3, 2), 0));
    s->TA.UseSit[1] = 1;
    s->CallStrategy();
    expectNear(s->GetStrategicPos(2), s->SBSPDelaunayPosition(1, 2, Vector(-6, -4), 0));
}

TEST_F(PositioningTest, AtKickOffTheBallIsTakenAtTheCentreAndPlayersStayHome)
{
    for (int sit : {Situation::OKO, Situation::TKO}) {
        s->StWS.Situation = sit;
        // The ball is far away, but a kick-off looks at (0.1, 0.05).
        const Vector p1 = s->SBSPDelaunayPosition(1, 1, Vector(9, 9), 0);
        // Half of (0.1, 0.05). Had the ball passed in, (9, 9), been used, the shift would have
        // been (4.5, 4.5).
        expectNear(p1, linearBase(1) + Vector(0.05f, 0.025f), "situation " + std::to_string(sit));
        for (int p = 1; p <= 11; p++) {
            const Vector v = s->SBSPDelaunayPosition(1, p, Vector(9, 9), 0);
            EXPECT_LE(v.x, -0.5f) << "player " << p;
            // Both kick-off situations keep players at x of -0.5 or less; TKO also demands 2.4 m
            // from the centre, which is the origin, so the vector's length is that distance.
            if (sit == Situation::TKO) {
                EXPECT_GE(v.length(), 2.4f) << "player " << p;
            }
        }
    }
}

TEST_F(PositioningTest, ABehindBallTypeStaysBehindTheBall)
{
    s->PT.BehindBall[1] = 1;
    s->StWS.BallPos = Vector(3, 0);
    // With the ball at x = 3 the wanted x = 8 is cut to at most 2.1, that is 0.9 behind the ball.
    // The next check shows that a place already behind it, at -4, is left alone.
    EXPECT_LE(s->Position3DSpecific(1, 11, Vector(8, 1)).x, 2.1f + EPS);
    EXPECT_FLOAT_EQ(s->Position3DSpecific(1, 11, Vector(-4, 1)).x, -4);
}

struct RefereeCase {
    const char* name;
    Vector p, ball, expected;
};

class RefereeTest : public PositioningTest, public ::testing::WithParamInterface<RefereeCase> {};

TEST_P(RefereeTest, KeepsDistanceAndTheField)
{
    const RefereeCase& c = GetParam();
    expectNear(s->AutomaticRefereeCarefulPosition(c.p, c.ball, 2), c.expected);
}

// A player nearer than 1.1 m is pushed out to that distance along the line from the ball: (3.5, 2)
// is 0.5 ahead of x = 3 and ends at 4.1, and y = -0.3 below a ball at 0.3 ends at -0.8. Places
// beyond the lines are clamped to 15.1 in x and 10.2 in y. The names are used as test names
// unchanged, so they must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RefereeTest,
                         ::testing::Values(RefereeCase{"TooCloseAhead", {3.5f, 2}, {3, 2}, {4.1f, 2}},
                                           RefereeCase{"TooCloseBeside", {0, -0.3f}, {0, 0.3f}, {0, -0.8f}},
                                           RefereeCase{"PastTheEndLine", {20, 1}, {0, 0}, {15.1f, 1}},
                                           RefereeCase{"PastTheTouchLine", {-3, -12}, {0, 0}, {-3, -10.2f}},
                                           RefereeCase{"FarEnough", {5, 5}, {1, 1}, {5, 5}},
                                           // On the ball: 1.1 m back towards our goal.
                                           RefereeCase{"OnTheBall", {2, 3}, {2, 3}, {0.9f, 3}}),
                         [](const ::testing::TestParamInfo<RefereeCase>& info) { return info.param.name; });

TEST_F(PositioningTest, ASituationOutsideTheTableUsesSituationOne)
{
    for (int sit : {0, 21}) {
        s->StWS.Situation = sit;
        s->SetTactic(1);
        EXPECT_EQ(s->SI_Now, 1) << sit;
    }
}

TEST_F(PositioningTest, ABallOutsideEverySampleTakesTheNearestSample)
{
    // Ball (10, 8) is outside this triangle. Its squared distance is 109 to (0, 5) and 194 to (5,
    // -5), so sample (0, 5) is taken and the shift is (0, 2.5).
    std::vector<Sample> samples;
    for (Vector b : {Vector(-5, -5), Vector(5, -5), Vector(0, 5)})
        samples.push_back(Sample{b, linearPositions(b)});
    dir.write("form.conf", formationText(slotRoles(), samples));
    s = load();
    // load() returns a new Strategy, so the situation set in SetUp is gone and must be set again.
    s->StWS.Situation = Situation::ATT;
    expectNear(s->SBSPDelaunayPosition(1, 4, Vector(10, 8), 0), linearBase(4) + Vector(0, 2.5f));
}

TEST_F(PositioningTest, WithoutATriangulationPlayersKeepTheirPositions)
{
    // A missing file, or too few samples to triangulate.
    std::vector<Sample> two;
    for (Vector b : {Vector(-5, -5), Vector(5, -5)})
        two.push_back(Sample{b, linearPositions(b)});
    for (int variant = 0; variant < 2; variant++) {
        if (variant == 0)
            lines[24] = "nowhere.conf ";
        else
            dir.write("form.conf", formationText(slotRoles(), two));
        s = load();
        s->StWS.Situation = Situation::ATT;
        s->SetTactic(1);
        // A marker position: finding it unchanged after CallStrategy proves that nothing was
        // written for player 4.
        s->StDec.FM_StrategicPos[4] = Vector(-6, 2);
        s->StWS.BallAdjPos = Vector(1, 1);
        s->CallStrategy();
        expectNear(s->GetStrategicPos(4), Vector(-6, 2), "variant " + std::to_string(variant));
    }
}

TEST_F(PositioningTest, ResetPositioningUndoesAnExchange)
{
    s->StDec.FM_StrategicPos[2] = Vector(1, 1);
    s->StDec.FM_StrategicPos[3] = Vector(2, 2);
    s->StDec.FM_Positioning[2] = 3;
    s->StDec.FM_Positioning[3] = 2;
    // Players 2 and 3 hold each other's slots, so the reset has to swap the stored positions back
    // along with the numbers: player 2 gets (2, 2) again.
    s->ResetPositioning();
    expectNear(s->GetStrategicPos(2), Vector(2, 2));
    expectNear(s->GetStrategicPos(3), Vector(1, 1));
    EXPECT_EQ(s->GetPositioning(2), 2);
}

// Fluxes.
class FluxTest : public PositioningTest {
protected:
    // Turns the grid flux into one read from flux.conf and reloads s. With an empty text the file
    // is not written, so the strategy names a file that does not exist.
    void useDelaunayFlux(const std::string& text)
    {
        lines[27] = "Flux: 1 2";
        lines.erase(lines.begin() + 28, lines.begin() + 35);
        lines.insert(lines.begin() + 28, "flux.conf ");
        if (!text.empty())
            dir.write("flux.conf", text);
        s = load();
        s->StWS.Situation = Situation::ATT;
    }
};

TEST_F(FluxTest, GridLookupIsBilinear)
{
    EXPECT_FLOAT_EQ(s->Flux9x7Value(1, Vector(0, 0)), 7);
    expectNear(s->fieldToFlux(Vector(0, 0)), Vector(4, 3));
    // Nine columns over 30 m stand 3.75 m apart, so x = 1.875 is half way between the centre's 7
    // and a neighbour of 0. Beyond the field, at 15.5, the lookup gives 0.
    EXPECT_NEAR(s->Flux9x7Value(1, Vector(1.875f, 0)), 3.5f, EPS);
    EXPECT_FLOAT_EQ(s->CalculateFlux(1, Vector(15, 10)), 9);
    EXPECT_FLOAT_EQ(s->Flux9x7Value(1, Vector(15.5f, 0)), 0);
}

TEST_F(FluxTest, DelaunayLookupExactInterpolatedAndNearest)
{
    useDelaunayFlux(
        "Begin Flux 5\n0 -10 -10 2.9\n1 10 -10 -2.9\n2 -10 10 0\n3 10 10 40\n4 0 0 10\nEnd\n");
    // Sample values are cut to integers toward zero, 2.9 to 2 and -2.9 to -2, and sample 0 of the
    // file is stored at index 1.
    EXPECT_EQ(s->FL.FluxValueDel[1][1], 2);
    EXPECT_EQ(s->FL.FluxValueDel[1][2], -2);
    EXPECT_FLOAT_EQ(s->CalculateFlux(1, Vector(10, 10)), 40);
    // Between (0,0)=10, (10,10)=40 and (10,-10)=-2: on the line x = 5 half way.
    const float mid = s->CalculateFlux(1, Vector(5, 5));
    // (5, 5) is the midpoint between the samples worth 10 and 40, so the result is (10 + 40) / 2 =
    // 25.
    EXPECT_NEAR(mid, 25, EPS);
    // Outside every triangle: the nearest sample.
    EXPECT_FLOAT_EQ(s->CalculateFlux(1, Vector(14, 9.5f)), 40);
}

TEST_F(FluxTest, WithoutSamplesTheFluxIsZero)
{
    useDelaunayFlux("Begin Flux 0\nEnd\n");
    EXPECT_FLOAT_EQ(s->CalculateFlux(1, Vector(3, 3)), 0);
}

TEST_F(FluxTest, AMissingFluxFileIsReportedAndGivesZero)
{
    ::testing::internal::CaptureStderr();
    // The strategy has to be loaded while stderr is captured, because the message is printed
    // during loading, not at the later lookup.
    useDelaunayFlux("");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Delaunay Flux File does not Exist!\n");
    EXPECT_FLOAT_EQ(s->CalculateFlux(1, Vector(3, 3)), 0);
}

}  // namespace
