// Every test program runs headless: SDL's offscreen video and silent dummy
// audio, unless the person running the tests chose other drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/stand_in_identity.h"
#include "platform/testing/harness.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::harness::MixAudioByHand(true);
    testing_support::PlugInTestIdentity();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
