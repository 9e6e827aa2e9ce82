#pragma once
// This process's memory as the kernel counts it (/proc/self/status), for the run summaries.

namespace desktop {

// Resident memory now (VmRSS) and at its peak so far (VmHWM), in kilobytes; 0 when unknown.
long residentKilobytes();
long peakResidentKilobytes();

} // namespace desktop
