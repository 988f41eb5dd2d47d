// Must not build: the engine sits below the framework.
#include "core/Pellix.h"
