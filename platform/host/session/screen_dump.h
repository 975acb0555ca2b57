// Screens as indexed-colour PNG files: palette index = colour number 0-15,
// with the standard EGA palette, one PNG pixel per screen pixel.
#pragma once

#include "platform/host/adapter/adapter.h"
#include "platform/host/error.h"

namespace host {

// Writes `image` to `path` through the one save sequence; an error says
// "cannot write the screen to <path>" and, where the system said, why.
Failure writeScreenPng(const IndexedImage& image, const char* path);
// Reads a PNG written by writeScreenPng back into colour numbers (tests use it).
bool readScreenPng(const char* path, IndexedImage* image);

}  // namespace host
