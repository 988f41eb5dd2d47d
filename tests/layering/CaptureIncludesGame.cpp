// Must not build: a framework service never includes the game.
#include "game/GameManager.h"
