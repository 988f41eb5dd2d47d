#pragma once

namespace PXCore::Utils
{
// The app-wide "we are quitting" flag every singleton type shares, so no manager builds a fresh
// object while the app is tearing down.
class ApplicationQuitting
{
public:
    bool quitting = false;

    // The one object all singletons share.
    static ApplicationQuitting& Shared();
    // True once the app has started to quit. A flag left over from an earlier app run in the same
    // process (the engine was shut down and started again, as tests do) is forgotten here.
    static bool IsQuitting();
};
} // namespace PXCore::Utils
