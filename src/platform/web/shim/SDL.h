#pragma once

// The two key codes the scripted-run reader (platform/script/script.cpp) sends, with SDL's values, for the
// web build, which has no SDL.
enum : int { SDLK_SPACE = ' ', SDLK_AC_BACK = (270 | (1 << 30)) };
