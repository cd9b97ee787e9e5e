#pragma once

#include "views/ui/ScreenView.h"

// The class server: the teacher types (or checks, when a link offered one) the server's address
// and the class's code, and joins; the screen says which class the device is joined to, and
// why a join failed. The address shown is the one that will be used, in full.
class ClassServerScreen : public ScreenView {
  public:
    ~ClassServerScreen() override;
    void init() override;
    void show(const std::any& data = {}) override;
    void hide() override;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    eng::TextInput& server() const { return *_server; }
    eng::TextInput& code() const { return *_code; }
    eng::Button& joinButton() const { return *_join; }
    eng::Button& backButton() const { return *_back; }
    eng::Label& status() const { return *_status; }
    eng::Label& problem() const { return *_problem; }

  private:
    void join();
    void showState();

    eng::TextInput* _server = nullptr;
    eng::TextInput* _code = nullptr;
    eng::Button* _join = nullptr;
    eng::Button* _back = nullptr;
    eng::Label* _status = nullptr;
    eng::Label* _problem = nullptr;
    bool _listening = false;
};
