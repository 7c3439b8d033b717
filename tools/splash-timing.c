// Preloaded into the game by tools/splash-timing: before each present it reads back three pixels of the
// frame about to be shown (which also makes the GL driver really draw it) and writes one line per present
// to $SPLASH_TIMING_LOG: the time (CLOCK_MONOTONIC, ns), the three pixels, 0xAARRGGBB:
//   the canvas' centre (the splash's background once it shows), the progress bar at 5% and at 99% of its length,
// and the CPU time of the whole process so far (ns, all its threads), which the machine's other load
// changes less than the time.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

// The canvas (800 x 1280) lies on the window at one scale for both axes, centred; with
// SPLASH_TIMING_STRETCH set (a game from before that), stretched over the whole window.
static Uint32 pixelAt(SDL_Renderer* r, double canvasX, double canvasY) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    double sx = w / 800.0, sy = h / 1280.0, ox = 0, oy = 0;
    if (getenv("SPLASH_TIMING_STRETCH") == NULL) {
        sx = sy = sx < sy ? sx : sy;
        ox = (w - 800 * sx) / 2;
        oy = (h - 1280 * sy) / 2;
    }
    const SDL_Rect at = {(int)(canvasX * sx + ox), (int)(canvasY * sy + oy), 1, 1};
    Uint32 p = 0;
    SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p;
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*) = NULL;
    if (real == NULL) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (out == NULL) {
        const char* path = getenv("SPLASH_TIMING_LOG");
        out = fopen(path != NULL ? path : "/dev/null", "w");
    }
    // The splash's bar runs from x 140 to 660 at y 1210; its fill is one colour along a row below its shine.
    const Uint32 centre = pixelAt(r, 400, 640), start = pixelAt(r, 140 + 520 * 0.05, 1218),
                 end = pixelAt(r, 140 + 520 * 0.99, 1218);
    struct timespec t, cpu;
    clock_gettime(CLOCK_MONOTONIC, &t);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    fprintf(out, "%lld %08x %08x %08x %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, centre, start, end,
            (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    fflush(out);
    real(r);
}
