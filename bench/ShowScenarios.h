#pragma once
// The first and later shows of pbdesk's windows and of their plain-Qt
// floors. Each runs in a fresh process, so that a first show is the first of
// its process, and prints one line per figure: "<key> <wall ms> <cpu ms>".
// Both run the same steps in the same order:
//   probe.form.first, probe.form.later, probe.frame.first, probe.frame.later,
//   pb.first, pb.later, futures.first, futures.later, login.first, login.later

namespace bench {

int runDeskShows();
int runFloorShows();

} // namespace bench
