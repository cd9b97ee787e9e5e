/*
 * Plays short missions in a headless world and checks the rules, the wall and the sounds that
 * result. Each test builds a mission from cell codes with start(), steps frames until a question
 * can be answered, throws by delivering window touches, then steps again until the outcome it
 * waits for. Nothing moves unless the host is stepped, so state read straight after a touch is the
 * state at the release. The Game object is kept for the whole test and reused by later starts,
 * while scores, streak and timer are read from the shared GameModel.
 */
#include "game/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/AnswerBaloon.h"
#include "general/RunMembers.h"
#include "model/GameModel.h"
#include "src/game/PlayTestSupport.h"

namespace {

// Writes the codes as a JSON array, with a comma before each entry but the first: {1, -2} becomes
// "[1,-2]" and an empty list "[]".
std::string cells(const std::vector<int32_t>& codes) {
    std::string text = "[";
    for (size_t i = 0; i < codes.size(); ++i) {
        text += (i ? "," : "") + std::to_string(codes[i]);
    }
    return text + "]";
}

class GameTest : public ::testing::Test {
  protected:
    // Declared first, so the world is built before the other members and destroyed after them.
    playtest::PlayWorld world;
    GameModel& rules = GameModel::model();
    // Not owned: the stage takes the object over in addChild. It stays null until the first
    // start().
    Game* game = nullptr;

    // Plays the pattern as mission 0 with the given limit ("bubbles" or "seconds") and count.
    void start(const std::vector<int32_t>& pattern,
               const std::string& limit = "\"bubbles\": [10, 8, 4]", int numberCount = 1) {
        // The pattern is stored under the key "1" and the single mission names that key, so
        // mission id 0 below is the one just loaded.
        world.loadMissions("{\"1\": " + cells(pattern) + "}",
                           "[{\"pattern\": \"1\", " + limit + ", \"numberCount\": " +
                               std::to_string(numberCount) + ", \"stars\": [100, 200, 300]}]");
        rules.setMissionId(0);
        // A second start() in the same test goes through the same Game, so whatever the last
        // mission left behind must be cleared by preparing the next one.
        if (game == nullptr) {
            game = world.host.stage().addChild(std::make_unique<Game>(currentRun("GameTest")));
            game->init();
        }
        game->prepareMission();
        game->startGame();
    }
    // Returns false when the frames run out first, so callers assert on it. The mission clock
    // counts 60 frames a second, which makes the default about ten seconds of play.
    bool waitForQuestion(int frames = 600) {
        return world.host.stepUntil([&] { return game->takesTouches(); }, frames);
    }
    // A point of the field in window pixels (the window is the stage's size).
    eng::Point onStage(eng::Point field) {
        return {6 + field.x, 33 + field.y + game->crystals().offset()};
    }
    // Sends a whole touch without stepping a frame in between. The throw begins on Ended, so
    // shooting() and the timer can be checked at once.
    void throwAt(eng::Point field) {
        const eng::Point p = onStage(field);
        world.host.deliverTouch(0, eng::TouchPhase::Began, p);
        world.host.deliverTouch(0, eng::TouchPhase::Moved, p);
        world.host.deliverTouch(0, eng::TouchPhase::Ended, p);
    }
    // The id must name a filled cell, as the item is dereferenced without a check for a gap.
    void throwAtCell(int32_t id) {
        throwAt(game->crystals().fieldPosition(*game->crystals().items()[size_t(id)]));
    }
    // Straight up from the start, through the middle of the wall.
    void throwUp() { throwAt({160.5f, 0}); }
    // Empty cells are null in the item list and have to be skipped before the kind is read.
    int countKind(int32_t kind) {
        const auto& items = game->crystals().items();
        return int(std::count_if(items.begin(), items.end(),
                                 [&](Item* i) { return i != nullptr && i->kind() == kind; }));
    }
};

// The crystals 1, 8, 9, 16, 17 are blue; the lilac 15 and 23 hang only from them.
const std::vector<int32_t> BLUE_GROUP = {2, 1, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2,
                                         2, 2, 2, 3, 1, 1, 3, 3, 3, 3, 3, 3};
// Two crystals at each side of the top row, a gap in the middle.
const std::vector<int32_t> SIDES = {1, 1, 0, 0, 0, 0, 2, 2};

}  // namespace

TEST_F(GameTest, ARightHitOnAGroupOfFiveScoresFiveHundredPlusTheFalls) {
    start(BLUE_GROUP);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_EQ(rules.timer(), 10);
    throwAtCell(16);
    EXPECT_TRUE(game->shooting());
    EXPECT_FALSE(game->takesTouches());
    // In a mission limited by "bubbles" the timer counts throws left. It drops on release, before
    // the pickaxe has hit anything.
    EXPECT_EQ(rules.timer(), 9);
    ASSERT_TRUE(world.host.stepUntil([&] { return rules.score() > 0; }, 120));
    // Five shattered crystals give 500 and the two that fall give 200 more, 700 in all.
    EXPECT_EQ(rules.score(), 700);
    EXPECT_EQ(rules.streak(), 1);
    EXPECT_EQ(countKind(1), 0);
    ASSERT_TRUE(waitForQuestion());
    // The points for the falls are already in the score at the hit, so waiting for the next
    // question must add nothing.
    EXPECT_EQ(rules.score(), 700);
    // Of the 24 values, the five shattered and two fallen crystals take theirs away, which leaves
    // 17.
    EXPECT_EQ(game->crystals().availableValues().size(), BLUE_GROUP.size() - 7);
}

TEST_F(GameTest, AWrongHitShowsTheAnswerAndTheNextQuestionWaitsThreeSeconds) {
    // A numberCount of 8 gives the crystals differing values, so that a wrong one can be found.
    // With the default of 1 any hit would be right.
    start({1, 2, 3, 4, 5, 6, 7, 1}, "\"bubbles\": [10, 8, 4]", 8);
    ASSERT_TRUE(waitForQuestion());
    const SubGame& topic = world.topic;
    int32_t wrongCell = -1;
    for (int32_t id = 0; id < 8 && wrongCell < 0; ++id) {
        Item* item = game->crystals().items()[size_t(id)];
        // Takes the first crystal whose value fails the question. The id stays -1 when all of them
        // answer it, which the assertion after the loop catches.
        if (!topic.testAnswer(rules.question(), *item->value())) {
            wrongCell = id;
        }
    }
    ASSERT_GE(wrongCell, 0);
    Item* wrong = game->crystals().items()[size_t(wrongCell)];
    throwAtCell(wrongCell);
    ASSERT_TRUE(world.host.stepUntil([&] { return game->answerBaloon().showing(); }, 120));
    // Read in the frame in which the balloon is first seen, as the start of the three seconds
    // measured below.
    const double shownAt = world.host.nowMs();
    EXPECT_EQ(rules.streak(), -1);
    EXPECT_TRUE(wrong->redShown());
    EXPECT_EQ(game->answerBaloon().label()->text(),
              "The answer is " + std::to_string(int(rules.question().v1)));
    int green = 0;
    for (Item* item : game->crystals().shootableCrystals()) {
        const bool right = topic.testAnswer(rules.question(), *item->value());
        // Checks both ways: right answers within reach must be marked green, and wrong ones must
        // not.
        EXPECT_EQ(item->greenShown(), right);
        green += right ? 1 : 0;
    }
    // Without this the loop would also pass on an empty list or with no right answer in reach.
    EXPECT_GT(green, 0);
    EXPECT_EQ(world.sounds.back(), PlayEnvironment::Sound::HIT);
    ASSERT_TRUE(waitForQuestion(400));
    // Allows 40 ms either way, because the wait can only end on a frame and both ends are seen by
    // stepping.
    EXPECT_NEAR(world.host.nowMs() - shownAt, 3000, 40);
    EXPECT_FALSE(game->answerBaloon().showing());
    EXPECT_FALSE(wrong->redShown());
    EXPECT_EQ(rules.score(), 0);
}

TEST_F(GameTest, TheAnswerBalloonKeepsItsTextInsideTheFieldCentredAndClearOfTheDwarf) {
    start({1, 2, 3, 4, 5, 6, 7, 1}, "\"bubbles\": [10, 8, 4]", 8);
    ASSERT_TRUE(waitForQuestion());
    AnswerBaloon& balloon = game->answerBaloon();
    const float fieldWidth =
        float(GameModel::model().rightWallX() - GameModel::model().leftWallX());
    // A short text, an ordinary answer and one far too long for a single line at normal size, so
    // that the fitting is tried at both extremes.
    for (const std::string& text :
         {std::string("2:03"), std::string("The answer is 8"),
          std::string("eight million, eight hundred and eighty-eight thousand, eight hundred and "
                      "eighty-eight = 8,888,888")}) {
        balloon.setText(text);
        // Bounds are taken in the game's coordinates, where 0 is the left edge of the field and
        // fieldWidth the right.
        const eng::Rect body = balloon.background()->getBounds(game);
        EXPECT_GE(body.x, 0) << text;
        EXPECT_LE(body.right(), fieldWidth) << text;
        // Below the wall's reach of the dwarf's helmet.
        EXPECT_LE(body.bottom(), 251) << text;
        const eng::TextField& label = *balloon.label();
        EXPECT_FALSE(label.rims()) << text;
        // The limits start far outside the field, so the first glyph replaces all four. Measuring
        // glyphs gives the extent of the text itself, which may differ from the label's box.
        float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
        for (const auto& g : label.glyphs()) {
            const eng::Rect r = label.getTransformationMatrix(game).transformRect(g.local);
            top = std::min(top, r.y);
            bottom = std::max(bottom, r.bottom());
            left = std::min(left, r.x);
            right = std::max(right, r.right());
        }
        // The constants are in the balloon's unscaled units. Dividing the measured height by
        // HEIGHT gives the scale, so at half size the middle lies half as far below the top.
        const float bodyMiddle = body.y + (AnswerBaloon::BODY_TOP + AnswerBaloon::BODY_HEIGHT / 2) *
                                              (body.height / AnswerBaloon::HEIGHT);
        EXPECT_NEAR((top + bottom) / 2, bodyMiddle, 0.6f) << text;
        EXPECT_NEAR((left + right) / 2, body.x + body.width / 2, 1.5f) << text;
        EXPECT_GE(left, body.x) << text;
        EXPECT_LE(right, body.right()) << text;
    }
}

TEST_F(GameTest, ThePickaxeBouncesOffEachWall) {
    for (float side : {-1.0f, 1.0f}) {
        // Rows hold 8 and 7 cells by turns, so cell 15 is the first of the third row.
        start({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});  // one crystal, far left
        ASSERT_TRUE(waitForQuestion());
        // Aims at x 10.5 for side -1 and 310.5 for side 1, both at y 177: flat enough to meet a
        // side wall before the top.
        throwAt({160.5f + side * 150, 252 - 75});
        // Copied before any frame runs, so it is the launch speed that the bounce is compared
        // with.
        const eng::Point thrown = game->bullet().speed();
        bool bounced = false;
        for (int frame = 0; frame < 120 && !game->takesTouches(); ++frame) {
            world.host.step();
            const float x = game->bullet().x();
            const float r = float(game->bullet().radius());
            // It turns within a sub-step of reaching the wall, onto the mirrored line.
            EXPECT_GT(x - r, -6.1f);
            EXPECT_LT(x + r, 321 + 6.1f);
            // The product is positive while the pickaxe flies towards the chosen side and turns
            // negative once it has bounced. Only the first turn is compared, as a flat throw can
            // meet the opposite wall later.
            if (!bounced && game->bullet().speed().x * side < 0) {
                bounced = true;
                EXPECT_FLOAT_EQ(game->bullet().speed().x, -thrown.x);
                EXPECT_FLOAT_EQ(game->bullet().speed().y, thrown.y);
            }
        }
        EXPECT_TRUE(bounced) << side;
        EXPECT_TRUE(game->takesTouches());  // it left through the top
    }
}

TEST_F(GameTest, StreakMarksActWhenTheNextThrowIsReadied) {
    struct Case {
        int32_t streak;
        int32_t kind;  // what appears, 0 for a lost mission
        int32_t streakAfter;
    };
    // Marks lie at three, six and nine in both directions. A right streak restarts from 0 after
    // the ninth, while nine wrong answers end the mission.
    const std::vector<Case> cases = {{3, Item::BOMB_A, 3}, {6, Item::BOMB_B, 6},
                                     {9, Item::BOMB_C, 0}, {-3, Item::ROCK, -3},
                                     {-6, Item::IRON, -6}, {-9, 0, -9}};
    for (const Case& c : cases) {
        start(SIDES);
        ASSERT_TRUE(waitForQuestion());
        // Builds the streak in single steps, as answers would, without throwing.
        for (int i = 0; i < std::abs(c.streak); ++i) {
            rules.addStreak(c.streak > 0 ? 1 : -1);
        }
        // Drops the sounds of earlier cases, so that the GAME_OVER count below belongs to this
        // throw alone.
        world.sounds.clear();
        throwUp();  // leaves through the top: the streak stands
        if (c.kind != 0) {
            ASSERT_TRUE(waitForQuestion()) << c.streak;
            EXPECT_EQ(countKind(c.kind), 1) << c.streak;
            EXPECT_EQ(rules.streak(), c.streakAfter) << c.streak;
        } else {
            // A lost mission asks no further question, so this case waits for the status instead.
            ASSERT_TRUE(
                world.host.stepUntil([&] { return rules.status() == GameModel::LOST; }, 400));
            EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(),
                                 PlayEnvironment::Sound::GAME_OVER),
                      1);
        }
    }
}

TEST_F(GameTest, AStandingStreakActsAgainAfterAThrowOutOfTheTop) {
    start(SIDES);
    ASSERT_TRUE(waitForQuestion());
    for (int i = 0; i < 3; ++i) {
        rules.addStreak(1);
    }
    throwUp();
    ASSERT_TRUE(waitForQuestion());
    throwUp();
    ASSERT_TRUE(waitForQuestion());
    // Neither throw hits a crystal, so the streak is still 3 at both readyings, and each one adds
    // a bomb.
    EXPECT_EQ(countKind(Item::BOMB_A), 2);
    EXPECT_EQ(rules.streak(), 3);
    EXPECT_FALSE(rules.isAnswerCorrect());
}

TEST_F(GameTest, TheLastThrowOfAThrowLimitedMissionWinsOrLoses) {
    // Won: the one throw clears the wall (every crystal is joined to the hit one).
    start({1, 1, 1, 1, 1, 1, 1, 1}, "\"bubbles\": [1, 1, 1]");
    ASSERT_TRUE(waitForQuestion());
    throwAtCell(3);
    ASSERT_TRUE(world.host.stepUntil([&] { return rules.status() == GameModel::COMPLETE; }, 400));
    // The only throw is spent, yet the mission is COMPLETE: clearing the wall counts before
    // running out of throws.
    EXPECT_EQ(rules.timer(), 0);
    // Eight joined crystals at 100 points each.
    EXPECT_EQ(rules.score(), 800);
    EXPECT_EQ(game->status(), Game::STATUS_WON);
    EXPECT_EQ(PlayerModel::model().getMissionScore(0), 800);
    const auto table = HighScoresModel::model().getSubGameScores(1, 0, 1);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].score, 800);
    EXPECT_EQ(PlayerModel::model().lastMissionPlayed(), 0);

    // Lost: the one throw misses.
    game->stopGame();
    start(SIDES, "\"bubbles\": [1, 1, 1]");
    ASSERT_TRUE(waitForQuestion());
    throwUp();
    ASSERT_TRUE(world.host.stepUntil([&] { return rules.status() == GameModel::LOST; }, 400));
    EXPECT_EQ(game->status(), Game::STATUS_LOST);
    EXPECT_EQ(rules.score(), 0);
    // The lost mission scored 0 and adds no row, so the table still holds just the win.
    EXPECT_EQ(HighScoresModel::model().getSubGameScores(1, 0, 1).size(), 1u);
}

TEST_F(GameTest, AWonTimedMissionAddsFiftyPointsForEverySecondLeft) {
    start({1, 1, 1, 1, 1, 1, 1, 1}, "\"seconds\": [60, 45, 30]");
    ASSERT_TRUE(waitForQuestion());
    world.host.step(125);  // the clock runs while the pupil aims
    // Whole seconds only: a loop count of 125 gives 60 - 2 = 58, and the timer stays there until
    // the count reaches 180.
    EXPECT_EQ(rules.timer(), 60 - game->loopCount() / 60);
    throwAtCell(2);
    ASSERT_TRUE(world.host.stepUntil([&] { return rules.status() == GameModel::COMPLETE; }, 600));
    // Worked out from the loop count rather than read from the timer, so that the timer itself is
    // checked too.
    const int32_t left = 60 - game->loopCount() / 60;
    EXPECT_EQ(rules.timer(), left);
    // With 57 seconds left, for example, the bonus is 2850 and the score 3650.
    EXPECT_EQ(rules.score(), 800 + 50 * left);
}

TEST_F(GameTest, PauseAndContinueKeepTheClock) {
    start(SIDES, "\"seconds\": [60, 45, 30]");
    ASSERT_TRUE(waitForQuestion());
    // Steps to a whole second: a loop count of 130 needs 50 more to reach 180. From there the
    // timer drops after exactly 60 running frames, so a frame lost on continuing would show.
    world.host.step(60 - game->loopCount() % 60);
    const int32_t before = rules.timer();
    game->stopGame();
    // Ten seconds' worth of frames, which would take 10 off a clock that was still running.
    world.host.step(600);
    EXPECT_EQ(rules.timer(), before);
    game->continueGame();
    world.host.step(60);
    EXPECT_EQ(rules.timer(), before - 1);
}

TEST_F(GameTest, TouchesBeforeTheFirstQuestionAreIgnored) {
    std::vector<int32_t> tall(120, 1);  // a wall that settles for 17 frames
    start(tall);
    // Two frames are well short of the settling time, so the wall is still moving when the touch
    // arrives.
    world.host.step(2);
    EXPECT_FALSE(game->takesTouches());
    throwUp();
    EXPECT_FALSE(game->shooting());
    // An ignored touch must not use up a throw either.
    EXPECT_EQ(rules.timer(), 10);
    ASSERT_TRUE(waitForQuestion());
    EXPECT_FLOAT_EQ(game->crystals().offset(), -162);
    EXPECT_FALSE(game->aimWidget().visible());
}

TEST_F(GameTest, AimsAreRaisedAndTheDwarfFacesThem) {
    start(SIDES);
    ASSERT_TRUE(waitForQuestion());
    struct Case {
        eng::Point aim;
        int pose;  // -1 left, 0 centre, 1 right
    };
    const eng::Point origin = game->arrowPosition();
    // The two small offsets fix where the pose changes: 10 across for 100 up still faces the
    // centre, 30 across turns to that side.
    for (const Case& c : {Case{{30, -100}, 1}, Case{{10, -100}, 0}, Case{{-30, -100}, -1}}) {
        // Began alone must already turn the dwarf. The loop sends no Ended, since lifting the
        // finger would throw.
        world.host.deliverTouch(0, eng::TouchPhase::Began,
                                onStage({origin.x + c.aim.x, origin.y + c.aim.y}));
        eng::MovieClip* expected = c.pose < 0   ? game->dwarf().left()
                                   : c.pose > 0 ? game->dwarf().right()
                                                : game->dwarf().center();
        EXPECT_EQ(game->dwarf().activeAnimation(), expected) << c.aim.x;
        world.host.deliverTouch(0, eng::TouchPhase::Moved,
                                onStage({origin.x + c.aim.x, origin.y + c.aim.y}));
    }
    // A point 5 units above the start is raised to 20 above it: the throw goes 20 up for 40
    // across, so its speed is (6 / sqrt 5) * (2, -1).
    world.host.deliverTouch(0, eng::TouchPhase::Moved, onStage({origin.x + 40, origin.y - 5}));
    world.host.deliverTouch(0, eng::TouchPhase::Ended, onStage({origin.x + 40, origin.y - 5}));
    // Raised, the aim is 40 across and 20 up, a ratio of -2. Left at 5 up it would be -8.
    EXPECT_NEAR(game->bullet().speed().x / game->bullet().speed().y, -2, 1e-4);
    EXPECT_TRUE(game->shooting());
}

TEST_F(GameTest, LeavingDuringAThrowAndStartingAgainBeginsAtRest) {
    start(SIDES);
    ASSERT_TRUE(waitForQuestion());
    throwUp();
    // One frame is enough to have the pickaxe under way when the mission is left.
    world.host.step(1);
    game->stopGame();
    start(SIDES);
    EXPECT_FALSE(game->shooting());
    ASSERT_TRUE(waitForQuestion());
    EXPECT_FLOAT_EQ(game->bullet().speed().y, 0);
    // The throw spent in the abandoned mission is not carried over.
    EXPECT_EQ(rules.timer(), 10);
}

TEST_F(GameTest, NoItemOrAnimationIsMadeOnceThePoolsAreFilled) {
    // One round uses both outcomes, a hit with falls and a throw out of the top, so the pools meet
    // the demand of either. A failed ASSERT inside returns from the lambda only.
    auto playOnce = [&] {
        start(BLUE_GROUP);
        ASSERT_TRUE(waitForQuestion());
        throwAtCell(16);
        ASSERT_TRUE(waitForQuestion());
        throwUp();
        ASSERT_TRUE(waitForQuestion());
    };
    playOnce();
    // The counters are compared with their value after the first round, not with zero, because
    // filling the pools is expected to make objects.
    const int items = Item::itemsMade();
    const int animations = CrystalTextures::instance().animationsMade();
    for (int mission = 0; mission < 2; ++mission) {
        playOnce();
    }
    EXPECT_EQ(Item::itemsMade(), items);
    EXPECT_EQ(CrystalTextures::instance().animationsMade(), animations);
}

TEST_F(GameTest, EveryCrystalTheSweepOffersIsHitByAThrowInTheDirectionItWasFoundIn) {
    // Colours, a rock and an iron block in the way, gaps to bounce through; every value the
    // same, so every hit shatters.
    const std::vector<int32_t> wall = {1, 2,  3,  4, 1,  2, 3, 4,  //
                                       2, -1, 4,  1, -2, 3, 1,     //
                                       3, 4,  0,  0, 3,  4, 1, 2,  //
                                       4, 0,  -1, 3, 0,  1, 2};
    // Forty throws are more than the twelve turns below, so the limit cannot end the mission
    // first.
    start(wall, "\"bubbles\": [40, 40, 40]");
    int checked = 0;
    for (int turn = 0; turn < 12 && game->crystals().availableValues().size() > 0; ++turn) {
        ASSERT_TRUE(waitForQuestion());
        Crystals& field = game->crystals();
        ASSERT_FALSE(field.shootableCrystals().empty());
        // Moves through the list from turn to turn and wraps round: turn 7 with five crystals
        // picks index 2.
        const size_t pick = size_t(turn) % field.shootableCrystals().size();
        Item* target = field.shootableCrystals()[pick];
        // The crystals and their angles are parallel lists, so one index must serve both.
        const float angle = field.shootableAngles()[pick];
        // Several crystals can be touched at the same moment, so the target need only be among
        // them.
        const std::vector<Item*> contact = game->firstContact(angle);
        ASSERT_NE(std::find(contact.begin(), contact.end(), target), contact.end());
        const eng::Point from = game->arrowPosition();
        // Any point along the angle gives the same aim. Here y grows downwards, so an upward angle
        // has a negative sine.
        const eng::Point p{6 + from.x + std::cos(angle) * 100, 33 + from.y + std::sin(angle) * 100};
        world.host.deliverTouch(0, eng::TouchPhase::Began, p);
        world.host.deliverTouch(0, eng::TouchPhase::Ended, p);
        // Taken before the throw plays out, because the item may no longer belong to its cell
        // after the hit.
        const size_t id = size_t(target->posId());
        // Clearing the wall ends the mission without another question, so an empty wall has to end
        // the wait as well.
        ASSERT_TRUE(world.host.stepUntil(
            [&] { return game->takesTouches() || field.availableValues().empty(); }, 600));
        // The item list can become shorter as the lower cells empty, so an id past its end also
        // counts as gone.
        EXPECT_TRUE(id >= field.items().size() || field.items()[id] == nullptr) << "turn " << turn;
        ++checked;
    }
    // One hit can remove many crystals. This makes sure the loop did not end after only a turn or
    // two.
    EXPECT_GE(checked, 3);
}

TEST_F(GameTest, AfterAStreakRewardTheWallSettlesBeforeTheQuestion) {
    // One crystal in the top row and two in row 15, held by iron blocks: the wall scrolls by
    // 162 and the top crystal is hidden. A right hit that ends a run of three
    // shatters one low crystal; if the reward then turns the other low one into a bomb, the
    // wall must come down to show the top crystal before the question.
    std::vector<int32_t> wall(120, 0);
    wall[0] = 1;
    wall[105] = Item::IRON;  // row 14, col 0
    wall[113] = 2;           // row 15, col 0
    wall[118] = 3;           // row 15, col 5
    wall[119] = Item::IRON;  // holds it (and keeps the cell table's last entry filled)
    bool converted = false;
    // Which crystal becomes the bomb is a random pick, and only some seeds choose the low one, so
    // seeds are tried until one does.
    for (uint64_t seed = 1; seed <= 16 && !converted; ++seed) {
        start(wall);
        ASSERT_TRUE(waitForQuestion());
        // Seeded after the wall has settled, so random numbers drawn while the mission was set up
        // cannot shift the pick.
        eng::seedUniform(seed);  // the reward's pick
        ASSERT_FLOAT_EQ(game->crystals().offset(), -162);
        // Two steps here and the right hit below make the run of three that earns a bomb.
        rules.addStreak(1);
        rules.addStreak(1);
        Item* low = game->crystals().items()[118];
        const eng::Point from = game->arrowPosition();
        const eng::Point at = game->crystals().fieldPosition(*low);
        const float angle = std::atan2(at.y - from.y, at.x - from.x);
        // The straight line to the crystal must meet something, or the throw would leave through
        // the top and the streak would stay at 2.
        ASSERT_FALSE(game->firstContact(angle).empty());
        const eng::Point p{6 + from.x + std::cos(angle) * 60, 33 + from.y + std::sin(angle) * 60};
        world.host.deliverTouch(0, eng::TouchPhase::Began, p);
        world.host.deliverTouch(0, eng::TouchPhase::Ended, p);
        ASSERT_TRUE(waitForQuestion());
        Item* other = game->crystals().items()[113];
        // The reward went elsewhere, or the other low crystal is gone, so this seed does not give
        // the case wanted here.
        if (other == nullptr || !other->isBomb()) {
            game->stopGame();
            continue;
        }
        converted = true;
        EXPECT_TRUE(game->crystals().isAnimationCompleted());
        EXPECT_GT(game->crystals().fieldPosition(*game->crystals().items()[0]).y, 0);
        const auto& shootable = game->crystals().shootableCrystals();
        // One low crystal has shattered and the other is a bomb, which leaves the top crystal as
        // the only one that can be offered.
        EXPECT_EQ(shootable, std::vector<Item*>{game->crystals().items()[0]});
        game->stopGame();
    }
    // Fails when no seed reached the checks above, which would otherwise be skipped unnoticed.
    EXPECT_TRUE(converted) << "no seed turned the low crystal into a bomb";
}
