#include "game/GameTypes.h"

int main(int argc, char** argv)
{
    RegisterGameTypes();
    return 0;
}
