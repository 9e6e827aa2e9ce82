#pragma once
// The desktop's device identifier: stable for the machine, and not the machine's own secret id.
// It is derived from the system's machine id (/etc/machine-id, which must not be handed out
// as it is) by a salted hash; a machine without one gets a random id, made once and kept in
// the file "device_id" of the writable directory.

#include <string>

// 32 lower-case hex digits. `machineIdPath` and `writableDir` (ending with '/') are parameters
// so tests can point them elsewhere; an empty or unreadable machine id file means none.
std::string stableDeviceId(const std::string& machineIdPath, const std::string& writableDir);

// The same with the system's files and the engine's writable directory.
std::string stableDeviceId();
