// Checks run on arbitrary input, shared by the fuzzers (fuzz/) and by the
// replay of every input they ever found at fault (tests/fuzz/regressions/).
// Each returns normally when the system behaved; a fault aborts (a failed
// check, or the sanitizers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyt::fuzz {

struct Target {
    const char* name;  // also the folder of its regression inputs
    void (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<Target>& targets();

// A crunched image of any bytes and any length, decoded at any cell.
void crunchedImage(const std::uint8_t* data, std::size_t size);

// The key decoder on any byte stream, read in pieces of any size with the
// Escape timeout between any of them (the input chooses both). Only keys a
// PC keyboard has come out, at most two per byte or timeout; a timeout
// leaves nothing pending; after any garbage and a pause the next key is
// itself again; bytes below 128 decode the same whether the terminal speaks
// UTF-8 or CP437.
void keyDecoderBytes(const std::uint8_t* data, std::size_t size);

// The key decoder on any sequence of known terminal keys, read in pieces cut
// between keys, with or without a pause between them: exactly those keys
// come out, in order.
void keyDecoderKeys(const std::uint8_t* data, std::size_t size);

// The telnet protocol on any bytes from a caller, read in pieces of any
// size (the input chooses), into the key decoder: only keys a PC keyboard
// has come out; bytes without a 255 among them are data as they are; the
// answers never outgrow the requests (no two sides argue in a loop); and
// the program's output, any bytes, reaches another telnet end unchanged.
void telnetInput(const std::uint8_t* data, std::size_t size);

// The line reader on any file, with any sequence of maximum lengths: it
// ends, every line holds at most N bytes and never a 13 or 26, nothing
// behind the first 26 comes back, and the lines are the file's lines in
// order, each cut to its N.
void textFileLines(const std::uint8_t* data, std::size_t size);

}  // namespace zyt::fuzz
