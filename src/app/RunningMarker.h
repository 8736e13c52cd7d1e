#pragma once

namespace quorlin {

// Tells the installer and the uninstaller that a program of this installation is running, so
// that they never replace or remove files under it: while a marker lives, the process holds a
// named mutex whose name is made from the folder of its executable (see RunningMarker.cpp). The
// desktop program and quorlin-cli each hold one for their whole run. Elsewhere than on Windows it
// does nothing.
class RunningMarker {
#ifdef _WIN32
public:
    RunningMarker();
    ~RunningMarker();
    RunningMarker(const RunningMarker&) = delete;
    RunningMarker& operator=(const RunningMarker&) = delete;

private:
    void* m_mutex = nullptr;
#endif
};

}  // namespace quorlin
