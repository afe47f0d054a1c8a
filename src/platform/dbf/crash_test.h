// The engine's crash-test mode, for tests only: every write, truncation,
// sync and rename of an engine file (tables, memos, indexes, their change logs, and the
// files written with dbf::writeFully, such as the save journal) is a step,
// and a test can stop a run at any step as a killed process, a full disk or
// a power cut would. Nothing here is active unless a test arms it.
#pragma once

#include <cstdint>
#include <functional>

namespace bjadi::dbf::crashtest {

enum class Fault {
  Kill,     // the process dies by SIGKILL instead of taking the step
  NoSpace,  // the step fails with ENOSPC and writes nothing
};

// Counts steps from now on; step `at` (1-based) meets the fault instead of
// being taken. at = 0 only counts (see stepsTaken()).
void armFault(Fault fault, uint64_t at);
// Steps taken since the last armFault/armPowerCut/disarm.
uint64_t stepsTaken();
// Stops counting and forgets an armed fault or power cut.
void disarm();

// From now on each file the engine writes keeps, block by block, what it
// held at its last sync, until it is synced again (the recording a power
// cut throws away). Off again at disarm().
void recordForPowerCut();

enum class Loss {
  All,   // nothing written since the file's last sync reaches the disk
  Some,  // a random subset of the written blocks (and maybe the new length)
};
// Puts every recorded file back the way the disk could hold it after a
// power cut now: what was synced stays, the rest is lost (all of it, or a
// random subset chosen by `seed`, since disks reorder writes). The process
// should end right after, as it would in a power cut.
void powerCut(Loss loss, uint32_t seed);
// Called by powerCut() once the files are put back, to show what the next
// start would see after a reboot (the save journal's boot); one hook, the
// last one set.
void atPowerCut(std::function<void()> hook);
// Records (recordForPowerCut) and, at step `at`, cuts the power instead of
// taking the step: powerCut(loss, seed), then _exit(kPowerCutExit).
void armPowerCut(uint64_t at, Loss loss, uint32_t seed);
inline constexpr int kPowerCutExit = 86;

}  // namespace bjadi::dbf::crashtest
