// Screens as indexed-colour PNG files: palette index = colour number 0-15,
// with the standard EGA palette, one PNG pixel per screen pixel.
#pragma once

#include "platform/host/adapter/adapter.h"

namespace host {

bool writeScreenPng(const IndexedImage& image, const char* path);
// Reads a PNG written by writeScreenPng back into colour numbers (tests use it).
bool readScreenPng(const char* path, IndexedImage* image);

}  // namespace host
