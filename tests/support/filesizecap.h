#pragma once
// A full disk, made real for the tests that lose data by failing a write: a
// cap on the size of every file this process writes, for as long as it lives.
// A write past the cap fails for real (EFBIG, as ENOSPC on a full disk), and
// SIGXFSZ, which would end the process, is ignored meanwhile. Linux only.

#include <QtGlobal>

class FileSizeCap final {
public:
    explicit FileSizeCap(qint64 bytes);
    ~FileSizeCap();
    Q_DISABLE_COPY_MOVE(FileSizeCap)

    // Whether the system took the cap.
    bool isCapped() const;

private:
    quint64 m_savedSoft = 0;
    quint64 m_savedHard = 0;
    void (*m_previousHandler)(int) = nullptr;
    bool m_capped = false;
};
