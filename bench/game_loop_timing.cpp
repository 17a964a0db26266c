// The real game in the real run loop, with the host's update and render
// calls timed: how evenly the loop paces its 60 updates a second, how often
// it renders, the CPU the process uses, and the time from process start to
// the first rendered title menu. Everything else is the program itself: the
// window, the devices, the asset pack in ./data and the game object.
//
//   game_loop_timing SECONDS [title|play|walk|pause|credits|soak] [every|full]
//
// "play" starts a game as soon as the title menu is up (the player then
// stands still, which the game allows for ever); "walk" starts one and
// walks at a person's pace, one arrow-key step every 0.35 s along a path
// planned from the board (a game that ends anyway is started again);
// "pause" opens the pause panel with Escape a second into a game;
// "credits" opens the credits box on the title menu. "every" renders every
// frame (--render-every-frame); "full" draws and presents whole frames
// (--full-redraw), in builds whose host has that switch. Each update's
// lateness is its start against the time the loop had scheduled it for.
// "soak" leaves the game to whoever drives its window and prints the
// collector's counters every 10 s ("gc t=... bytes=... max_bytes=...
// objects=..."). Prints one line of key=value pairs at the end (with
// "walk": steps, steps_per_s and games_ended too). Needs DISPLAY.
#include <GLFW/glfw3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "game/board.h"
#include "game/myapp.h"
#include "runtime/gc.h"
#include "host/app.h"
#include "host/host.h"
#include "host/platform/glfw_window.h"
#include "input/key_codes.h"

namespace {

double Monotonic() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// When the process started, on the monotonic clock (boot-time based).
double ProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string f;
    for (int i = 3; i <= 22; ++i) fields >> f;  // field 22: start time in clock ticks
    timespec boot;
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceBoot = boot.tv_sec + boot.tv_nsec * 1e-9;
    const double started = std::atof(f.c_str()) / sysconf(_SC_CLK_TCK);
    return Monotonic() - (sinceBoot - started);
}

double Monotonic0() {
    static const double start = Monotonic();
    return start;
}

// ---------------------------------------------------------------------------
// A walk at a person's pace
// ---------------------------------------------------------------------------

// A cell the player steps on is free again this many steps later.
constexpr int kTrailSteps = 8;
// A cell the chaser leaves is free again this many steps later.
constexpr int kChaserTrailSteps = 2;
// Steps the planner looks ahead; at most kTrailSteps, so that a cell on the
// planned path stays blocked for the rest of the plan.
constexpr int kLookahead = kTrailSteps;
// Seconds between two steps of the walk.
constexpr double kStepSeconds = 0.35;

struct Move {
    int dx, dy, key;
};
// In the chaser's heading order: up, right, down, left.
constexpr Move kMoves[4] = {
    {0, -1, KeyCode::Up}, {1, 0, KeyCode::Right}, {0, 1, KeyCode::Down}, {-1, 0, KeyCode::Left}};

// Picks each step of a walk that keeps going: the neighbour from which the
// longest path (up to kLookahead steps) stays open, given when each cell
// becomes free and where the chaser will be; among equals the one with the
// most free cells within reach. New wall patterns cannot be foreseen; the
// plan is made again after every step.
class WalkPlanner {
public:
    // The key of the next step, or 0 when no neighbour is free (the game
    // then ends by itself).
    int NextKey(const c_MyApp &app) {
        const int px = static_cast<int>(app.playerX);
        const int py = static_cast<int>(app.playerY);
        for (int c = 0; c < kBoardCells; ++c) {
            const int block = app.board[c * kCellInts + kCellBlock];
            const int wall = app.board[c * kCellInts + kCellWall];
            freeAt_[c] = wall > 0 ? wall + 1 : std::max(block, 0);
        }
        chaser_ = app.chaserX >= kChaserPresent;
        chaserX_ = app.chaserX;
        chaserY_ = app.chaserY;
        chaserHeading_ = app.chaserDirection & 3;
        int best = -1, bestDepth = -1, bestRoom = -1;
        for (int m = 0; m < 4; ++m) {
            const int x = px + kMoves[m].dx, y = py + kMoves[m].dy;
            if (!Open(x, y, 1, Bit(px, py))) continue;
            const int depth = Depth(x, y, 1, Bit(px, py) | Bit(x, y));
            const int room = Room(x, y, Bit(px, py));
            if (depth > bestDepth || (depth == bestDepth && room > bestRoom)) {
                best = m;
                bestDepth = depth;
                bestRoom = room;
            }
        }
        if (best >= 0) return kMoves[best].key;
        // Nothing safe: the chaser moves only when the player does, so
        // waiting would stand still for ever; take any free cell.
        for (const Move &m : kMoves) {
            const int x = px + m.dx, y = py + m.dy;
            if (x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide &&
                freeAt_[kBoardSide * y + x] == 0)
                return m.key;
        }
        return 0;
    }

private:
    static uint64_t Bit(int x, int y) { return uint64_t(1) << (kBoardSide * y + x); }

    // Where the chaser stands after `step` more steps.
    void ChaserAt(int step, int *x, int *y) const {
        *x = chaserX_ + step * kMoves[chaserHeading_].dx;
        *y = chaserY_ + step * kMoves[chaserHeading_].dy;
    }

    // Whether the player may stand on (x, y) after `step` steps: on the
    // board, free by then, not on the planned path and clear of the chaser
    // (its cell, the one it comes from and the one it goes to; the cells
    // it leaves stay blocked for two steps).
    bool Open(int x, int y, int step, uint64_t path) const {
        if (x < 0 || x >= kBoardSide || y < 0 || y >= kBoardSide) return false;
        if (path & Bit(x, y)) return false;
        if (freeAt_[kBoardSide * y + x] > step - 1) return false;
        if (!chaser_) return true;
        for (int k = 0; k <= step + 1; ++k) {
            int cx, cy;
            ChaserAt(k, &cx, &cy);
            if (cx == x && cy == y && k + 1 + kChaserTrailSteps > step - 1) return false;
        }
        return true;
    }

    // The most further steps (up to kLookahead in all) open from (x, y),
    // reached after `step` steps along `path`.
    int Depth(int x, int y, int step, uint64_t path) const {
        if (step >= kLookahead) return step;
        int best = step;
        for (const Move &m : kMoves) {
            const int nx = x + m.dx, ny = y + m.dy;
            if (!Open(nx, ny, step + 1, path)) continue;
            best = std::max(best, Depth(nx, ny, step + 1, path | Bit(nx, ny)));
            if (best >= kLookahead) break;
        }
        return best;
    }

    // Cells free now that can be reached from (x, y) without `blocked`.
    int Room(int x, int y, uint64_t blocked) const {
        uint64_t seen = blocked | Bit(x, y);
        int todo[kBoardCells], count = 0, n = 0;
        todo[n++] = kBoardSide * y + x;
        while (n > 0) {
            const int c = todo[--n];
            for (const Move &m : kMoves) {
                const int nx = c % kBoardSide + m.dx, ny = c / kBoardSide + m.dy;
                if (nx < 0 || nx >= kBoardSide || ny < 0 || ny >= kBoardSide) continue;
                if ((seen & Bit(nx, ny)) || freeAt_[kBoardSide * ny + nx] > 0) continue;
                seen |= Bit(nx, ny);
                ++count;
                todo[n++] = kBoardSide * ny + nx;
            }
        }
        return count;
    }

    int freeAt_[kBoardCells] = {};
    bool chaser_ = false;
    int chaserX_ = 0, chaserY_ = 0, chaserHeading_ = 0;
};

// ---------------------------------------------------------------------------
// The timed host
// ---------------------------------------------------------------------------

enum class Mode { Title, Play, Walk, Pause, Credits, Soak };

class TimedHost : public BBVantixGame {
public:
    TimedHost(GLFWwindow *window, double seconds, Mode mode)
        : BBVantixGame(window),
          window_(window),
          seconds_(seconds),
          play_(mode == Mode::Play || mode == Mode::Walk || mode == Mode::Pause),
          walk_(mode == Mode::Walk),
          soak_(mode == Mode::Soak),
          pause_(mode == Mode::Pause),
          credits_(mode == Mode::Credits) {}

    void UpdateGame() override {
        const double now = Monotonic();
        if (soak_ && now - lastGcReport_ >= 10.0) {
            lastGcReport_ = now;
            std::printf("gc t=%.1f bytes=%d max_bytes=%d objects=%d\n", now - Monotonic0(),
                        gc_alloced_bytes, gc_max_alloced_bytes, gc_alloced_objs);
            std::fflush(stdout);
        }
        if (measuring_) {
            updates_.push_back(now);
            // The loop has already moved the schedule on by one period.
            lateness_.push_back(_platform->Now() - (_nextUpdateTime - _updatePeriod));
        }
        BBVantixGame::UpdateGame();
        c_MyApp *app = static_cast<c_MyApp *>(bb_app__app);
        if (!app || app->loadStage > 0) return;
        if (play_ && titleAt_ > 0 && app->screenMode == kScreenMenu && !started_) {
            app->screenMode = kScreenEnterGame;
            started_ = true;
            startedAt_ = now;
        }
        if (credits_ && titleAt_ > 0) app->creditsOpen = 1;
        if (walk_ && started_) Walk(app, now);
        // Escape, a second into the game: the pause panel.
        if (pause_ && started_ && !pausePressed_ && now - startedAt_ > 1.0) {
            BBVantixGame::KeyEvent(BBGameEvent::KeyPressed, KeyCode::Escape);
            BBVantixGame::KeyEvent(BBGameEvent::KeyReleased, KeyCode::Escape);
            pausePressed_ = true;
        }
        if (!measuring_ && titleAt_ > 0 && now - titleAt_ > 2.0) {
            measuring_ = true;
            measureStart_ = now;
            cpuStart_ = CpuSeconds();
        }
        if (measuring_ && now - measureStart_ >= seconds_) {
            cpu_ = CpuSeconds() - cpuStart_;
            wall_ = now - measureStart_;
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
        }
    }

    void RenderGame() override {
        BBVantixGame::RenderGame();
        c_MyApp *app = static_cast<c_MyApp *>(bb_app__app);
        if (titleAt_ == 0 && app && app->loadStage == 0 && app->screenMode == kScreenMenu) {
            titleAt_ = Monotonic();
        }
        if (measuring_) ++renders_;
    }

    // One step every kStepSeconds once the last one has slid into place;
    // a new game once an ended one is back on the title menu.
    void Walk(c_MyApp *app, double now) {
        if (app->screenMode == kScreenMenu) {
            app->screenMode = kScreenEnterGame;
            ++gamesEnded_;
            lastCell_ = -1;
            return;
        }
        if (app->screenMode != kScreenPlaying || app->paused || app->gameEnded ||
            app->endTimer > 0) {
            return;
        }
        const int cell =
            static_cast<int>(app->playerY) * kBoardSide + static_cast<int>(app->playerX);
        if (cell != lastCell_) {
            if (measuring_ && lastCell_ >= 0) ++steps_;
            lastCell_ = cell;
        }
        if (now < nextStepAt_ || app->slideX != 0.0f || app->slideY != 0.0f) return;
        // Behind by more than a step (a slow update): keep the pace from now.
        nextStepAt_ = std::max(nextStepAt_ + kStepSeconds, now);
        const int key = planner_.NextKey(*app);
        if (key == 0) return;
        // A tap between two updates reads as held in the next one.
        BBVantixGame::KeyEvent(BBGameEvent::KeyPressed, key);
        BBVantixGame::KeyEvent(BBGameEvent::KeyReleased, key);
    }

    void Report(double processStart) const {
        std::vector<double> gaps;
        for (size_t i = 1; i < updates_.size(); ++i) gaps.push_back(updates_[i] - updates_[i - 1]);
        double mean = 0, var = 0, worst = 0;
        for (double g : gaps) mean += g;
        mean /= gaps.empty() ? 1 : gaps.size();
        for (double g : gaps) {
            var += (g - mean) * (g - mean);
            worst = std::max(worst, g);
        }
        const double sd = gaps.size() > 1 ? std::sqrt(var / (gaps.size() - 1)) : 0;
        int late = 0;  // gaps more than half a period late
        for (double g : gaps) late += g > 1.5 / 60.0;
        std::vector<double> lateness = lateness_;
        std::sort(lateness.begin(), lateness.end());
        auto quantile = [&](double q) {
            if (lateness.empty()) return 0.0;
            return lateness[std::min(lateness.size() - 1, size_t(q * lateness.size()))];
        };
        std::printf(
            "seconds=%.2f updates=%zu updates_per_s=%.3f gap_mean_ms=%.3f gap_sd_ms=%.3f "
            "gap_worst_ms=%.3f gaps_over_25ms=%d renders_per_s=%.2f cpu_percent=%.2f "
            "startup_to_title_ms=%.1f late_p50_ms=%.3f late_p99_ms=%.3f late_worst_ms=%.3f",
            wall_, updates_.size(), updates_.size() / wall_, 1000 * mean, 1000 * sd, 1000 * worst,
            late, renders_ / wall_, 100 * cpu_ / wall_, 1000 * (titleAt_ - processStart),
            1000 * quantile(0.5), 1000 * quantile(0.99),
            lateness.empty() ? 0.0 : 1000 * lateness.back());
        if (walk_) {
            std::printf(" steps=%ld steps_per_s=%.3f games_ended=%d", steps_, steps_ / wall_,
                        gamesEnded_);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

private:
    GLFWwindow *window_;
    double seconds_;
    bool play_;
    bool walk_;
    bool soak_;
    bool pause_;
    bool credits_;
    bool pausePressed_ = false;
    double startedAt_ = 0;
    std::vector<double> lateness_;
    double lastGcReport_ = 0;
    bool started_ = false;
    bool measuring_ = false;
    double titleAt_ = 0;
    double measureStart_ = 0;
    double cpuStart_ = 0;
    double cpu_ = 0;
    double wall_ = 1;
    long renders_ = 0;
    std::vector<double> updates_;
    WalkPlanner planner_;
    double nextStepAt_ = 0;
    int lastCell_ = -1;
    long steps_ = 0;
    int gamesEnded_ = 0;
};

Mode ModeNamed(const char *name) {
    if (std::strcmp(name, "play") == 0) return Mode::Play;
    if (std::strcmp(name, "walk") == 0) return Mode::Walk;
    if (std::strcmp(name, "pause") == 0) return Mode::Pause;
    if (std::strcmp(name, "credits") == 0) return Mode::Credits;
    if (std::strcmp(name, "soak") == 0) return Mode::Soak;
    return Mode::Title;
}

}  // namespace

int main(int argc, char **argv) {
    const double processStart = ProcessStart();
    Monotonic0();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const Mode mode = ModeNamed(argc > 2 ? argv[2] : "title");
    const bool every = argc > 3 && std::strcmp(argv[3], "every") == 0;
    const bool full = argc > 3 && std::strcmp(argv[3], "full") == 0;
    if (!glfwInit()) {
        std::puts("glfwInit failed");
        return 1;
    }
    GLFWwindow *window = OpenGameWindow();
    if (!window) {
        std::puts("glfwOpenWindow failed");
        return 1;
    }
    TimedHost *host = new TimedHost(window, seconds, mode);
    host->SetRenderEveryFrame(every);
    // Whole frames drawn and presented, as `tesselon --full-redraw` does.
    host->SetFullRedraw(full);
    bb_app_SetModule(&bb_game_Module);
    bb_std_main(0, nullptr);
    if (host->Delegate()) host->Run();
    host->Report(processStart);
    glfwTerminate();
    // The host object lives until the process ends, as in the program.
    std::_Exit(0);
}
