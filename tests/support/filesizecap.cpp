/*
 * Applies the cap on Linux by lowering only the soft RLIMIT_FSIZE, keeping the hard limit as it
 * was, with SIGXFSZ ignored so that an over-size write fails with EFBIG instead of ending the
 * process. The destructor puts both limits and the earlier handler back.
 */
#include "filesizecap.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

FileSizeCap::FileSizeCap(qint64 bytes)
{
#ifdef Q_OS_LINUX
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    m_savedSoft = saved.rlim_cur;
    m_savedHard = saved.rlim_max;
    rlimit cap = saved;
    cap.rlim_cur = rlim_t(bytes);
    // setrlimit refuses, for instance, a soft limit above the hard one; isCapped reports that
    // refusal.
    m_capped = setrlimit(RLIMIT_FSIZE, &cap) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeCap::~FileSizeCap()
{
#ifdef Q_OS_LINUX
    rlimit saved{};
    saved.rlim_cur = rlim_t(m_savedSoft);
    saved.rlim_max = rlim_t(m_savedHard);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, m_previousHandler);
#endif
}

bool FileSizeCap::isCapped() const
{
    return m_capped;
}
