// Must not build: the framework's core reaches audio only through its service interface.
#include "audio/AudioManager.h"
