/*
 * Keeps one shared set of stage counters; resetting overwrites it in place, so references stay
 * valid.
 */
#include "game/maingame/StageStats.h"

namespace {
StageStats s_current;
}

StageStats& StageStats::Current() { return s_current; }

void StageStats::Reset() { s_current = StageStats{}; }
