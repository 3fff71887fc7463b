#pragma once

#include "audio/SyntheticVoice.h"

#include <gtest/gtest.h>

// Skips a test that needs espeak-ng's Cantonese voice where it is not installed.
#define TESSALY_REQUIRE_SYNTHETIC_VOICE()                                                                      \
    do {                                                                                                       \
        if (!::tessaly::SyntheticVoice::instance().isAvailable())                                             \
            GTEST_SKIP() << "espeak-ng or its yue voice is not installed: the synthetic voice is unavailable"; \
    } while (false)
