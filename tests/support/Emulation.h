#pragma once
// Whether the tests run cross-built under a user-mode emulator (qemu-user): the build names the
// emulator in MONEYCALC_EMULATOR, empty for a native build. A test that cannot run there skips
// with its reason, under the emulator only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// The emulator's program and its arguments, or nothing.
inline std::vector<std::string> Emulator()
{
    std::vector<std::string> words;
    std::istringstream emulator(MONEYCALC_EMULATOR);
    for (std::string word; emulator >> word;)
        words.push_back(word);
    return words;
}

inline bool RunsUnderEmulator() { return !Emulator().empty(); }

#define SKIP_UNDER_EMULATOR(reason) \
    if (RunsUnderEmulator())        \
    GTEST_SKIP() << "cannot run under qemu-user: " reason
