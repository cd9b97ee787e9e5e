/*
 * Pins down how a model announces a change to its listeners: one full round of before calls, then
 * one round of after calls, both in subscription order. Recorders write both kinds of call into a
 * shared log, so a single vector comparison checks the order across listeners and models. The
 * later tests change the listener list or start another change from inside an after call.
 */
#include "mvc/BaseModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Several recorders may point at one log, which must outlive them. onAfter is optional and runs
// after the entry is logged, so whatever it triggers appears later in the log.
struct Recorder : IModelListener {
    std::string name;
    std::vector<std::string>* log;
    std::function<void(BaseModel*, const std::string&)> onAfter;

    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void beforeChangeEvent(BaseModel*, const std::string& key) override {
        log->push_back("before " + name + " " + key);
    }
    void afterChangeEvent(BaseModel* model, const std::string& key) override {
        log->push_back("after " + name + " " + key);
        if (onAfter)
            onAfter(model, key);
    }
};

}  // namespace

TEST(BaseModel, AllBeforeCallsPrecedeAfterCallsInSubscriptionOrder) {
    std::vector<std::string> log;
    BaseModel model;
    Recorder a("a", &log), b("b", &log);
    model.suscribe(&a);
    model.suscribe(&b);
    model.suscribe(&a);  // twice: still one entry
    EXPECT_EQ(model.suscribersCount(), 2);
    model.changed("status");
    EXPECT_EQ(log, (std::vector<std::string>{"before a status", "before b status", "after a status",
                                             "after b status"}));
}

TEST(BaseModel, UnsubscribingUnknownListenerChangesNothing) {
    std::vector<std::string> log;
    BaseModel model;
    Recorder a("a", &log), stranger("x", &log);
    model.suscribe(&a);
    model.unsuscribe(&stranger);
    EXPECT_EQ(model.suscribersCount(), 1);
    model.changed();
    // Two entries are the before and after call of a; the stranger adds none.
    EXPECT_EQ(log.size(), 2u);
}

TEST(BaseModel, ListenerThatLeavesDuringItsAfterCallHearsNothingMore) {
    std::vector<std::string> log;
    BaseModel model;
    Recorder a("a", &log);
    // The listener removes itself while the model is still in its after round, so the list must
    // withstand changes during the walk.
    a.onAfter = [&](BaseModel* m, const std::string&) { m->unsuscribe(&a); };
    model.suscribe(&a);
    model.changed("k");
    model.changed("k");
    EXPECT_EQ(log, (std::vector<std::string>{"before a k", "after a k"}));
    EXPECT_EQ(model.suscribersCount(), 0);
}

TEST(BaseModel, NestedChangeIsAnnouncedCompletelyBeforeTheOuterPassGoesOn) {
    std::vector<std::string> log;
    BaseModel outer, inner;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    a.onAfter = [&](BaseModel* m, const std::string&) {
        if (m == &outer)
            inner.changed("in");
    };
    outer.suscribe(&a);
    outer.suscribe(&b);
    inner.suscribe(&c);
    outer.changed("out");
    // The inner model's before and after calls both fall between the outer after calls of a and b:
    // changed() runs nested and does not queue.
    EXPECT_EQ(log, (std::vector<std::string>{"before a out", "before b out", "after a out",
                                             "before c in", "after c in", "after b out"}));
}
