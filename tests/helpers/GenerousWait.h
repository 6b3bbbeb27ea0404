#pragma once

/** How long a test waits for another thread or a local server before it gives up: far beyond
    what the work takes on a loaded machine, so that only a hang reaches it. */
constexpr int generousWaitMs = 10000;
