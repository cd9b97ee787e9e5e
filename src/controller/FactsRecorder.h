#pragma once

#include <string>

#include "mvc/IModelListener.h"

class AppModel;
class GameModel;

// Counts every answered question of a mission into the player's facts (FactsModel): a hit
// crystal that answers it (right), or one that does not (wrong, with its value). A throw out
// through the top, or one that hit only bombs, rocks or iron blocks, answers nothing. The
// facts are written when the mission ends or is left, and when the program goes to the
// background. The time from a mission's start to its end counts as time played.
class FactsRecorder : public IModelListener {
  public:
    FactsRecorder();
    ~FactsRecorder() override;
    FactsRecorder(const FactsRecorder&) = delete;
    FactsRecorder& operator=(const FactsRecorder&) = delete;

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    GameModel* _gameModel;
    AppModel* _appModel;
    double _startedMs = -1;  // when the mission in play started, on the host's clock
};
