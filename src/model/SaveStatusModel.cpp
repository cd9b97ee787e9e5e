/*
 * Holds one problem for the sitting and picks the pupil's text from it.
 */
#include "model/SaveStatusModel.h"

#include "general/RunMembers.h"

SaveStatusModel& SaveStatusModel::model() {
    return *currentRun("SaveStatusModel::model()").saveStatus;
}

void SaveStatusModel::report(int32_t problem) {
    // With IN_USE held, a later NOT_SAVED is dropped and nothing is announced.
    if (problem == NONE || _problem != NONE) {
        return;
    }
    _problem = problem;
    changed(KEY);
}

std::string SaveStatusModel::message() const {
    switch (_problem) {
        case NOT_SAVED:
            return NOT_SAVED_MESSAGE;
        case IN_USE:
            return IN_USE_MESSAGE;
        default:
            return {};
    }
}
