// Key press to changed pixels: presses keys in another program's window
// through XTest and times how long it takes until the window's pixels
// differ from the picture before the press.
//
//   key_latency --window ID --keys Right,Down,... [--presses N]
//               [--min-delay S] [--max-delay S] [--timeout S] [--seed N]
//
// The window is watched with the DAMAGE extension. DAMAGE reports every
// present, whether or not it changed anything, so after each report the
// window is captured (MIT-SHM when the server has it, else XGetImage) and
// compared with the picture taken before the press; only a real difference
// ends the wait. Presses follow each other after a random delay (uniform
// between --min-delay and --max-delay), so they land at every phase of the
// program's frame clock, and only once the picture has stood still for a
// while. The keys are pressed in turn (the list repeats); each press is a
// key down followed at once by a key up.
//
// Prints one line a press:
//   press=I key=NAME latency_ms=X seen_ms=Y    (X: the DAMAGE report of the
//                                               changed present arrived,
//                                               Y: its capture was compared)
//   press=I key=NAME miss=1                    (no change within --timeout)
// and a summary line: presses= changed= misses= p50_ms= p99_ms= max_ms=.
// The window must have the keyboard focus (the caller activates it).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/sleep_seconds.h"

namespace {

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

struct Options {
    Window window = 0;
    std::vector<std::string> keys;
    int presses = 20;
    double minDelaySeconds = 0.3;
    double maxDelaySeconds = 0.6;
    double timeoutSeconds = 0.5;
    unsigned seed = std::random_device{}();
};

// Before a press the picture must be the same in two captures this far
// apart (an animation of the previous press has ended).
constexpr double kStillSeconds = 0.1;
// Attempts at finding a still picture before a press is given up.
constexpr int kStillAttempts = 50;

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "key_latency: %s\n", what);
    std::exit(1);
}

void Usage() {
    std::fprintf(stderr,
                 "usage: key_latency --window ID --keys K1,K2,... [--presses N]\n"
                 "                   [--min-delay S] [--max-delay S] [--timeout S] [--seed N]\n");
    std::exit(2);
}

Options Parse(int argc, char **argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) Usage();
        const char *value = argv[++i];
        if (name == "--window") {
            o.window = static_cast<Window>(std::strtoul(value, nullptr, 0));
        } else if (name == "--keys") {
            std::string list = value;
            size_t start = 0;
            while (start <= list.size()) {
                const size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start) o.keys.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (name == "--presses") {
            o.presses = std::atoi(value);
        } else if (name == "--min-delay") {
            o.minDelaySeconds = std::atof(value);
        } else if (name == "--max-delay") {
            o.maxDelaySeconds = std::atof(value);
        } else if (name == "--timeout") {
            o.timeoutSeconds = std::atof(value);
        } else if (name == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 0));
        } else {
            Usage();
        }
    }
    if (o.window == 0 || o.keys.empty() || o.presses < 1 || o.timeoutSeconds <= 0 ||
        o.minDelaySeconds < 0 || o.maxDelaySeconds < o.minDelaySeconds)
        Usage();
    return o;
}

// ---------------------------------------------------------------------------
// Capturing the window
// ---------------------------------------------------------------------------

// The window's pixels, read into one reused image; the previous capture can
// be kept aside for comparing.
class Capture {
public:
    Capture(Display *display, Window window) : display_(display), window_(window) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, window, &a)) Fail("cannot read the window");
        if (a.map_state != IsViewable) Fail("the window is not viewable");
        width_ = a.width;
        height_ = a.height;
        if (XShmQueryExtension(display)) OpenShared(a);
    }

    ~Capture() {
        if (image_) {
            XShmDetach(display_, &shm_);
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
        }
    }

    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    bool Shared() const { return image_ != nullptr; }

    // Reads the window's pixels into `out`; false when the server refused
    // (the window was unmapped or resized meanwhile).
    bool Read(std::vector<char> &out) {
        if (image_) {
            if (!XShmGetImage(display_, window_, image_, 0, 0, AllPlanes)) return false;
            const size_t size = static_cast<size_t>(image_->bytes_per_line) * height_;
            out.assign(image_->data, image_->data + size);
            return true;
        }
        XImage *image = XGetImage(display_, window_, 0, 0, width_, height_, AllPlanes, ZPixmap);
        if (!image) return false;
        const size_t size = static_cast<size_t>(image->bytes_per_line) * height_;
        out.assign(image->data, image->data + size);
        XDestroyImage(image);
        return true;
    }

private:
    void OpenShared(const XWindowAttributes &a) {
        XImage *image =
            XShmCreateImage(display_, a.visual, a.depth, ZPixmap, nullptr, &shm_, width_, height_);
        if (!image) return;
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height_,
                            IPC_CREAT | 0600);
        if (shm_.shmid < 0) {
            XDestroyImage(image);
            return;
        }
        shm_.shmaddr = image->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        const bool attached =
            shm_.shmaddr != reinterpret_cast<char *>(-1) && XShmAttach(display_, &shm_);
        XSync(display_, False);
        // Marked for removal now: it goes once both sides have detached,
        // also when this program is killed.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (shm_.shmaddr != reinterpret_cast<char *>(-1)) shmdt(shm_.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            return;
        }
        image_ = image;
    }

    Display *display_;
    Window window_;
    int width_ = 0;
    int height_ = 0;
    XShmSegmentInfo shm_{};
    XImage *image_ = nullptr;
};

// ---------------------------------------------------------------------------
// Watching for presents
// ---------------------------------------------------------------------------

class DamageWatch {
public:
    DamageWatch(Display *display, Window window) : display_(display) {
        int error = 0;
        if (!XDamageQueryExtension(display, &eventBase_, &error))
            Fail("the X server has no DAMAGE extension");
        int major = 1, minor = 1;
        XDamageQueryVersion(display, &major, &minor);
        // One report each time the damaged area stops being empty; Reset()
        // empties it again.
        damage_ = XDamageCreate(display, window, XDamageReportNonEmpty);
        XSync(display, False);
    }

    ~DamageWatch() { XDamageDestroy(display_, damage_); }

    DamageWatch(const DamageWatch &) = delete;
    DamageWatch &operator=(const DamageWatch &) = delete;

    // Drops every report received so far, then empties the damaged area so
    // that the next present reports again. In this order: a present between
    // emptying and dropping would leave the area non-empty with its report
    // dropped, and no later present would report.
    void Reset() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
        }
        XDamageSubtract(display_, damage_, None, None);
        XFlush(display_);
    }

    // Waits until `deadline` (monotonic seconds) for a present; returns the
    // time its report was read, or a negative value at the deadline. The
    // damaged area is emptied before returning.
    double Wait(double deadline) {
        const int fd = ConnectionNumber(display_);
        for (;;) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == eventBase_ + XDamageNotify) {
                    const double at = Now();
                    XDamageSubtract(display_, damage_, None, None);
                    XFlush(display_);
                    return at;
                }
            }
            const double left = deadline - Now();
            if (left <= 0) return -1;
            timeval tv;
            tv.tv_sec = static_cast<time_t>(left);
            tv.tv_usec = static_cast<suseconds_t>((left - static_cast<double>(tv.tv_sec)) * 1e6);
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            select(fd + 1, &fds, nullptr, nullptr, &tv);
        }
    }

private:
    Display *display_;
    int eventBase_ = 0;
    Damage damage_ = 0;
};

// ---------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------

// Nearest-rank percentile of sorted values (p from 0 to 1).
double Percentile(const std::vector<double> &sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(std::max<size_t>(rank, 1), sorted.size()) - 1];
}

// Waits until the picture stands still: two captures kStillSeconds apart
// are equal. Leaves the last one in `picture`; false if it never did.
bool WaitStill(Capture &capture, std::vector<char> &picture) {
    std::vector<char> later;
    if (!capture.Read(picture)) return false;
    for (int i = 0; i < kStillAttempts; ++i) {
        SleepSeconds(kStillSeconds);
        if (!capture.Read(later)) return false;
        if (later == picture) return true;
        picture.swap(later);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

int Measure(Display *display, const Options &o) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        Fail("the X server has no XTEST extension");

    std::vector<KeyCode> codes;
    for (const std::string &name : o.keys) {
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "key_latency: unknown key %s\n", name.c_str());
            return 2;
        }
        codes.push_back(code);
    }

    Capture capture(display, o.window);
    DamageWatch damage(display, o.window);
    std::fprintf(stderr, "key_latency: capturing with %s\n",
                 capture.Shared() ? "MIT-SHM" : "XGetImage");

    std::mt19937 random(o.seed);
    std::uniform_real_distribution<double> delay(o.minDelaySeconds, o.maxDelaySeconds);
    std::vector<double> latencies;
    std::vector<char> before, now;
    int misses = 0;
    for (int i = 0; i < o.presses; ++i) {
        const size_t k = static_cast<size_t>(i) % codes.size();
        SleepSeconds(delay(random));
        if (!WaitStill(capture, before)) Fail("the window's picture never stood still");
        damage.Reset();

        const double pressed = Now();
        XTestFakeKeyEvent(display, codes[k], True, CurrentTime);
        XTestFakeKeyEvent(display, codes[k], False, CurrentTime);
        XFlush(display);

        const double deadline = pressed + o.timeoutSeconds;
        double changed = -1, seen = -1;
        for (;;) {
            const double at = damage.Wait(deadline);
            if (at < 0) break;
            if (!capture.Read(now)) Fail("the window could not be captured");
            if (now != before) {
                changed = at;
                seen = Now();
                break;
            }
        }
        if (changed < 0) {
            ++misses;
            std::printf("press=%d key=%s miss=1\n", i + 1, o.keys[k].c_str());
        } else {
            latencies.push_back(1000 * (changed - pressed));
            std::printf("press=%d key=%s latency_ms=%.3f seen_ms=%.3f\n", i + 1, o.keys[k].c_str(),
                        1000 * (changed - pressed), 1000 * (seen - pressed));
        }
        std::fflush(stdout);
    }

    std::sort(latencies.begin(), latencies.end());
    std::printf("presses=%d changed=%zu misses=%d p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", o.presses,
                latencies.size(), misses, Percentile(latencies, 0.5), Percentile(latencies, 0.99),
                latencies.empty() ? 0.0 : latencies.back());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    const Options o = Parse(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display) Fail("cannot open the display (is DISPLAY set?)");
    const int status = Measure(display, o);
    XCloseDisplay(display);
    return status;
}
