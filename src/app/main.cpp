#include "platform/engine/Log.h"

int main(int, char**) {
    kav::Log::Init("", false);
    kav::Log::Info("Kavrona");
    return 0;
}
