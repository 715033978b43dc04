#pragma once
// Helpers for the tests of the workstation's own windows.

#include "testsupport.h"

#include <QStringList>

// The names of the global instance references that still hold an instance;
// empty once a test has destroyed everything it made.
QStringList liveGlobalReferences();
