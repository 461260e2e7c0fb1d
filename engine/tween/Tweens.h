#pragma once

// Everything game code needs to tween: the easing curves, handles, and the creation functions.
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
