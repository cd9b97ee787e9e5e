/*
 * Keeps one fixed pool of ten tiles and refills it for whichever page is on screen. init builds
 * the tiles, the grid and the page controls, and must run before show, because draw uses them
 * without null checks. show picks the page, then draw fills it; the page controls call draw too,
 * with a step. When setMissions returns a list, pages count places in that list instead of mission
 * numbers.
 */
#include "views/ui/SelectMission.h"

#include <algorithm>

#include "model/ClassroomModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"
#include "views/ui/components/MissionButton.h"

namespace {
constexpr float GAP = 2;
constexpr int ROWS = 2;
}  // namespace

void SelectMission::init() {
    _grid = addChild(std::make_unique<eng::DisplayObjectContainer>());
    for (int k = 0; k < ITEMS_PER_PAGE; ++k) {
        MissionButton* tile = _grid->addChild(BaseView::create<MissionButton>());
        tile->setOnPress([this](int32_t mission) {
            if (auto* c = screens()) {
                c->selectMission(mission);
            }
        });
        _tiles.push_back(tile);
    }
    inNRows(asDisplayObjects(_tiles), GAP, GAP, ROWS);
    centerToNumberH(*_grid, STAGE_W);
    centerToNumberV(*_grid, STAGE_H);

    PageControls paging = addPageControls(*_grid, GAP, [this](int step) { draw(step); });
    _left = paging.left;
    _right = paging.right;
    _pageLabel = paging.label;
}

// Keeps the set's order and drops numbers outside the topic: with 12 missions, a set of 3, 15, 0
// gives 3, 0. A set with nothing left looks the same as no set, so the callers fall back on the
// topic's own sequence.
std::vector<int32_t> SelectMission::setMissions() {
    const PlayerModel& player = PlayerModel::model();
    const int32_t count = MissionsModel::model().getMissionCount();
    std::vector<int32_t> offered;
    for (int32_t mission : ClassroomModel::model().setMissionsFor(player.subGameTypeId())) {
        if (mission >= 0 && mission < count) {
            offered.push_back(mission);
        }
    }
    return offered;
}

std::optional<int32_t> SelectMission::nextMission(int32_t mission) {
    const std::vector<int32_t> offered = setMissions();
    if (offered.empty()) {
        if (mission + 1 < MissionsModel::model().getMissionCount()) {
            return mission + 1;
        }
        return std::nullopt;
    }
    const auto at = std::find(offered.begin(), offered.end(), mission);
    // The first test guards the second, as the end iterator must not be advanced. A mission that
    // is not in the set has no successor.
    if (at == offered.end() || at + 1 == offered.end()) {
        return std::nullopt;
    }
    return *(at + 1);
}

void SelectMission::show(const std::any& data) {
    const std::vector<int32_t> offered = setMissions();
    const int32_t last = PlayerModel::model().lastMissionPlayed();
    const auto at = std::find(offered.begin(), offered.end(), last);
    // Without a set, last mission 23 gives page 2. With a set its place counts: place 12 gives
    // page 1, and a mission not in the set gives page 0.
    _page = (offered.empty()       ? last
             : at == offered.end() ? 0
                                   : static_cast<int32_t>(at - offered.begin())) /
            ITEMS_PER_PAGE;
    // A step of 0 still clamps the page, so a last mission beyond the current count cannot open an
    // empty page.
    draw(0);
    ScreenView::show(data);
}

bool SelectMission::locked(int32_t mission, int32_t page, int32_t progress, int32_t starTotal,
                           bool enableAll) {
    if (enableAll) {
        return false;
    }
    // Pages count from 0, so page 1 is star-locked at 16 stars but not at 17.
    const bool starLocked = page * STARS_PER_PAGE > starTotal;
    return mission > progress || starLocked || mission >= ITEMS_PER_PAGE;
}

void SelectMission::draw(int change) {
    for (MissionButton* tile : _tiles) {
        tile->setVisible(false);
    }
    const MissionsModel& missions = MissionsModel::model();
    PlayerModel& player = PlayerModel::model();
    const std::vector<int32_t> offered = setMissions();
    const int32_t count =
        offered.empty() ? missions.getMissionCount() : static_cast<int32_t>(offered.size());
    // Rounds up to whole pages, then makes the index zero-based: 20 missions give 1, 23 give 2.
    // With no missions the sum is -1, and max lifts it to 0 so that clamp gets a valid range.
    const int lastPage = std::max((count + ITEMS_PER_PAGE - 1) / ITEMS_PER_PAGE - 1, 0);
    _page = std::clamp(_page + change, 0, lastPage);
    const int32_t first = _page * ITEMS_PER_PAGE;
    const int32_t progress = player.getGameProgress();
    const int32_t stars = player.getPlayerStars();
    for (int k = 0; k < ITEMS_PER_PAGE && first + k < count; ++k) {
        MissionButton* tile = _tiles[size_t(k)];
        tile->setVisible(true);
        if (offered.empty()) {
            tile->setMissionId(first + k);
            tile->setIsLocked(locked(first + k, _page, progress, stars, missions.enableAll()));
        } else {
            // The teacher's choice: open whatever the stars say.
            tile->setMissionId(offered[size_t(first + k)]);
            tile->setIsLocked(false);
        }
    }
    _pageLabel->setText(
        lastPage > 0 ? std::to_string(_page + 1) + " / " + std::to_string(lastPage + 1) : "");
    centerToNumberH(*_pageLabel, STAGE_W);
    _left->setVisible(_page > 0);
    _right->setVisible(_page < lastPage);
}
