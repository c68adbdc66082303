// Making the two hosts. Only platform/host knows what is behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/platform.h"

namespace host {

// A real window (SDL2). Nothing is opened before OpenDisplay.
std::unique_ptr<Host> MakeSdlHost(const platform::Options& options);

// No window; input from the script file ("-": standard input). On a script that cannot be
// read or has a malformed line, returns nullptr and sets `error` to one line naming it.
std::unique_ptr<Host> MakeHeadlessHost(const platform::Options& options, std::string& error);

// Writes `width` x `height` colour indices, row by row, as an indexed PNG whose palette
// holds 0xRRGGBB values (indices beyond it are written as 0); the index `transparent`, if
// any (-1: none), is see-through. False on failure.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* pixels,
                     const std::vector<uint32_t>& palette, int transparent = -1);

// Writes the frame as a PNG (palette indices through the adapter's colours); false on
// failure.
bool WritePng(const std::string& path);

}  // namespace host
