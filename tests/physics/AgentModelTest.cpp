/*
 * Checks the robot body model against its five description files: loading, the positions update()
 * computes from the joint angles, sensor and foot state, and the single line with which a broken
 * description ends the process. The tests share one AgentModel, the singleton, so load() reads a
 * description, detaches the injected callbacks and zeroes the joints before a test sets its own
 * state. Positions must be read after update(). Expected part centres are kept in the server's
 * axes and pass through fromServerFrame() before comparison. Callbacks that capture a test's
 * locals are detached again before it returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "logger/TempDir.h"
#include "physics/AgentModel.h"
#include "physics/Types.h"
#include "utils/Singleton.h"

namespace {

// The index is the robot type that the file declares, and it also selects the column of kCentres.
const char* const kFiles[5] = {"nao.xml", "nao1.xml", "nao2.xml", "nao3.xml", "nao4.xml"};

std::string dataPath(const std::string& file) {
    return std::string(QV_DATA_DIR) + "/" + file;
}

// Puts the shared model in a known state. The reference points at the singleton, so a second call
// changes what an earlier reference sees.
AgentModel& load(const std::string& file) {
    AgentModel& model = Singleton<AgentModel>::getInstance();
    model.initialize(dataPath(file));
    // A callback left from an earlier test may refer to locals that no longer exist, so all three
    // are cleared before anything can call them.
    model.setRelativeToAbsolute(nullptr);
    model.setClockSource(nullptr);
    model.setCycleSource(nullptr);
    // Zeroes the angles by index, so that a pose set by an earlier test cannot carry over.
    for (int i = 0; i < Types::NJOINTS; ++i) {
        model.setHingeJointAngle(i, 0);
    }
    return model;
}

// Part centres relative to the torso centre with every joint at 0, in the
// server's body frame (x right, y forward, z up), one column per robot type.
struct PartCentre {
    int part;
    // Indexed by robot type, then by axis in the order x, y, z.
    double c[5][3];
};

// The order of the entries matters: the hip width and leg length check reads the left foot as
// entry 21. A new row above it would shift that index.
const PartCentre kCentres[] = {
    {Types::ilHead, {{0, 0, 0.155}, {0, 0, 0.155}, {0, 0, 0.155}, {0, 0, 0.155}, {0, 0, 0.155}}},
    {Types::ilNeck, {{0, 0, 0.09}, {0, 0, 0.09}, {0, 0, 0.09}, {0, 0, 0.09}, {0, 0, 0.09}}},
    {Types::ilTorso, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {Types::ilLShoulder, {{-0.098, 0, 0.075}, {-0.098, 0, 0.075}, {-0.098, 0, 0.075}, {-0.098, 0, 0.075}, {-0.098, 0, 0.075}}},
    {Types::ilRShoulder, {{0.098, 0, 0.075}, {0.098, 0, 0.075}, {0.098, 0, 0.075}, {0.098, 0, 0.075}, {0.098, 0, 0.075}}},
    {Types::ilLUpperArm, {{-0.108, 0.02, 0.075}, {-0.108, 0.02, 0.075}, {-0.108, 0.02, 0.075}, {-0.108, 0.02, 0.075}, {-0.108, 0.02, 0.075}}},
    {Types::ilRUpperArm, {{0.108, 0.02, 0.075}, {0.108, 0.02, 0.075}, {0.108, 0.02, 0.075}, {0.108, 0.02, 0.075}, {0.108, 0.02, 0.075}}},
    {Types::ilLElbow, {{-0.098, 0.09, 0.084}, {-0.098, 0.12664, 0.084}, {-0.098, 0.09, 0.084}, {-0.098, 0.145736848, 0.084}, {-0.098, 0.09, 0.084}}},
    {Types::ilRElbow, {{0.098, 0.09, 0.084}, {0.098, 0.12664, 0.084}, {0.098, 0.09, 0.084}, {0.098, 0.145736848, 0.084}, {0.098, 0.09, 0.084}}},
    {Types::ilLLowerArm, {{-0.098, 0.14, 0.084}, {-0.098, 0.17664, 0.084}, {-0.098, 0.14, 0.084}, {-0.098, 0.195736848, 0.084}, {-0.098, 0.14, 0.084}}},
    {Types::ilRLowerArm, {{0.098, 0.14, 0.084}, {0.098, 0.17664, 0.084}, {0.098, 0.14, 0.084}, {0.098, 0.195736848, 0.084}, {0.098, 0.14, 0.084}}},
    {Types::ilLHip1, {{-0.055, -0.01, -0.115}, {-0.055, -0.01, -0.115}, {-0.055, -0.01, -0.115}, {-0.072954143, -0.01, -0.115}, {-0.055, -0.01, -0.115}}},
    {Types::ilRHip1, {{0.055, -0.01, -0.115}, {0.055, -0.01, -0.115}, {0.055, -0.01, -0.115}, {0.072954143, -0.01, -0.115}, {0.055, -0.01, -0.115}}},
    {Types::ilLHip2, {{-0.055, -0.01, -0.115}, {-0.055, -0.01, -0.115}, {-0.055, -0.01, -0.115}, {-0.072954143, -0.01, -0.115}, {-0.055, -0.01, -0.115}}},
    {Types::ilRHip2, {{0.055, -0.01, -0.115}, {0.055, -0.01, -0.115}, {0.055, -0.01, -0.115}, {0.072954143, -0.01, -0.115}, {0.055, -0.01, -0.115}}},
    {Types::ilLThigh, {{-0.055, 0, -0.155}, {-0.055, 0, -0.17332}, {-0.055, 0, -0.155}, {-0.072954143, 0, -0.182868424}, {-0.055, 0, -0.155}}},
    {Types::ilRThigh, {{0.055, 0, -0.155}, {0.055, 0, -0.17332}, {0.055, 0, -0.155}, {0.072954143, 0, -0.182868424}, {0.055, 0, -0.155}}},
    {Types::ilLShank, {{-0.055, 0.005, -0.28}, {-0.055, 0.005, -0.29832}, {-0.055, 0.005, -0.28}, {-0.072954143, 0.005, -0.307868424}, {-0.055, 0.005, -0.28}}},
    {Types::ilRShank, {{0.055, 0.005, -0.28}, {0.055, 0.005, -0.29832}, {0.055, 0.005, -0.28}, {0.072954143, 0.005, -0.307868424}, {0.055, 0.005, -0.28}}},
    {Types::ilLAnkle, {{-0.055, -0.005, -0.335}, {-0.055, -0.005, -0.37164}, {-0.055, -0.005, -0.335}, {-0.072954143, -0.005, -0.390736848}, {-0.055, -0.005, -0.335}}},
    {Types::ilRAnkle, {{0.055, -0.005, -0.335}, {0.055, -0.005, -0.37164}, {0.055, -0.005, -0.335}, {0.072954143, -0.005, -0.390736848}, {0.055, -0.005, -0.335}}},
    {Types::ilLFoot, {{-0.055, 0.025, -0.375}, {-0.055, 0.025, -0.41164}, {-0.055, 0.025, -0.375}, {-0.072954143, 0.025, -0.430736848}, {-0.055, 0.007241172, -0.375}}},
    {Types::ilRFoot, {{0.055, 0.025, -0.375}, {0.055, 0.025, -0.41164}, {0.055, 0.025, -0.375}, {0.072954143, 0.025, -0.430736848}, {0.055, 0.007241172, -0.375}}},
};

// The body model's frame is x forward, y left, z up.
Vector3f fromServerFrame(const double* c) {
    // The server's forward y becomes x, and its x, which points right, becomes a negated y that
    // points left. The left foot of type 0 at (-0.055, 0.025, -0.375) turns into (0.025, 0.055,
    // -0.375).
    return Vector3f(static_cast<float>(c[1]), static_cast<float>(-c[0]), static_cast<float>(c[2]));
}

// Compares axis by axis, so a failure shows which coordinate is off. The tolerance applies to each
// axis and not to the distance.
void expectNear(const Vector3f& actual, const Vector3f& expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

TEST(RobotDescriptionTest, EveryTypeLoadsWithItsSceneAndMass) {
    for (int type = 0; type < 5; ++type) {
        AgentModel& model = load(kFiles[type]);
        // The type number after the blank is part of the scene string and is also where
        // getRobotType() gets its value, as the broken variants of this attribute below show.
        EXPECT_EQ(model.getRSG(), "nao/nao_hetero.rsg " + std::to_string(type));
        EXPECT_EQ(model.getRobotType(), type);
        EXPECT_EQ(model.getNumberOfJoints(), 22);
        // The five types differ in their limb lengths but have the same total mass.
        EXPECT_NEAR(model.totalMass, 4.6071, 1e-4) << kFiles[type];
        EXPECT_EQ(model.getJoint(Types::ijLlj3)->getPerceptor(), "llj3");
        EXPECT_EQ(model.getJoint(Types::ijRaj4)->getEffector(), "rae4");
        EXPECT_EQ(model.getBodyPart(Types::ilRFoot)->getName(), "rfoot");
    }
}

// With straight legs and every other joint at 0, the posture walk from the
// head puts every part (hips, feet and all) where the server builds it.
TEST(RobotDescriptionTest, ZeroPosePlacesEveryPartWhereTheServerDoes) {
    for (int type = 0; type < 5; ++type) {
        AgentModel& model = load(kFiles[type]);
        model.update();
        // Positions are relative to the head, where the walk starts, while the table is relative
        // to the torso, so the torso's position is subtracted from each part.
        Vector3f torso = model.getBodyPart(Types::ilTorso)->relPosition;
        for (const PartCentre& pc : kCentres) {
            BodyPart* part = model.getBodyPart(pc.part);
            expectNear(part->relPosition - torso, fromServerFrame(pc.c[type]), 1e-6f,
                       std::string(kFiles[type]) + " " + part->getName());
        }
        // Hip width and leg length of this type, from the feet.
        Vector3f lFoot = model.getBodyPart(Types::ilLFoot)->relPosition;
        Vector3f rFoot = model.getBodyPart(Types::ilRFoot)->relPosition;
        Vector3f lHip = model.getJoint(Types::ijLlj1)->relPosition;
        // The table's x is negative on the left, hence the factor -2: for type 0, -2 * -0.055 =
        // 0.11 between the feet.
        EXPECT_NEAR(lFoot.y - rFoot.y, -2 * kCentres[21].c[type][0], 1e-6) << kFiles[type];
        // -0.115 is the height of the hip parts in the table, the same for all types. Type 0 gives
        // -0.115 + 0.375 = 0.26 from hip to foot, type 3 gives 0.315736848.
        EXPECT_NEAR(lHip.z - lFoot.z, -0.115 - kCentres[21].c[type][2], 1e-6) << kFiles[type];
    }
}

// Signs of the joints as the server turns them.
TEST(RobotDescriptionTest, JointAnglesTurnPartsTheServersWay) {
    struct Case {
        int joint;
        float angle;
        int part;
        int from;  // joint whose position the part is measured from
        Vector3f direction;  // expected direction of part - from
    } cases[] = {
        {Types::ijLlj3, 90, Types::ilLAnkle, Types::ijLlj3, Vector3f(1, 0, 0)},   // hip pitch +: forward
        {Types::ijRlj3, 90, Types::ilRAnkle, Types::ijRlj3, Vector3f(1, 0, 0)},
        {Types::ijLlj4, -90, Types::ilLAnkle, Types::ijLlj4, Vector3f(-1, 0, 0)},  // knee bends back
        {Types::ijLlj2, 90, Types::ilLAnkle, Types::ijLlj2, Vector3f(0, 1, 0)},   // hip roll +: to the left
        {Types::ijRlj2, -90, Types::ilRAnkle, Types::ijRlj2, Vector3f(0, -1, 0)},
        {Types::ijLaj1, 90, Types::ilLLowerArm, Types::ijLaj1, Vector3f(0, 0, 1)},  // arm swings up
        {Types::ijRaj2, -90, Types::ilRLowerArm, Types::ijRaj2, Vector3f(0, -1, 0)},  // arm out to the right
    };
    for (const Case& c : cases) {
        // Reloading for each case returns the joint bent by the previous one to 0, so one joint at
        // a time is off zero.
        AgentModel& model = load("nao.xml");
        model.setHingeJointAngle(c.joint, c.angle);
        model.update();
        Vector3f d = model.getBodyPart(c.part)->relPosition - model.getJoint(c.from)->relPosition;
        // The part must lie within about 26 degrees of the expected direction, as the cosine has
        // to exceed 0.9. That allows for small offsets between a part's centre and the joint, but
        // a wrong sign or axis fails.
        EXPECT_GT(d.innerProduct(c.direction), 0.9f * d.length())
            << "joint " << c.joint << " at " << c.angle << ": " << d;
    }
}

TEST(RobotDescriptionTest, HeadJointsTurnTheHeadAgainstTheTorso) {
    AgentModel& model = load("nao.xml");
    model.setHingeJointAngle("hj1", 90);  // head turned to the left
    model.update();
    // This is a copy of the transform, so it has to be fetched again after the next update().
    Matrix4D torso = model.getBodyPart(Types::ilTorso)->transform;
    // In the camera frame the torso's forward axis points to the right.
    expectNear(Vector3f(torso.get(0, 0), torso.get(1, 0), torso.get(2, 0)), Vector3f(0, -1, 0), 1e-5f, "pan");

    // The pan goes back to 0 so that the next check sees the tilt alone.
    model.setHingeJointAngle("hj1", 0);
    model.setHingeJointAngle("hj2", 30);  // looking up
    model.update();
    torso = model.getBodyPart(Types::ilTorso)->transform;
    // With the head tilted up by 30 degrees, the torso's forward axis points down in the camera
    // frame, so its z component is -sin 30 = -0.5.
    EXPECT_NEAR(torso.get(2, 0), -0.5f, 1e-5f);
}

TEST(AgentModelTest, JointLookupsOutsideTheModel) {
    AgentModel& model = load("nao.xml");
    // There are 22 joints but 23 body parts, so 22 is one past the last joint and still a valid
    // part.
    EXPECT_EQ(model.getJoint(22), nullptr);
    EXPECT_EQ(model.getJoint(-1), nullptr);
    EXPECT_EQ(model.getBodyPart(23), nullptr);
    EXPECT_NE(model.getBodyPart(22), nullptr);

    // An unknown name or index is ignored. The loop below reads all the joints to show that the 33
    // has not landed on one of them.
    model.setHingeJointAngle("nosuchjoint", 33);
    model.setHingeJointAngle(22, 33);
    model.setHingeJointAngle(-1, 33);
    for (int i = 0; i < Types::NJOINTS; ++i) {
        EXPECT_EQ(model.getJoint(i)->getAngle(), 0) << i;
    }
    model.setHingeJointAngle("rlj4", -12.5f);
    EXPECT_EQ(model.getJoint(Types::ijRlj4)->getAngle(), -12.5f);
}

TEST(AgentModelTest, JointAnchorsAndLimits) {
    AgentModel& model = load("nao.xml");
    Joint* knee = model.getJoint(Types::ijLlj4);
    Joint::Anchor parent = knee->getAnchor(0);
    EXPECT_EQ(parent.first, "lthigh");
    // Stored as (forward, left, up).
    expectNear(parent.second, Vector3f(-0.005f, 0, -0.08f), 1e-7f, "knee anchor");
    EXPECT_EQ(knee->getAnchor(1).first, "lshank");
    // The knee has anchors at 0 and 1. Another index gives an empty name and a zero vector rather
    // than an error.
    EXPECT_EQ(knee->getAnchor(7).first, "");
    expectNear(knee->getAnchor(7).second, Vector3f(), 0, "absent anchor");
    // The knee's range is -130 to 1 degrees: -200 is raised to the lower limit, 5 is lowered to
    // the upper one, and -40 lies inside and is returned as it is.
    EXPECT_EQ(knee->validAngleClosestTo(-200), -130);
    EXPECT_EQ(knee->validAngleClosestTo(5), 1);
    EXPECT_EQ(knee->validAngleClosestTo(-40), -40);
    EXPECT_EQ(model.getBodyPart(Types::ilLThigh)->joints.size(), 1u);
    EXPECT_EQ(model.getBodyPart(Types::ilTorso)->joints.size(), 4u);
}

TEST(AgentModelTest, FootTouchRecordsTheClockAtEachNewContact) {
    AgentModel& model = load("nao.xml");
    float clock = 1.5f;
    // The clock is captured by reference, so assigning to the variable is enough to move the
    // model's time.
    model.setClockSource([&clock]() { return clock; });
    // The model is shared and the foot may still count as touching from before. Clearing it makes
    // the next call a new contact.
    model.setFootTouch(Types::pLeft, false);
    model.setFootTouch(Types::pLeft, true);
    EXPECT_EQ(model.getFootLastStrike(Types::pLeft), 1.5f);
    clock = 2.0f;
    // The foot was already down, so this is not a new strike and the recorded time stays at 1.5
    // although the clock reads 2.
    model.setFootTouch(Types::pLeft, true);
    EXPECT_EQ(model.getFootLastStrike(Types::pLeft), 1.5f);
    model.setFootTouch(Types::pLeft, false);
    EXPECT_FALSE(model.getFootTouch(Types::pLeft));
    clock = 3.0f;
    model.setFootTouch(Types::pLeft, true);
    EXPECT_EQ(model.getFootLastStrike(Types::pLeft), 3.0f);
    EXPECT_TRUE(model.getFootTouch(Types::pLeft));
    // The lambda refers to a local of this test, and the singleton lives on after it.
    model.setClockSource(nullptr);
}

TEST(AgentModelTest, InertialSamplesCarryTheWorldCycle) {
    AgentModel& model = load("nao.xml");
    double cycle = 41;
    model.setCycleSource([&cycle]() { return cycle; });
    model.setAccelerometer(Vector3f(0, 0, 9.81f));
    // The cycle is read when a sample arrives, so the accelerometer sample keeps 41 after this
    // change and the gyro sample gets 42. Index -1 returns the sample just stored.
    cycle = 42;
    model.setGyroRate(Vector3f(1, 2, 3));
    EXPECT_EQ(model.getAccelerometer().getCycle(-1), 41);
    EXPECT_NEAR(model.getAccelerometer().getZ(-1), 9.81, 1e-5);
    EXPECT_EQ(model.getGyroRate().getCycle(-1), 42);
    EXPECT_EQ(model.getGyroRate().getY(-1), 2);
    model.setCycleSource(nullptr);
}

// The field positions go through the world state's conversion; velocities
// assume one 0.02 s step between two updates.
TEST(AgentModelTest, FieldPositionsAndVelocitiesUseTheConversion) {
    AgentModel& model = load("nao.xml");
    Vector3f shift(1, 2, 0.5f);
    // Captured by reference, so changing shift later moves the whole robot between two updates.
    model.setRelativeToAbsolute([&shift](const Vector3f& v) { return v + shift; });
    model.update();
    BodyPart* foot = model.getBodyPart(Types::ilLFoot);
    expectNear(foot->getPosition(), foot->relPosition + shift, 1e-6f, "field position");
    // The head is the origin of the relative positions, so its field position is exactly the
    // shift, and the tolerance can be 0.
    expectNear(model.getBodyPart(Types::ilHead)->getPosition(), shift, 0, "head");
    // With all joints at 0 the foot's axes are parallel to the head's, so the 0.1 offset is added
    // without being turned.
    expectNear(model.getAbsPositionOfBodyPoint(foot, Vector3f(0.1f, 0, 0)),
               foot->relPosition + Vector3f(0.1f, 0, 0) + shift, 1e-6f, "body point");

    // A move of 0.02 along x in one 0.02 s step is a velocity of 1. The earlier update() supplied
    // the previous position.
    shift = Vector3f(1.02f, 2, 0.5f);
    model.update();
    expectNear(foot->velocity, Vector3f(1, 0, 0), 1e-3f, "velocity");
    model.setRelativeToAbsolute(nullptr);
}

TEST(AgentModelTest, CentreOfMassCountsTheTorsoAndWhatHangsBelowIt) {
    AgentModel& model = load("nao.xml");
    model.update();
    Vector3f sum;
    float below = 0;
    // Relies on the head and neck being numbered before the torso, so that starting here leaves
    // them out.
    for (int i = Types::ilTorso; i < Types::NBODYPARTS; ++i) {
        BodyPart* part = model.getBodyPart(i);
        sum = sum + part->relPosition * part->getMass();
        below += part->getMass();
    }
    expectNear(model.getCOM(), sum / model.totalMass, 1e-6f, "com");
    // The parts left out, head and neck, weigh 0.4 together.
    EXPECT_NEAR(below, model.totalMass - 0.4f, 1e-5f);
}

TEST(AgentModelTest, FootPosesAndPosture) {
    AgentModel& model = load("nao.xml");
    model.setLFootOrientation(Vector3f(1, 0, 0));
    model.setRFootOrientation(Vector3f(0, 1, 0));
    // Argument 1 selects the left foot and 0 the right. The check with 2 shows that a value other
    // than 1 also gives the right foot.
    EXPECT_EQ(model.getOrientationFK(1).x, 1);
    EXPECT_EQ(model.getOrientationFK(0).y, 1);
    EXPECT_EQ(model.getOrientationFK(2).y, 1);

    model.setHingeJointAngle(Types::ijRaj3, 45);
    float* posture = model.saveCurrentPosture();
    EXPECT_EQ(posture[Types::ijRaj3], 45);
    EXPECT_EQ(posture[Types::ijHj1], 0);
    // saveCurrentPosture() returns an array with one angle per joint, which the caller owns and
    // must release with delete[].
    delete[] posture;

    // Copying does not take over the joints: the new model reports none, and a lookup gives null.
    AgentModel copy(model);
    EXPECT_EQ(copy.getNumberOfJoints(), 0);
    EXPECT_EQ(copy.getJoint(0), nullptr);
}

// ---- broken descriptions: one line naming the file and the problem, status 1

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Works on its own copy of the text and returns it unchanged if the pattern is absent. An edit
// that no longer matches nao.xml then leaves a valid description, and the test expecting an exit
// fails.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    size_t pos = text.find(from);
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// Removes the first element that starts with the given text (one line).
std::string dropLine(const std::string& text, const std::string& start) {
    size_t pos = text.find(start);
    if (pos == std::string::npos) {
        return text;
    }
    size_t end = text.find('\n', pos);
    // The rest starts one past the newline, so the dropped element must sit on a line that ends
    // with one. Indentation before it stays in the text.
    return text.substr(0, pos) + text.substr(end + 1);
}

// Finds the joint by its quoted perceptor, goes back to its opening tag and forward past its
// closing one; the 9 is the length of the closing tag with its newline. The perceptor must exist
// in the text.
std::string dropJoint(const std::string& text, const std::string& perceptor) {
    size_t pos = text.find("perceptor=\"" + perceptor + "\"");
    size_t begin = text.rfind("  <joint", pos);
    size_t end = text.find("</joint>\n", pos) + 9;
    return text.substr(0, begin) + text.substr(end);
}

struct BrokenDescription {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::string (*edit)(const std::string&);
    const char* problem;  // regex of the message after the file name
};

// Each entry changes the text of nao.xml and names the complaint it must cause. All but the first
// leave well-formed XML, so the check meant by the entry is reached instead of the parser's error.
const BrokenDescription kBroken[] = {
    {"NotXml", [](const std::string&) { return std::string("<agentmodel rsgfile='x'"); },
     "cannot be read or parsed"},
    {"WrongRoot", [](const std::string& t) {
         // Both tags are renamed, as changing one alone would already fail in the parser.
         return replaceFirst(replaceFirst(t, "<agentmodel", "<robot"), "</agentmodel>", "</robot>"); },
     "root tag 'agentmodel' expected, 'robot' found\\."},
    {"NoRsgfile", [](const std::string& t) { return replaceFirst(t, "rsgfile=", "scene="); },
     "attribute 'rsgfile' expected"},
    {"RsgWithoutRsg", [](const std::string& t) { return replaceFirst(t, "nao_hetero.rsg 0", "nao_hetero 0"); },
     "attribute 'rsgfile'.*'nao/nao_hetero 0' found"},
    {"RsgWithoutSeparator", [](const std::string& t) { return replaceFirst(t, "nao_hetero.rsg 0", "nao_hetero.rsg0"); },
     "attribute 'rsgfile'"},
    {"RsgWithoutType", [](const std::string& t) { return replaceFirst(t, "nao_hetero.rsg 0", "nao_hetero.rsg"); },
     "attribute 'rsgfile'"},
    {"RsgTypeFive", [](const std::string& t) { return replaceFirst(t, "nao_hetero.rsg 0", "nao_hetero.rsg 5"); },
     "attribute 'rsgfile'.*robot type 0 to 4"},
    {"TwentyTwoParts", [](const std::string& t) { return dropLine(t, "<bodypart name=\"rfoot\""); },
     "23 'bodypart' elements expected, 22 found"},
    {"TwentyOneJoints", [](const std::string& t) { return dropJoint(t, "raj4"); },
     "22 'joint' elements expected, 21 found"},
    {"OneAnchor", [](const std::string& t) { return dropLine(t, "<anchor part=\"lshank\" index=\"1\""); },
     "joint 'lleg_knee' needs two anchors"},
    {"AnchorOfUnknownPart", [](const std::string& t) {
         // The joint still has two anchor elements, but one names a part that does not exist, so
         // it does not count.
         return replaceFirst(t, "<anchor part=\"rankle\" index=\"1\"", "<anchor part=\"rankel\" index=\"1\""); },
     "joint 'rleg_ankle_pitch' needs two anchors"},
    {"AnchorsSwapped", [](const std::string& t) {
         // Leaves the joint without an anchor at index 0; the message is the same as for a missing
         // anchor.
         return replaceFirst(t, "<anchor part=\"neck\" index=\"0\"", "<anchor part=\"neck\" index=\"1\""); },
     "joint 'head_yaw' needs two anchors"},
    {"NoMass", [](const std::string& t) {
         std::string out = t;
         // Replaces the text between the quotes of each mass attribute with 0. The 6 skips the
         // attribute name, equals sign and opening quote, and searching on from pos + 1 avoids
         // finding the same one again.
         for (size_t pos = out.find("mass=\""); pos != std::string::npos; pos = out.find("mass=\"", pos + 1)) {
             size_t end = out.find('"', pos + 6);
             out.replace(pos + 6, end - pos - 6, "0");
         }
         return out; },
     "the body parts' total mass must be above 0"},
};

class BrokenDescriptionTest : public ::testing::TestWithParam<BrokenDescription> {};

TEST_P(BrokenDescriptionTest, EndsWithStatusOneAndOneLine) {
    const BrokenDescription& c = GetParam();
    const TempDir dir;
    const std::string path = dir.file(std::string("broken_") + c.name + ".xml");
    {
        // The inner block closes the stream, so the whole text is on disk before initialize()
        // opens the file.
        std::ofstream out(path);
        out << c.edit(readFile(dataPath("nao.xml")));
    }
    // The exit happens in a child process, so the singleton in the test process is untouched. The
    // anchors and the class without newlines demand exactly one line on stderr, beginning with the
    // path.
    EXPECT_EXIT(Singleton<AgentModel>::getInstance().initialize(path), ::testing::ExitedWithCode(1),
                "^" + path + ": " + c.problem + "[^\n]*\n$");
}

TEST(BrokenDescriptionTest, MissingFile) {
    const TempDir dir;
    const std::string path = dir.file("no_such_robot.xml");
    // A missing file gives the same complaint as one that does not parse.
    EXPECT_EXIT(Singleton<AgentModel>::getInstance().initialize(path), ::testing::ExitedWithCode(1),
                "^" + path + ": cannot be read or parsed[^\n]*\n$");
}

// A perceptor name's text reaches the joint that the name map gives it, for
// every robot type, and the later of two joints sharing a name, as in the map.
TEST(AgentModelTest, PerceptorTextFindsTheMappedJoint) {
    for (const char* file : kFiles) {
        AgentModel& model = load(file);
        for (const auto& entry : model.mJointNameId) {
            // The angle is set by name and read back by the index stored in the map, so a lookup
            // that disagrees with the map fails here.
            model.setHingeJointAngle(entry.first.c_str(), 7.5f);
            EXPECT_EQ(model.getJoint(entry.second)->getAngle(), 7.5f) << file << " " << entry.first;
            // Returning each joint to 0 lets the loop below detect a name that also turned some
            // other joint.
            model.setHingeJointAngle(entry.second, 0);
        }
        for (int i = 0; i < Types::NJOINTS; ++i) {
            EXPECT_EQ(model.getJoint(i)->getAngle(), 0) << file << " " << i;
        }
    }

    const TempDir dir;
    const std::string path = dir.file("shared_perceptor.xml");
    {
        std::ofstream out(path);
        // After this edit two joints carry raj1 and none carries raj4.
        out << replaceFirst(readFile(dataPath("nao.xml")), "perceptor=\"raj4\"", "perceptor=\"raj1\"");
    }
    AgentModel& model = load("nao.xml");
    model.initialize(path);
    ASSERT_EQ(model.getJoint(Types::ijRaj1)->perceptor, "raj1");
    ASSERT_EQ(model.getJoint(Types::ijRaj4)->perceptor, "raj1");
    const int later = std::max<int>(Types::ijRaj1, Types::ijRaj4);  // read after the other
    EXPECT_EQ(model.mJointNameId["raj1"], later);
    // Clears the joint first, so the 21 read back below must come from the lookup by name.
    model.setHingeJointAngle(later, 0);
    model.setHingeJointAngle("raj1", 21);
    EXPECT_EQ(model.getJoint(later)->getAngle(), 21);
    // The name can be passed as a C string or a std::string, and both must reach the same joint.
    model.setHingeJointAngle(std::string("raj1"), 22);
    EXPECT_EQ(model.getJoint(later)->getAngle(), 22);
    // The name is gone from this description, so the call must not turn the joint that used to
    // have it, nor the one that now shares its name.
    model.setHingeJointAngle("raj4", 23);
    EXPECT_NE(model.getJoint(Types::ijRaj4)->getAngle(), 23);
    EXPECT_NE(model.getJoint(Types::ijRaj1)->getAngle(), 23);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, BrokenDescriptionTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenDescription>& info) {
                             // Uses the entry's name as the test name, so names must be unique and
                             // free of blanks and punctuation.
                             return std::string(info.param.name);
                         });

}  // namespace
