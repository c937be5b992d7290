#pragma once

// The progress port lives with the core's ports (the player-file readers report to it too).
#include "model/ports/iladefortschrittport.h"
