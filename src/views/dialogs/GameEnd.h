#pragma once

#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/Label.h"
#include "views/KVBaseView.h"
#include "views/ui/components/Stars.h"

// The mission-end dialog: completed or failed, the score and stars of a won mission, and the
// ways on: the mission screen ("exit"), the same mission ("retry"), the next one ("next
// mission") and the mission's high scores. It hides itself on any change of the application
// status.
class GameEnd : public KVBaseView {
  public:
    static constexpr float WIDTH = 380;
    static constexpr float HEIGHT = 250;
    static constexpr float TEXT_WIDTH = 350;
    static constexpr float BUTTON_WIDTH = 100;
    static constexpr float BUTTON_GAP = 5;
    static constexpr float REVIEW_GAP = 10;

    static constexpr const char* COMPLETED = "Mission Completed";
    static constexpr const char* FAILED = "Mission Failed";
    static constexpr const char* ALL_COMPLETED =
        "Well done, you completed all the missions.\nWhy not try again on a harder level";

    // Why a mission was lost, told under FAILED when the feedback switch is on.
    static constexpr const char* TIME_UP = "Time ran out";
    static constexpr const char* NO_THROWS_LEFT = "No throws left";
    static constexpr const char* WRONG_IN_A_ROW = "Too many wrong answers in a row";
    static constexpr float REASON_Y = 62;
    // The untranslated text of a GameModel::LossReason, empty for none.
    static std::string reasonText(int reason);

    GameEnd();
    ~GameEnd() override;

    void init() override;
    // Fills the dialog from the rules model, then shows it.
    void show(const std::any& data = {}) override;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    // The buttons' effects.
    void exit();
    void retry();
    void nextMission();
    void openHighScores();

    const eng::Label& message() const { return *_message; }
    const eng::Label& reasonLabel() const { return *_reason; }
    const eng::Label& scoreLabel() const { return *_score; }
    const Stars& stars() const { return *_stars; }
    eng::Button& exitButton() const { return *_exit; }
    eng::Button& retryButton() const { return *_retry; }
    eng::Button& nextButton() const { return *_next; }
    eng::Button& highScoresButton() const { return *_highScores; }
    // The player's review of what was missed, beside the high scores.
    eng::Button& reviewButton() const { return *_review; }
    void openReview();

  private:
    void fill();
    void placeButtons();

    eng::Label* _message = nullptr;
    eng::Label* _reason = nullptr;
    Stars* _stars = nullptr;
    eng::Label* _score = nullptr;
    eng::Button* _highScores = nullptr;
    eng::Button* _review = nullptr;
    eng::Button* _exit = nullptr;
    eng::Button* _retry = nullptr;
    eng::Button* _next = nullptr;
};
