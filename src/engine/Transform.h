#pragma once
// The Transform lives with GameObject so that either header gives both complete types.
#include "engine/GameObject.h"
