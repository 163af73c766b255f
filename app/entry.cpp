// bubble-ark: the game binary.
#include "app/game_main.h"

int main(int argc, char** argv) {
    return ark::app::RunGame(argc, argv);
}
