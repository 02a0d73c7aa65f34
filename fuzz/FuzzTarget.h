#pragma once
// What every fuzz target defines; libFuzzer (or CorpusDriver.cpp) calls it once per input.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
