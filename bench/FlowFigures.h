#pragma once
// The desk under flow: the futures workspace bound to a live desk while the
// simulated venue sends 1 000 quote updates a second and the operator side
// 100 orders, against the same event loop with no desk; and the entrust grid
// at 100 000 entrusts. The flow runs in a process of its own (--scenario flow),
// so that its memory readings are its own; the same flow with the desk's day
// journal on the machine's disk runs in one more (adding --flow-journal), and
// two seats flowing at once on one PostgreSQL database in two more, as a
// team runs them (--flow-seat NAME --flow-url URL): each desk with its own
// venue, journal and workspace.

namespace bench {

class Report;

// The flow's length, in seconds: a minute unless --flow-seconds N says otherwise.
void flowFigures(Report &report);

// The child process's part: runs the flow and the grid, or with --flow-journal
// only the flow with the journal on, or with --flow-seat one seat of the
// team, and prints their lines.
int runFlowScenario(int seconds);

} // namespace bench
