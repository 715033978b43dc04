#pragma once
// Settings shared by the docking layer's nodes, its manager and its tree tables.
// Plain enums on purpose: callers may write pb::dtClient or pb::DockingType::dtClient.

namespace pb {

// The side of its parent a dock node is docked to. dtClient fills what the
// siblings docked to sides leave over; dtNone is the root, docked to nothing.
enum DockingType { dtClient, dtLeft, dtTop, dtRight, dtBottom, dtNone };

enum DockingStyle { dsStandard, dsVS2005 };

// Where a tab container shows its tab strip.
enum TabsPosition { tpTop, tpBottom };

} // namespace pb
