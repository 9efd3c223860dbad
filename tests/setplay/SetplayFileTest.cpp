#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakeContext.h"
#include "setplay/Region.h"
#include "setplay/Setplay.h"
#include "setplay/SetplayMessage.h"

using namespace ostrevanda::setplay;
using namespace setplaytest;

namespace {

// The team's set plays as the manager reads them: lines joined without separators.
std::vector<std::unique_ptr<Setplay>> teamSetplays(std::string* rest) {
    std::ifstream in(std::string(QV_DATA_DIR) + "/formations/setplay.conf");
    std::string text, line;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == '\t') c = ' ';
        text += line;
    }
    std::vector<std::unique_ptr<Setplay>> all;
    testing::internal::CaptureStderr();
    while (Setplay* s = Setplay::parse(text, *rest, true, true, 1.6f)) {
        all.emplace_back(s);
        text = *rest;
    }
    testing::internal::GetCapturedStderr();
    return all;
}

std::string text(const Cond* c) {
    std::ostringstream os;
    if (c) c->print(os);
    return os.str();
}

// Every set play of the file reads, fits in a team message and mirrors; our
// five set pieces each have one.
TEST(TeamSetplays, LoadAndMirror) {
    std::string rest;
    std::vector<std::unique_ptr<Setplay>> all = teamSetplays(&rest);
    EXPECT_EQ(std::string::npos, rest.find_first_not_of(" \t\r\n")) << rest.substr(0, 200);
    std::set<std::string> pieces;
    std::set<int> ids;
    for (const std::unique_ptr<Setplay>& s : all) {
        SCOPED_TRACE(s->getName());
        EXPECT_TRUE(ids.insert(s->id()).second);
        EXPECT_TRUE(s->id() >= 1 && s->id() <= 31);
        EXPECT_TRUE(s->getParameters().empty());
        EXPECT_LE(s->getPlayers().size(), 15u);
        bool hasStepZero = false;
        for (const Step* step : s->getSteps()) {
            EXPECT_LE(step->id, 14u);
            if (step->id != 0) continue;
            hasStepZero = true;
            const std::string first = text(step->condition);
            for (const char* mode : {"ko_our", "ki_our", "ck_our", "fk_our", "gk_our"})
                if (first.find(std::string("(playm ") + mode + ")") != std::string::npos) pieces.insert(mode);
        }
        EXPECT_TRUE(hasStepZero);
        if (s->isInvertible()) {
            std::unique_ptr<Setplay> mirror(s->inversion());
            ASSERT_TRUE(mirror);
            EXPECT_EQ(-s->id(), mirror->id());
            std::ostringstream a, b;
            s->write(a);
            mirror->write(b);
            EXPECT_NE(a.str(), b.str());
        }
    }
    EXPECT_EQ((std::set<std::string>{"ck_our", "fk_our", "gk_our", "ki_our", "ko_our"}), pieces);
}

// Our set pieces, each with its ball's spot on the side its play is for: the
// left of the field; a goal kick's play goes by its taker's side, and the
// taker (at the ball) stands a little right of the middle.
struct Piece {
    const char* mode;
    rcss::clang::PlayMode playMode;
    double x, y;
};
const Piece PIECES[] = {{"ck_our", rcss::clang::CornerKick_Our, 15, -10},
                        {"ki_our", rcss::clang::KickIn_Our, 3, -10},
                        {"fk_our", rcss::clang::FreeKick_Our, -3, -4},
                        {"gk_our", rcss::clang::GoalKick_Our, -14, 0.5},
                        {"ko_our", rcss::clang::KickOff_Our, 0, 0}};

// The file's set plays and their mirrors, each with the world at its set
// piece on its side: the ball on its spot (ballX, ballY), player 7 at it.
class PieceRuns {
public:
    PieceRuns() : left(new RegRec(pt(-16, -11), pt(16, 0))), right(new RegRec(pt(-16, 0), pt(16, 11))) {
        world.names.addSubstitution("left", left.get());
        world.names.addSubstitution("right", right.get());
        std::string rest;
        for (std::unique_ptr<Setplay>& tmpl : teamSetplays(&rest)) {
            std::unique_ptr<Setplay> mirror(tmpl->inversion());
            plays.push_back(std::move(tmpl));
            plays.push_back(std::move(mirror));
        }
    }
    // Sets the world up for play i; its piece, or null when its first step
    // names none of ours.
    const Piece* setUp(std::size_t i) {
        Setplay* s = plays[i].get();
        s->substituteNamedRegions(world);
        const std::string first = text(s->getSteps().front()->condition);
        const Piece* piece = nullptr;
        for (const Piece& p : PIECES)
            if (first.find(p.mode) != std::string::npos) piece = &p;
        if (!piece) return nullptr;
        world.mode = piece->playMode;
        ballX = piece->x;
        ballY = s->id() < 0 ? -piece->y : piece->y;
        world.setBall(ballX, ballY);
        world.setPlayer("our", 7, ballX, ballY);
        world.ballOwner = false;
        world.now = 100;
        return piece;
    }
    // A copy of play i started at its set piece, with its roles; null when
    // it does not start.
    std::unique_ptr<Setplay> start(std::size_t i, std::vector<unsigned>& roles) {
        std::unique_ptr<Setplay> run(plays[i]->deepCopy());
        roles = run->participatingPlayersDistanceFromPositions(world);
        const Step* zero = run->getSteps().front();
        if (roles.size() != 2 || !run->instantiate(InitMessage(world.now, run->id(), &roles), world) ||
            !zero->condition || !zero->condition->eval(world))
            return nullptr;
        run->start(world);
        return run;
    }

    FakeContext world;
    std::vector<std::unique_ptr<Setplay>> plays;
    double ballX = 0, ballY = 0;

private:
    std::unique_ptr<Region> left, right;
};

// Each set play and its mirror, started at its set piece on its side of the
// field, runs to a successful end: the receiver takes its place, then gets
// the ball.
TEST(TeamSetplays, RunToTheirEnd) {
    PieceRuns runs;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    FakeContext& world = runs.world;
    // What each run reached: its name, the roles, whether it started, its end.
    struct Outcome {
        std::string name;
        std::vector<unsigned> roles;
        bool started = false, done = false, success = false;
        int lastStep = -1;
    };
    std::vector<Outcome> outcomes;
    for (std::size_t i = 0; i < runs.plays.size(); ++i) {
        Outcome o;
        o.name = runs.plays[i]->getName() + " " + std::to_string(runs.plays[i]->id());
        std::unique_ptr<Setplay> run = runs.setUp(i) ? runs.start(i, o.roles) : nullptr;
        o.started = run != nullptr;
        if (!run) {
            outcomes.push_back(o);
            continue;
        }
        for (int cycle = 0; cycle < 100 && !run->isDone(); ++cycle) {
            world.now += 0.5;
            std::unique_ptr<const PointSimple> place(run->currentPositioning(o.roles[1], world));
            if (place) world.setPlayer("our", o.roles[1], place->getX()->value(), place->getY()->value());
            if (run->currentStepNumber() == 1) world.ballOwner = true;
            run->updateInternalState(world);
            if (run->isDone() || !run->amLeadPlayer(world) || run->isNextStepAlreadyChosen()) continue;
            std::vector<const Transition*> open = run->possibleTransitions(world);
            for (unsigned t = 0; t < open.size(); ++t)
                if (open[t]) {
                    run->chosenTransition(t, world);
                    break;
                }
        }
        o.done = run->isDone();
        o.success = run->isSuccessful();
        o.lastStep = run->currentStepNumber();
        outcomes.push_back(o);
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(outcomes.empty());
    for (const Outcome& o : outcomes) {
        EXPECT_TRUE(o.started) << o.name;
        EXPECT_EQ(7u, o.roles.empty() ? 0u : o.roles[0]) << o.name;
        EXPECT_TRUE(o.done) << o.name;
        EXPECT_TRUE(o.success) << o.name;
        EXPECT_EQ(2, o.lastStep) << o.name;
    }
}

// A kick-in's pass goes forward along the side line, at most 30 degrees into
// the field. Its taker mostly comes from the field side of the ball, and the
// omnidirectional kick lines up behind the ball on the kick's line: a pass
// well into the field had the taker walk round the still ball, and it often
// kicked after the referee had dropped it.
TEST(TeamSetplays, KickInPassGoesAlongTheSideLine) {
    PieceRuns runs;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    int kickIns = 0;
    for (std::size_t i = 0; i < runs.plays.size(); ++i) {
        const Piece* piece = runs.setUp(i);
        if (!piece || piece->playMode != rcss::clang::KickIn_Our) continue;
        SCOPED_TRACE(runs.plays[i]->getName() + " " + std::to_string(runs.plays[i]->id()));
        std::vector<unsigned> roles;
        std::unique_ptr<Setplay> run = runs.start(i, roles);
        ASSERT_TRUE(run);
        std::unique_ptr<const PointSimple> place(run->currentPositioning(roles[1], runs.world));
        ASSERT_TRUE(place);
        // The side line's ball and the place on its side of the middle.
        const double ahead = place->getX()->value() - runs.ballX;
        const double in = std::fabs(runs.ballY) - std::fabs(place->getY()->value());
        EXPECT_GT(ahead, 0);
        EXPECT_GT(in, 0);
        EXPECT_LE(std::atan2(in, ahead), 30 * M_PI / 180);
        ++kickIns;
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(2, kickIns);
}

}  // namespace
