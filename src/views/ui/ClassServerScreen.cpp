/*
 * Form for joining a class server by address and code. show() fills the fields from the join model
 * and starts listening to it; join() passes the typed text back, and later changes arrive through
 * afterChangeEvent(), which refreshes the problem and status lines. The model is the only source
 * of the state shown, so showState() can be called at any moment.
 */
#include "views/ui/ClassServerScreen.h"

#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/ClassJoinModel.h"
#include "util/Layout.h"

// The model keeps a pointer to this screen, so it has to be taken back. The run or its join model
// may already be gone at this point, hence the checks before unsubscribing.
ClassServerScreen::~ClassServerScreen() {
    if (RunMembers* run = currentRunIfAny(); _listening && run && run->classJoin) {
        run->classJoin->unsuscribe(this);
    }
}

void ClassServerScreen::init() {
    auto* title = addChild(createNotice(STAGE_W - 40));
    title->setText(tr("The class server's address:"));
    title->setPosition(20, 42);
    _server = addChild(createInputText(STAGE_W - 30, 30));
    _server->setMaxChars(120);
    _server->setPosition(15, 62);
    auto* codeTitle = addChild(createNotice(STAGE_W - 40));
    codeTitle->setText(tr("The class code from the teacher:"));
    codeTitle->setPosition(20, 100);
    _code = addChild(createInputText(190, 30));
    _code->setMaxChars(32);
    centerToNumberH(*_code, STAGE_W);
    _code->setY(120);
    _status = addChild(createNotice(STAGE_W - 40));
    _status->setPosition(20, 158);
    _problem = addChild(createNotice(STAGE_W - 40, true));
    _problem->setPosition(20, 184);
    _join = addChild(createBigButton(tr("Join"), 120, 30));
    _back = addChild(createBigButton(tr("Back"), 120, 30));
    const float left = (STAGE_W - 2 * 120 - 10) / 2;
    _join->setPosition(left, 232);
    _back->setPosition(left + 130, 232);
    _join->addTriggeredListener([this](eng::Button&) { join(); });
    submitOnEnter(*_code, *_join);
    _back->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->classroom();
        }
    });
}

// Sends what stands in the two fields, not the offer itself, so the offer can be dropped first. If
// it stayed, the status would go back to naming the link after a failed attempt. A problem
// returned by the call is shown at once; the outcome of a running attempt comes by event.
void ClassServerScreen::join() {
    ClassJoinModel& joins = ClassJoinModel::model();
    joins.dropOffer();
    const std::string problem = joins.join(_server->text(), _code->text());
    _problem->setText(tr(problem));
    showState();
}

void ClassServerScreen::show(const std::any& data) {
    ClassJoinModel& joins = ClassJoinModel::model();
    // show() runs at each visit, but the screen subscribes only on the first.
    if (!_listening) {
        joins.suscribe(this);
        _listening = true;
    }
    // The address a link offered, else the one in use, else the page's own.
    std::string server = joins.currentServer();
    std::string code;
    // An offer replaces both the address and the code; without one the code field starts empty.
    if (joins.offered()) {
        server = joins.offered()->server;
        code = joins.offered()->code;
    }
    // Tested after the offer, so it covers an empty address from either source.
    if (server.empty()) {
        server = joins.pageOrigin();
    }
    _server->setText(server);
    _code->setText(code);
    _problem->setText(tr(joins.lastProblem()));
    showState();
    // The focus is set after the screen is shown: on the address if none is known, otherwise on
    // the code.
    ScreenView::show(data);
    (server.empty() ? _server : _code)->setFocus();
}

// The order of the tests decides: a running attempt hides the offer, and an offer hides the class
// already joined.
void ClassServerScreen::showState() {
    const ClassJoinModel& joins = ClassJoinModel::model();
    std::string state;
    if (joins.joining()) {
        state = tr(ClassJoinModel::JOINING_MESSAGE);
    } else if (joins.offered()) {
        state = tr("A link named this class server. Join only if it is your school's.");
    } else if (!joins.currentClass().empty()) {
        state = tr("This device is in the class: ") + joins.currentClass();
    } else {
        state = tr("This device is not in a class on a class server.");
    }
    _status->setText(state);
}

void ClassServerScreen::afterChangeEvent(BaseModel* model, const std::string& key) {
    // Events are skipped while the screen is hidden, because show() reads the whole state again.
    if (model == &ClassJoinModel::model() && (key == "result" || key == "offer") && visible()) {
        _problem->setText(tr(ClassJoinModel::model().lastProblem()));
        showState();
    }
}

// Gives up the focus only when one of this screen's own fields has it, so a focus held elsewhere
// is left alone.
void ClassServerScreen::hide() {
    for (eng::TextInput* input : {_server, _code}) {
        if (input->hasFocus()) {
            input->clearFocus();
        }
    }
    ScreenView::hide();
}
