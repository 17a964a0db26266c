// Checks of the Vorbis setup header's codebooks, made before the decoder
// reads them (part of CheckOggHeaders).
#pragma once

#include <vector>

// True when every codebook at the start of the setup packet (which begins
// with its 7-byte packet header) is well-formed and the tables the decoder
// builds from them fit kMaxCodebookBytes. Later parts of the setup header
// are left to the decoder.
bool CheckSetupCodebooks(const std::vector<unsigned char> &packet);
