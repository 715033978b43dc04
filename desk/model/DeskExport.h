#pragma once
// The desk core is a shared library, so that the program and a venue loaded
// at run time (the FIX venue) share one copy of its types and meta-objects.
// What it offers is marked DESK_EXPORT; the rest stays inside.

#include <QtCore/qglobal.h>

#if defined(PBDESK_DESK_LIBRARY)
#define DESK_EXPORT Q_DECL_EXPORT
#else
#define DESK_EXPORT Q_DECL_IMPORT
#endif
