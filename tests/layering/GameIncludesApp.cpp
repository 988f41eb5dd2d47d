// Must not build: the game sits below the executable.
#include "app/CommandLine.h"
