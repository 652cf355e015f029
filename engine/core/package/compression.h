#pragma once

namespace qlm {

/// Starts UCL, which checks that it was built for this machine.
bool StartCompressor();

}  // namespace qlm
