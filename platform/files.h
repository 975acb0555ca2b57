// File operations beyond the C standard streams that the editor needs.
#pragma once

// True when a file (or anything else) of that name exists, readable or not.
bool fileExists(const char* name);
// Moves the finished file `tempName` over `name`, keeping the permission bits
// of an existing `name`; a `name` that is a link keeps pointing to the file,
// which is replaced. Returns false (and leaves `name` as it was) on failure;
// `tempName` is then still there for the caller to remove.
bool replaceFile(const char* tempName, const char* name);
