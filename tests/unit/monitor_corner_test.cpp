// The fail-safe corners of desktops with more than one monitor: every outer corner of every monitor
// stops a batch, a corner another monitor continues does not, and a pointer resting anywhere on any
// monitor lets the batch run.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "monitor_layout.h"
#include "recording_desktop.h"
#include "send_batch.h"

namespace pakto {
namespace {

// A 1280 x 800 primary monitor and a 1024 x 600 one to its right, top edges level.
const std::vector<Rect> kSideBySide{{0, 0, 1280, 800}, {1280, 0, 1024, 600}};

struct CornerCase {
    const char* layout;
    // Each is left, top, width, height, so the last pixel lies one short of the sum: 1920 x 1080
    // at 0,0 ends at 1919,1079.
    std::vector<Rect> monitors;
    Point p;
    bool corner;
};

// The three pixels are the neighbour to the side, the one above or below, and the diagonal one.
// Side by side, 1279,799 is a corner because 1280,799, 1279,800 and 1280,800 are all on no
// monitor; 1279,0 is none because 1280,0 is on the second.
TEST(MonitorCorners, ACornerCountsOnlyWhenTheThreePixelsBeyondItLieOnNoMonitor) {
    const std::vector<Rect> one{{0, 0, 1920, 1080}};
    // The left monitor covers x -1280 to -1 and y 200 to 1223, so the primary's 0,1079 has a
    // monitor beside it and is no corner, while its 0,0 still is.
    const std::vector<Rect> leftOfPrimary{{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}};
    const std::vector<Rect> stacked{{0, 0, 1920, 1080}, {0, -1080, 1920, 1080}};
    // The right monitor starts at y 100, which leaves 1280,0 empty and keeps the primary's 1279,0
    // a corner.
    const std::vector<Rect> loweredRight{{0, 0, 1280, 800}, {1280, 100, 1024, 600}};
    // For 99,99 both straight neighbours are empty and only the diagonal 100,100 is on a monitor;
    // that one pixel is enough to make it no corner.
    const std::vector<Rect> cornerToCorner{{0, 0, 100, 100}, {100, 100, 100, 100}};
    // A point must itself be on a monitor: 2303,799 is the corner of the box around both screens
    // but lies on neither, so it does not count. With no monitors nothing counts.
    const CornerCase cases[] = {
        {"one monitor", one, {0, 0}, true},
        {"one monitor", one, {1919, 1079}, true},
        {"one monitor", one, {1919, 0}, true},
        {"one monitor", one, {0, 1079}, true},
        {"one monitor", one, {1, 0}, false},
        {"one monitor", one, {1919, 1078}, false},
        {"one monitor", one, {960, 540}, false},
        {"side by side", kSideBySide, {0, 0}, true},
        {"side by side", kSideBySide, {0, 799}, true},
        {"side by side", kSideBySide, {1279, 799}, true},
        {"side by side", kSideBySide, {2303, 0}, true},
        {"side by side", kSideBySide, {2303, 599}, true},
        {"side by side: the shared top edge", kSideBySide, {1279, 0}, false},
        {"side by side: the shared top edge", kSideBySide, {1280, 0}, false},
        {"side by side: beside the primary", kSideBySide, {1280, 599}, false},
        {"side by side: the box's corner on no monitor", kSideBySide, {2303, 799}, false},
        {"side by side: the primary's old corner", kSideBySide, {1279, 599}, false},
        {"left of the primary", leftOfPrimary, {-1280, 200}, true},
        {"left of the primary", leftOfPrimary, {-1280, 1223}, true},
        {"left of the primary: the primary beside it", leftOfPrimary, {-1, 200}, false},
        {"left of the primary", leftOfPrimary, {-1, 1223}, true},
        {"left of the primary", leftOfPrimary, {0, 0}, true},
        {"left of the primary", leftOfPrimary, {0, 1079}, false},
        {"left of the primary", leftOfPrimary, {-1, 1079}, false},
        {"stacked", stacked, {0, -1080}, true},
        {"stacked", stacked, {1919, 1079}, true},
        {"stacked: the shared edge", stacked, {0, -1}, false},
        {"stacked: the shared edge", stacked, {1919, 0}, false},
        {"lowered right", loweredRight, {1279, 0}, true},
        {"lowered right: the primary beside it", loweredRight, {1280, 100}, false},
        {"lowered right", loweredRight, {2303, 100}, true},
        {"lowered right", loweredRight, {1279, 799}, true},
        {"lowered right: the primary beside it", loweredRight, {1280, 699}, false},
        {"lowered right", loweredRight, {1279, 100}, false},
        {"corner to corner: the diagonal pixel is on a monitor", cornerToCorner, {99, 99}, false},
        {"corner to corner: the diagonal pixel is on a monitor", cornerToCorner, {100, 100}, false},
        {"corner to corner", cornerToCorner, {99, 0}, true},
        {"corner to corner", cornerToCorner, {100, 199}, true},
        {"a monitor one pixel across", {{0, 0, 1, 1}}, {0, 0}, true},
        {"no monitor known", {}, {0, 0}, false},
    };
    for (const CornerCase& c : cases)
        EXPECT_EQ(isDesktopCorner(c.p, c.monitors), c.corner) << c.layout << " at " << c.p.x << "," << c.p.y;
}

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Two contacts, so a full run glides to the client twice.
const Batch kBatch{{u("A"), u("B")}, {u("m1")}, false};

// Returns a copy of the stop, or nothing when the batch ran to its end; any other exception goes
// on to fail the test. The hooks left on the desktop refer to this call's locals, so each call
// needs a fresh recording.
std::optional<BatchStopped> stopOf(test::RecordingContext& recording, std::function<void(int moves)> userDuringGlide) {
    RecordingDesktop& desktop = recording.desktop;
    int moves = 0;
    desktop.beforeEvent = [&](const std::string& what) {
        // Counts over the whole batch and is not reset for the second contact, so a test for one
        // exact count matches at a single place, though several waits may see it.
        if (what.rfind("move ", 0) == 0) ++moves;
    };
    desktop.duringWait = [&] { userDuringGlide(moves); };
    QStringList log;
    try {
        runBatch(recording.automation, kBatch, log);
    } catch (const BatchStopped& stop) {
        return stop;
    }
    return std::nullopt;
}

TEST(MonitorCorners, EachOuterCornerOfEitherMonitorStopsTheBatch) {
    // The primary's top right and the second monitor's two left corners are left out: each has the
    // other monitor beside it.
    for (Point corner : {Point{0, 0}, Point{0, 799}, Point{1279, 799}, Point{2303, 0}, Point{2303, 599}}) {
        test::RecordingContext recording;
        recording.desktop.setMonitors(kSideBySide);
        const auto stop = stopOf(recording, [&](int moves) {
            if (moves == 5) recording.desktop.placePointer(corner);
        });
        ASSERT_TRUE(stop) << "batch ran through with the pointer at " << corner.x << "," << corner.y;
        EXPECT_EQ(stop->kind(), FailureKind::FailSafe) << corner.x << "," << corner.y;
        // A stop in the middle of the batch must leave no key or button pressed.
        EXPECT_TRUE(recording.desktop.held().empty());
    }
}

TEST(MonitorCorners, ThePointerPassingTheSharedEdgeOrRestingOnTheSecondMonitorStopsNothing) {
    // Both sides of the shared top edge, a point inside the second monitor, and its lower left
    // pixel, which has the primary's 1279,599 beside it.
    for (Point rest : {Point{1279, 0}, Point{1280, 0}, Point{2212, 576}, Point{1280, 599}}) {
        test::RecordingContext recording;
        recording.desktop.setMonitors(kSideBySide);
        recording.desktop.placePointer(rest);
        // The user's hand comes back to the same point during the glide too.
        const auto stop = stopOf(recording, [&](int moves) {
            if (moves == 3) recording.desktop.placePointer(rest);
        });
        EXPECT_FALSE(stop) << "stopped with the pointer at " << rest.x << "," << rest.y << ": "
                           << (stop ? stop->what() : "");
        // The glide recovers from the user's move and still ends on the point it has to click.
        EXPECT_EQ(recording.desktop.pointerPosition(), (Point{16, 16}));
    }
}

TEST(MonitorCorners, AMonitorAddedDuringTheBatchBringsItsCornersAtOnce) {
    test::RecordingContext recording;
    recording.desktop.placePointer({2000, 300});
    const auto stop = stopOf(recording, [&](int moves) {
        // Layout and pointer change within one wait. 2303,599 is a corner of the new layout, so
        // the stop depends on the monitors being read again after the batch began.
        if (moves == 4) {
            recording.desktop.setMonitors(kSideBySide);
            recording.desktop.placePointer({2303, 599});
        }
    });
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind(), FailureKind::FailSafe);
}

// A monitor below and to the right of the primary, touching it only at a corner: the straight line
// from it to (16, 16) crosses where no monitor is.
TEST(MonitorCorners, AGlideFromAMonitorDiagonallyAwayKeepsToTheMonitorsAndEndsOnThePoint) {
    // From 1800,1300 the straight line reaches x 1280 at about y 926, below the primary's last row
    // of 799, and so leaves the second monitor into empty space.
    const std::vector<Rect> diagonal{{0, 0, 1280, 800}, {1280, 800, 1024, 600}};
    test::RecordingContext recording;
    recording.desktop.setMonitors(diagonal);
    recording.desktop.placePointer({1800, 1300});
    std::vector<Point> path;
    recording.desktop.beforeEvent = [&](const std::string& what) {
        int x = 0, y = 0;
        // Events that are not moves fail to match both numbers and are passed over.
        if (std::sscanf(what.c_str(), "move %d,%d", &x, &y) == 2) path.push_back({x, y});
    };
    QStringList log;
    EXPECT_NO_THROW(runBatch(recording.automation, {{u("A")}, {u("m1")}, false}, log));
    ASSERT_FALSE(path.empty());
    // Checks every point, since a path could leave the monitors midway and still end correctly.
    for (Point p : path)
        EXPECT_TRUE(diagonal[0].contains(p) || diagonal[1].contains(p)) << p.x << "," << p.y << " lies on no monitor";
    EXPECT_EQ(path.back(), (Point{16, 16}));
}

}  // namespace
}  // namespace pakto
