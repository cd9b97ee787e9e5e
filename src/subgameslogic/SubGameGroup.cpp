/*
 * Keeps topics in the order added and drops null ones, so the id search can dereference each
 * entry; the first match wins.
 */
#include "subgameslogic/SubGameGroup.h"

void SubGameGroup::addSubGame(SubGame* subGame) {
    if (subGame != nullptr) {
        _subGames.push_back(subGame);
    }
}

SubGame* SubGameGroup::getSubGameById(int32_t id) const {
    for (SubGame* subGame : _subGames) {
        if (subGame->id() == id) {
            return subGame;
        }
    }
    return nullptr;
}
