#pragma once

#include <string>

#include "engine/display/ColorRect.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "model/ClassSync.h"
#include "mvc/IModelListener.h"

// The one small mark of the class server's sync at the top, beside the settings button: "Class:
// synced", "Class: sending", "Class: offline" (in words, not by colour alone). The first time
// the sync goes offline it says for a few seconds that the progress is kept; it never asks
// anything and never takes a tap.
class SyncMark : public eng::DisplayObjectContainer, public IModelListener {
  public:
    static constexpr float WIDTH = 100;
    static constexpr float HEIGHT = 13;
    static constexpr float NOTICE_WIDTH = 240;
    static constexpr double NOTICE_MS = 8000;

    explicit SyncMark(ClassSync& sync);
    ~SyncMark() override;

    // What the mark says now (tests and the picture check read it).
    const std::string& text() const { return _shown; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    eng::DisplayObject* hitTest(eng::Point) override { return nullptr; }

  private:
    void update();
    void showText(const std::string& text, float width);

    ClassSync& _sync;
    eng::ColorRect* _back = nullptr;
    eng::TextField* _label = nullptr;
    std::string _shown;
    eng::TimerId _noticeTimer = 0;
    bool _noticeShowing = false;
};
