// Terminal input bytes -> key codes (keys.h): control bytes, Esc-prefixed
// Alt keys, CSI/SS3 sequences of xterm, tmux and the Linux console with
// their modifier parameters, and UTF-8 characters (as their CP437 byte).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace bjadi::console {

struct DecodedKey {
  size_t used = 0;  // bytes consumed; 0 = the sequence is not complete yet
  int code = 0;     // 0 = consumed but no key (unknown sequence, mouse report)
};

// Decodes the key at the start of `bytes`. When `final` is false an
// incomplete sequence (a lone Esc, half a CSI) gives used == 0 and the caller
// waits a moment for more bytes; when true, what is there is taken as it
// stands (a lone Esc is Esc).
DecodedKey decodeKey(std::string_view bytes, bool final);

// Every key in a complete byte string (final decoding); for tests and scripts.
std::vector<int> decodeKeys(std::string_view bytes);

}  // namespace bjadi::console
