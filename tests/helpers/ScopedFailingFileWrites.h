#pragma once

#include <csignal>
#include <sys/resource.h>

/** While it lives, every write of this process to a regular file fails: the soft limit on
    file size is 0, and the signal that going past it raises is ignored, so each such write fails
    with EFBIG instead. Files can still be created, opened, read, renamed and deleted; pipes and
    terminals are not limited. Unlike a read-only folder this holds for root as well, and it
    leaves every file where it is.

    It covers the whole process: keep its scope to the writes meant to fail, and leave test
    assertions until after it, since their messages may go to a file. Message thread, with no
    other thread writing files meanwhile. */
class ScopedFailingFileWrites
{
public:
    ScopedFailingFileWrites()
    {
        // Without the signal ignored a write past the limit would end the process: no limit then.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        if (previousHandler == SIG_ERR)
            return;
        active = ::getrlimit (RLIMIT_FSIZE, &previous) == 0;
        if (active)
        {
            auto limited = previous;
            limited.rlim_cur = 0;
            active = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
        }
    }

    ~ScopedFailingFileWrites()
    {
        if (active)
            ::setrlimit (RLIMIT_FSIZE, &previous);
        if (previousHandler != SIG_ERR)
            std::signal (SIGXFSZ, previousHandler);
    }

    /** False when the limit could not be set: writes then succeed as usual. */
    bool isActive() const noexcept { return active; }

    ScopedFailingFileWrites (const ScopedFailingFileWrites&) = delete;
    ScopedFailingFileWrites& operator= (const ScopedFailingFileWrites&) = delete;

private:
    rlimit previous {};
    void (*previousHandler) (int) = SIG_DFL;
    bool active = false;
};
