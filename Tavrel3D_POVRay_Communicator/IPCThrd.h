#pragma once

// The shared-memory link between the modeler (one monitor) and the GUI extensions inside the
// POV-Ray processes (up to six clients). Compiled into both ends; free of Qt.
//
// Every named object is a file in the per-user folder of the link ($XDG_RUNTIME_DIR/Tavrel3D/,
// created 0700): a channel is a mapped record file and a ".Data" file holding one futex word
// (the auto-reset event), the directory a mapped file guarded by a lock that the kernel keeps
// (and drops when its holder dies). The other side of the link is not trusted: every count,
// size, position and name read from the shared records is clamped or bounded before it is used,
// and files that another process of the user damaged are recreated or repaired.
//
// The parts, each in a file of its own: the shared records and limits (IPCRecords.h), the mapped
// files and their repair (IPCMappedFile.h), the channels and every lock of the link
// (IPCChannel.h), the client directory (IPCDirectory.h), the link's thread (IPCLinkThread.h),
// and the two ends, the monitor (IPCMonitor.h) and the client (IPCClient.h). Callers include
// this header.

#include "Tavrel3D_POVRay_Communicator/IPCChannel.h"
#include "Tavrel3D_POVRay_Communicator/IPCClient.h"
#include "Tavrel3D_POVRay_Communicator/IPCDirectory.h"
#include "Tavrel3D_POVRay_Communicator/IPCLinkThread.h"
#include "Tavrel3D_POVRay_Communicator/IPCMappedFile.h"
#include "Tavrel3D_POVRay_Communicator/IPCMonitor.h"
#include "Tavrel3D_POVRay_Communicator/IPCRecords.h"
