#pragma once

#include <string>
#include <string_view>

// Bytes written as hex pairs ("0A 02 08 05"); spaces are ignored. Quoted runs ('"a/b.txt"') are taken as text.
std::string hexBytes(std::string_view hex);
// "0A 02 08 05": what a failed comparison prints.
std::string toHex(std::string_view bytes);
