// Test seam of the DOS mouse wait.
#pragma once

namespace dos {

// Back to the start of a run: the driver is looked for again at the next wait.
void forgetMouseDriver();

}  // namespace dos
