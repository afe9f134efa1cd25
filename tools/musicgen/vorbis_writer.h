#pragma once
#include <string>

#include "synth.h"

namespace musicgen {

// Encodes mono samples (-1..1) at kRate as Ogg Vorbis; every sample is kept,
// so the file's length is exactly buf.size() samples.
bool write_ogg(const std::string& path, const Buffer& buf, float quality, std::string& error);

}  // namespace musicgen
